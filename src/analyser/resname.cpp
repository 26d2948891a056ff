/*
 * Builds output names from the current source's last component, with the job's output file, output
 * directory and compile-only flag deciding the form. The cache, marker and result directory names
 * start from that same result and then edit its last component. Names are returned as malloc'd
 * copies for the caller to free, but the marker path and result directory are kept in the job
 * after their first use and must not be freed by callers.
 */
#include "analyser/resname.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "analyser/job.h"
#include "support/err.h"
#include "support/path.h"
#include "support/slist.h"

namespace fen {

namespace {

constexpr const char* MarkerName = "build_state.srr";
constexpr const char* ResultSuffixes[] = {".o", ".sta", ".arc", ".mtr", ".dck", ".inst.c", ".inst.o"};

char* collapsed_copy(const std::string& name) {
    return resname_collapse(name.c_str());
}

// The source's last component up to and including its last '.'.
std::string source_stem() {
    // The dot stays, so callers pass suffixes without one: "src/a.b.c" gives "a.b.", and "sta"
    // makes it "a.b.sta".
    std::string_view source = path_last_component(job_current_source() ? job_current_source() : "");
    size_t dot = source.rfind('.');
    return std::string(dot == std::string_view::npos ? source : source.substr(0, dot + 1));
}

std::string in_output_dir(const std::string& name) {
    if (analysis_job.output_dir) return std::string(analysis_job.output_dir) + "/" + name;
    return name;
}

// Frees the malloc'd name after copying it, so the caller must not use the pointer again; null
// gives "".
std::string taken(char* name) {
    std::string text = name ? name : "";
    std::free(name);
    return text;
}

} // namespace

char* resname_collapse(const char* name) {
    std::string result;
    for (const char* c = name; *c; ++c) {
        // Skips a slash that follows one already kept, so "out//x" becomes "out/x".
        if (*c == '/' && !result.empty() && result.back() == '/') continue;
        result.push_back(*c);
    }
    return strdup(result.c_str());
}

char* resname_for_source(const char* suffix) {
    std::string stem = source_stem() + suffix;
    // An output file counts only when the job has exactly one source. With compile-only, "out/x.o"
    // and "sta" give "out/x.o.sta"; otherwise the bare stem is used and the output directory is
    // ignored.
    if (slist_count(analysis_job.sources.files) == 1 && analysis_job.output_file) {
        if (analysis_job.compile_only) return collapsed_copy(std::string(analysis_job.output_file) + "." + suffix);
        return collapsed_copy(stem);
    }
    return collapsed_copy(in_output_dir(stem));
}

char* resname_sta() {
    return resname_for_source("sta");
}
char* resname_cb() {
    return resname_for_source("cb");
}
char* resname_mtr() {
    return resname_for_source("mtr");
}
char* resname_dck() {
    return resname_for_source("dck");
}

char* resname_in_cache_dir(const char* suffix) {
    std::string name = taken(resname_for_source(suffix));
    // "out/a.sta" becomes "out/cache/a.sta", and a bare "a.sta" becomes "cache/a.sta". This only
    // builds the name; no directory is created here.
    name.insert(path_last_component_offset(name), "cache/");
    return strdup(name.c_str());
}

char* resname_cache_dump_path() {
    std::string suffix = std::string(job_program_name() ? job_program_name() : "") + ".dmp";
    return resname_in_cache_dir(suffix.c_str());
}

char* resname_dependency_path() {
    return resname_in_cache_dir(job_program_name() ? job_program_name() : "");
}

const char* resname_marker_path() {
    if (!analysis_job.marker_path) {
        std::string name = taken(resname_for_source(MarkerName));
        // The stem is dropped so that the name does not depend on the source:
        // "out/a.build_state.srr" becomes "out/build_state.srr".
        name.replace(path_last_component_offset(name), std::string::npos, MarkerName);
        analysis_job.marker_path = strdup(name.c_str());
    }
    return analysis_job.marker_path;
}

const char* resname_result_dir() {
    if (!analysis_job.result_dir) {
        // The file part is a placeholder that is cut off again; a name without a slash gives ".".
        std::string name = taken(resname_for_source("dummy"));
        size_t slash = name.rfind('/');
        analysis_job.result_dir = strdup(slash == std::string::npos ? "." : name.substr(0, slash).c_str());
    }
    return analysis_job.result_dir;
}

void marker_touch() {
    if (analysis_job.marker_written) return;
    // Set before the open, so a failure is warned about once and not tried again.
    analysis_job.marker_written = 1;
    const char* path = resname_marker_path();
    if (FILE* marker = std::fopen(path, "w")) {
        std::fclose(marker);
    } else {
        err_report_errno(SEV_WARNING, path);
    }
}

void resname_strip_suffix(char* name) {
    char* component = std::strrchr(name, '/');
    component = component ? component + 1 : name;
    // Tries dots from left to right and compares the whole rest of the name. "a.inst.c" is cut at
    // its first dot to "a", while "lib.v2.o" fails at ".v2.o" and is cut to "lib.v2".
    for (char* dot = std::strchr(component, '.'); dot; dot = std::strchr(dot + 1, '.')) {
        for (const char* suffix : ResultSuffixes) {
            if (std::strcmp(dot, suffix) == 0) {
                *dot = '\0';
                return;
            }
        }
    }
}

char* resname_object_for_output() {
    return strdup((std::string(analysis_job.output_file ? analysis_job.output_file : "") + ".o").c_str());
}

char* resname_link_output(const char* suffix) {
    std::string name;
    if (analysis_job.output_file) {
        // Stripping writes into its argument, so it works on a copy and leaves the job's name
        // intact. "out/prog.o" with suffix "sta" gives "out/prog.arc.sta".
        char* base = strdup(analysis_job.output_file);
        resname_strip_suffix(base);
        name = std::string(base) + ".arc." + suffix;
        std::free(base);
    } else if (analysis_job.output_dir) {
        name = std::string(analysis_job.output_dir) + "/a.out." + suffix;
    } else {
        name = std::string("a.out.") + suffix;
    }
    return strdup(name.c_str());
}

} // namespace fen
