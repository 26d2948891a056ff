// #assert, #unassert and the predicate table of "name(answer)" texts, whose
// answers hold no blanks.
#pragma once

namespace fen {

// Reads "name(answer)" into the name buffer; 0 on a syntax error.
int pp_read_predicate();

void pp_assert_add(const char* predicate);
void pp_assert_remove(const char* predicate);
int pp_assert_holds(const char* predicate);
void pp_assert_table_free();

void pp_do_assert();
void pp_do_unassert();

// Definitions-file callback: the predicate text with its blanks dropped is added.
int pp_def_assert(const char* predicate);

} // namespace fen
