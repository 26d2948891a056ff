#include "frontend/member.h"

#include "model/model.h"

namespace fen {

namespace {

// The carrier of a member declarator is not kept: its symbol and itself go.
void release_holder(Variable* holder)
{
    for (SymbolVariable* symbol = holder->symbol; symbol != nullptr;) {
        auto* next = static_cast<SymbolVariable*>(symbol->next_symbol);
        SymbolVariable_delete(symbol);
        symbol = next;
    }
    holder->symbol = nullptr;
    Variable_delete(holder);
}

} // namespace

TypeField* member_declarator_new(Variable* holder, Expression* width)
{
    TypeField* member;
    if (width != nullptr) {
        TypeBitField* bit_field = TypeBitField_new();
        TypeBitField_set_length(bit_field, width);
        member = bit_field;
    } else {
        member = TypeField_new();
    }
    if (holder == nullptr)
        return member;
    // A holder without a symbol is what a broken declarator leaves: it names
    // no member.
    if (SymbolVariable* named = holder->symbol) {
        SymbolField* symbol = SymbolField_new();
        symbol->line = named->line;
        symbol->file_handle = named->file_handle;
        Symbol_set_name(symbol, named->interned);
        TypeField_link_symbol(member, symbol);
        TypeField_set_type(member, holder->type);
    }
    release_holder(holder);
    return member;
}

TypeField* member_list_link(TypeField* list, TypeField* newer)
{
    if (newer == nullptr)
        return list;
    if (list != nullptr)
        newer->next_typeField = list;
    return newer;
}

} // namespace fen
