/*
 * Bundles the job's current settings into one options value and hands it to the preprocessor right
 * before a source is opened, so a change in the job reaches the next open. Event handlers travel
 * separately: the defaults come first, then the front end's, then the analyser's. Text the job
 * lacks becomes an empty optional, except the dialect, which becomes "".
 */
#include "analyser/pp_job.h"

#include "analyser/cppopt.h"
#include "analyser/incr.h"
#include "analyser/job.h"
#include "analyser/pp_prefetch.h"
#include "lexing/dialect.h"
#include "lexing/lex_macro.h"
#include "instrument/instgen_state.h"
#include "parsing/pp_events_install.h"
#include "preprocessor/pp_source.h"

namespace fen {

namespace {

std::optional<std::string> optional_text(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

PpOptions pp_job_options() {
    PpOptions options;
    const char* dialect = lex_get_dialect_name();
    options.dialect = dialect ? dialect : "";
    options.definitions_file = optional_text(job_def_file());
    options.macro_file = optional_text(job_mac_file());
    options.macro_mode = lex_get_macro_mode();
    char** words = cppopt_copy();
    // Word 0 is skipped, as are null and empty words; the array is freed only after this loop has
    // read it.
    for (int i = 1; i < cppopt_count(); ++i) {
        if (words[i] && words[i][0]) options.option_words.push_back({words[i], cppopt_as_given(words[i])});
    }
    cppopt_free_copy(words);
    options.source = optional_text(job_current_source());
    options.instrumenting = instrumenting != 0;
    return options;
}

void pp_job_install_events() {
    PpEvents events = pp_default_events();
    parse_add_pp_events(events);
    // Assigned last, so these two replace whatever the earlier steps put there.
    events.include_recorded = incr_add_input;
    events.run_full_preprocessor = pp_prefetch_run;
    pp_set_events(events);
}

PpOpened pp_job_open_source(const char* name, int full) {
    pp_set_source_options(pp_job_options());
    return pp_open_source(name, full);
}

} // namespace fen
