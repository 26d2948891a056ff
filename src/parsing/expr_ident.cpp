#include "parsing/expr_ident.h"

#include "lexing/lex_macro.h"
#include "model/model.h"
#include "parsing/expr_build.h"
#include "parsing/scope.h"
#include "parsing/unit_names.h"
#include "support/strpool.h"

namespace fen {

namespace {

Scope* scope_of(StackNode* node) {
    return static_cast<Scope*>(node->value);
}

// A name used inside a member list (an array size, say) is not one of that
// struct's members, so the structure scopes open at the top are passed over.
StackNode* below_member_scopes() {
    StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr;
    while (node != nullptr && scope_of(node)->kind == KIND_ScopeStructure) node = node->next;
    return node;
}

Symbol* lookup_enclosing(SymbolPredicate match, const char* name) {
    for (StackNode* node = below_member_scopes(); node != nullptr; node = node->next) {
        Scope* scope = scope_of(node);
        if (scope->kind == KIND_ScopeGlobal) break;
        if (scope_lookup(scope, match, name)) return sema.found_ordinary;
    }
    return nullptr;
}

Symbol* lookup_macro(const char* name) {
    return scope_lookup(sema.unit_scope, symbol_match_macro, name) ? sema.found_macro : nullptr;
}

// The outermost of the block scopes under the member scopes: the block of the
// function body, wherever the name is used inside it.
Scope* outermost_block() {
    StackNode* node = below_member_scopes();
    if (node == nullptr) return nullptr;
    Scope* found = scope_of(node);
    for (; node != nullptr && scope_of(node)->kind == KIND_ScopeBlock; node = node->next) found = scope_of(node);
    return found;
}

Symbol* declare_func_name(const char* name, Scope* block) {
    SymbolVariable* symbol = SymbolVariable_new();
    Symbol_set_name(symbol, name);
    Origin_place_like(symbol, block);
    TypeChar* element = TypeChar_new();
    Type_add_qualifier(element, QualifierConst_new());
    // Every type is on the Application's list, so that a cache file carries it.
    Application_add_type(model_builtins.application, element);
    TypeArray* array = TypeArray_new();
    Origin_place_like(array, block);
    TypeArray_set_type(array, element);
    Application_add_type(model_builtins.application, array);
    Variable* variable = Variable_new();
    Variable_set_type(variable, array);
    Variable_set_persistent(variable, 1);
    Variable_link_symbol(variable, symbol);
    Scope_link_variableDef(block, variable);
    Scope_link_symbolDef(block, symbol);
    return symbol;
}

// The function of the name: the one another file declared, or a new one.
SymbolFunction* global_function_named(const char* name, File* file, int32_t line) {
    ScopeGlobal* global = model_builtins.scope_global;
    if (scope_lookup(global, symbol_match_function, name) && sema.found_function->function != nullptr)
        return sema.found_function;
    FunctionBuiltout* function = FunctionBuiltout_new();
    Scope_link_functionDef(global, function);
    SymbolFunction* symbol = SymbolFunction_new();
    Symbol_set_name(symbol, name);
    Origin_set_place(symbol, file, static_cast<uint32_t>(line));
    Function_link_symbol(function, symbol);
    Scope_link_symbolDef(global, symbol);
    return symbol;
}

// The file's implicit declaration of a function it calls undeclared; the
// function is shared with the files that declare it.
Symbol* declare_implicit_function(const char* name, File* file, int32_t line) {
    SymbolFunction* symbol = global_function_named(name, file, line);
    InstructionDeclaration* declaration = InstructionDeclaration_new();
    Origin_set_place(declaration, file, static_cast<uint32_t>(line));
    InstructionSymbol_link_symbol(declaration, symbol);
    Scope_link_instructionDef(model_builtins.scope_global, declaration);
    Application_add_instruction(model_builtins.application, declaration);
    unit_names_declare(symbol);
    return symbol;
}

Symbol* resolve(const char* name, int32_t macro_flag, File* file, int32_t line) {
    // A macro that the preprocessor expands leaves its name in the text only
    // where no expansion took place (a self-named macro's own name, the
    // function a function-like macro calls): that name is the program's.
    SymbolPredicate match = lex_macro_kept(name) ? symbol_match_ordinary : symbol_match_program;
    Symbol* symbol = macro_flag ? lookup_macro(name) : lookup_enclosing(match, name);
    if (symbol == nullptr) symbol = unit_names_find(name);
    if (symbol != nullptr) return symbol;
    Scope* block = outermost_block();
    if (name == strpool_intern(nullptr, "__func__") && block != nullptr && block->kind == KIND_ScopeBlock)
        return declare_func_name(name, block);
    return declare_implicit_function(name, file, line);
}

} // namespace

ExpressionSymbol* expr_identifier_new(const char* name, int32_t macro_flag, File* file, int32_t line) {
    const char* interned = strpool_intern(nullptr, name != nullptr ? name : "");
    ExpressionSymbol* reference = ExpressionSymbol_new();
    ExpressionSymbol_set_symbol(reference, resolve(interned, macro_flag, file, line));
    expr_register(reference, file, line);
    return reference;
}

} // namespace fen
