/*
 * Makes small models directly through the model's own functions, without parsing any text. The
 * builders register files and expressions with the application in the global model_builtins, so a
 * current model, such as a ModelSession makes, must exist before they are called. Each builder
 * links its new objects together before returning one of them, and build_function relies on
 * build_block for its body. The iteration and pool counts let a test check what a model holds.
 */
#include "common/model_builder.h"

#include "model/model_object.h"
#include "model/tcl_constants.h"

namespace fen::test {

namespace {

// Tcl values need Tcl's subsystems, which the program sets up with its interpreter.
const bool tcl_ready = (Tcl_FindExecutable(nullptr), true);

} // namespace

ModelSession::ModelSession() {
    (void)tcl_ready;
    model_create();
    rule_init_tcl_constants();
}

ModelSession::~ModelSession() {
    // The teardown does not mirror the constructor: the model goes first, so the constants outlast
    // it.
    model_destroy();
    rule_free_tcl_constants();
}

int32_t collect_into(void* object, void* vector) {
    static_cast<std::vector<void*>*>(vector)->push_back(object);
    return 0;
}

std::vector<void*> visited(ModelIterator iterator, void* object) {
    std::vector<void*> seen;
    // An iteration that ends with anything but 0 adds a null entry, so a comparison with the
    // expected objects fails even when the objects themselves match.
    if (iterator(object, collect_into, &seen) != 0) seen.push_back(nullptr);
    return seen;
}

int64_t model_live_objects() {
    int64_t live = 0;
    // Class codes start at 1 and CLASS_COUNT is itself a code, hence the inclusive bound; classes
    // without a pool are passed over.
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code)
        if (class_info[code].pool) live += pool_live(class_info[code].pool);
    return live;
}

File* build_file(const char* path) {
    File* file = File_new();
    File_set_pathname(file, path);
    Application_add_file(model_builtins.application, file);
    return file;
}

ScopeTranslationUnit* build_translation_unit(Scope* global) {
    ScopeTranslationUnit* unit = ScopeTranslationUnit_new();
    Scope_link_subScope(global, unit);
    return unit;
}

SymbolVariable* build_variable(Scope* scope, const char* name, Type* type) {
    Variable* variable = Variable_new();
    Variable_set_type(variable, type);
    Scope_link_variableDef(scope, variable);
    SymbolVariable* symbol = SymbolVariable_new();
    Symbol_set_name(symbol, name);
    // The name sits on the symbol and the type on the variable; this link joins the two, so the
    // returned symbol is enough for a caller.
    Variable_link_symbol(variable, symbol);
    Scope_link_symbolDef(scope, symbol);
    return symbol;
}

SymbolFunction* build_function(Scope* scope, const char* name) {
    FunctionBuiltout* function = FunctionBuiltout_new();
    Scope_link_functionDef(scope, function);
    SymbolFunction* symbol = SymbolFunction_new();
    Symbol_set_name(symbol, name);
    Function_link_symbol(function, symbol);
    Scope_link_symbolDef(scope, symbol);
    ScopeFunction* function_scope = ScopeFunction_new();
    Scope_link_subScope(scope, function_scope);
    Function_link_scopeFunction(function, function_scope);
    // The body hangs under the function's own scope, giving the nesting scope, function_scope,
    // block scope.
    InstructionBlock* body = build_block(function_scope);
    ScopeFunction_set_body(function_scope, body);
    return symbol;
}

InstructionBlock* build_block(Scope* scope) {
    InstructionBlock* block = InstructionBlock_new();
    ScopeBlock* block_scope = ScopeBlock_new();
    Scope_link_subScope(scope, block_scope);
    ScopeBlock_link_instructionBlock(block_scope, block);
    return block;
}

ExpressionConstant* build_constant(const char* text) {
    ExpressionConstant* constant = ExpressionConstant_new();
    ExpressionConstant_set_value(constant, text);
    // The type is int whatever the text says, so "2.5" would also become an int constant.
    ExpressionConstant_set_type(constant, model_builtins.TypeInt);
    Application_add_expression(model_builtins.application, constant);
    return constant;
}

ExpressionSymbol* build_reference(Symbol* symbol) {
    ExpressionSymbol* reference = ExpressionSymbol_new();
    ExpressionSymbol_set_symbol(reference, symbol);
    Application_add_expression(model_builtins.application, reference);
    return reference;
}

ExpressionComplex* build_operation(Function* function, Expression* left, Expression* right) {
    ExpressionComplex* operation = ExpressionComplex_new();
    ExpressionComplex_set_function(operation, function);
    // A null right, the default, leaves an operation with left as its single operand.
    if (right) ExpressionComplex_add_operand(operation, right);
    ExpressionComplex_add_operand(operation, left);
    Application_add_expression(model_builtins.application, operation);
    return operation;
}

} // namespace fen::test
