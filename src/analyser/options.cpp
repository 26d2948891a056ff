/*
 * Turns the words of one command line into settings in analysis_job and in the lexer, preprocessor
 * and error modules. options_parse first scans for extension patterns, then walks the words with a
 * cursor: words with a dash are looked up in OptionTable, whose actions may take further words
 * from the cursor, and the others are sorted by file name. Steps that depend on the whole line,
 * such as the default dialect and the check of the output name, run after the last word.
 */
#include "analyser/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "analyser/ccopt.h"
#include "analyser/cppopt.h"
#include "analyser/incr.h"
#include "analyser/job.h"
#include "analyser/lang.h"
#include "analyser/resname.h"
#include "analyser/srcext.h"
#include "analyser/usage_exit.h"
#include "lexing/dialect.h"
#include "lexing/ignore.h"
#include "lexing/lex_macro.h"
#include "preprocessor/pp_source.h"
#include "preprocessor/usecount.h"
#include "support/datestamp.h"
#include "support/err.h"
#include "support/path.h"
#include "support/slist.h"

namespace fen {

namespace {

// Where the main pass is: the words and the next one to read.
struct OptionCursor {
    int argc;
    char** argv;
    int next;
};

using OptionAction = void (*)(OptionCursor& cursor, const char* word);

enum class Match { Exact, Prefix };

struct OptionRow {
    const char* spelling;
    Match match;
    OptionAction action;
};

// The value of an option that takes one; a missing value ends the run.
const char* take_value(OptionCursor& cursor, const char* message) {
    // A word that starts with a dash counts as a missing value, so "-o -c" ends the run and does
    // not name a file -c.
    if (cursor.next >= cursor.argc || cursor.argv[cursor.next][0] == '-') usage_exit(message);
    return cursor.argv[cursor.next++];
}

void preprocessor_option(OptionCursor&, const char* word) {
    cppopt_add(word);
}

// Swallows the word. Without its row, -longname would match nothing under the letter l and go to
// the compiler.
void nothing(OptionCursor&, const char*) {}

void preprocess_only(OptionCursor&, const char*) {
    pp_set_preprocess_only(1);
}

void batch(OptionCursor&, const char*) {
    analysis_job.batch = 1;
}

void compile_only(OptionCursor&, const char* word) {
    analysis_job.compile_only = 1;
    ccopt_add(word);
}

void count_macro_uses(OptionCursor&, const char*) {
    usecount_set_enabled(1);
}

void default_compiler(OptionCursor&, const char*) {
    job_set_compiler("cc");
}

void named_compiler(OptionCursor&, const char* word) {
    char* command = options_value_after_equal(word);
    job_set_compiler(command);
    std::free(command);
}

void keep_line_comments(OptionCursor&, const char*) {
    analysis_job.keep_line_comments = 1;
}

void conditions(OptionCursor&, const char*) {
    job_set_no_condition(0);
}

void cache_on(OptionCursor&, const char*) {
    analysis_job.cache_on = 1;
}

void dialect(OptionCursor& cursor, const char*) {
    lex_set_dialect(take_value(cursor, " Option -dial has to be followed by a dialect name"));
}

void definitions_file(OptionCursor& cursor, const char*) {
    job_set_def_file(take_value(cursor, " Option -ddef has to be followed by a file name"));
}

// Taken by the pre-pass.
void extensions(OptionCursor& cursor, const char*) {
    // read_extensions has already used the value; it is stepped over here because the main loop
    // would otherwise sort it like any other word.
    if (cursor.next < cursor.argc) ++cursor.next;
}

void help(OptionCursor&, const char*) {
    usage_exit(nullptr);
}

void ignore_file(OptionCursor& cursor, const char*) {
    ignore_read_file(take_value(cursor, " Option -ign has to be followed by a file name"));
    incr_add_input(ignore_file_name());
}

// Takes the next word when it holds key ("prefix=" or "suffix=").
bool take_inst_word(OptionCursor& cursor, const char* key, char** value, int32_t* given) {
    // The key may stand anywhere in the word. On a mismatch the cursor stays where it was, so the
    // main loop reads the word as an ordinary one.
    if (cursor.next >= cursor.argc || !std::strstr(cursor.argv[cursor.next], key)) return false;
    std::free(*value);
    *value = options_value_after_equal(cursor.argv[cursor.next++]);
    *given = 1;
    return true;
}

void instrument(OptionCursor& cursor, const char*) {
    AnalysisJob& job = analysis_job;
    job.instrument = 1;
    // Both words are optional and may come in either order: "-inst suffix=_i prefix=x" takes the
    // suffix in the second branch and then looks for the prefix.
    if (take_inst_word(cursor, "prefix=", &job.inst_prefix, &job.prefix_given)) {
        take_inst_word(cursor, "suffix=", &job.inst_suffix, &job.suffix_given);
    } else if (take_inst_word(cursor, "suffix=", &job.inst_suffix, &job.suffix_given)) {
        take_inst_word(cursor, "prefix=", &job.inst_prefix, &job.prefix_given);
    }
}

void macro_list(OptionCursor& cursor, const char*) {
    job_set_mac_file(take_value(cursor, " Option -mac has to be followed by a file name"));
}

void expand_listed_only(OptionCursor&, const char*) {
    lex_set_macro_mode(0);
}

void expand_all_but_listed(OptionCursor&, const char*) {
    lex_set_macro_mode(1);
}

void fixed_dates(OptionCursor&, const char*) {
    datestamp_set_fixed(1);
}

void no_warnings(OptionCursor&, const char*) {
    err_set_warnings(0);
}

void no_metrics(OptionCursor&, const char*) {
    job_set_metrics(0);
}

void own_preprocessor(OptionCursor&, const char*) {
    job_set_full_preprocessing(0);
}

void no_update(OptionCursor&, const char*) {
    analysis_job.no_update = 1;
}

void output(OptionCursor& cursor, const char*) {
    options_set_output(take_value(cursor, " Option -o has to be followed by a directory name or a file name"));
}

void tcl_script(OptionCursor& cursor, const char*) {
    job_set_tcl_script(take_value(cursor, " Option -tcl has to be followed by a file name"));
}

// Looked up by the second character, then compared whole; a word whose second
// character has rows but matches none is a compiler option only, a word whose
// second character has none is a preprocessor and a compiler option.
constexpr OptionRow OptionTable[] = {
    {"-D", Match::Prefix, preprocessor_option},
    {"-I", Match::Prefix, preprocessor_option},
    {"-U", Match::Prefix, preprocessor_option},
    {"-E", Match::Exact, preprocess_only},
    {"-E", Match::Prefix, nothing},
    {"-batch", Match::Exact, batch},
    {"-c", Match::Exact, compile_only},
    {"-cb", Match::Exact, count_macro_uses},
    {"-cc", Match::Exact, default_compiler},
    {"-cc=", Match::Prefix, named_compiler},
    {"-cppcomment", Match::Exact, keep_line_comments},
    {"-cond", Match::Exact, conditions},
    {"-cacheon", Match::Exact, cache_on},
    {"-dial", Match::Exact, dialect},
    {"-ddef", Match::Exact, definitions_file},
    {"-extensions", Match::Exact, extensions},
    {"-help", Match::Exact, help},
    {"-ign", Match::Exact, ignore_file},
    {"-inst", Match::Exact, instrument},
    {"-l", Match::Exact, nothing},
    {"-longname", Match::Exact, nothing},
    {"-mac", Match::Exact, macro_list},
    {"-mode=noexp", Match::Exact, expand_listed_only},
    {"-mode=exp", Match::Exact, expand_all_but_listed},
    {"-nodate", Match::Exact, fixed_dates},
    {"-nowarning", Match::Exact, no_warnings},
    {"-nomtr", Match::Exact, no_metrics},
    {"-nocccp", Match::Exact, own_preprocessor},
    {"-noupdate", Match::Exact, no_update},
    {"-o", Match::Exact, output},
    {"-tcl", Match::Exact, tcl_script},
};

bool row_matches(const OptionRow& row, std::string_view word) {
    return row.match == Match::Exact ? word == row.spelling : word.starts_with(row.spelling);
}

void dash_word(OptionCursor& cursor, const char* word) {
    bool letter_known = false;
    for (const OptionRow& row : OptionTable) {
        if (row.spelling[1] != word[1]) continue;
        letter_known = true;
        // The first matching row wins, so the exact -E row has to stand before the prefix one,
        // which would otherwise take -E as well and do nothing.
        if (row_matches(row, word)) {
            row.action(cursor, word);
            return;
        }
    }
    // -O2 has no row for its letter and goes to both; -lm shares its letter with -l and -longname,
    // matches neither and goes to the compiler only.
    if (!letter_known) cppopt_add(word);
    ccopt_add(word);
}

void plain_word(const char* text) {
    std::string_view word = text;
    size_t length = word.size();
    // The length limits keep out names that are nothing but a suffix: ".o" has length 2 and goes
    // to the compiler, "a.o" is an object. Sources are tested first, so a name srcext_is_source
    // accepts is a source whatever its ending.
    if (length > 2 && srcext_is_source(text)) {
        job_add_source(text);
    } else if (length > 2 && word.ends_with(".o")) {
        job_add_object(text);
    } else if (length > 4 && word.ends_with(".sta")) {
        job_add_sta(text);
    } else if (length > 4 && word.ends_with(".mtr")) {
        job_add_mtr(text);
    } else {
        ccopt_add(text);
    }
}

// A word beginning with '.' is an extension; anything else is a pattern as given.
void read_extensions(int argc, char** argv) {
    srcext_add(nullptr);
    // Covers the whole line before the main pass, because plain_word needs the patterns even for
    // sources that stand before -extensions. The bound skips an -extensions without a value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-extensions") != 0) continue;
        const char* value = argv[++i];
        srcext_add(value[0] == '.' ? (std::string("*") + value).c_str() : value);
    }
}

void select_default_dialect() {
    if (lex_get_dialect_name()) return;
    lang_load_file();
    // The load leaves the default language current, which need not be C. With the built-in records
    // the next steps go from the name "K&R 78" to its parameter kr78.
    lang_select("C");
    lang_set_current(1, "C");
    lex_set_dialect(dialect_parameter_of(dialect_default_name()));
}

void pass_output_to_compiler(const char* name) {
    if (!job_compiler()) return;
    ccopt_add("-o");
    ccopt_add(name);
}

} // namespace

