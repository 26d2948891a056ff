/*
 * Keeps the asserted predicates in a hash table keyed by their text without blanks, so "vax ( a )"
 * and "vax(a)" are the same entry. The directives parse through pp_read_predicate, which leaves
 * its result in the shared name buffer, and pass that buffer to the add or remove function. The
 * table is created by the first addition; until then removal and lookup treat the null pointer as
 * an empty table.
 */
#include "preprocessor/pp_assert.h"

#include <cctype>
#include <string>

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_cond_stack.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_stream.h"
#include "support/err.h"
#include "support/htab.h"

namespace fen {

namespace {

constexpr int PredicateBuckets = 31;

HashTable* predicates = nullptr;

// The 0 at the end of input is no character, so there is nothing to push back.
void give_back(int c) {
    if (c != 0) pp_ungetc();
}

void assert_directive(void (*action)(const char*), const char* failure) {
    if (!pp_cond_compiling()) {
        pp_skip_line();
        return;
    }
    if (pp_read_predicate()) {
        action(pp_name_buffer());
    } else {
        pp_warning("%s", failure);
    }
}

} // namespace

int pp_read_predicate() {
    int c = pp_skip_blanks_marks();
    if (pp_char_class(c) != PPC_IDENT) {
        give_back(c);
        return 0;
    }
    pp_read_name(c);
    // A copy is needed because the answer is collected separately; the name buffer receives the
    // whole text only on success.
    std::string text = pp_name_buffer();
    c = pp_skip_blanks();
    if (c != '(') {
        give_back(c);
        return 0;
    }
    text.push_back('(');
    // Nested parentheses belong to the answer, so "a(b(c))" is read up to the outer one. A newline
    // before that is given back and still ends the line.
    for (int depth = 1; depth > 0;) {
        c = pp_getc();
        if (c == '\n' || c == 0) {
            give_back(c);
            return 0;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (pp_char_class(c) != PPC_BLANK) text.push_back(static_cast<char>(c));
    }
    pp_name_buffer_set(text);
    return 1;
}

void pp_assert_add(const char* predicate) {
    if (!predicates) predicates = htab_new(PredicateBuckets);
    // A repeated assertion leaves the table as it is. The table pointer serves as the stored value
    // merely because it is not null; only the key matters.
    if (!htab_contains(predicates, predicate)) htab_insert(predicates, predicate, predicates);
}

void pp_assert_remove(const char* predicate) {
    if (predicates) htab_remove(predicates, predicate);
}

int pp_assert_holds(const char* predicate) {
    return predicates && htab_contains(predicates, predicate) ? 1 : 0;
}

void pp_assert_table_free() {
    htab_free(predicates, nullptr);
    predicates = nullptr;
}

void pp_do_assert() {
    assert_directive(pp_assert_add, "#assert syntax error");
}

void pp_do_unassert() {
    assert_directive(pp_assert_remove, "#unassert syntax error");
}

int pp_def_assert(const char* predicate) {
    std::string text;
    for (const char* p = predicate; *p; ++p) {
        // The cast is needed since isspace is undefined for negative char values.
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != '\b') text.push_back(*p);
    }
    pp_assert_add(text.c_str());
    return 1;
}

} // namespace fen
