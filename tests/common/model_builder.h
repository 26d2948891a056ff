// Builds small models by hand for tests: files, scopes, symbols, statements
// and expressions, linked the way the front end links them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace fen::test {

// A model with its shared Tcl constants for the life of the object.
class ModelSession {
public:
    ModelSession();
    ~ModelSession();
    ModelSession(const ModelSession&) = delete;
    ModelSession& operator=(const ModelSession&) = delete;
    Application* application() const { return model_builtins.application; }
    ScopeGlobal* global() const { return model_builtins.scope_global; }
};

// What an iterator yields from object, in order; the iteration must end with 0.
std::vector<void*> visited(ModelIterator iterator, void* object);
// A callback that appends each object to the std::vector<void*> given as client data.
int32_t collect_into(void* object, void* vector);

// Elements of the model classes' pools now handed out.
int64_t model_live_objects();

File* build_file(const char* path);
// Places a located object at file and line.
template <class T>
T* at(T* object, File* file, uint32_t line) {
    Origin_set_line(object, line);
    Origin_set_file(object, file);
    return object;
}

ScopeTranslationUnit* build_translation_unit(Scope* global);
// A variable of that name and type defined in scope, with its symbol.
SymbolVariable* build_variable(Scope* scope, const char* name, Type* type);
// A defined function: symbol, function scope under scope and an empty body block.
SymbolFunction* build_function(Scope* scope, const char* name);
// A block statement with its block scope under scope.
InstructionBlock* build_block(Scope* scope);
// Appends statement to the end of block's sequence; returns it.
template <class T>
T* append(InstructionBlock* block, T* statement) {
    Ref<Instruction>* slot = &block->sequence;
    while (*slot) slot = &(*slot)->next_sequence;
    *slot = statement;
    Application_add_instruction(model_builtins.application, statement);
    return statement;
}

ExpressionConstant* build_constant(const char* text);
ExpressionSymbol* build_reference(Symbol* symbol);
// An operator expression over its operands, in that order.
ExpressionComplex* build_operation(Function* function, Expression* left, Expression* right = nullptr);

} // namespace fen::test
