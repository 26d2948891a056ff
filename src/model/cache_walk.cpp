/*
 * Follows the linked lists of a model and passes each object to a callback, along with a family
 * code and the caller's own pointer. The public function goes through the application's lists in a
 * fixed order and leaves the scope tree and the types to helpers. Nothing is collected or filtered
 * for duplicates here; that is left to the callback's owner. The cache writer numbers objects by
 * first meeting, so a change of order here changes the numbers it writes.
 */
#include "model/cache_walk.h"

#include <vector>

namespace fen {

namespace {

void walk_scope_contents(Scope* scope, CacheVisit visit, void* data) {
    // The next pointer is read after the visit, here and in the other loops, so a callback must
    // not free or relink the object it is given.
    for (Symbol* symbol = scope->symbolDef; symbol; symbol = symbol->next_symbolDef) visit(symbol, CLASS_Symbol, data);
    for (Function* function = scope->functionDef; function; function = function->next_functionDef)
        visit(function, CLASS_Function, data);
    for (Variable* variable = scope->variableDef; variable; variable = variable->next_variableDef)
        visit(variable, CLASS_Variable, data);
    visit(scope, CLASS_Scope, data);
}

// Depth first, each scope before its sub-scopes in list order; a work list
// keeps deep nesting off the machine stack.
void walk_scopes(Scope* root, CacheVisit visit, void* data) {
    std::vector<Scope*> pending{root};
    std::vector<Scope*> children;
    while (!pending.empty()) {
        Scope* scope = pending.back();
        pending.pop_back();
        walk_scope_contents(scope, visit, data);
        children.clear();
        for (Scope* sub = scope->subScope; sub; sub = sub->next_subScope) children.push_back(sub);
        // Pushed in reverse because the list is popped from its back: for sub-scopes A and B, B
        // goes in first, A comes out next, and all scopes below A are done before B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

bool is_defining(Type* type, uint32_t kind) {
    // The kind is tested first, since the cast holds only for tagged types. One with reference set
    // gets no walk of its members.
    return type->kind == kind && !static_cast<TypeTagged*>(type)->reference;
}

void walk_type(Type* type, CacheVisit visit, void* data) {
    visit(type, CLASS_Type, data);
    for (Qualifier* qualifier = Type_get_qualifier(type); qualifier; qualifier = qualifier->next_qualifier)
        visit(qualifier, CLASS_Qualifier, data);
    if (is_defining(type, KIND_TypeStruct) || is_defining(type, KIND_TypeUnion))
        for (TypeField* field = static_cast<TypeStructured*>(type)->typeField; field; field = field->next_typeField)
            visit(field, CLASS_TypeField, data);
    if (is_defining(type, KIND_TypeEnum))
        for (EnumValue* value = static_cast<TypeEnum*>(type)->enumValue; value; value = value->next_enumValue)
            visit(value, CLASS_EnumValue, data);
}

} // namespace

void cache_walk_application(Application* application, CacheVisit visit, void* data) {
    for (File* file = application->file; file; file = file->next_file) {
        visit(file, CLASS_File, data);
        for (Comment* comment = file->comment; comment; comment = comment->next_comment)
            visit(comment, CLASS_Comment, data);
    }
    // walk_scopes reads its root unchecked, so a missing global scope must be skipped here.
    if (application->scopeGlobal) walk_scopes(application->scopeGlobal, visit, data);
    visit(application, CLASS_Application, data);
    for (FileInclusion* inclusion = application->fileInclusion; inclusion; inclusion = inclusion->next_fileInclusion)
        visit(inclusion, CLASS_FileInclusion, data);
    for (Instruction* statement = application->instruction; statement; statement = statement->next_instruction)
        visit(statement, CLASS_Instruction, data);
    for (Label* label = application->label; label; label = label->next_label) visit(label, CLASS_Label, data);
    for (Expression* expression = application->expression; expression; expression = expression->next_expression)
        visit(expression, CLASS_Expression, data);
    for (Type* type = application->type; type; type = type->next_type) walk_type(type, visit, data);
    // A type also met in the first list is simply visited again; the writer keeps its first
    // number.
    for (Type* type = application->relayType; type; type = type->next_type) walk_type(type, visit, data);
}

} // namespace fen
