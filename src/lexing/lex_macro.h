// The macro decisions of the lexer: which identifiers are expanded, which are
// kept as unexpanded macro names, and where an ignore sequence begins.
#pragma once

namespace fen {

struct HashTable;

// Mode 1 ("-mode=exp", the default): every macro is expanded except the listed
// names; mode 0 ("-mode=noexp"): only the listed names are expanded.
void lex_set_macro_mode(int mode);
int lex_get_macro_mode();
// The names of the macro-list file; NULL when there is none. Not owned.
void lex_set_macro_names(HashTable* names);
HashTable* lex_macro_names();
// True when the macro-list mode and names keep a macro of this name unexpanded,
// so that the name stands in the text as a use of the macro.
bool lex_macro_kept(const char* name);
const char* lex_tool_name();

// For the identifier in the token text, which begins on `line`: 0 keep it,
// LexMacroName an unexpanded macro name, LexReadAgain when the token comes
// from what follows (an ignored sequence was skipped, or an expansion begins).
int lex_macro_decision(int from_file, int line);

} // namespace fen
