/*
 * Carries a struct or union specifier through the parser, with the scope stack and decl_state as
 * shared state. struct_body_open finds or creates the type and pushes its member scope, then saves
 * the enclosing declaration's state in the parser value; struct_body_close needs that same value
 * to restore the state and pop the scope. A specifier without a body goes through struct_reference
 * and pushes nothing.
 */
#include "parsing/struct_spec.h"

#include "lexing/yystype.h"
#include "instrument/instgen_const.h"
#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/origin_place.h"
#include "parsing/parse_recovery.h"
#include "parsing/scope.h"
#include "parsing/tag.h"
#include "support/err.h"
#include "support/strpool.h"

namespace fen {

namespace {

void report_at(File* file, int32_t line, const char* message) {
    err_report_at(SEV_SYNTAX, file != nullptr ? File_get_pathname_string(file) : "", line, message);
}

} // namespace

TypeStructured* struct_definition_begin(uint32_t kind, const char* name, File* file, int32_t line) {
    Scope* outer = tag_scope();
    const char* interned = name != nullptr ? strpool_intern(nullptr, name) : nullptr;
    SymbolTag* tag = nullptr;
    TypeStructured* type = nullptr;
    // Only the tag scope itself is searched, not the scopes around it, so a body in an inner block
    // makes a new type even if an outer block has a tag of that name.
    if (interned != nullptr && scope_lookup(outer, symbol_match_tag, interned)) {
        SymbolTag* found = sema.found_tag;
        TypeTagged* found_type = found->typeTagged;
        if (found_type != nullptr && found_type->kind == kind) {
            type = static_cast<TypeStructured*>(found_type);
            if (type->scopeStructure != nullptr) {
                // The new body's members join the earlier definition.
                report_at(file, line, "redefinition of struct/union");
                scope_push(type->scopeStructure);
                return type;
            }
            // The type was only referenced so far: after "struct S *p;", the body of "struct S
            // {...}" completes the same object, so earlier uses reach the members.
            tag = found;
        } else {
            // type stays null here, so a fresh type and a second tag of this name are made below.
            report_at(file, line, "struct/union tag clash");
        }
    }
    if (type == nullptr) {
        type = static_cast<TypeStructured*>(tag_type_new(kind, file, line));
        if (interned != nullptr) tag = tag_new(outer, interned, type, file, line);
    }
    // A forward-referenced tag and type move to the definition.
    if (tag != nullptr) origin_place(tag, file, line);
    origin_place(type, file, line);
    ScopeStructure* members = ScopeStructure_new();
    origin_place(members, file, line);
    Scope_link_superScope(members, outer);
    ScopeStructure_link_typeStructured(members, type);
    scope_push(members);
    return type;
}

void struct_body_open(yystype* result, uint32_t kind, char* tag_name, const yystype* position, bool lookahead_held) {
    result->node = struct_definition_begin(kind, tag_name, position->file, position->line);
    decl_state_save_for_members(result, tag_name);
    instgen_constant_begin();
    parse_body_open(true, lookahead_held);
}

void struct_body_close(yystype* result, const yystype* opened) {
    instgen_constant_end();
    decl_state_restore_after_members(opened);
    parse_body_close();
    auto* type = static_cast<TypeStructured*>(opened->node);
    result->node = type;
    // A broken member list may have left scopes above the member scope.
    if (type != nullptr) scope_pop_through(type->scopeStructure);
    decl_state.last_struct_type = type;
}

// Popping stops at the first scope that is not a structure scope, so nested open bodies all go
// while the enclosing block stays.
void struct_bodies_abandon() {
    parse_member_lists_abandon();
    while (sema.current != nullptr && sema.current->kind == KIND_ScopeStructure) scope_pop();
}

void struct_reference(yystype* result, uint32_t kind, const yystype* tag) {
    result->node = tag_type_reference(kind, tag->name, tag->file, tag->line);
    decl_state.last_struct_type = result->node;
    decl_state_note_tag(tag->name);
}

ScopeStructure* struct_member_scope(Type* type) {
    if (type == nullptr || (type->kind != KIND_TypeStruct && type->kind != KIND_TypeUnion)) return nullptr;
    // A relay copy may have been made before the body was read, so the scope is taken from the
    // defining type, not from the copy.
    TypeTagged* defining = TypeTagged_get_defining(static_cast<TypeTagged*>(type));
    return defining != nullptr ? static_cast<TypeStructured*>(defining)->scopeStructure : nullptr;
}

} // namespace fen
