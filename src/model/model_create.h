// The fixed content of a model (the Application, its global scope, one
// function per C operator, the builtin types) and the deletion of a model.
#pragma once

#include "model/model_classes.h"

namespace fen {

struct ModelBuiltins {
    Application* application; // the current Application
    ScopeGlobal* scope_global;
    // One function per C operator, named after its class.
    Function* FunctionAdd;
    Function* FunctionSub;
    Function* FunctionMul;
    Function* FunctionDiv;
    Function* FunctionMod;
    Function* FunctionLsh;
    Function* FunctionRsh;
    Function* FunctionLe;
    Function* FunctionGe;
    Function* FunctionLt;
    Function* FunctionGt;
    Function* FunctionEq;
    Function* FunctionNe;
    Function* FunctionBand;
    Function* FunctionBor;
    Function* FunctionBxor;
    Function* FunctionAnd;
    Function* FunctionOr;
    Function* FunctionTernary;
    Function* FunctionAssign;
    Function* FunctionAddAssign;
    Function* FunctionSubAssign;
    Function* FunctionBandAssign;
    Function* FunctionBorAssign;
    Function* FunctionMulAssign;
    Function* FunctionDivAssign;
    Function* FunctionModAssign;
    Function* FunctionBxorAssign;
    Function* FunctionLshAssign;
    Function* FunctionRshAssign;
    Function* FunctionCast;
    Function* FunctionSizeof;
    Function* FunctionRef;
    Function* FunctionPostInc;
    Function* FunctionPostDec;
    Function* FunctionAddress;
    Function* FunctionMinus;
    Function* FunctionPlus;
    Function* FunctionPreInc;
    Function* FunctionPreDec;
    Function* FunctionBnot;
    Function* FunctionNot;
    Function* FunctionIndex;
    Function* FunctionSequence;
    Function* FunctionSelect;
    Function* FunctionPointerSelect;
    Function* FunctionCall;
    Function* FunctionCompoundInit;
    Function* FunctionAlignof;
    Function* FunctionDesignatedInit;
    // The builtin types the model makes, named after their class.
    Type* TypeInt;
    Type* TypeUnsignedInt;
    Type* TypeLong;
    Type* TypeUnsignedLong;
    Type* TypeLongLong;
    Type* TypeUnsignedLongLong;
    Type* TypeDouble;
    Type* TypeFloat;
    Type* TypeLongDouble;
    Type* TypeChar;
    Type* TypeVararg;
};

extern ModelBuiltins model_builtins;

// The operators in creation order: where each is kept, its kind and the C operator it stands for.
struct BuiltinOperator {
    Function* ModelBuiltins::*slot;
    uint32_t kind;
    const char* text;
};
inline constexpr int MODEL_OPERATOR_COUNT = 50;
extern const BuiltinOperator model_operators[MODEL_OPERATOR_COUNT];

// The builtin types in creation order.
struct BuiltinType {
    Type* ModelBuiltins::*slot;
    uint32_t kind;
};
inline constexpr int MODEL_BUILTIN_TYPE_COUNT = 11;
extern const BuiltinType model_builtin_types[MODEL_BUILTIN_TYPE_COUNT];

void model_create();
// A fresh Application and its global scope, linked and current, nothing else.
void model_create_empty();
Function* global_scope_add_function(Function* function);
// Deletes the current Application with everything it owns; every builtin becomes none.
void model_destroy();
// Forgets the current model without deleting it (after a crash while deleting).
void model_forget_current();
// The model at the end of the run: its pools go back to the system whole
// when the process ends. A build whose pools hand out single allocations
// deletes it object by object, so that a leak check sees every release.
void model_release_at_exit();

} // namespace fen
