/*
 * Finds and creates tagged types through the scope stack. tag_scope_node skips structure scopes,
 * so a tag first named among struct members belongs to the scope around the struct.
 * tag_type_reference searches outward from there and, when nothing matches, makes the type and
 * then its tag; the type must exist first because tag_new links the two.
 */
#include "parsing/tag.h"

#include "model/model.h"
#include "parsing/origin_place.h"
#include "parsing/scope.h"
#include "support/strpool.h"

namespace fen {

namespace {

StackNode* tag_scope_node() {
    for (StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr; node != nullptr; node = node->next)
        if (static_cast<Scope*>(node->value)->kind != KIND_ScopeStructure) return node;
    return nullptr;
}

} // namespace

Scope* tag_scope() {
    StackNode* node = tag_scope_node();
    return node != nullptr ? static_cast<Scope*>(node->value) : sema.current;
}

SymbolTag* tag_lookup_outward(const char* interned_name) {
    // The walk goes from inner to outer scopes, so an inner tag hides an outer one. A hit is left
    // in sema.found_tag and read before another lookup can replace it.
    for (StackNode* node = tag_scope_node(); node != nullptr; node = node->next)
        if (scope_lookup(static_cast<Scope*>(node->value), symbol_match_tag, interned_name)) return sema.found_tag;
    return nullptr;
}

SymbolTag* tag_new(Scope* scope, const char* interned_name, TypeTagged* type, File* file, int32_t line) {
    SymbolTag* tag = SymbolTag_new();
    origin_place(tag, file, line);
    Symbol_set_name(tag, interned_name);
    TypeTagged_link_tag(type, tag);
    Scope_link_symbolDef(scope, tag);
    return tag;
}

TypeTagged* tag_type_new(uint32_t kind, File* file, int32_t line) {
    TypeTagged* type;
    if (kind == KIND_TypeUnion)
        type = TypeUnion_new();
    else if (kind == KIND_TypeEnum)
        type = TypeEnum_new();
    else
        type = TypeStruct_new();
    origin_place(type, file, line);
    Application_add_type(model_builtins.application, type);
    return type;
}

Type* tag_type_reference(uint32_t kind, const char* name, File* file, int32_t line) {
    const char* interned = strpool_intern(nullptr, name != nullptr ? name : "");
    if (SymbolTag* found = tag_lookup_outward(interned)) return found->typeTagged;
    TypeTagged* type = tag_type_new(kind, file, line);
    // The tag joins the scope that struct_definition_begin searches, so a later body there
    // completes this type.
    tag_new(tag_scope(), interned, type, file, line);
    return type;
}

} // namespace fen
