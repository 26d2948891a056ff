// Reading back what the declaration actions put into a parsed model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/parse_source.h"
#include "model/model.h"
#include "support/strpool.h"

namespace fen::test {

// The translation-unit scope of the file of that path.
inline ScopeTranslationUnit* unit_of(ScopeGlobal* global, const char* path) {
    for (Scope* scope = global->subScope; scope != nullptr; scope = scope->next_subScope) {
        if (scope->kind != KIND_ScopeTranslationUnit) continue;
        File* file = Origin_get_file(scope);
        if (file != nullptr && std::string(File_get_pathname_string(file)) == path)
            return static_cast<ScopeTranslationUnit*>(scope);
    }
    return nullptr;
}

// The symbols of that name and kind in the scope, in list order.
template <class T>
std::vector<T*> symbols_named(Scope* scope, uint32_t kind, const char* name) {
    std::vector<T*> found;
    const char* interned = strpool_intern(nullptr, name);
    for (Symbol* symbol = scope != nullptr ? scope->symbolDef : nullptr; symbol != nullptr;
         symbol = symbol->next_symbolDef)
        if (symbol->kind == kind && Symbol_get_name_string(symbol) == interned)
            found.push_back(static_cast<T*>(symbol));
    return found;
}

template <class T>
T* symbol_named(Scope* scope, uint32_t kind, const char* name) {
    std::vector<T*> found = symbols_named<T>(scope, kind, name);
    return found.size() == 1 ? found[0] : nullptr;
}

// The first scope below root, depth first, that declares a variable of that name.
inline SymbolVariable* variable_below(Scope* root, const char* name) {
    for (Scope* scope = root->subScope; scope != nullptr; scope = scope->next_subScope) {
        if (auto* found = symbol_named<SymbolVariable>(scope, KIND_SymbolVariable, name)) return found;
        if (auto* found = variable_below(scope, name)) return found;
    }
    return nullptr;
}

// The names of a symbol list in order; "" for a symbol without a name.
inline std::vector<std::string> symbol_names(Scope* scope) {
    std::vector<std::string> names;
    for (Symbol* symbol = scope != nullptr ? scope->symbolDef : nullptr; symbol != nullptr;
         symbol = symbol->next_symbolDef)
        names.emplace_back(Symbol_get_name_string(symbol) != nullptr ? Symbol_get_name_string(symbol) : "");
    return names;
}

inline std::vector<std::string> member_names(TypeStructured* type) {
    std::vector<std::string> names;
    for (TypeField* field = type != nullptr ? type->typeField : nullptr; field != nullptr;
         field = field->next_typeField)
        names.emplace_back(field->symbol != nullptr ? Symbol_get_name_string(field->symbol) : "");
    return names;
}

inline int count_types(Application* application, uint32_t kind) {
    int count = 0;
    for (Type* type = application->type; type != nullptr; type = type->next_type) count += type->kind == kind;
    return count;
}

// A file-level object declared after the construct under test: it is a
// tentative definition in the unit of test.c only while the unit is the
// scope the declaration is read in.
inline void expect_file_level(const ParsedModel& parsed, const char* name) {
    auto* symbol = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, name);
    ASSERT_NE(symbol, nullptr) << name;
    ASSERT_NE(symbol->instruction, nullptr) << name;
    EXPECT_EQ(symbol->instruction->kind, KIND_InstructionTentativeDefinition) << name;
    EXPECT_EQ(symbol->instruction->definedIn, unit_of(parsed.global(), "test.c")) << name;
}

// The implicit int that a lone const gives: one QualifierConst on it.
inline void expect_implicit_const_int(Type* type) {
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->kind, KIND_TypeInt);
    EXPECT_TRUE(TypeInt_get_implicit(static_cast<TypeInt*>(type)));
    ASSERT_NE(Type_get_qualifier(type), nullptr);
    EXPECT_EQ(Type_get_qualifier(type)->kind, 1u);
    EXPECT_EQ(Type_get_qualifier(type)->next_qualifier, nullptr);
}

} // namespace fen::test
