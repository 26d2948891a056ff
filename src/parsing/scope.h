// The model scopes of the file being parsed: the translation unit, the stack
// of open scopes, block scopes and block statements, and the lookup of a
// name in one scope. Labels, the file registry and the macro symbols the
// preprocessor announces are declared beside it.
#pragma once

#include <cstdint>

#include "model/file_registry.h"
#include "model/model_classes.h"
#include "model/scope_lookup.h"
#include "parsing/label.h"
#include "parsing/macro_symbol.h"
#include "support/stack.h"

namespace fen {

struct SemaState {
    ScopeTranslationUnit* unit_scope;
    Stack* scopes; // global scope at the bottom, then the unit scope
    Scope* current;
    SymbolTag* found_tag;
    Symbol* found_ordinary;
    SymbolLabel* found_label;
    SymbolVariable* found_variable;
    SymbolFunction* found_function;
    SymbolType* found_typedef;
    SymbolMacro* found_macro;
    SymbolEnum* found_enum;
};

extern SemaState sema;

void unit_begin(File* file);
void unit_end();

ScopeBlock* block_scope_begin(File* file, int32_t line);
InstructionBlock* block_new(Instruction* last_statement);
Scope* scope_pop();
// Pops down to and including scope when it is open, and nothing otherwise:
// 1 when it was open. A closing action unwinds to its own scope this way,
// whatever error recovery left above it or took away.
int32_t scope_pop_through(Scope* scope);
ScopeBlock* block_scope_end(InstructionFor* statement);

// Predicates of scope_lookup: 1 when the symbol has the interned name and is
// of their kind, after keeping it in their found slot.
int32_t symbol_match_tag(Symbol* symbol, const char* name);
int32_t symbol_match_enum(Symbol* symbol, const char* name);
int32_t symbol_match_function(Symbol* symbol, const char* name);
int32_t symbol_match_macro(Symbol* symbol, const char* name);
int32_t symbol_match_variable(Symbol* symbol, const char* name);
int32_t symbol_match_label(Symbol* symbol, const char* name);
int32_t symbol_match_typedef(Symbol* symbol, const char* name);
int32_t symbol_match_ordinary(Symbol* symbol, const char* name); // any but tags and labels
int32_t symbol_match_program(Symbol* symbol, const char* name);  // any but tags, labels and macros

int32_t scope_lookup(Scope* scope, SymbolPredicate predicate, const char* interned_name);

// Makes the scope current on top of the scope stack.
void scope_push(Scope* scope);

} // namespace fen
