/*
 * Builds declarators as a holder whose type is a chain of pointer, array and function levels,
 * growing from the declared name outwards. Each new level fills the empty slot at the inner end of
 * the chain, and the specifier type fills the last one. Levels are registered with the application
 * when made, so releasing a holder frees its symbol but not its types. Parameter holders stay only
 * on a function level that is first in its chain, where a definition may need them.
 */
#include "parsing/declarator.h"

#include "model/model.h"
#include "parsing/origin_place.h"
#include "parsing/type_qualify.h"
#include "support/prepend.h"
#include "support/slist.h"

namespace fen {

namespace {

// The first empty slot met from the head; none when a level of another
// type ends the chain.
Ref<Type>* innermost_free_slot(Type* head) {
    // In a pointer to an array without an element type, the walk steps from the pointer to the
    // array and returns the array's slot. The caller writes through the result, so null means that
    // nothing can be added.
    for (Type* level = head;;) {
        Ref<Type>* slot = type_derived_slot(level);
        if (slot == nullptr || *slot == nullptr) return slot;
        level = *slot;
    }
}

Variable* holder_or_new(Variable* holder) {
    return holder != nullptr ? holder : Variable_new();
}

// The level last added to a chain: derived levels stay in their chain and
// slots are only ever filled, so the innermost free slot is at or below it.
struct LastLevel {
    // The holder and head are only compared, not followed; level is used when both match, which
    // spares a long declarator a walk from the head for every level.
    const Variable* holder;
    const Type* head;
    Type* level;
};
LastLevel last_level;

// A new level goes into the empty type slot, else into the innermost free slot.
void add_level(Variable* holder, Type* level) {
    // The order of calls gives the meaning: an array level followed by a pointer level makes an
    // array of pointers, and the reverse order makes a pointer to an array.
    if (holder->type == nullptr) {
        holder->type = level;
    } else {
        const bool same_chain = last_level.holder == holder && last_level.head == holder->type;
        Ref<Type>* slot = innermost_free_slot(same_chain ? last_level.level : holder->type);
        // A chain closed by a type without a slot takes no more levels; the holder and last_level
        // stay as they were.
        if (slot == nullptr) return;
        *slot = level;
    }
    last_level = {holder, holder->type, level};
}

Type* place_type(Type* type, File* file, int32_t line) {
    origin_place(type, file, line);
    Application_add_type(model_builtins.application, type);
    return type;
}

SymbolVariable* symbol_new(File* file, int32_t line) {
    SymbolVariable* symbol = SymbolVariable_new();
    origin_place(symbol, file, line);
    return symbol;
}

void release_param_decls(TypeFunction* type) {
    Variable* holder = TypeFunction_get_paramDecls(type);
    // The list is detached first, so the function type never points at deleted holders.
    TypeFunction_set_paramDecls(type, nullptr);
    while (holder != nullptr) {
        // The link is read before the holder is deleted and cut so that each holder is released
        // alone.
        Variable* earlier = holder->next_variableDef;
        holder->next_variableDef = nullptr;
        declarator_release(holder);
        holder = earlier;
    }
}

} // namespace

void declarator_reset() {
    last_level = {};
}

Variable* declarator_from_identifier(const char* name, File* file, int32_t line) {
    Variable* holder = Variable_new();
    // Without a name the holder gets no symbol, and declarator_symbol then returns null.
    if (name != nullptr) {
        SymbolVariable* symbol = symbol_new(file, line);
        Symbol_set_name(symbol, name);
        Variable_link_symbol(holder, symbol);
    }
    return holder;
}

Variable* declarator_add_pointer(Variable* holder, File* file, int32_t line) {
    return declarator_add_qualified_pointer(holder, nullptr, file, line);
}

Variable* declarator_add_qualified_pointer(Variable* holder, Qualifier* list, File* file, int32_t line) {
    holder = holder_or_new(holder);
    Type* pointer = place_type(TypePointer_new(), file, line);
    type_apply_qualifiers(list, pointer);
    add_level(holder, pointer);
    return holder;
}

Variable* declarator_add_array(Variable* holder, Expression* size, File* file, int32_t line) {
    return declarator_add_qualified_array(holder, size, nullptr, file, line);
}

Variable* declarator_add_qualified_array(Variable* holder, Expression* size, Qualifier* list, File* file,
                                         int32_t line) {
    holder = holder_or_new(holder);
    TypeArray* array = TypeArray_new();
    array->size = size;
    Type* level = place_type(array, file, line);
    type_apply_qualifiers(list, level);
    add_level(holder, level);
    return holder;
}

Variable* declarator_add_function(Variable* holder, Variable* parameters, File* file, int32_t line) {
    holder = holder_or_new(holder);
    TypeFunction* function = TypeFunction_new();
    place_type(function, file, line);
    int32_t count = 0;
    for (Variable* parameter = parameters; parameter != nullptr; parameter = parameter->next_variableDef) {
        // A parameter without a type still counts: two untyped names give arity 2 and no parameter
        // types.
        if (parameter->type != nullptr) TypeFunction_add_parameter(function, parameter->type);
        ++count;
    }
    // A lone void means no parameters, so "(void)" has count 1 but arity 0. The void type has
    // still been added as a parameter type. The count test also guards the access to parameters,
    // which may be null.
    bool only_void = count == 1 && parameters->type != nullptr && parameters->type->kind == KIND_TypeVoid;
    TypeFunction_set_arity(function, only_void ? 0 : count);
    TypeFunction_set_paramDecls(function, parameters);
    // The function is the declared thing itself, so it keeps its parameter holders for a possible
    // definition. last_level is not set, and the next level is sought from the head.
    if (holder->type == nullptr) {
        holder->type = function;
        return holder;
    }
    // Further out in the chain, as in a pointer to a function, the holders serve no definition.
    // Their types were already added to the function above.
    release_param_decls(function);
    add_level(holder, function);
    return holder;
}

Type* declarator_set_base_type(Type* base, Type* chain) {
    // With no derived levels the base is the whole type; otherwise it goes to the inner end and
    // the head of the chain stays the result.
    if (chain == nullptr) return base;
    if (Ref<Type>* slot = innermost_free_slot(chain)) *slot = base;
    return chain;
}

Variable* declarator_apply_qualifiers(Qualifier* list, Variable* holder) {
    holder = holder_or_new(holder);
    // The result is assigned back because an empty holder has no type to modify and receives the
    // one returned.
    holder->type = type_apply_qualifiers(list, holder->type);
    return holder;
}

Variable* declarator_apply_qualifiers_deep(Qualifier* list, Variable* holder) {
    holder = holder_or_new(holder);
    holder->type = type_apply_qualifiers_deep(list, holder->type);
    return holder;
}

Variable* declarator_list_link(Variable* older, Variable* newer) {
    return prepend(older, newer, &Variable::next_variableDef);
}

Variable* parameter_declarator_set_type(Variable* holder, Type* base) {
    // An unnamed parameter such as the int in "f(int)" may arrive without a holder; it gets one so
    // that it is counted and typed.
    holder = holder_or_new(holder);
    holder->type = declarator_set_base_type(base, holder->type);
    return holder;
}

Variable* ellipsis_parameter_new(File* file, int32_t line) {
    Variable* holder = Variable_new();
    // The ellipsis uses the shared builtin type and a symbol without a name. Since its type is
    // set, it alone makes declarator_is_prototype return true.
    holder->type = model_builtins.TypeVararg;
    Variable_link_symbol(holder, symbol_new(file, line));
    return holder;
}

int32_t type_free_param_decls(Type* type) {
    // Only a function at the head of the type counts, and the result says whether there was one.
    // Levels further in gave up their holders when they were added.
    if (type == nullptr || type->kind != KIND_TypeFunction) return 0;
    TypeFunction* function = static_cast<TypeFunction*>(type);
    release_param_decls(function);
    // A parameter that is itself declared as a function, like g in "f(int g(int))", has holders of
    // its own, hence the recursion.
    for (TypeParameter* cell = function->parameter; cell != nullptr; cell = cell->next)
        type_free_param_decls(cell->type);
    return 1;
}

int32_t declarator_free_param_decls(Variable* holder) {
    return holder != nullptr ? type_free_param_decls(holder->type) : 0;
}

void declarator_release(Variable* holder) {
    if (holder == nullptr) return;
    if (SymbolVariable* symbol = holder->symbol) {
        // The holder lets go of the symbol before it is deleted, so the later Variable_delete does
        // not meet a dead pointer.
        holder->symbol = nullptr;
        SymbolVariable_delete(symbol);
    }
    Variable_delete(holder);
}

SymbolVariable* declarator_symbol(Variable* holder) {
    return holder != nullptr ? holder->symbol : nullptr;
}

bool declarator_is_function(const Variable* holder) {
    return holder != nullptr && holder->type != nullptr && holder->type->kind == KIND_TypeFunction;
}

bool declarator_is_prototype(Variable* holder) {
    if (!declarator_is_function(holder)) return false;
    // One typed parameter is enough: "f(int a)" and "f(void)" are prototypes, while "f()" or a
    // list of untyped names is not. The answer depends on the parameter holders, so it must be
    // asked before they are released.
    for (Variable* parameter = TypeFunction_get_paramDecls(static_cast<TypeFunction*>(holder->type));
         parameter != nullptr; parameter = parameter->next_variableDef) {
        if (parameter->type != nullptr) return true;
    }
    return false;
}

} // namespace fen
