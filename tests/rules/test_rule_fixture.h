// An interpreter with the rule commands over a hand-built model, for the
// rule engine's tests.
#pragma once

#include "common/model_builder.h"
#include "model/model.h"
#include "rules/rule_register.h"
#include "rules/vdms_obj.h"
#include "support/err.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>

namespace fen::test {

class RuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        interp = Tcl_CreateInterp();
        rule_register_commands(interp);
    }
    void TearDown() override { Tcl_DeleteInterp(interp); }

    int eval(const std::string& script) {
        code = Tcl_Eval(interp, script.c_str());
        result = Tcl_GetStringResult(interp);
        return code;
    }
    // The result of a script that must succeed.
    std::string ok(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_OK) << script << ": " << result;
        return result;
    }
    // The message of a script that must fail.
    std::string fails(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script << ": " << result;
        return result;
    }
    // The handle text of an object, as a rule would see it.
    static std::string handle(void* object, uint32_t class_code) {
        Tcl_Obj* value = vdmsObj_new(object, class_code);
        Tcl_IncrRefCount(value);
        std::string text = Tcl_GetString(value);
        Tcl_DecrRefCount(value);
        return text;
    }
    // Sets a global Tcl variable to an object's handle.
    void bind(const char* name, void* object, uint32_t class_code) {
        Tcl_SetVar2Ex(interp, name, nullptr, vdmsObj_new(object, class_code), TCL_GLOBAL_ONLY);
    }

    ModelSession model;
    Tcl_Interp* interp = nullptr;
    int code = TCL_OK;
    std::string result;
};

inline InstructionBlock* body_of(SymbolFunction* function) {
    return static_cast<ScopeFunction*>(function->function->scopeFunction)->body;
}

} // namespace fen::test
