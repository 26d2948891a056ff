/*
 * Builds an enumeration type in three steps: the type itself, its tag when a name is given, then
 * its enumerators.
 */
#include "parsing/enum_spec.h"

#include "model/model.h"
#include "parsing/tag.h"
#include "support/strpool.h"

namespace fen {

SymbolTag* enum_tag_bind(const char* name, TypeEnum* type, File* file, int32_t line) {
    const char* interned = strpool_intern(nullptr, name);
    // An existing tag is returned as it is, so its type is not replaced by the new one.
    if (SymbolTag* found = tag_lookup_outward(interned)) return found;
    return tag_new(tag_scope(), interned, type, file, line);
}

TypeEnum* enum_type_new(const char* name, EnumValue* enumerators, File* file, int32_t line) {
    auto* type = static_cast<TypeEnum*>(tag_type_new(KIND_TypeEnum, file, line));
    if (name != nullptr) enum_tag_bind(name, type, file, line);
    // The list runs newest first; pushing each on the front restores the
    // source order.
    for (EnumValue* value = enumerators; value != nullptr;) {
        // The successor is read before the link is cleared; C, B, A pushed in turn end as A, B, C.
        EnumValue* older = value->next_enumValue;
        value->next_enumValue = nullptr;
        TypeEnum_link_enumValue(type, value);
        value = older;
    }
    return type;
}

} // namespace fen