// Cuts at the first equal sign only: "a=b=c" gives "b=c". The caller frees the result.
char* options_value_after_equal(const char* word) {
    const char* equal = std::strchr(word, '=');
    if (!equal || !equal[1]) return nullptr;
    return strdup(equal + 1);
}

void options_set_output(const char* path) {
    AnalysisJob& job = analysis_job;
    // After the report the last -o counts. Both fields are cleared first, so at most one of
    // output_file and output_dir is set.
    if (job.output_file || job.output_dir) err_report(SEV_ERROR, " Option -o is allowed only once");
    std::free(job.output_file);
    std::free(job.output_dir);
    job.output_file = nullptr;
    job.output_dir = nullptr;
    // A name that ends with '/' is a folder, made when it is not there yet.
    bool folder = path[0] && path[std::strlen(path) - 1] == '/';
    if (folder && path_kind(path) != 1 && !path_make_folder(path)) {
        err_report_subject(SEV_ERROR, path,
                           std::string(" the output folder cannot be made (") + std::strerror(errno) + ")");
    }
    // An existing folder needs no slash: "out" is a directory when it is there and a file name
    // when it is not.
    if (folder || path_kind(path) == 1) {
        job.output_dir = strdup(path);
    } else {
        job.output_file = strdup(path);
    }
}

