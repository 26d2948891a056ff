/*
 * Holds the state shared by the analyser: analysis_job for the current call and line, job_settings
 * for switches that job_free leaves in force. job_set_args copies the command words, the setters
 * and job_add functions fill in the options and file lists, and each list is walked by its
 * job_next function, whose latest result job_current returns. job_free clears the line's part at
 * its end, but not the saved words or the dck list, which have job_free_argv and job_free_dck.
 */
#include "analyser/job.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "analyser/cppopt.h"
#include "analyser/program_path.h"
#include "support/err.h"
#include "support/path.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen {

AnalysisJob analysis_job;
// job_reset_for_tests writes the same starting values out again, so a change here belongs there
// too.
JobSettings job_settings{1, 1, 1, nullptr, nullptr};

namespace {

constexpr const char* DefaultTclScript = "instrument.tcl";

const char* list_add(JobFileList& list, const char* name, bool unique) {
    if (!list.files) list.files = slist_new(unique ? str_equal_cb : nullptr);
    // Rewinds the walk: after an add, list_next gives the first name again, so a loop that adds to
    // its own list would start over.
    list.started = 0;
    if (unique) {
        // A duplicate is not stored; the caller gets the text already in the list.
        if (void* equal = slist_find(list.files, name)) return static_cast<const char*>(equal);
    }
    char* copy = strdup(name);
    slist_append(list.files, copy);
    return copy;
}

const char* list_next(JobFileList& list) {
    if (!list.files) return nullptr;
    void* element = list.started ? slist_next(list.files) : slist_first(list.files);
    list.started = 1;
    // At the end current becomes NULL as well, so the job_current functions then have no name to
    // give.
    list.current = static_cast<char*>(element);
    return list.current;
}

void list_free(JobFileList& list) {
    if (list.files) slist_free_all(list.files);
    list = JobFileList{};
}

// "name less its last character, then tail": foo.o with "sta" gives foo.sta.
std::string sibling_name(const char* name, const char* tail) {
    // The name must hold at least one character, as its length less one is used.
    std::string sibling(name, std::strlen(name) - 1);
    return sibling + tail;
}

void free_saved_argv() {
    for (int32_t i = 0; i < analysis_job.saved_argc; ++i) std::free(analysis_job.saved_argv[i]);
    std::free(analysis_job.saved_argv);
    analysis_job.saved_argv = nullptr;
    analysis_job.saved_argc = 0;
}

} // namespace

// Non-zero means equal, the opposite sense of strcmp.
int str_equal_cb(const void* a, const void* b) {
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
}

void job_set_program_path(const char* path) {
    // The old names go first, so path must not point into them.
    std::free(analysis_job.program_name);
    std::free(analysis_job.platform_name);
    analysis_job.program_name = path_file_stem(path);
    analysis_job.platform_name = platform_name_of_path(path);
    prog_set_name(analysis_job.program_name);
}

void job_set_args(int argc, char** argv) {
    job_set_program_path(argc > 0 ? argv[0] : "");
    free_saved_argv();
    // The spare zeroed slot ends the copy with NULL. The caller's argv must not be the saved
    // vector, which was freed just above.
    analysis_job.saved_argv = static_cast<char**>(std::calloc(static_cast<size_t>(argc) + 1, sizeof(char*)));
    for (int i = 0; i < argc; ++i) analysis_job.saved_argv[i] = strdup(argv[i]);
    analysis_job.saved_argc = argc;
}

void job_free_argv() {
    free_saved_argv();
}

const char* job_program_name() {
    return analysis_job.program_name;
}

const char* job_platform_name() {
    return analysis_job.platform_name;
}

// Both word lists are walked once in step, and a saved word that is not the next word of argv goes
// to the rest. With the saved words fen -x a.c -y and argv fen a.c, the result is "-x -y ",
// trailing blank included.
void job_build_command_rest(int argc, char** argv) {
    std::string rest;
    int given = 1;
    for (int32_t i = 1; i < analysis_job.saved_argc; ++i) {
        const char* word = analysis_job.saved_argv[i];
        if (given < argc && std::strcmp(word, argv[given]) == 0) {
            ++given;
            continue;
        }
        rest += word;
        rest += ' ';
    }
    str_replace(&analysis_job.command_rest, rest.c_str());
}

const char* job_command_rest() {
    return analysis_job.command_rest;
}

int job_cache_on() {
    return analysis_job.cache_on;
}

// The no-update switch has no effect here on its own: it counts only with the cache on.
int job_cache_load_mode() {
    return analysis_job.no_update && analysis_job.cache_on;
}

int job_instrument() {
    return analysis_job.instrument;
}

void job_set_instrument(int on) {
    analysis_job.instrument = on;
}

int job_metrics() {
    return job_settings.metrics;
}

void job_set_metrics(int on) {
    job_settings.metrics = on;
}

const char* job_tcl_script() {
    return job_settings.tcl_script ? job_settings.tcl_script : DefaultTclScript;
}

void job_set_tcl_script(const char* name) {
    str_replace(&job_settings.tcl_script, name);
}

int job_full_preprocessing() {
    return job_settings.full_preprocessing;
}

void job_set_full_preprocessing(int on) {
    job_settings.full_preprocessing = on;
}

int job_no_condition() {
    return job_settings.no_condition;
}

void job_set_no_condition(int on) {
    job_settings.no_condition = on;
}

const char* job_proc_inst_flags() {
    // Read from the environment at each call, and NULL when the variable is unset.
    return std::getenv("FEN_PROC_INST");
}

