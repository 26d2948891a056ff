// A small application for the rule engine's tests: the file src/a.c with
// global and file-local functions and variables, blocks and a structure.
#pragma once

#include "test_rule_fixture.h"

namespace fen::test {

struct RuleScene {
    File* file;
    ScopeTranslationUnit* unit;
    SymbolFunction* g;        // global, lines 10-12
    SymbolFunction* f;        // static, lines 20-30
    SymbolFunction* main;     // global, lines 40-42
    SymbolVariable* x;        // global
    SymbolVariable* s;        // static
    SymbolVariable* local;    // in f's body
    InstructionBlock* nested; // second statement of f's body
    SymbolVariable* inner;    // in the nested block
    TypeStruct* point;        // struct point { int px; } at file level
    SymbolField* px;
    ExpressionConstant* in_f;               // line 25, in f's body
    ExpressionConstant* global_initializer; // line 24, outside every function
};

inline RuleScene build_rule_scene() {
    RuleScene scene{};
    Scope* global = model_builtins.scope_global;
    scene.file = build_file("src/a.c");
    scene.unit = at(build_translation_unit(global), scene.file, 1);
    auto place_function = [&](SymbolFunction* symbol, uint32_t line) {
        at(symbol, scene.file, line);
        at(symbol->function->scopeFunction.get(), scene.file, line);
        at(body_of(symbol), scene.file, line);
        return symbol;
    };
    scene.g = place_function(build_function(global, "g"), 10);
    scene.f = place_function(build_function(scene.unit, "f"), 20);
    scene.main = place_function(build_function(global, "main"), 40);
    scene.x = at(build_variable(global, "x", model_builtins.TypeInt), scene.file, 2);
    scene.s = at(build_variable(scene.unit, "s", model_builtins.TypeInt), scene.file, 3);

    InstructionBlock* body = body_of(scene.f);
    scene.local = at(build_variable(body->scopeBlock, "local", model_builtins.TypeInt), scene.file, 21);
    InstructionExpression* statement = at(append(body, InstructionExpression_new()), scene.file, 25);
    scene.in_f = at(build_constant("7"), scene.file, 25);
    InstructionExpression_set_expression(statement, scene.in_f);
    scene.nested = at(append(body, build_block(body->scopeBlock)), scene.file, 26);
    scene.inner = at(build_variable(scene.nested->scopeBlock, "inner", model_builtins.TypeInt), scene.file, 27);
    // int later = 3; between the functions, at file level.
    InstructionDefinition* definition = at(InstructionDefinition_new(), scene.file, 24);
    Scope_link_instructionDef(scene.unit, definition);
    scene.global_initializer = at(build_constant("3"), scene.file, 24);
    InstructionDefinition_set_initialization(definition, scene.global_initializer);

    scene.point = at(TypeStruct_new(), scene.file, 5);
    Application_add_type(model_builtins.application, scene.point);
    SymbolTag* tag = at(SymbolTag_new(), scene.file, 5);
    Symbol_set_name(tag, "point");
    TypeTagged_link_tag(scene.point, tag);
    Scope_link_symbolDef(global, tag);
    ScopeStructure* members = at(ScopeStructure_new(), scene.file, 5);
    Scope_link_subScope(global, members);
    ScopeStructure_link_typeStructured(members, scene.point);
    TypeField* field = TypeField_new();
    TypeStructured_link_typeField(scene.point, field);
    scene.px = at(SymbolField_new(), scene.file, 5);
    Symbol_set_name(scene.px, "px");
    TypeField_link_symbol(field, scene.px);
    Scope_link_symbolDef(members, scene.px);
    return scene;
}

} // namespace fen::test
