// Qualified names: Name and Object.
#include "test_rule_scene.h"

namespace fen::test {
namespace {

class RuleNameTest : public RuleTest {
protected:
    void SetUp() override {
        RuleTest::SetUp();
        // The scene links its symbols into model_builtins.scope_global, so the base fixture's
        // setup has to come first.
        scene = build_rule_scene();
    }
    RuleScene scene{};
};

// The table runs from global symbols, which carry no scope, to nested ones. For scene.inner the
// answer starts at its own block, {block 1}, goes out through f to src/a.c, and ends with the
// plain name. The file and the null object have an empty name.
TEST_F(RuleNameTest, NameListsTheScopesInnermostFirst) {
    struct Case {
        void* object;
        uint32_t class_code;
        const char* name;
    } cases[] = {
        {scene.x, CLASS_Symbol, "x"},
        {scene.x->variable, CLASS_Variable, "x"},
        {scene.s, CLASS_SymbolVariable, "src/a.c s"},
        {scene.g->function, CLASS_Function, "g"},
        {scene.f, CLASS_SymbolFunction, "src/a.c f"},
        // The function scope of a file-local function lies in the file's scope.
        {scene.local, CLASS_SymbolVariable, "f src/a.c local"},
        {scene.inner, CLASS_SymbolVariable, "{block 1} f src/a.c inner"},
        {scene.point, CLASS_Type, "point"},
        {scene.px, CLASS_Symbol, "{struct point} px"},
        {scene.px->typeField, CLASS_TypeField, "{struct point} px"},
        {scene.file, CLASS_File, ""},
        {nullptr, CLASS_Symbol, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bind("o", c.object, c.class_code);
        EXPECT_EQ(ok("Name $o"), c.name);
    }
}

TEST_F(RuleNameTest, NameOfAMalformedChainIsAnInternalError) {
    // A block scope that its parent does not list.
    Scope* orphan = ScopeBlock_new();
    Scope_link_subScope(scene.nested->scopeBlock, orphan);
    // Only the upward pointer moves: orphan stays in the nested block's list but now claims the
    // unit as its parent. It is set after the link so that the unit is what a walk outwards finds.
    orphan->superScope = scene.unit;
    SymbolVariable* lost = build_variable(orphan, "lost", model_builtins.TypeInt);
    bind("o", lost, CLASS_SymbolVariable);
    EXPECT_EQ(fails("name $o"), "name: internal error");
}

// Object takes its elements in the reverse order of Name, file first. The body of f has to be
// given as {block 1} to reach local, although Name leaves it out; "src/a.c f local" finds nothing.
TEST_F(RuleNameTest, ObjectReadsNamesFromTheOutermostElement) {
    struct Case {
        const char* name;
        void* object;
        uint32_t class_code;
    } cases[] = {
        {"x", scene.x->variable, CLASS_Variable},
        {"g", scene.g->function, CLASS_Function},
        {"src/a.c", scene.file, CLASS_File},
        {"src/a.c s", scene.s->variable, CLASS_Variable},
        {"src/a.c f", scene.f->function, CLASS_Function},
        {"{src/a.c} f {block 1} local", scene.local->variable, CLASS_Variable},
        {"{struct point}", scene.point, CLASS_Type},
        {"{struct point} px", scene.px->typeField, CLASS_TypeField},
        {"point", scene.point, CLASS_Type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outer braces make the whole name one Tcl word, so Object receives "src/a.c s" as a
        // single list argument.
        EXPECT_EQ(ok(std::string("Object {") + c.name + "}"), handle(c.object, c.class_code));
    }
    // A name that leads nowhere gives an empty result, not an error. The static s needs its file
    // in front, block numbers start at 1, and {block 1x} is refused for its trailing letter.
    for (const char* missing : {"", "nosuch", "g {block 1}", "src/a.c f local", "{block 0}", "x x", "{struct nosuch}",
                                "{struct point} nosuch", "s", "{block 1x} x"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(ok(std::string("Object {") + missing + "}"), "");
    }
    // Tcl turns the quoted \{ into a lone brace, which is no valid list, so this one fails.
    EXPECT_EQ(fails("Object \"\\{\""), "unmatched open brace in list");
}

TEST_F(RuleNameTest, ObjectFindsTheTagBesideATypedefOfItsName) {
    // typedef struct point point; the typedef's symbol comes first in the scope.
    SymbolType* alias = at(SymbolType_new(), scene.file, 6);
    Symbol_set_name(alias, "point");
    Scope_link_symbolDef(model_builtins.scope_global, alias);
    // The struct element skips the alias and still reaches the tagged type. The bare name now
    // gives the alias, where it gives the structure in a scene without the typedef.
    EXPECT_EQ(ok("Object {{struct point}}"), handle(scene.point, CLASS_Type));
    EXPECT_EQ(ok("Object {{struct point} px}"), handle(scene.px->typeField, CLASS_TypeField));
    EXPECT_EQ(ok("Object point"), handle(alias, CLASS_Symbol));
}

} // namespace
} // namespace fen::test
