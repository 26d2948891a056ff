/*
 * Builds struct and union members in two stages. Each declarator first becomes a field that
 * carries only its own type chain; later the whole list gets the base type and joins the body
 * found through sema.current. The scope of the body must therefore still be current when the list
 * is applied.
 */
#include "parsing/member.h"

#include "model/model.h"
#include "parsing/declarator.h"
#include "parsing/scope.h"
#include "parsing/type_qualify.h"
#include "support/prepend.h"

namespace fen {

TypeField* member_declarator_new(Variable* holder, Expression* width) {
    TypeField* member;
    if (width != nullptr) {
        TypeBitField* bit_field = TypeBitField_new();
        TypeBitField_set_length(bit_field, width);
        member = bit_field;
    } else {
        member = TypeField_new();
    }
    if (holder == nullptr) return member;
    // A holder without a symbol is what a broken declarator leaves: it names
    // no member.
    if (SymbolVariable* named = declarator_symbol(holder)) {
        SymbolField* symbol = SymbolField_new();
        Origin_place_like(symbol, named);
        Symbol_set_interned_name(symbol, Symbol_get_name_string(named));
        TypeField_link_symbol(member, symbol);
        TypeField_set_type(member, holder->type);
        // The member has taken over the type chain, so the holder lets go of it before its
        // release.
        Variable_set_type(holder, nullptr);
    }
    declarator_release(holder);
    return member;
}

TypeField* member_list_link(TypeField* list, TypeField* newer) {
    return prepend(list, newer, &TypeField::next_typeField);
}

void member_list_apply_type(Type* base, TypeField* members, Qualifier* qualifiers) {
    // Qualified once, ahead of the loop: in const int a, *b both members start from the same base.
    base = type_apply_qualifiers(qualifiers, base);
    Scope* scope = sema.current;
    TypeStructured* body =
        scope->kind == KIND_ScopeStructure ? static_cast<ScopeStructure*>(scope)->typeStructured : nullptr;
    // Newest first: pushing each on the front keeps the declaration's order.
    for (TypeField* member = members; member != nullptr;) {
        // Read before the link is cleared, or the rest of the list would be lost.
        TypeField* older = member->next_typeField;
        member->next_typeField = nullptr;
        TypeField_set_type(member, declarator_set_base_type(base, member->type));
        // Outside a structure scope no body takes the member, though its symbol still joins the
        // current scope.
        if (body != nullptr) TypeStructured_link_typeField(body, member);
        if (member->symbol != nullptr) Scope_link_symbolDef(scope, member->symbol);
        member = older;
    }
}

} // namespace fen
