// A model with a translation unit open, for the expression builders: helpers
// open function, block and member scopes the way the parser does and build
// struct types with their members.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/model_builder.h"
#include "model/model.h"
#include "parsing/scope.h"
#include "support/err.h"

namespace fen::test {

// Opens a translation unit on unit.c before each test, closes it afterwards, and builds the state
// a parser would have reached. Scopes entered through open are linked to the enclosing scope,
// pushed and made current, and close pops the innermost one. The struct and member helpers link
// types, fields and symbols as declarations would, and expressions() and operands() read the model
// back as plain pointer lists.
class ExprTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        file = file_of_path("unit.c");
        unit_begin(file);
    }
    void TearDown() override { unit_end(); }

    template <class T>
    T* open(T* scope) {
        // The parent has to be linked before sema.current changes, or the scope would become its
        // own parent.
        Scope_link_superScope(scope, sema.current);
        stack_push(sema.scopes, scope);
        sema.current = scope;
        return scope;
    }
    ScopeFunction* open_function() { return open(ScopeFunction_new()); }
    ScopeBlock* open_block() { return block_scope_begin(file, 7); }
    void close() { scope_pop(); }

    // A struct type with its member scope and int members of those names.
    TypeStruct* struct_type(std::initializer_list<const char*> members) {
        TypeStruct* type = TypeStruct_new();
        Application_add_type(application(), type);
        ScopeStructure* scope = ScopeStructure_new();
        // The scope must be attached before the loop, because member() puts its symbols into
        // type->scopeStructure.
        ScopeStructure_link_typeStructured(scope, type);
        for (const char* name : members) member(type, name, model_builtins.TypeInt);
        return type;
    }
    // Records the member twice, as a field in the type's list and as a symbol in its scope; the
    // field is linked to that same symbol.
    SymbolField* member(TypeStruct* type, const char* name, Type* member_type) {
        TypeField* field = TypeField_new();
        TypeField_set_type(field, member_type);
        TypeStructured_link_typeField(type, field);
        SymbolField* symbol = SymbolField_new();
        Symbol_set_name(symbol, name);
        TypeField_link_symbol(field, symbol);
        Scope_link_symbolDef(type->scopeStructure, symbol);
        return symbol;
    }
    template <class T>
    T* add_type(T* type) {
        Application_add_type(application(), type);
        return type;
    }
    TypePointer* pointer_to(Type* type) {
        TypePointer* pointer = add_type(TypePointer_new());
        TypePointer_set_type(pointer, type);
        return pointer;
    }

    Application* application() const { return model_builtins.application; }
    std::vector<void*> expressions() const { return visited(Application_foreach_expression, application()); }
    static std::vector<void*> operands(Expression* expression) {
        return visited(ExpressionComplex_foreach_operand, expression);
    }

    ModelSession session;
    File* file = nullptr;
};

} // namespace fen::test
