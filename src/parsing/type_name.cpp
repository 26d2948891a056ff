/*
 * Joins a base type to an abstract declarator's chain, reading the chain before the holder is
 * released.
 */
#include "parsing/type_name.h"

#include "parsing/declarator.h"

namespace fen {

int32_t empty_abstract_declarator = 0;

Type* type_name_from_declarator(Type* base, Variable* holder) {
    Type* chain = holder != nullptr ? holder->type : nullptr;
    declarator_release(holder);
    return declarator_set_base_type(base, chain);
}

} // namespace fen