const char* job_source_datestamp() {
    return job_settings.source_datestamp;
}

void job_set_source_datestamp(const char* stamp) {
    str_replace(&job_settings.source_datestamp, stamp);
}

void job_set_def_file(const char* path) {
    str_replace(&analysis_job.def_file, path);
}

const char* job_def_file() {
    return analysis_job.def_file;
}

void job_set_mac_file(const char* path) {
    bool readable = path && path_readable(path);
    if (path && !readable) err_report_errno(SEV_WARNING, path);
    // An unreadable file also clears an earlier one, so job_mac_file gives NULL or a path that
    // could be read when it was set.
    str_replace(&analysis_job.mac_file, readable ? path : nullptr);
}

const char* job_mac_file() {
    return analysis_job.mac_file;
}

void job_set_compiler(const char* command) {
    str_replace(&analysis_job.compiler, command);
}

const char* job_compiler() {
    return analysis_job.compiler;
}

// The next and current operations of every file list, and the add of the plain ones.
#define JOB_LIST_ITERATION(suffix, member)     \
    const char* job_next_##suffix() {          \
        return list_next(analysis_job.member); \
    }                                          \
    const char* job_current_##suffix() {       \
        return analysis_job.member.current;    \
    }
#define JOB_LIST(suffix, member, unique)                    \
    const char* job_add_##suffix(const char* name) {        \
        return list_add(analysis_job.member, name, unique); \
    }                                                       \
    JOB_LIST_ITERATION(suffix, member)

// Sources may repeat; the four result lists keep each name once. Instrumented sources and objects
// get only the walk here because their add functions do more.
JOB_LIST(source, sources, false)
JOB_LIST(sta, sta_files, true)
JOB_LIST(cb, cb_files, true)
JOB_LIST(mtr, mtr_files, true)
JOB_LIST(dck, dck_files, true)
JOB_LIST_ITERATION(inst_source, inst_sources)
JOB_LIST_ITERATION(object, objects)

#undef JOB_LIST
#undef JOB_LIST_ITERATION

const char* job_add_inst_source(const char* name) {
    // Without a compiler the name is not kept, and the caller gets NULL.
    if (!analysis_job.compiler) return nullptr;
    return list_add(analysis_job.inst_sources, name, false);
}

void job_free_dck() {
    list_free(analysis_job.dck_files);
}

const char* job_add_object(const char* name) {
    const char* stored = list_add(analysis_job.objects, name, false);
    // For foo.o this looks for foo.sta and foo.mtr beside it and lists those that can be read.
    std::string sta = sibling_name(name, "sta");
    if (path_file_readable(sta.c_str())) job_add_sta(sta.c_str());
    std::string mtr = sibling_name(name, "mtr");
    if (path_file_readable(mtr.c_str())) job_add_mtr(mtr.c_str());
    return stored;
}

void job_objects_use_instrumented() {
    // Built aside because the old list is being walked. The loop goes on from that walk's
    // position, so it needs a list that is not part-read.
    JobFileList rebuilt{};
    for (const char* object = job_next_object(); object; object = job_next_object()) {
        std::string instrumented = sibling_name(object, "inst.o");
        bool present = rebuilt.files && slist_find(rebuilt.files, instrumented.c_str());
        if (!path_file_readable(instrumented.c_str())) {
            list_add(rebuilt, object, true);
        } else if (!present) {
            // foo.inst.o replaces foo.o only when foo.sta can be read too; otherwise the plain
            // object stays.
            bool results_readable = path_file_readable(sibling_name(object, "sta").c_str());
            list_add(rebuilt, results_readable ? instrumented.c_str() : object, true);
        }
    }
    list_free(analysis_job.objects);
    analysis_job.objects = rebuilt;
}

void job_free() {
    list_free(analysis_job.sources);
    list_free(analysis_job.inst_sources);
    list_free(analysis_job.sta_files);
    list_free(analysis_job.cb_files);
    list_free(analysis_job.mtr_files);
    list_free(analysis_job.objects);
    str_replace(&analysis_job.def_file, nullptr);
    str_replace(&analysis_job.mac_file, nullptr);
    str_replace(&analysis_job.compiler, nullptr);
    analysis_job.compiler_options.clear();
    str_replace(&analysis_job.output_file, nullptr);
    str_replace(&analysis_job.output_dir, nullptr);
    cppopt_free();
    str_replace(&analysis_job.inst_prefix, nullptr);
    str_replace(&analysis_job.inst_suffix, nullptr);
    // instname_for_kind tests these flags apart from the texts, so left set they would steer the
    // names of the next line.
    analysis_job.prefix_given = 0;
    analysis_job.suffix_given = 0;
}

void job_reset_for_tests() {
    job_free();
    job_free_dck();
    free_saved_argv();
    str_replace(&analysis_job.program_name, nullptr);
    str_replace(&analysis_job.platform_name, nullptr);
    str_replace(&analysis_job.command_rest, nullptr);
    str_replace(&analysis_job.marker_path, nullptr);
    str_replace(&analysis_job.result_dir, nullptr);
    str_replace(&job_settings.tcl_script, nullptr);
    str_replace(&job_settings.source_datestamp, nullptr);
    // Must follow the frees above: overwriting the struct first would lose the pointers.
    analysis_job = AnalysisJob{};
    job_settings = JobSettings{1, 1, 1, nullptr, nullptr};
}

} // namespace fen
