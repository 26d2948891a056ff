/*
 * Keeps the flags of the declaration being parsed in the single global decl_state. A typedef
 * keyword first sets typedef_pending; when the specifiers end it moves to typedef_decl, which
 * decides whether each declarator enters a typedef name or hides one. Nested parameter and member
 * lists save the flags in parser values and restore them afterwards, so nesting needs no stack
 * here. Each declaration must finish with one of the end functions, or its storage bits run into
 * the next.
 */
#include "parsing/decl_state.h"

#include "lexing/typedef_scope.h"
#include "lexing/yystype.h"
#include "parsing/decl_declare.h"
#include "parsing/namelist.h"

namespace fen {

namespace {
// Declared names hide outer typedef names unless a list says otherwise.
constexpr DeclState fresh_decl_state{0, 0, 0, 0, 1, nullptr, nullptr, nullptr};
} // namespace

DeclState decl_state = fresh_decl_state;

void decl_state_reset() {
    decl_state = fresh_decl_state;
    decl_declare_reset();
    // Typedef names entered by the broken declaration are taken back, while the normal ends keep
    // them.
    typedef_take_back_entered();
}

void decl_state_record_storage(uint32_t bits) {
    decl_state.decl_storage_bits |= bits;
    // Either keyword is enough: the mask is 0x21000, so inline alone (0x20000) marks the
    // declaration as well.
    if (bits & (SPEC_STATIC | SPEC_INLINE)) decl_state.decl_static_seen = 1;
    if (bits & SPEC_TYPEDEF) decl_state.typedef_pending = 1;
}

void decl_state_end_specifiers(Type* type) {
    decl_state.declared_type = type;
    // Moving the flag only now keeps a typedef from affecting names that are declared inside the
    // specifiers themselves.
    if (decl_state.typedef_pending) decl_state.typedef_decl = 1;
    decl_state.typedef_pending = 0;
}

void decl_state_end_keep_struct() {
    typedef_keep_entered();
    decl_state.decl_storage_bits = 0;
    decl_state.typedef_decl = 0;
    decl_state.decl_static_seen = 0;
    decl_state.hide_typedef_names = 1;
    decl_state.last_tag_name = nullptr;
    decl_state.declared_type = nullptr;
}

void decl_state_end() {
    decl_state_end_keep_struct();
    decl_state.last_struct_type = nullptr;
}

// "typedef struct S { ... };" declares the tag's name a typedef name.
void decl_state_end_specifiers_only() {
    decl_state.decl_static_seen = 0;
    decl_state.decl_storage_bits = 0;
    decl_state.hide_typedef_names = 1;
    // No declarator follows, so typedef_pending is read directly. The tag must be declared before
    // typedef_keep_entered, to be kept with the other names, and before last_tag_name is cleared.
    if (decl_state.typedef_pending && decl_state.last_tag_name != nullptr) typedef_declare(decl_state.last_tag_name);
    typedef_keep_entered();
    decl_state.last_tag_name = nullptr;
    decl_state.typedef_pending = 0;
}

void decl_state_note_tag(char* name) {
    if (name != nullptr) decl_state.last_tag_name = name;
}

void decl_state_name_declared(const char* name) {
    if (decl_state.typedef_decl) typedef_declare(name);
}

void decl_state_name_redeclared(const char* name) {
    // Inside a parameter or member list the flag is 0, so names there leave outer typedef names
    // visible.
    if (!decl_state.typedef_decl && decl_state.hide_typedef_names) typedef_hide_last(name);
}

void decl_state_save_for_parameters(yystype* saved, yystype* paren) {
    // The bits are saved but not cleared. If 0x800 is saved and the list adds 0x1000, the field
    // holds 0x1800 until the restore puts 0x800 back.
    if (paren != nullptr) paren->spec_bits = decl_state.decl_storage_bits;
    saved->saved_typedef_state = decl_state.typedef_decl;
    saved->saved_hide_typedefs = decl_state.hide_typedef_names;
    decl_state.typedef_decl = 0;
    decl_state.hide_typedef_names = 0;
}

void decl_state_restore_after_parameters(const yystype* saved, const yystype* paren) {
    decl_state.typedef_decl = saved->saved_typedef_state;
    decl_state.hide_typedef_names = saved->saved_hide_typedefs;
    if (paren != nullptr) decl_state.decl_storage_bits = paren->spec_bits;
}

void decl_state_save_for_members(yystype* saved, char* tag_name) {
    decl_state_note_tag(tag_name);
    // A member list stands within the specifiers, so typedef_pending is saved here, not
    // typedef_decl. In "typedef struct S { int a; } T;" the flag is 0 while a is read and 1 again
    // for T.
    saved->saved_typedef_state = decl_state.typedef_pending;
    saved->saved_hide_typedefs = decl_state.hide_typedef_names;
    decl_state.typedef_pending = 0;
    decl_state.hide_typedef_names = 0;
}

void decl_state_restore_after_members(const yystype* saved) {
    decl_state.typedef_pending = saved->saved_typedef_state;
    decl_state.hide_typedef_names = saved->saved_hide_typedefs;
}

void decl_state_function_begin(yystype* declarator) {
    decl_state.decl_storage_bits = 0;
    typedef_scope_push();
    // The scope is pushed first so that the parameter names are hidden inside it and vanish when
    // it closes. Unnamed entries are skipped.
    for (NameList* node = declarator->names; !namelist_is_end(node); node = node->next)
        if (node->name != nullptr) typedef_hide_last(node->name);
    typedef_keep_entered();
    namelist_free(declarator->names);
    declarator->names = nullptr;
}

void decl_state_function_end() {
    decl_state.decl_storage_bits = 0;
    typedef_scope_close();
}

} // namespace fen
