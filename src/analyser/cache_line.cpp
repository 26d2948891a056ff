#include "analyser/cache_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analyser/job.h"
#include "analyser/pp_prefetch.h"
#include "analyser/resname.h"
#include "lexing/dialect.h"
#include "lexing/lex_macro.h"
#include "model/cache_check.h"
#include "model/cache_check_ahead.h"
#include "model/cache_files.h"
#include "model/cache_items.h"
#include "support/err.h"
#include "support/slist.h"

namespace fen {

namespace {

std::string line_cache_path;
// Coming lines whose cache files are checked ahead.
constexpr std::size_t CheckedAhead = 8;

std::vector<const char*> line_sources() {
    std::vector<const char*> sources;
    if (analysis_job.sources.files)
        for (SListCell* cell = analysis_job.sources.files->head; cell; cell = cell->next)
            sources.push_back(static_cast<const char*>(cell->element));
    return sources;
}

// The words that shape the line's model: its own, but for the cache
// switches, and the switches of earlier lines still in force.
std::vector<std::string> line_words() {
    std::vector<std::string> words;
    for (int i = 2; i < analysis_job.saved_argc; ++i) {
        std::string_view word = analysis_job.saved_argv[i];
        if (word != "-cacheon" && word != "-noupdate") words.emplace_back(word);
    }
    const char* dialect = lex_get_dialect_name();
    words.insert(words.end(), {"-dial", dialect ? dialect : ""});
    if (analysis_job.keep_line_comments) words.emplace_back("-cppcomment");
    if (!job_full_preprocessing()) words.emplace_back("-nocccp");
    words.emplace_back(lex_get_macro_mode() ? "-mode=exp" : "-mode=noexp");
    return words;
}

// The name the analysis driver gives the last source's cache file.
std::string cache_path_of(const char* source) {
    char* saved = analysis_job.sources.current;
    analysis_job.sources.current = const_cast<char*>(source);
    char* path = resname_cache_dump_path();
    analysis_job.sources.current = saved;
    std::string text = path;
    std::free(path);
    return text;
}

} // namespace

bool cache_line_claim() {
    std::vector<const char*> sources = line_sources();
    if (!job_cache_on() || sources.empty()) return true;
    line_cache_path = cache_path_of(sources.back());
    CacheLineRecord line{line_words(), {}, {}};
    std::string written;
    for (const char* source : sources) {
        line.sources.push_back(cache_source_identity(source));
        if (!written.empty()) written += ' ';
        written += source;
    }
    cache_set_line(std::move(line));
    return cache_claim(line_cache_path.c_str(), written);
}

bool cache_line_load(const char* first_source) {
    const char* path = line_cache_path.c_str();
    // Lines that differ from this one in their sources alone name their
    // cache files the same way: those are checked ahead.
    std::vector<std::string> coming;
    for (const std::string& source : pp_prefetch_coming_last_sources(CheckedAhead))
        coming.push_back(cache_path_of(source.c_str()));
    cache_check_ahead(coming);
    // Its checksum tells whether the records are those that were written; the
    // reload checks them whole, on other threads.
    CacheCheck check = cache_check_header_soon(path);
    std::string again = ", re-analysing " + std::string(first_source);
    if (check.fault.empty() && check.readable) {
        std::string stale = cache_line_stale(check.line, cache_line());
        if (stale.empty()) {
            cache_add_written_file(path);
            return true;
        }
        err_report_subject(SEV_WARNING, path, " " + stale + again);
    } else if (!check.readable && !std::filesystem::exists(path)) {
        std::printf("No cache file %s%s...\n", path, again.c_str());
    } else if (check.readable && check.version != 0 && check.version != CACHE_VERSION) {
        std::printf("Obsolete cache version, re-analysing %s...\n", first_source);
    } else {
        err_report_subject(SEV_WARNING, path, " " + cache_fault_text(check).append(again));
    }
    std::fflush(stdout);
    return false;
}

} // namespace fen
