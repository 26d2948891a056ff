/*
 * Makes an enumerator with its symbol and chains enumerators into a list.
 */
#include "parsing/enumerator.h"

#include "model/model.h"
#include "parsing/origin_place.h"
#include "parsing/tag.h"
#include "support/prepend.h"

namespace fen {

EnumValue* enumerator_new(const char* name, Expression* value, File* file, int32_t line) {
    EnumValue* enumerator = EnumValue_new();
    SymbolEnum* symbol = SymbolEnum_new();
    origin_place(symbol, file, line);
    Symbol_set_name(symbol, name);
    Scope_link_symbolDef(tag_scope(), symbol);
    EnumValue_link_symbol(enumerator, symbol);
    // Without an explicit value none is set and no number is worked out here.
    if (value != nullptr) EnumValue_set_value(enumerator, value);
    return enumerator;
}

// After A, B and C are read the list runs C, B, A, which enum_type_new turns round.
EnumValue* enumerator_list_link(EnumValue* list, EnumValue* newer) {
    return prepend(list, newer, &EnumValue::next_enumValue);
}

} // namespace fen
