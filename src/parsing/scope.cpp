#include "parsing/scope.h"

#include "lexing/token_text.h"
#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/scope_index.h"
#include "parsing/unit_names.h"
#include "support/htab.h"

namespace fen {

SemaState sema;

// A unit that a crash left unended gives back its scope stack here.
void unit_begin(File* file) {
    stack_free(&sema.scopes);
    scope_index_reset();
    unit_names_reset();
    declarator_reset();
    ScopeTranslationUnit* unit = ScopeTranslationUnit_new();
    Origin_set_file(unit, file);
    Scope_link_superScope(unit, model_builtins.scope_global);
    sema.unit_scope = unit;
    sema.current = unit;
    sema.scopes = stack_new(nullptr, nullptr, nullptr); // the scopes belong to the model
    stack_push(sema.scopes, model_builtins.scope_global);
    stack_push(sema.scopes, unit);
}

// The scopes stay in the model; the unit's index and the texts of the
// file's tokens are only needed while its file is parsed.
void unit_end() {
    token_text_release_all();
    decl_state.last_tag_name = nullptr; // one of those texts
    stack_free(&sema.scopes);
    scope_index_reset();
    unit_names_reset();
    if (sema.unit_scope != nullptr && sema.unit_scope->index != nullptr) {
        htab_free(sema.unit_scope->index, nullptr);
        sema.unit_scope->index = nullptr;
    }
}

namespace {

Scope* top_scope() {
    return static_cast<Scope*>(stack_top(sema.scopes));
}

void push_scope(Scope* scope) {
    stack_push(sema.scopes, scope);
    sema.current = scope;
}

} // namespace

ScopeBlock* block_scope_begin(File* file, int32_t line) {
    ScopeBlock* scope = ScopeBlock_new();
    Origin_set_place(scope, file, static_cast<uint32_t>(line));
    Scope_link_superScope(scope, sema.current);
    push_scope(scope);
    return scope;
}

InstructionBlock* block_new(Instruction* last_statement) {
    Scope* scope = sema.current;
    InstructionBlock* block = InstructionBlock_new();
    Origin_place_like(block, scope);
    Application_add_instruction(model_builtins.application, block);
    // Only a block scope is linked with its block (a broken parse may have
    // opened none).
    if (scope->kind == KIND_ScopeBlock) {
        ScopeBlock_link_instructionBlock(static_cast<ScopeBlock*>(scope), block);
        if (scope->superScope != nullptr && scope->superScope->kind == KIND_ScopeFunction)
            static_cast<ScopeFunction*>(scope->superScope)->body = block;
    }
    // The list runs from its last statement back to the first.
    for (Instruction* statement = last_statement; statement != nullptr;) {
        Instruction* earlier = statement->next_sequence;
        statement->next_sequence = nullptr;
        InstructionBlock_add_sequence(block, statement);
        statement = earlier;
    }
    return block;
}

Scope* scope_pop() {
    auto* popped = static_cast<Scope*>(stack_pop(sema.scopes));
    sema.current = top_scope();
    return popped;
}

int32_t scope_pop_through(Scope* scope) {
    if (scope == nullptr || sema.scopes == nullptr) return 0;
    bool open = false;
    for (int32_t more = stack_first(sema.scopes); more && !open; more = stack_next(sema.scopes))
        open = stack_current(sema.scopes) == scope;
    if (!open) return 0;
    while (scope_pop() != scope) {
    }
    return 1;
}

// A for statement keeps its own scope only when its initialization declares
// something or it holds more than one scope; otherwise the scope of its body
// moves up to the enclosing scope.
ScopeBlock* block_scope_end(InstructionFor* statement) {
    auto* scope = static_cast<ScopeBlock*>(scope_pop());
    Scope* only_child = scope->subScope;
    const bool lone_block_child =
        only_child == nullptr || (only_child->next_subScope == nullptr && only_child->kind == KIND_ScopeBlock);
    if (scope->symbolDef != nullptr || !lone_block_child) {
        ScopeBlock_link_instructionFor(scope, statement);
        return scope;
    }
    Scope* parent = scope->superScope;
    Ref<Scope>* link = &parent->subScope;
    while (*link != nullptr && *link != scope) link = &(*link)->next_subScope;
    if (*link == scope) *link = scope->next_subScope;
    scope->next_subScope = nullptr;
    scope->subScope = nullptr;
    if (only_child != nullptr) {
        only_child->superScope = nullptr;
        Scope_link_superScope(only_child, parent);
    }
    Scope_delete(scope);
    return nullptr;
}

namespace {

template <uint32_t Kind, class T>
int32_t match_kind(Symbol* symbol, const char* name, T*& found) {
    if (!symbol_is<Kind>(symbol, name)) return 0;
    found = static_cast<T*>(symbol);
    return 1;
}

} // namespace

int32_t symbol_match_tag(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolTag>(s, n, sema.found_tag);
}
int32_t symbol_match_enum(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolEnum>(s, n, sema.found_enum);
}
int32_t symbol_match_function(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolFunction>(s, n, sema.found_function);
}
int32_t symbol_match_macro(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolMacro>(s, n, sema.found_macro);
}
int32_t symbol_match_variable(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolVariable>(s, n, sema.found_variable);
}
int32_t symbol_match_label(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolLabel>(s, n, sema.found_label);
}
int32_t symbol_match_typedef(Symbol* s, const char* n) {
    return match_kind<KIND_SymbolType>(s, n, sema.found_typedef);
}

int32_t symbol_match_ordinary(Symbol* symbol, const char* name) {
    if (symbol->kind == KIND_SymbolTag || symbol->kind == KIND_SymbolLabel || Symbol_get_name_string(symbol) != name)
        return 0;
    sema.found_ordinary = symbol;
    return 1;
}

int32_t symbol_match_program(Symbol* symbol, const char* name) {
    return symbol->kind != KIND_SymbolMacro && symbol_match_ordinary(symbol, name);
}

// A unit scope whose index unit_end has freed is searched through its list.
int32_t scope_lookup(Scope* scope, SymbolPredicate predicate, const char* interned_name) {
    if (scope == nullptr) return 0;
    if (HashTable* index = scope_symbol_index(scope))
        return scope_index_find(index, predicate, interned_name) != nullptr;
    return scope_index_lookup(scope, predicate, interned_name);
}

void scope_push(Scope* scope) {
    push_scope(scope);
}

} // namespace fen
