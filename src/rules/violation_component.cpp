#include "rules/violation_component.h"

#include "model/model.h"
#include "model/model_object.h"
#include "rules/rule_handles.h"
#include "rules/rule_scope.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace fen {

namespace {

// A function scope of the index, with the last line of anything in its body
// (measured the first time it is needed): an object below that line is not
// in the body, and the body need not be searched.
struct IndexedFunction {
    ScopeFunction* scope;
    uint32_t last_line;
    bool measured;
};

// The function scopes of each file in the order of their lines, built once
// per model the first time a component is looked up by line.
struct FunctionScopeIndex {
    uint32_t epoch;
    Application* application;
    bool built;
    std::unordered_map<uint16_t, std::vector<IndexedFunction>> by_file;
};

FunctionScopeIndex scope_index;

int32_t index_function_scope(void* object, void*) {
    auto* scope = static_cast<Scope*>(object);
    if (scope->kind == KIND_ScopeFunction && Origin_get_file_handle(scope))
        scope_index.by_file[Origin_get_file_handle(scope)].push_back({static_cast<ScopeFunction*>(scope), 0, false});
    return 0;
}

std::vector<IndexedFunction>* function_scopes_of(File* file) {
    uint32_t epoch = rule_handles_epoch();
    if (!scope_index.built || scope_index.epoch != epoch || scope_index.application != model_builtins.application) {
        scope_index.by_file.clear();
        if (model_builtins.application)
            Application_foreach_scope(model_builtins.application, index_function_scope, nullptr);
        for (auto& [handle, scopes] : scope_index.by_file)
            std::stable_sort(scopes.begin(), scopes.end(), [](const IndexedFunction& a, const IndexedFunction& b) {
                return Origin_get_line(a.scope) < Origin_get_line(b.scope);
            });
        scope_index.epoch = epoch;
        scope_index.application = model_builtins.application;
        scope_index.built = true;
    }
    auto found = scope_index.by_file.find(file->handle);
    return found == scope_index.by_file.end() ? nullptr : &found->second;
}

std::string base_name(File* file) {
    const char* path = file && file->pathname ? Tcl_GetString(file->pathname) : "";
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The file of the statement that opens the function's first block sub-scope.
File* main_body_file(Function* function) {
    if (!function || !function->scopeFunction) return nullptr;
    for (Scope* sub = function->scopeFunction->subScope; sub; sub = sub->next_subScope) {
        Instruction* opening = sub->kind == KIND_ScopeBlock ? static_cast<ScopeBlock*>(sub)->instruction : nullptr;
        if (File* file = opening ? Origin_get_file(opening) : nullptr) return file;
    }
    return nullptr;
}

bool enclosing_function(Scope* scope, std::string* component) {
    ScopeFunction* function_scope = rule_enclosing_function_scope(scope);
    return function_scope &&
           violation_function_display_name(rule_function_first_symbol(function_scope->function), component);
}

int32_t is_target(void* object, void* target) {
    return object == target ? 1 : 0;
}

// Local declarations are no statements of the body: they are the declaration
// statements of the body's scopes, whose initializers, array bounds and
// labels belong to the body as much as those of its statements.
ScopeBlock* body_scope(Instruction* body) {
    return body->kind == KIND_InstructionBlock ? static_cast<InstructionBlock*>(body)->scopeBlock : nullptr;
}

struct TypeExpressionVisit {
    ModelCallback callback;
    void* data;
};

// The expressions that the declared object's type holds: array bounds and
// typeof operands, along its pointers and arrays.
int32_t visit_declared_type_expressions(void* statement, void* visit_data) {
    auto* visit = static_cast<TypeExpressionVisit*>(visit_data);
    SymbolObject* symbol = static_cast<InstructionSymbol*>(statement)->symbol;
    if (!symbol || symbol->kind != KIND_SymbolVariable || !static_cast<SymbolVariable*>(symbol)->variable) return 0;
    for (Type* type = static_cast<SymbolVariable*>(symbol)->variable->type; type;) {
        Expression* held = nullptr;
        Type* next = nullptr;
        if (type->kind == KIND_TypeArray) {
            held = static_cast<TypeArray*>(type)->size;
            next = static_cast<TypeArray*>(type)->type;
        } else if (type->kind == KIND_TypePointer) {
            next = static_cast<TypePointer*>(type)->type;
        } else if (type->kind == KIND_TypeTypeof) {
            held = static_cast<TypeTypeof*>(type)->expression;
        }
        if (held)
            if (int32_t stop = Expression_visit_allExpression(held, visit->callback, visit->data)) return stop;
        type = next;
    }
    return 0;
}

int32_t visit_declaration_expressions(Instruction* body, ModelCallback callback, void* data) {
    ScopeBlock* scope = body_scope(body);
    if (!scope) return 0;
    if (int32_t stop = model_traverse(scope, callback, data, Scope_visit_allScope, Scope_visit_instructionDef,
                                      Instruction_visit_expression, Expression_visit_allExpression, nullptr))
        return stop;
    TypeExpressionVisit visit{callback, data};
    return model_traverse(scope, visit_declared_type_expressions, &visit, Scope_visit_allScope,
                          Scope_visit_instructionDef, nullptr);
}

int32_t visit_declaration_labels(Instruction* body, ModelCallback callback, void* data) {
    ScopeBlock* scope = body_scope(body);
    return scope ? model_traverse(scope, callback, data, Scope_visit_allScope, Scope_visit_instructionDef,
                                  Instruction_visit_tag, nullptr)
                 : 0;
}

// Whether the object is the body, a statement below it, or an expression or
// label of those statements and of the body's declarations.
bool body_contains(Instruction* body, void* object, uint32_t class_code) {
    if (model_class_is_a(class_code, CLASS_Instruction))
        return Instruction_visit_allInstruction(body, is_target, object) != 0;
    if (model_class_is_a(class_code, CLASS_Expression))
        return model_traverse(body, is_target, object, Instruction_visit_allInstruction, Instruction_visit_expression,
                              Expression_visit_allExpression, nullptr) != 0 ||
               visit_declaration_expressions(body, is_target, object) != 0;
    return model_traverse(body, is_target, object, Instruction_visit_allInstruction, Instruction_visit_tag, nullptr) !=
               0 ||
           visit_declaration_labels(body, is_target, object) != 0;
}

Instruction* body_of(ScopeFunction* scope) {
    Scope* first = scope->subScope;
    return first && first->kind == KIND_ScopeBlock ? static_cast<ScopeBlock*>(first)->instruction : nullptr;
}

int32_t widen_to_line_of(void* object, void* last_line) {
    auto* last = static_cast<uint32_t*>(last_line);
    *last = std::max(*last, Origin_get_line(static_cast<Origin*>(object)));
    return 0;
}

// The last line of the body's statements and declarations, their expressions
// and their labels.
uint32_t last_line_of(Instruction* body) {
    uint32_t last = 0;
    Instruction_visit_allInstruction(body, widen_to_line_of, &last);
    model_traverse(body, widen_to_line_of, &last, Instruction_visit_allInstruction, Instruction_visit_expression,
                   Expression_visit_allExpression, nullptr);
    model_traverse(body, widen_to_line_of, &last, Instruction_visit_allInstruction, Instruction_visit_tag, nullptr);
    visit_declaration_expressions(body, widen_to_line_of, &last);
    visit_declaration_labels(body, widen_to_line_of, &last);
    return last;
}

// The function scopes of the file that start at or before the line, from the
// latest back: the first whose body holds the object is its function, even
// when the function is written on one line.
bool function_by_line(void* object, uint32_t class_code, File* file, int32_t line, std::string* component) {
    std::vector<IndexedFunction>* scopes = file ? function_scopes_of(file) : nullptr;
    if (!scopes || line < 0) return false;
    auto after =
        std::upper_bound(scopes->begin(), scopes->end(), static_cast<uint32_t>(line),
                         [](uint32_t key, const IndexedFunction& entry) { return key < Origin_get_line(entry.scope); });
    for (auto candidate = after; candidate != scopes->begin();) {
        IndexedFunction& entry = *--candidate;
        Instruction* body = body_of(entry.scope);
        if (!body) continue;
        if (!entry.measured) {
            entry.last_line = last_line_of(body);
            entry.measured = true;
        }
        if (static_cast<uint32_t>(line) <= entry.last_line && body_contains(body, object, class_code))
            return violation_function_display_name(rule_function_first_symbol(entry.scope->function), component);
    }
    return false;
}

bool is_declaration_statement(uint32_t class_code) {
    return class_code == CLASS_InstructionDeclaration || class_code == CLASS_InstructionDefinition ||
           class_code == CLASS_InstructionTentativeDefinition;
}

} // namespace

bool violation_component(void* object, uint32_t class_code, File* file, int32_t line, std::string* component) {
    if (class_code == CLASS_FunctionBuiltout)
        return violation_function_display_name(rule_function_first_symbol(static_cast<Function*>(object)), component);
    if (is_declaration_statement(class_code))
        return enclosing_function(static_cast<InstructionSymbol*>(object)->definedIn, component);
    if (class_code == CLASS_ScopeBlock || class_code == CLASS_ScopeFunction || class_code == CLASS_ScopeStructure)
        return enclosing_function(static_cast<Scope*>(object), component);
    if (model_class_is_a(class_code, CLASS_Symbol))
        return enclosing_function(static_cast<Symbol*>(object)->definedIn, component);
    if (model_class_is_a(class_code, CLASS_Expression) || model_class_is_a(class_code, CLASS_Instruction) ||
        model_class_is_a(class_code, CLASS_Label))
        return function_by_line(object, class_code, file, line, component);
    return false;
}

bool violation_function_display_name(SymbolFunction* symbol, std::string* name) {
    const char* symbol_name = symbol ? Symbol_get_name_string(symbol) : nullptr;
    if (!symbol_name || symbol->kind == KIND_SymbolMacro) return false;
    Function* function = symbol->function;
    Scope* defined_in = function ? function->definedIn : nullptr;
    if (defined_in && defined_in->kind == KIND_ScopeTranslationUnit) {
        *name = base_name(Origin_get_file(defined_in)) + "/" + symbol_name;
        return true;
    }
    if (std::strcmp(symbol_name, "main") == 0) {
        if (File* file = main_body_file(function)) {
            *name = base_name(file) + "/main";
            return true;
        }
    }
    *name = symbol_name;
    return true;
}

} // namespace fen
