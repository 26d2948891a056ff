/*
 * Turns collected specifiers into type objects. Calls of type_from_specifiers with an out slot
 * only merge bits; a call without one picks a row of builtin_rows when no type was given, creates
 * that type and applies the qualifiers found in the bits. Typedef names and typeof have their own
 * functions, whose results can be passed in as the given type.
 */
#include "parsing/type_spec.h"

#include "model/model.h"
#include "model/model_object.h"
#include "parsing/decl_state.h"
#include "parsing/origin_place.h"
#include "parsing/scope.h"
#include "parsing/type_qualify.h"
#include "support/strpool.h"

namespace fen {

namespace {

// Decides whether a type records that the word int was left out: "unsigned" gets the flag,
// "unsigned int" does not, and "double" has no such flag to set.
enum ImplicitRule : uint8_t {
    IMPLICIT_NEVER,
    IMPLICIT_WITHOUT_INT, // implicit when the word int is absent
};

// Rows are tried from the top, so a row must stand above any row whose bits are a subset of its
// own: long double comes before both double and long. The last row asks for no bits and so ends
// every search.
struct BuiltinRow {
    uint32_t bits; // all of them must be set
    uint32_t class_code;
    ImplicitRule implicit;
};

// The first row whose bits are all set names the type.
constexpr BuiltinRow builtin_rows[] = {
    {SPEC_COMPLEX | SPEC_LONG | SPEC_DOUBLE, CLASS_TypeLongDoubleComplex, IMPLICIT_NEVER},
    {SPEC_IMAGINARY | SPEC_LONG | SPEC_DOUBLE, CLASS_TypeLongDoubleImaginary, IMPLICIT_NEVER},
    {SPEC_COMPLEX | SPEC_DOUBLE, CLASS_TypeDoubleComplex, IMPLICIT_NEVER},
    {SPEC_IMAGINARY | SPEC_DOUBLE, CLASS_TypeDoubleImaginary, IMPLICIT_NEVER},
    {SPEC_COMPLEX | SPEC_FLOAT, CLASS_TypeFloatComplex, IMPLICIT_NEVER},
    {SPEC_IMAGINARY | SPEC_FLOAT, CLASS_TypeFloatImaginary, IMPLICIT_NEVER},
    {SPEC_LONG | SPEC_DOUBLE, CLASS_TypeLongDouble, IMPLICIT_NEVER},
    {SPEC_DOUBLE, CLASS_TypeDouble, IMPLICIT_NEVER},
    {SPEC_FLOAT, CLASS_TypeFloat, IMPLICIT_NEVER},
    {SPEC_BOOL, CLASS_TypeBool, IMPLICIT_NEVER},
    {SPEC_LONG_LONG | SPEC_UNSIGNED, CLASS_TypeUnsignedLongLong, IMPLICIT_WITHOUT_INT},
    {SPEC_LONG_LONG, CLASS_TypeLongLong, IMPLICIT_WITHOUT_INT},
    {SPEC_UNSIGNED | SPEC_LONG, CLASS_TypeUnsignedLong, IMPLICIT_WITHOUT_INT},
    {SPEC_LONG, CLASS_TypeLong, IMPLICIT_WITHOUT_INT},
    {SPEC_UNSIGNED | SPEC_SHORT, CLASS_TypeUnsignedShort, IMPLICIT_WITHOUT_INT},
    {SPEC_SHORT, CLASS_TypeShort, IMPLICIT_WITHOUT_INT},
    {SPEC_UNSIGNED | SPEC_CHAR, CLASS_TypeUnsignedChar, IMPLICIT_NEVER},
    {SPEC_SIGNED | SPEC_CHAR, CLASS_TypeSignedChar, IMPLICIT_NEVER},
    {SPEC_CHAR, CLASS_TypeChar, IMPLICIT_NEVER},
    {SPEC_SIGNED, CLASS_TypeInt, IMPLICIT_WITHOUT_INT},
    {SPEC_UNSIGNED, CLASS_TypeUnsignedInt, IMPLICIT_WITHOUT_INT},
    {SPEC_VOID, CLASS_TypeVoid, IMPLICIT_NEVER},
    {0, CLASS_TypeInt, IMPLICIT_WITHOUT_INT},
};

// The implicit flag of the integer types that have one.
void set_implicit(Type* type, int32_t flag) {
    switch (type->kind) {
    case KIND_TypeInt: TypeInt_set_implicit(static_cast<TypeInt*>(type), flag); break;
    case KIND_TypeUnsignedInt: TypeUnsignedInt_set_implicit(static_cast<TypeUnsignedInt*>(type), flag); break;
    case KIND_TypeShort: TypeShort_set_implicit(static_cast<TypeShort*>(type), flag); break;
    case KIND_TypeUnsignedShort: TypeUnsignedShort_set_implicit(static_cast<TypeUnsignedShort*>(type), flag); break;
    case KIND_TypeLong: TypeLong_set_implicit(static_cast<TypeLong*>(type), flag); break;
    case KIND_TypeUnsignedLong: TypeUnsignedLong_set_implicit(static_cast<TypeUnsignedLong*>(type), flag); break;
    case KIND_TypeLongLong: TypeLongLong_set_implicit(static_cast<TypeLongLong*>(type), flag); break;
    case KIND_TypeUnsignedLongLong:
        TypeUnsignedLongLong_set_implicit(static_cast<TypeUnsignedLongLong*>(type), flag);
        break;
    default: break;
    }
}

// The row depends on the bits alone, and a unit repeats few sets of them:
// each set is searched for once, while no other set takes its memo slot.
const BuiltinRow& builtin_row(uint32_t bits) {
    struct Memo {
        uint32_t bits;
        const BuiltinRow* row;
    };
    static Memo memo[32];
    // The product wraps at 32 bits and the shift keeps its top five, an index from 0 to 31 that
    // fits the memo: bits of 1 give slot 19, bits of 2 slot 7. When two sets share a slot, the
    // newer one replaces the older.
    Memo& slot = memo[(bits * 0x9E3779B9u) >> 27];
    // An unused slot also holds bits 0, so the row pointer is what tells it from a remembered
    // empty set.
    if (slot.row == nullptr || slot.bits != bits) {
        const BuiltinRow* row = builtin_rows;
        while ((bits & row->bits) != row->bits) ++row; // the last row matches any bits
        slot = {bits, row};
    }
    return *slot.row;
}

Type* builtin_type_new(uint32_t bits) {
    const BuiltinRow& row = builtin_row(bits);
    Type* type = static_cast<Type*>(model_object_new(row.class_code));
    if (row.implicit == IMPLICIT_WITHOUT_INT && (bits & SPEC_INT) == 0) set_implicit(type, 1);
    Application_add_type(model_builtins.application, type);
    return type;
}

// The order is fixed whatever the source order was: const and volatile together give a list with
// volatile at the head and const behind it.
Qualifier* qualifiers_from_bits(uint32_t bits) {
    Qualifier* list = nullptr;
    if (bits & SPEC_CONST) list = qualifier_list_link(list, QualifierConst_new());
    if (bits & SPEC_VOLATILE) list = qualifier_list_link(list, QualifierVolatile_new());
    if (bits & SPEC_RESTRICT) list = qualifier_list_link(list, QualifierRestrict_new());
    return list;
}

} // namespace

Type* type_from_specifiers(uint32_t* out_bits, uint32_t bits1, Type* type1, uint32_t bits2, Type* type2) {
    uint32_t merged = bits1 | bits2;
    // Or-ing cannot count, so a second long needs its own bit. SPEC_LONG stays set beside it,
    // which is why the long long rows stand above the long rows.
    if ((bits1 & SPEC_LONG) && (bits2 & SPEC_LONG)) merged |= SPEC_LONG_LONG;
    Type* given = type1 != nullptr ? type1 : type2;
    if (out_bits != nullptr) {
        *out_bits = merged;
        return given;
    }
    // With no bits and no type the result is null, not an implicit int.
    if (merged == 0) return given;
    // Qualifiers alone name no builtin: for a lone "const" given stays null, and
    // type_apply_qualifiers supplies the implicit int. For "const unsigned" the unsigned int is
    // made here and qualified below.
    if (given == nullptr && (merged & ~SPEC_QUALIFIERS) != 0) given = builtin_type_new(merged);
    Qualifier* qualifiers = qualifiers_from_bits(merged);
    return qualifiers != nullptr ? type_apply_qualifiers(qualifiers, given) : given;
}

TypeSymbol* type_from_typedef_name(const char* name) {
    const char* interned = strpool_intern(nullptr, name);
    if (sema.scopes == nullptr) return nullptr;
    for (StackNode* node = sema.scopes->top; node != nullptr; node = node->next) {
        Scope* scope = static_cast<Scope*>(node->value);
        // The walk ends before the global scope is searched, so a name held only there gives null,
        // just like an unknown one.
        if (scope->kind == KIND_ScopeGlobal) return nullptr;
        if (!scope_lookup(scope, symbol_match_typedef, interned)) continue;
        SymbolType* symbol = sema.found_typedef;
        TypeSymbol* use = TypeSymbol_new();
        Origin_place_like(use, symbol);
        // The use takes over the typedef's ancestor, so code that follows ancestor, such as
        // resolved in vla.cpp, sees through it.
        if (symbol->typeSymbol != nullptr) use->ancestor = symbol->typeSymbol->ancestor;
        TypeSymbol_link_symbol(use, symbol);
        Application_add_type(model_builtins.application, use);
        return use;
    }
    return nullptr;
}

// The expression is only stored; its type is not worked out here.
TypeTypeof* typeof_type_new(Expression* expression, File* file, int32_t line) {
    TypeTypeof* type = TypeTypeof_new();
    origin_place(type, file, line);
    type->expression = expression;
    Application_add_type(model_builtins.application, type);
    return type;
}

} // namespace fen
