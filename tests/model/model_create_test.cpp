#include <vector>

#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/model_object.h"
#include "rules/rule_constants.h"

namespace fen {
namespace {

TEST(ModelCreate, FixedContentInItsOrder) {
    int64_t live = test::model_live_objects();
    model_create();
    Application* app = model_builtins.application;
    ScopeGlobal* global = model_builtins.scope_global;
    EXPECT_EQ(app->scopeGlobal, global);
    EXPECT_EQ(global->application, app);

    std::vector<void*> functions;
    Scope_foreach_functionDef(global, test::collect_into, &functions);
    ASSERT_EQ(functions.size(), 50u);
    for (size_t i = 0; i < functions.size(); ++i) {
        auto* function = static_cast<Function*>(functions[i]);
        EXPECT_EQ(function->kind, model_operators[49 - i].kind);
        EXPECT_EQ(function, model_builtins.*model_operators[49 - i].slot);
        EXPECT_EQ(function->definedIn, global);
        EXPECT_EQ(function->typeFunction, nullptr);
        EXPECT_EQ(function->symbol, nullptr);
        EXPECT_EQ(function->scopeFunction, nullptr);
        EXPECT_TRUE(model_class_is_a(Function_class_of(function), CLASS_FunctionBuiltin));
    }

    std::vector<void*> types;
    Application_foreach_type(app, test::collect_into, &types);
    ASSERT_EQ(types.size(), 11u);
    for (size_t i = 0; i < types.size(); ++i) {
        auto* type = static_cast<Type*>(types[i]);
        EXPECT_EQ(type, model_builtins.*model_builtin_types[10 - i].slot);
        EXPECT_EQ(type->kind, model_builtin_types[10 - i].kind);
        EXPECT_EQ(type->line, 0u);
        EXPECT_EQ(type->file_handle, 0u);
    }
    EXPECT_EQ(app->file, nullptr);
    EXPECT_EQ(app->instruction, nullptr);
    EXPECT_EQ(app->label, nullptr);
    EXPECT_EQ(app->expression, nullptr);
    EXPECT_EQ(test::model_live_objects(), live + 2 + 50 + 11);

    model_destroy();
    EXPECT_EQ(test::model_live_objects(), live);
    for (const BuiltinOperator& op : model_operators) EXPECT_EQ(model_builtins.*op.slot, nullptr);
    for (const BuiltinType& type : model_builtin_types) EXPECT_EQ(model_builtins.*type.slot, nullptr);
}

TEST(ModelCreate, EachModelHasFreshSingletons) {
    int64_t live = test::model_live_objects();
    for (int round = 0; round < 3; ++round) {
        model_create();
        rule_init_tcl_constants();
        test::build_file("a.c");
        EXPECT_EQ(test::model_live_objects(), live + 2 + 50 + 11 + 1);
        model_destroy();
        rule_free_tcl_constants();
        EXPECT_EQ(test::model_live_objects(), live);
    }
    model_destroy();
    EXPECT_EQ(model_builtins.application, nullptr);
}

} // namespace
} // namespace fen
