#include "analyser/instname.h"

#include <cstring>
#include <string>

#include "analyser/job.h"
#include "analyser/program_path.h"
#include "analyser/resname.h"
#include "support/path.h"

namespace fen {

namespace {

// The source's directory, the prefix, the source's file name.
std::string instname_with_prefix(const std::string& source, const char* prefix) {
    size_t start = path_last_component_offset(source);
    std::string base = source.substr(0, start) + prefix + source.substr(start);
    if (prefix[std::strlen(prefix) - 1] == '/') path_make_dirs(base.c_str());
    return base;
}

char* instname_with_suffix(const std::string& directory, const std::string& name, const std::string& tail) {
    return resname_collapse((directory + name + tail).c_str());
}

char* instname_for_kind(char kind) {
    const AnalysisJob& job = analysis_job;
    std::string default_tail = std::string("inst.") + kind;
    if (!job.prefix_given && !job.suffix_given) return resname_for_source(default_tail.c_str());
    std::string base = job_current_source() ? job_current_source() : "";
    bool has_prefix = job.inst_prefix && job.inst_prefix[0];
    if (has_prefix) base = instname_with_prefix(base, job.inst_prefix);
    size_t start = path_last_component_offset(base);
    std::string name = base.substr(start);
    if (!name.empty()) name.pop_back();
    std::string tail = default_tail;
    if (job.inst_suffix && job.inst_suffix[0]) {
        tail = std::string(job.inst_suffix) + "." + kind;
    } else if (job.suffix_given && has_prefix) {
        tail = std::string(1, kind);
    }
    return instname_with_suffix(base.substr(0, start), name, tail);
}

} // namespace

char* instname_source() {
    return instname_for_kind('c');
}

char* instname_header() {
    return instname_for_kind('h');
}

} // namespace fen
