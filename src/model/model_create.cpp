/*
 * Builds, replaces and drops the one current model, which the rest of the program reaches through
 * the global model_builtins. Two constant tables drive the building: each row names a
 * ModelBuiltins member and a kind, and a loop makes the object, stores it in that member and
 * attaches it to the model. The Application and its global scope have to exist before the loops
 * run, because functions are attached to the scope and types to the Application. Deletion starts
 * from the Application alone, after which all the pointers are cleared together.
 */
#include "model/model_create.h"

#include "model/model_assoc.h"
#include "model/model_object.h"

namespace fen {

// Static storage starts out zeroed, so every member is null until a model is created.
ModelBuiltins model_builtins;

// A new operator needs a ModelBuiltins member, a row here and a higher MODEL_OPERATOR_COUNT. Too
// small a count fails to compile, but too large a one compiles and leaves trailing rows with a
// null member pointer, which model_create would then write through. Where a unary operator shares
// its sign with a binary one, its text carries an operand: "-" is FunctionSub and "-x" is
// FunctionMinus.
const BuiltinOperator model_operators[MODEL_OPERATOR_COUNT] = {
    {&ModelBuiltins::FunctionAdd, KIND_FunctionAdd, "+"},
    {&ModelBuiltins::FunctionSub, KIND_FunctionSub, "-"},
    {&ModelBuiltins::FunctionMul, KIND_FunctionMul, "*"},
    {&ModelBuiltins::FunctionDiv, KIND_FunctionDiv, "/"},
    {&ModelBuiltins::FunctionMod, KIND_FunctionMod, "%"},
    {&ModelBuiltins::FunctionLsh, KIND_FunctionLsh, "<<"},
    {&ModelBuiltins::FunctionRsh, KIND_FunctionRsh, ">>"},
    {&ModelBuiltins::FunctionLe, KIND_FunctionLe, "<="},
    {&ModelBuiltins::FunctionGe, KIND_FunctionGe, ">="},
    {&ModelBuiltins::FunctionLt, KIND_FunctionLt, "<"},
    {&ModelBuiltins::FunctionGt, KIND_FunctionGt, ">"},
    {&ModelBuiltins::FunctionEq, KIND_FunctionEq, "=="},
    {&ModelBuiltins::FunctionNe, KIND_FunctionNe, "!="},
    {&ModelBuiltins::FunctionBand, KIND_FunctionBand, "&"},
    {&ModelBuiltins::FunctionBor, KIND_FunctionBor, "|"},
    {&ModelBuiltins::FunctionBxor, KIND_FunctionBxor, "^"},
    {&ModelBuiltins::FunctionAnd, KIND_FunctionAnd, "&&"},
    {&ModelBuiltins::FunctionOr, KIND_FunctionOr, "||"},
    {&ModelBuiltins::FunctionTernary, KIND_FunctionTernary, "?:"},
    {&ModelBuiltins::FunctionAssign, KIND_FunctionAssign, "="},
    {&ModelBuiltins::FunctionAddAssign, KIND_FunctionAddAssign, "+="},
    {&ModelBuiltins::FunctionSubAssign, KIND_FunctionSubAssign, "-="},
    {&ModelBuiltins::FunctionBandAssign, KIND_FunctionBandAssign, "&="},
    {&ModelBuiltins::FunctionBorAssign, KIND_FunctionBorAssign, "|="},
    {&ModelBuiltins::FunctionMulAssign, KIND_FunctionMulAssign, "*="},
    {&ModelBuiltins::FunctionDivAssign, KIND_FunctionDivAssign, "/="},
    {&ModelBuiltins::FunctionModAssign, KIND_FunctionModAssign, "%="},
    {&ModelBuiltins::FunctionBxorAssign, KIND_FunctionBxorAssign, "^="},
    {&ModelBuiltins::FunctionLshAssign, KIND_FunctionLshAssign, "<<="},
    {&ModelBuiltins::FunctionRshAssign, KIND_FunctionRshAssign, ">>="},
    {&ModelBuiltins::FunctionCast, KIND_FunctionCast, "(cast)"},
    {&ModelBuiltins::FunctionSizeof, KIND_FunctionSizeof, "sizeof"},
    {&ModelBuiltins::FunctionRef, KIND_FunctionRef, "*x"},
    {&ModelBuiltins::FunctionPostInc, KIND_FunctionPostInc, "x++"},
    {&ModelBuiltins::FunctionPostDec, KIND_FunctionPostDec, "x--"},
    {&ModelBuiltins::FunctionAddress, KIND_FunctionAddress, "&x"},
    {&ModelBuiltins::FunctionMinus, KIND_FunctionMinus, "-x"},
    {&ModelBuiltins::FunctionPlus, KIND_FunctionPlus, "+x"},
    {&ModelBuiltins::FunctionPreInc, KIND_FunctionPreInc, "++x"},
    {&ModelBuiltins::FunctionPreDec, KIND_FunctionPreDec, "--x"},
    {&ModelBuiltins::FunctionBnot, KIND_FunctionBnot, "~"},
    {&ModelBuiltins::FunctionNot, KIND_FunctionNot, "!"},
    {&ModelBuiltins::FunctionIndex, KIND_FunctionIndex, "[]"},
    {&ModelBuiltins::FunctionSequence, KIND_FunctionSequence, ","},
    {&ModelBuiltins::FunctionSelect, KIND_FunctionSelect, "."},
    {&ModelBuiltins::FunctionPointerSelect, KIND_FunctionPointerSelect, "->"},
    {&ModelBuiltins::FunctionCall, KIND_FunctionCall, "()"},
    {&ModelBuiltins::FunctionCompoundInit, KIND_FunctionCompoundInit, "{}"},
    {&ModelBuiltins::FunctionAlignof, KIND_FunctionAlignof, "alignof"},
    {&ModelBuiltins::FunctionDesignatedInit, KIND_FunctionDesignatedInit, "[]."},
};

// These kinds index Type_kind_class_table, while those of the operators index
// Function_kind_class_table, so a row cannot be moved from one table to the other.
const BuiltinType model_builtin_types[MODEL_BUILTIN_TYPE_COUNT] = {
    {&ModelBuiltins::TypeInt, KIND_TypeInt},
    {&ModelBuiltins::TypeUnsignedInt, KIND_TypeUnsignedInt},
    {&ModelBuiltins::TypeLong, KIND_TypeLong},
    {&ModelBuiltins::TypeUnsignedLong, KIND_TypeUnsignedLong},
    {&ModelBuiltins::TypeLongLong, KIND_TypeLongLong},
    {&ModelBuiltins::TypeUnsignedLongLong, KIND_TypeUnsignedLongLong},
    {&ModelBuiltins::TypeDouble, KIND_TypeDouble},
    {&ModelBuiltins::TypeFloat, KIND_TypeFloat},
    {&ModelBuiltins::TypeLongDouble, KIND_TypeLongDouble},
    {&ModelBuiltins::TypeChar, KIND_TypeChar},
    {&ModelBuiltins::TypeVararg, KIND_TypeVararg},
};

// The reset only drops pointers and deletes nothing, so a model that is to be freed has to go
// through model_destroy first. Afterwards the operator and type members are null, and code that
// uses them needs model_create instead.
void model_create_empty() {
    model_builtins = {};
    model_builtins.application = Application_new();
    model_builtins.scope_global = ScopeGlobal_new();
    Application_link_scopeGlobal(model_builtins.application, model_builtins.scope_global);
}

void model_create() {
    model_create_empty();
    for (const BuiltinOperator& op : model_operators) {
        // The kind selects the class to instantiate. The cast holds only while each kind in the
        // table maps to a class derived from Function.
        auto* function = static_cast<Function*>(model_object_new(Function_kind_class_table.classes[op.kind]));
        // The member access op.slot binds tighter than the .* operator, so the row's member
        // pointer picks the field to write; for the first row that is model_builtins.FunctionAdd.
        model_builtins.*op.slot = function;
        global_scope_add_function(function);
    }
    for (const BuiltinType& builtin : model_builtin_types) {
        auto* type = static_cast<Type*>(model_object_new(Type_kind_class_table.classes[builtin.kind]));
        model_builtins.*builtin.slot = type;
        Application_add_type(model_builtins.application, type);
    }
}

// Works on whichever model is current, so one must have been created before the call.
Function* global_scope_add_function(Function* function) {
    Scope_link_functionDef(model_builtins.scope_global, function);
    return function;
}

void model_destroy() {
    // The Application pointer has to be read before the reset, and the reset must follow because
    // the builtins would otherwise point at deleted objects.
    Application_delete(model_builtins.application);
    model_forget_current();
}

void model_forget_current() {
    model_builtins = {};
}

void model_release_at_exit() {
#ifdef FEN_POOL_MALLOC
    model_destroy();
#else
    // No finaliser runs on this path, so work that has to happen at exit cannot be left to one.
    model_forget_current();
#endif
}

} // namespace fen
