#include "parsing/decl_declare.h"

#include <string>
#include <vector>

#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/origin_place.h"
#include "parsing/scope.h"
#include "parsing/tag.h"
#include "parsing/unit_names.h"
#include "support/err.h"

namespace fen {

namespace {

// What the end of its declaration still owes a statement: the specifier
// type for the object it made, or, for a typedef's placeholder statement,
// for the typedef's type. Kept beside the statement, which has its real
// kind from the start, so a declaration a syntax error cuts short leaves
// sound statements behind.
enum PendingAction : uint8_t {
    PENDING_TYPEDEF,  // target: the TypeSymbol; the statement is a placeholder
    PENDING_VARIABLE, // target: the Variable
    PENDING_FUNCTION, // target: the Function
    // target: the derived types of a redeclaration, which the found symbol does not take; they
    // stay in the Application's types and are completed all the same, so no type there lacks
    // its base
    PENDING_UNUSED_TYPE,
};

struct PendingDeclaration {
    InstructionSymbol* statement;
    PendingAction action;
    void* target;
};

std::vector<PendingDeclaration> pending_declarations;

void pending_add(InstructionSymbol* statement, PendingAction action, void* target) {
    pending_declarations.push_back({statement, action, target});
}

void pending_add_unused(InstructionSymbol* statement, Type* type) {
    if (type != nullptr) pending_add(statement, PENDING_UNUSED_TYPE, type);
}

// The statements of the declaration being ended are the newest records.
bool pending_take(InstructionSymbol* statement, PendingDeclaration* taken) {
    for (size_t i = pending_declarations.size(); i-- > 0;) {
        if (pending_declarations[i].statement != statement) continue;
        *taken = pending_declarations[i];
        pending_declarations.erase(pending_declarations.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

uint32_t storage_code(uint32_t bits) {
    switch (bits & (SPEC_EXTERN | SPEC_STATIC | SPEC_INLINE)) {
    case SPEC_STATIC: return 1;
    case SPEC_EXTERN: return 2;
    case SPEC_INLINE: return 4;
    case SPEC_STATIC | SPEC_INLINE: return 5;
    case SPEC_EXTERN | SPEC_INLINE: return 6;
    default: return 0;
    }
}

bool file_local(uint32_t bits) {
    return (bits & (SPEC_STATIC | SPEC_INLINE)) != 0;
}

void place_like(Origin* object, const Origin* model) {
    Origin_place_like(object, model);
}

// A header's function definition read again by another source stands at the
// same file and line: it is the definition already known, not a second one.
// The same source listed twice keeps its warning: its file is the unit's own.
bool read_again_through_header(const Origin* first, const Origin* second) {
    return Origin_same_place(first, second) &&
           Origin_get_file_handle(second) != Origin_get_file_handle(sema.unit_scope);
}

SymbolFunction* find_function(Scope* scope, const char* name) {
    return scope_lookup(scope, symbol_match_function, name) ? sema.found_function : nullptr;
}

SymbolVariable* find_variable(Scope* scope, const char* name) {
    return scope_lookup(scope, symbol_match_variable, name) ? sema.found_variable : nullptr;
}

// A function symbol in the unit, or for a name with external linkage also
// in the global scope.
SymbolFunction* find_function_declared(uint32_t bits, const char* name) {
    SymbolFunction* found = find_function(sema.unit_scope, name);
    if (found == nullptr && !file_local(bits)) found = find_function(model_builtins.scope_global, name);
    return found;
}

// A new symbol with the name and position of the declared one.
template <class S>
S* symbol_like(S* symbol, const SymbolVariable* named) {
    place_like(symbol, named);
    Symbol_set_interned_name(symbol, Symbol_get_name_string(named));
    return symbol;
}

// A new function with its symbol in the scope; the function takes the type.
SymbolFunction* function_new(Scope* scope, const SymbolVariable* named, TypeFunction* type) {
    SymbolFunction* symbol = symbol_like(SymbolFunction_new(), named);
    Function* function = FunctionBuiltout_new();
    Scope_link_symbolDef(scope, symbol);
    Scope_link_functionDef(scope, function);
    Function_link_symbol(function, symbol);
    function->typeFunction = type;
    return symbol;
}

// The holder is adopted: its Variable and symbol join the scope.
void variable_adopt(Scope* scope, Variable* holder) {
    Scope_link_symbolDef(scope, holder->symbol);
    Scope_link_variableDef(scope, holder);
}

struct Declared {
    Scope* written_in; // S
    uint32_t bits;
    Variable* holder;      // V
    SymbolVariable* named; // Y, the holder's symbol
    File* file;            // none: at Y
    int32_t line;
};

void statement_finish(InstructionSymbol* statement, const Declared& d, SymbolObject* symbol) {
    if (d.written_in == sema.unit_scope) unit_names_declare(symbol);
    if (d.file != nullptr)
        origin_place(statement, d.file, d.line);
    else
        place_like(statement, d.named);
    InstructionSymbol_set_storage(statement, storage_code(d.bits));
    InstructionSymbol_link_symbol(statement, symbol);
    Scope_link_instructionDef(d.written_in, statement);
    Application_add_instruction(model_builtins.application, statement);
}

InstructionSymbol* declare_typedef(const Declared& d) {
    SymbolVariable* named = d.named;
    SymbolType* symbol = symbol_like(SymbolType_new(), named);
    TypeSymbol* type = TypeSymbol_new();
    place_like(type, named);
    Application_add_type(model_builtins.application, type);
    TypeSymbol_link_symbol(type, symbol);
    type->ancestor = d.holder->type;
    // Only a function definition adopts parameter declarations.
    type_free_param_decls(d.holder->type);
    Scope_link_symbolDef(d.written_in, symbol);
    InstructionDeclaration* placeholder = InstructionDeclaration_new();
    place_like(placeholder, named);
    pending_add(placeholder, PENDING_TYPEDEF, type);
    declarator_release(d.holder);
    return placeholder;
}

// A function that only calls declared, implicitly, so far.
bool declared_implicitly_only(const SymbolFunction* symbol) {
    return symbol->function->typeFunction == nullptr && symbol->function->scopeFunction == nullptr;
}

// A function declaration of the type: the declarator's own, which the
// declaration's end completes (owned), or the complete one a function
// typedef names.
InstructionSymbol* declare_function(const Declared& d, TypeFunction* type, bool owned) {
    SymbolVariable* named = d.named;
    if (owned) type_free_param_decls(type);
    InstructionDeclaration* statement = InstructionDeclaration_new();
    SymbolFunction* symbol = find_function_declared(d.bits, Symbol_get_name_string(named));
    if (symbol == nullptr || symbol->function == nullptr) {
        Scope* target = file_local(d.bits) ? static_cast<Scope*>(sema.unit_scope) : model_builtins.scope_global;
        symbol = function_new(target, named, type);
        if (owned) pending_add(statement, PENDING_FUNCTION, symbol->function);
    } else if (declared_implicitly_only(symbol)) {
        // The first declaration that gives the function a type places it,
        // whichever line called it before.
        place_like(symbol, named);
        symbol->function->typeFunction = type;
        if (owned) pending_add(statement, PENDING_FUNCTION, symbol->function);
    } else if (owned) {
        pending_add_unused(statement, type);
    }
    if (d.written_in != sema.unit_scope) {
        SymbolFunction* local = symbol_like(SymbolFunction_new(), named);
        Scope_link_symbolDef(d.written_in, local);
        Function_link_symbol(symbol->function, local);
        symbol = local;
    }
    statement_finish(statement, d, symbol);
    declarator_release(d.holder);
    return statement;
}

// The function type that a declaration's specifier type names through
// typedefs (typedef void visitor(void *); visitor visit;), or none.
TypeFunction* function_type_of_typedef(Type* type) {
    while (type != nullptr && type->kind == KIND_TypeSymbol) type = static_cast<TypeSymbol*>(type)->ancestor;
    return type != nullptr && type->kind == KIND_TypeFunction ? static_cast<TypeFunction*>(type) : nullptr;
}

InstructionSymbol* declare_extern(const Declared& d) {
    SymbolVariable* named = d.named;
    InstructionDeclaration* statement = InstructionDeclaration_new();
    SymbolVariable* found = find_variable(sema.unit_scope, Symbol_get_name_string(named));
    if (found == nullptr) found = find_variable(model_builtins.scope_global, Symbol_get_name_string(named));
    SymbolVariable* symbol = named;
    if (found == nullptr) {
        variable_adopt(model_builtins.scope_global, d.holder);
        Variable_set_persistent(d.holder, 1);
        pending_add(statement, PENDING_VARIABLE, d.holder);
        if (d.written_in != sema.unit_scope) {
            symbol = symbol_like(SymbolVariable_new(), named);
            Scope_link_symbolDef(d.written_in, symbol);
            Variable_link_symbol(d.holder, symbol);
        }
        statement_finish(statement, d, symbol);
        return statement;
    }
    pending_add_unused(statement, d.holder->type);
    if (d.written_in == sema.unit_scope) {
        statement_finish(statement, d, found);
        declarator_release(d.holder);
        return statement;
    }
    // In a block the name keeps a symbol of its own for the object found.
    d.holder->symbol = nullptr;
    named->next_symbol = nullptr;
    Variable_link_symbol(found->variable, named);
    Scope_link_symbolDef(d.written_in, named);
    statement_finish(statement, d, named);
    Variable_delete(d.holder);
    return statement;
}

InstructionSymbol* declare_definition(const Declared& d, Scope* target, int32_t persistent) {
    SymbolVariable* named = d.named;
    InstructionDefinition* statement = InstructionDefinition_new();
    SymbolVariable* found = find_variable(target, Symbol_get_name_string(named));
    SymbolVariable* symbol = found;
    if (found != nullptr) {
        // An old-style parameter declaration types the parameter it names.
        if (d.written_in->kind == KIND_ScopeFunction && found->variable != nullptr) {
            found->variable->type = d.holder->type;
            pending_add(statement, PENDING_VARIABLE, found->variable);
        } else {
            pending_add_unused(statement, d.holder->type);
        }
    } else {
        symbol = named;
        variable_adopt(target, d.holder);
        pending_add(statement, PENDING_VARIABLE, d.holder);
    }
    statement_finish(statement, d, symbol);
    if (symbol->variable != nullptr) Variable_set_persistent(symbol->variable, persistent);
    if (found != nullptr) declarator_release(d.holder);
    return statement;
}

InstructionSymbol* declare_tentative(const Declared& d, Scope* target) {
    SymbolVariable* named = d.named;
    InstructionTentativeDefinition* statement = InstructionTentativeDefinition_new();
    SymbolVariable* found = find_variable(target, Symbol_get_name_string(named));
    SymbolVariable* symbol = found;
    if (found == nullptr) {
        symbol = named;
        variable_adopt(target, d.holder);
        pending_add(statement, PENDING_VARIABLE, d.holder);
    } else {
        pending_add_unused(statement, d.holder->type);
    }
    statement_finish(statement, d, symbol);
    if (symbol->variable != nullptr) Variable_set_persistent(symbol->variable, 1);
    if (found != nullptr) declarator_release(d.holder);
    return statement;
}

void report_at(int severity, const Origin* place, const std::string& message) {
    File* file = Origin_get_file(const_cast<Origin*>(place));
    err_report_at(severity, file != nullptr ? File_get_pathname_string(file) : "",
                  static_cast<int>(Origin_get_line(place)), message.c_str());
}

// The named parameters join the function scope, in source order; those with
// a type get a definition statement.
void parameters_adopt(ScopeFunction* scope, TypeFunction* type) {
    Variable* parameter = TypeFunction_get_paramDecls(type);
    TypeFunction_set_paramDecls(type, nullptr);
    while (parameter != nullptr) {
        Variable* earlier = parameter->next_variableDef;
        parameter->next_variableDef = nullptr;
        SymbolVariable* symbol = declarator_symbol(parameter);
        if (symbol == nullptr || Symbol_get_name_string(symbol) == nullptr) {
            declarator_release(parameter);
        } else {
            variable_adopt(scope, parameter);
            if (parameter->type != nullptr) {
                InstructionDefinition* statement = InstructionDefinition_new();
                place_like(statement, symbol);
                InstructionSymbol_link_symbol(statement, symbol);
                Application_add_instruction(model_builtins.application, statement);
                Scope_link_instructionDef(scope, statement);
            }
        }
        parameter = earlier;
    }
}

} // namespace

namespace {

InstructionSymbol* declare(uint32_t storage_bits, Variable* holder, bool initialized, File* file, int32_t line) {
    if (declarator_symbol(holder) == nullptr) {
        declarator_free_param_decls(holder);
        declarator_release(holder);
        return nullptr;
    }
    // Names are written in the innermost scope that is not a member scope.
    Declared d{tag_scope(), storage_bits, holder, holder->symbol, file, line};
    bool at_file_level = d.written_in == sema.unit_scope;
    if (storage_bits & SPEC_TYPEDEF) return declare_typedef(d);
    if (holder->type != nullptr && holder->type->kind == KIND_TypeFunction)
        return declare_function(d, static_cast<TypeFunction*>(holder->type), true);
    // A plain name of a function typedef declares a function, but an old-style
    // parameter of that type is a pointer to a function.
    if (holder->type == nullptr && d.written_in->kind != KIND_ScopeFunction)
        if (TypeFunction* type = function_type_of_typedef(decl_state.declared_type))
            return declare_function(d, type, false);
    if (storage_bits & SPEC_EXTERN) {
        if (at_file_level && initialized) return declare_definition(d, model_builtins.scope_global, 1);
        return declare_extern(d);
    }
    if (storage_bits & SPEC_STATIC) {
        if (!at_file_level || initialized) return declare_definition(d, d.written_in, 1);
        return declare_tentative(d, d.written_in);
    }
    if (!at_file_level) return declare_definition(d, d.written_in, 0);
    if (initialized) return declare_definition(d, model_builtins.scope_global, 1);
    return declare_tentative(d, model_builtins.scope_global);
}

} // namespace

InstructionSymbol* declaration_declare(uint32_t storage_bits, Variable* holder, Expression* init, File* file,
                                       int32_t line) {
    InstructionSymbol* statement = declare(storage_bits, holder, init != nullptr, file, line);
    declaration_initialize(statement, init);
    return statement;
}

InstructionSymbol* declaration_declare_initialized(uint32_t storage_bits, Variable* holder, File* file, int32_t line) {
    return declare(storage_bits, holder, true, file, line);
}

// Only a definition keeps its initializer; a declaration's stays among the
// Application's expressions alone.
void declaration_initialize(InstructionSymbol* statement, Expression* init) {
    if (statement != nullptr && statement->kind == KIND_InstructionDefinition)
        static_cast<InstructionDefinition*>(statement)->initialization = init;
}

void decl_list_apply_type(Type* base, Instruction* statements) {
    InstructionSymbol* first = nullptr;
    InstructionSymbol* previous = nullptr;
    for (Instruction* next = nullptr; statements != nullptr; statements = next) {
        next = statements->next_sequence;
        statements->next_sequence = nullptr;
        auto* statement = static_cast<InstructionSymbol*>(statements);
        PendingDeclaration pending{};
        bool owed = pending_take(statement, &pending);
        if (owed && pending.action == PENDING_TYPEDEF) {
            auto* type = static_cast<TypeSymbol*>(pending.target);
            type->ancestor = declarator_set_base_type(base, type->ancestor);
            InstructionDeclaration_delete(static_cast<InstructionDeclaration*>(statement));
            continue;
        }
        if (previous != nullptr)
            previous->sameInstruction = statement;
        else
            first = statement;
        previous = statement;
        if (!owed) continue;
        if (pending.action == PENDING_UNUSED_TYPE) {
            declarator_set_base_type(base, static_cast<Type*>(pending.target));
        } else if (pending.action == PENDING_FUNCTION) {
            auto* function = static_cast<Function*>(pending.target);
            function->typeFunction = static_cast<TypeFunction*>(declarator_set_base_type(base, function->typeFunction));
        } else {
            auto* variable = static_cast<Variable*>(pending.target);
            variable->type = declarator_set_base_type(base, variable->type);
        }
    }
    if (previous != nullptr) previous->sameInstruction = first;
}

ScopeFunction* function_definition_begin(uint32_t storage_bits, Type* base, Variable* holder) {
    SymbolVariable* named = declarator_symbol(holder);
    if (named == nullptr) {
        declarator_free_param_decls(holder);
        declarator_release(holder);
        return nullptr;
    }
    if (!declarator_is_function(holder)) {
        report_at(SEV_SYNTAX, named, "syntax error");
        declarator_release(holder);
        return nullptr;
    }
    auto* type = static_cast<TypeFunction*>(declarator_set_base_type(base, holder->type));
    SymbolFunction* symbol = find_function_declared(storage_bits, Symbol_get_name_string(named));
    if (symbol != nullptr && symbol->function != nullptr && symbol->function->scopeFunction != nullptr &&
        !read_again_through_header(symbol->function->scopeFunction, named))
        report_at(SEV_WARNING, named, "Component " + std::string(Symbol_get_name_string(named)) + " already analysed");
    if (symbol == nullptr || symbol->function == nullptr) {
        Scope* target = file_local(storage_bits) ? static_cast<Scope*>(sema.unit_scope) : model_builtins.scope_global;
        symbol = function_new(target, named, type);
    }
    place_like(symbol, named);
    unit_names_declare(symbol);
    Function* function = symbol->function;
    ScopeFunction* scope = ScopeFunction_new();
    place_like(scope, named);
    Scope_link_superScope(scope, file_local(storage_bits) ? static_cast<Scope*>(sema.unit_scope)
                                                          : model_builtins.scope_global);
    Function_link_scopeFunction(function, scope);
    function->typeFunction = type;
    declarator_release(holder);
    parameters_adopt(scope, type);
    scope_push(scope);
    return scope;
}

void decl_declare_reset() {
    for (const PendingDeclaration& pending : pending_declarations)
        if (pending.action == PENDING_TYPEDEF)
            InstructionDeclaration_delete(static_cast<InstructionDeclaration*>(pending.statement));
    pending_declarations.clear();
}

} // namespace fen
