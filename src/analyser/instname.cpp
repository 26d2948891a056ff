/*
 * Builds the names of the instrumented copy and header for the source set as current in
 * analysis_job, and keeps two sources from sharing one. instname_line_claim works out both names
 * for each source of the line and checks them by absolute path against the line itself and the
 * claims of earlier lines. instname_source and instname_header use the same instname_for_kind, so
 * they agree with the claim while prefix and suffix stay unchanged.
 */
#include "analyser/instname.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "analyser/job.h"
#include "analyser/resname.h"
#include "support/err.h"
#include "support/path.h"
#include "support/slist.h"

namespace fen {

namespace {

// The source's directory, the prefix, the source's file name.
std::string instname_with_prefix(const std::string& source, const char* prefix) {
    size_t start = path_last_component_offset(source);
    std::string base = source.substr(0, start) + prefix + source.substr(start);
    // A prefix such as "out/" turns src/foo.c into src/out/foo.c, so that directory is made here,
    // even when the name is only being claimed. The prefix must not be empty, as its last
    // character is read.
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
    // Drops the one-letter extension but keeps the dot: foo.c becomes "foo.", and the tail inst.c
    // gives foo.inst.c.
    if (!name.empty()) name.pop_back();
    std::string tail = default_tail;
    if (job.inst_suffix && job.inst_suffix[0]) {
        tail = std::string(job.inst_suffix) + "." + kind;
    } else if (job.suffix_given && has_prefix) {
        // An empty suffix after the prefix "p_" gives p_foo.c from foo.c. Without a prefix the
        // default tail stays, since foo.c would otherwise get its own name back.
        tail = std::string(1, kind);
    }
    return instname_with_suffix(base.substr(0, start), name, tail);
}

// The source each copy or header of the run is written for, by its absolute path.
std::map<std::string, std::string> claims;

const std::string* claimant(const std::map<std::string, std::string>& table, const std::string& key) {
    auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

// The copy's and the header's name for one source of the line.
std::vector<std::string> names_for(const char* source) {
    char* saved = analysis_job.sources.current;
    // Naming reads the current source, so it is switched for the two calls and then put back.
    analysis_job.sources.current = const_cast<char*>(source);
    std::vector<std::string> names;
    for (char kind : {'c', 'h'}) {
        char* name = instname_for_kind(kind);
        names.emplace_back(name);
        std::free(name);
    }
    analysis_job.sources.current = saved;
    return names;
}

} // namespace

bool instname_line_claim() {
    if (!analysis_job.sources.files) return true;
    // Kept apart until the whole line passes, so a clash leaves claims as it was.
    std::map<std::string, std::string> line_claims;
    for (SListCell* cell = analysis_job.sources.files->head; cell; cell = cell->next) {
        const char* source = static_cast<const char*>(cell->element);
        for (const std::string& name : names_for(source)) {
            std::string key = path_absolute(name.c_str());
            const std::string* earlier = claimant(claims, key);
            if (!earlier) earlier = claimant(line_claims, key);
            if (earlier) {
                err_report_subject(SEV_ERROR, name,
                                   " would be written for two sources, " + *earlier + " and " + source +
                                       "; give one of them its own -o or prefix=");
                return false;
            }
            line_claims.emplace(key, source);
        }
    }
    claims.merge(line_claims);
    return true;
}

void instname_claims_reset_for_tests() {
    claims.clear();
}

char* instname_source() {
    return instname_for_kind('c');
}

char* instname_header() {
    return instname_for_kind('h');
}

} // namespace fen
