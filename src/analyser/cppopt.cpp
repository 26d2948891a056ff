/*
 * Keeps the outside preprocessor's words in analysis_job.cppopt as separately allocated strings
 * from slot 1 on, with cppopt_count counting slot 0 too. The first cppopt_add makes the vector,
 * later ones grow it by one slot, and cppopt_free returns it to the absent state. Words with
 * blanks are held in quotes, which cppopt_words takes off again through cppopt_as_given.
 */
#include "analyser/cppopt.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "analyser/job.h"
#include "support/str.h"

namespace fen {

namespace {

bool holds_blank(std::string_view word) {
    return word.find_first_of(" \t") != std::string_view::npos;
}

} // namespace

void cppopt_free() {
    for (int32_t i = 1; i < analysis_job.cppopt_count; ++i) std::free(analysis_job.cppopt[i]);
    std::free(analysis_job.cppopt);
    analysis_job.cppopt = nullptr;
    analysis_job.cppopt_count = 0;
}

void cppopt_reset() {
    cppopt_free();
    analysis_job.cppopt = static_cast<char**>(mem_alloc(sizeof(char*)));
    analysis_job.cppopt[0] = nullptr;
    analysis_job.cppopt_count = 1;
}

void cppopt_add(const char* word) {
    if (!analysis_job.cppopt) cppopt_reset();
    std::string stored = word;
    if (holds_blank(stored)) stored = "\"" + stored + "\"";
    size_t count = static_cast<size_t>(analysis_job.cppopt_count);
    analysis_job.cppopt = static_cast<char**>(mem_resize(analysis_job.cppopt, (count + 1) * sizeof(char*)));
    analysis_job.cppopt[count] = strdup(stored.c_str());
    ++analysis_job.cppopt_count;
}

char** cppopt_copy() {
    int32_t count = analysis_job.cppopt_count > 0 ? analysis_job.cppopt_count : 1;
    // One slot more than the count ends the copy with NULL: two words make a count of 3 and four
    // slots.
    auto** copy = static_cast<char**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char*)));
    for (int32_t i = 1; i < count; ++i) copy[i] = strdup(analysis_job.cppopt[i]);
    return copy;
}

void cppopt_free_copy(char** copy) {
    if (!copy) return;
    // Starts at slot 1, since the NULL in slot 0 would end the loop at once.
    for (char** word = copy + 1; *word; ++word) std::free(*word);
    std::free(copy);
}

int cppopt_count() {
    return analysis_job.cppopt_count > 0 ? analysis_job.cppopt_count : 1;
}

std::string cppopt_as_given(const char* stored) {
    std::string_view word = stored;
    // Only a word with a blank had quotes put around it, so a quoted word without one keeps its
    // own.
    if (holds_blank(word) && word.size() >= 2) word = word.substr(1, word.size() - 2);
    return std::string(word);
}

std::vector<std::string> cppopt_words() {
    std::vector<std::string> words;
    for (int32_t i = 1; i < analysis_job.cppopt_count; ++i) words.push_back(cppopt_as_given(analysis_job.cppopt[i]));
    return words;
}

} // namespace fen