void options_check_output() {
    AnalysisJob& job = analysis_job;
    if (!job.output_file) return;
    // One file name cannot serve several objects, so with -c the run ends. Without -c the name is
    // the compiler's result alone, so it is passed on and then forgotten here.
    if (slist_count(job.sources.files) > 1) {
        if (job.compile_only) usage_exit(" -o <dirname> expected, -o <filename> found");
        pass_output_to_compiler(job.output_file);
        std::free(job.output_file);
        job.output_file = nullptr;
        return;
    }
    if (!job.compile_only) {
        pass_output_to_compiler(job.output_file);
        return;
    }
    // With -c and a single source, the compiler gets the name built by resname_object_for_output,
    // not the word given with -o.
    resname_strip_suffix(job.output_file);
    char* object = resname_object_for_output();
    pass_output_to_compiler(object);
    std::free(object);
}

void options_parse(int argc, char** argv) {
    job_set_args(argc, argv);
    err_set_verbose();
    cppopt_reset();
    // Set again for every line, because the options only move these away from their defaults; a
    // choice from an earlier line would otherwise remain.
    analysis_job.instrument = 0;
    job_set_no_condition(1);
    analysis_job.no_update = 0;
    analysis_job.cache_on = 0;
    if (argc <= 1) usage_exit(nullptr);
    read_extensions(argc, argv);
    OptionCursor cursor{argc, argv, 1};
    while (cursor.next < argc) {
        const char* word = argv[cursor.next++];
        if (word[0] == '-') {
            dash_word(cursor, word);
        } else {
            plain_word(word);
        }
    }
    // These steps wait for the end of the line, because -dial, -inst, -c and the file names may
    // stand in any order.
    select_default_dialect();
    if (analysis_job.instrument) job_objects_use_instrumented();
    options_check_output();
}

} // namespace fen
