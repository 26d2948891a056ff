/*
 * Attaches lists of qualifiers to types. specifier_add_qualifiers reduces a list to bits while no
 * type is known, or else hands it to type_apply_qualifiers, which moves the nodes onto the type
 * one by one; the deep form first walks to the innermost level. The list is used up either way,
 * and callers must go on with the returned type, which can be a relay copy or a new int.
 */
#include "parsing/type_qualify.h"

#include "model/model.h"
#include "parsing/decl_state.h"
#include "support/prepend.h"

namespace fen {

namespace {

uint32_t qualifier_bit(const Qualifier* qualifier) {
    switch (qualifier->kind) {
    case KIND_QualifierConst: return SPEC_CONST;
    case KIND_QualifierVolatile: return SPEC_VOLATILE;
    case KIND_QualifierRestrict: return SPEC_RESTRICT;
    default: return 0;
    }
}

TypeInt* implicit_int_new() {
    TypeInt* type = TypeInt_new();
    TypeInt_set_implicit(type, 1);
    Application_add_type(model_builtins.application, type);
    return type;
}

// A defining struct, union or enum type stays unqualified: its qualified
// uses are relay copies that lead back to it.
Type* qualifiable_type(Type* type) {
    switch (type->kind) {
    case KIND_TypeUnion:
    case KIND_TypeStruct:
    case KIND_TypeEnum: break;
    default: return type;
    }
    if (static_cast<TypeTagged*>(type)->reference != 0) return type;
    Type* copy = nullptr;
    if (type->kind == KIND_TypeUnion) {
        copy = TypeUnion_new();
        *static_cast<TypeUnion*>(copy) = *static_cast<TypeUnion*>(type);
    } else if (type->kind == KIND_TypeStruct) {
        copy = TypeStruct_new();
        *static_cast<TypeStruct*>(copy) = *static_cast<TypeStruct*>(type);
    } else {
        copy = TypeEnum_new();
        *static_cast<TypeEnum*>(copy) = *static_cast<TypeEnum*>(type);
    }
    // The assignment also copied the original's link to its neighbour in the type list; it is
    // cleared before the copy joins the relay types.
    copy->next_type = nullptr;
    TypeTagged_set_defining(static_cast<TypeTagged*>(copy), static_cast<TypeTagged*>(type));
    Application_add_relayType(model_builtins.application, copy);
    return copy;
}

} // namespace

Ref<Type>* type_derived_slot(Type* type) {
    switch (type->kind) {
    case KIND_TypeArray: return &static_cast<TypeArray*>(type)->type;
    case KIND_TypePointer: return &static_cast<TypePointer*>(type)->type;
    case KIND_TypeFunction: return &static_cast<TypeFunction*>(type)->type;
    default: return nullptr;
    }
}

Qualifier* qualifier_list_link(Qualifier* older, Qualifier* newer) {
    return prepend(older, newer, &Qualifier::next_qualifier);
}

Type* specifier_add_qualifiers(uint32_t* out_bits, Qualifier* list, uint32_t bits, Type* type) {
    if (type != nullptr) {
        *out_bits = 0;
        return type_apply_qualifiers(list, type);
    }
    while (list != nullptr) {
        Qualifier* next = list->next_qualifier;
        bits |= qualifier_bit(list);
        // The node is gone after this call, which is why next was read first.
        Qualifier_delete(list);
        list = next;
    }
    *out_bits = bits;
    return nullptr;
}

Type* type_apply_qualifiers(Qualifier* list, Type* type) {
    // An empty list leaves even a null type as it is; the implicit int appears only when there is
    // something to qualify.
    if (list == nullptr) return type;
    type = type != nullptr ? qualifiable_type(type) : implicit_int_new();
    while (list != nullptr) {
        Qualifier* next = list->next_qualifier;
        // Each node is cut from the chain so that Type_add_qualifier receives a single qualifier,
        // not the rest of the list with it.
        list->next_qualifier = nullptr;
        Type_add_qualifier(type, list);
        list = next;
    }
    return type;
}

Type* type_apply_qualifiers_deep(Qualifier* list, Type* type) {
    if (list == nullptr || type == nullptr) return type_apply_qualifiers(list, type);
    // The slot that holds the innermost level; none while that is the type itself.
    Ref<Type>* base = nullptr;
    Type* level = type;
    // For an array of pointers to int, level goes from array to pointer to int and base ends as
    // the pointer's slot. The result is stored back through base because qualifying a struct there
    // yields a different object.
    for (Ref<Type>* slot = type_derived_slot(level); slot != nullptr && *slot != nullptr;
         slot = type_derived_slot(level)) {
        base = slot;
        level = *slot;
    }
    // A level that still has a slot has an empty one, as in a pointer with no target yet: const
    // then gives a pointer to a const implicit int.
    Ref<Type>* empty = type_derived_slot(level);
    if (empty != nullptr)
        *empty = type_apply_qualifiers(list, nullptr);
    else if (base != nullptr)
        *base = type_apply_qualifiers(list, level);
    else
        type = type_apply_qualifiers(list, type);
    return type;
}

} // namespace fen
