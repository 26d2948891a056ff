// Builders of tagged types, struct and union bodies, enumerations,
// enumerators and members, on hand-built scope stacks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/model_builder.h"
#include "lexing/yystype.h"
#include "model/model_object.h"
#include "parsing/decl_state.h"
#include "parsing/enum_spec.h"
#include "parsing/enumerator.h"
#include "parsing/member.h"
#include "parsing/scope.h"
#include "parsing/struct_spec.h"
#include "parsing/tag.h"
#include "support/err.h"
#include "support/strpool.h"

using namespace fen;

namespace {

// Filled by a hook that is a plain function, hence outside the fixture. Tests compare the whole
// vector, so both the order and the absence of extra reports matter.
std::vector<std::pair<int, std::string>> reports;
void keep_report(int severity, const char*, int, const char* message) {
    reports.emplace_back(severity, message);
}

// Opens a unit for unit.c with the report hook installed, so each test can check which errors a
// builder raised. The builders act on sema.current and the scope stack, which is why tests open
// blocks and bodies in a fixed order and need not close them all.
class TagBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        // Cleared before the hook goes in, since the vector keeps its contents from one test to
        // the next.
        reports.clear();
        err_set_report_hook(keep_report);
        file = file_of_path("unit.c");
        unit_begin(file);
    }
    void TearDown() override {
        err_set_report_hook(nullptr);
        unit_end();
    }

    // Looks only in the scope's own list, not outward, and returns every match, so a test can tell
    // a reused tag from a second one. Names are compared by address, which works because both
    // sides come from the string pool.
    std::vector<SymbolTag*> tags_of(Scope* scope, const char* name) {
        std::vector<SymbolTag*> tags;
        for (Symbol* symbol = scope->symbolDef; symbol != nullptr; symbol = symbol->next_symbolDef)
            if (symbol->kind == KIND_SymbolTag && Symbol_get_name_string(symbol) == strpool_intern(nullptr, name))
                tags.push_back(static_cast<SymbolTag*>(symbol));
        return tags;
    }

    std::vector<std::string> member_names(TypeStructured* type) {
        std::vector<std::string> names;
        for (TypeField* field = type->typeField; field != nullptr; field = field->next_typeField)
            names.emplace_back(field->symbol != nullptr ? Symbol_get_name_string(field->symbol) : "");
        return names;
    }

    test::ModelSession session;
    File* file = nullptr;
};

TEST_F(TagBuilderTest, ReferenceMakesAnIncompleteTypeOnceAndFindsItOutward) {
    auto* type = static_cast<TypeStruct*>(tag_type_reference(KIND_TypeStruct, "S", file, 2));
    ASSERT_EQ(type->kind, KIND_TypeStruct);
    // A type without a member scope is incomplete; a definition supplies the scope later.
    EXPECT_EQ(type->scopeStructure, nullptr);
    EXPECT_EQ(session.application()->type, type);
    ASSERT_EQ(tags_of(sema.unit_scope, "S").size(), 1u);
    EXPECT_EQ(type->tag, tags_of(sema.unit_scope, "S")[0]);
    EXPECT_EQ(Origin_get_line(type->tag), 2u);

    // From a block and from inside a body, the unit's tag is found; a
    // reference written with another keyword still yields the tag's type.
    block_scope_begin(file, 3);
    // Leaves the member scope of Outer open and current. tag_scope has to look past it to the
    // block, because C gives struct members no tag scope of their own.
    struct_definition_begin(KIND_TypeStruct, "Outer", file, 4);
    // Lookup goes by tag name alone: asking for a union still returns the struct S, and no error
    // is reported.
    EXPECT_EQ(tag_type_reference(KIND_TypeUnion, "S", file, 5), type);
    EXPECT_EQ(tag_scope()->kind, KIND_ScopeBlock);

    // A new name goes to the block, not to the member scope.
    Type* inner = tag_type_reference(KIND_TypeEnum, "E", file, 6);
    EXPECT_EQ(inner->kind, KIND_TypeEnum);
    EXPECT_EQ(tags_of(tag_scope(), "E").size(), 1u);
    EXPECT_TRUE(tags_of(sema.current, "E").empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(TagBuilderTest, DefinitionCompletesAForwardReferenceAndMovesIt) {
    Type* declared = tag_type_reference(KIND_TypeStruct, "S", file, 1);
    // The same type object is completed in place, so declarations that already point to it see the
    // body. Its line and its tag's line move from 1 to 7, where the definition stands.
    TypeStructured* defined = struct_definition_begin(KIND_TypeStruct, "S", file, 7);
    EXPECT_EQ(defined, declared);
    EXPECT_EQ(Origin_get_line(defined), 7u);
    EXPECT_EQ(Origin_get_line(defined->tag), 7u);
    EXPECT_EQ(tags_of(sema.unit_scope, "S").size(), 1u);

    ScopeStructure* members = defined->scopeStructure;
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->typeStructured, defined);
    EXPECT_EQ(members->superScope, sema.unit_scope);
    EXPECT_EQ(Origin_get_line(members), 7u);
    // The member scope is left current, so the members that follow are entered there until the
    // body is closed.
    EXPECT_EQ(sema.current, members);
    EXPECT_EQ(struct_member_scope(defined), members);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TagBuilderTest, RedefinitionReopensTheFirstBodyAndAClashMakesASecondTag) {
    TypeStructured* first = struct_definition_begin(KIND_TypeStruct, "S", file, 1);
    ScopeStructure* members = first->scopeStructure;
    scope_pop();

    // A second body is reported, but it reuses the type and its member scope, so earlier members
    // stay. Unlike a forward reference, a type that already has a body keeps its line.
    EXPECT_EQ(struct_definition_begin(KIND_TypeStruct, "S", file, 2), first);
    EXPECT_EQ(first->scopeStructure, members);
    EXPECT_EQ(sema.current, members);
    EXPECT_EQ(Origin_get_line(first), 1u); // the first definition keeps its place
    scope_pop();

    // The keyword differs, so the struct cannot be reused. The union becomes a new type with its
    // own tag, and the scope then holds two tags named S.
    TypeStructured* clash = struct_definition_begin(KIND_TypeUnion, "S", file, 3);
    EXPECT_NE(clash, first);
    EXPECT_EQ(clash->kind, KIND_TypeUnion);
    EXPECT_EQ(tags_of(sema.unit_scope, "S").size(), 2u);
    scope_pop();

    EXPECT_EQ(reports, (std::vector<std::pair<int, std::string>>{{SEV_SYNTAX, "redefinition of struct/union"},
                                                                 {SEV_SYNTAX, "struct/union tag clash"}}));
    EXPECT_EQ(err_syntax_count(), 2);
}

TEST_F(TagBuilderTest, DefinitionInABlockLooksOnlyInTheBlock) {
    TypeStructured* outer = struct_definition_begin(KIND_TypeStruct, "S", file, 1);
    scope_pop();
    ScopeBlock* block = block_scope_begin(file, 2);
    // A reference would search outward and find the unit's S. A definition must declare a new type
    // in the block, so it hides the outer one without a redefinition error.
    TypeStructured* inner = struct_definition_begin(KIND_TypeStruct, "S", file, 3);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(tags_of(block, "S").size(), 1u);

    // A nested body's tag belongs to the scope around the outermost body.
    TypeStructured* nested = struct_definition_begin(KIND_TypeStruct, "B", file, 4);
    EXPECT_EQ(nested->scopeStructure->superScope, block);
    EXPECT_EQ(tags_of(block, "B").size(), 1u);
    EXPECT_TRUE(reports.empty());

    // An unnamed body has no tag.
    EXPECT_EQ(struct_definition_begin(KIND_TypeUnion, nullptr, file, 5)->tag, nullptr);
}

TEST_F(TagBuilderTest, EnumeratorsJoinTheTagScopeAtOnceAndTheTypeInSourceOrder) {
    // Holder stays open so that the enumerators have a member scope to skip; they must land in the
    // unit scope.
    struct_definition_begin(KIND_TypeStruct, "Holder", file, 1);
    Expression* two = test::build_constant("2");
    EnumValue* list = enumerator_new("A", nullptr, file, 2);
    // The symbol is in scope before the enum type exists. C needs this, because a later enumerator
    // may use an earlier one in its value.
    EXPECT_EQ(list->symbol->definedIn, sema.unit_scope);
    list = enumerator_list_link(list, enumerator_new("B", two, file, 2));
    list = enumerator_list_link(list, enumerator_new("C", nullptr, file, 3));
    // A null enumerator, as a broken one would give, leaves the list unchanged.
    EXPECT_EQ(enumerator_list_link(list, nullptr), list);

    // The type is built last: it takes over the list, sets each value's back link and puts the
    // values in source order.
    TypeEnum* type = enum_type_new("E", list, file, 1);
    std::vector<std::string> names;
    for (EnumValue* value = type->enumValue; value != nullptr; value = value->next_enumValue) {
        names.emplace_back(Symbol_get_name_string(value->symbol));
        EXPECT_EQ(value->typeEnum, type);
        EXPECT_EQ(value->symbol->enumValue, value);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    // A has no written value, so its value stays null; none is worked out for it.
    EXPECT_EQ(type->enumValue->value, nullptr);
    EXPECT_EQ(type->enumValue->next_enumValue->value, two);
    ASSERT_NE(type->tag, nullptr);
    EXPECT_EQ(type->tag->definedIn, sema.unit_scope);

    // A second body under a taken name stays untagged; the name keeps its type.
    TypeEnum* again = enum_type_new("E", nullptr, file, 9);
    // The name E is already bound to a type with a body. The new type is returned without a tag,
    // so the reference below still finds the first one.
    EXPECT_EQ(again->tag, nullptr);
    EXPECT_EQ(tag_type_reference(KIND_TypeEnum, "E", file, 10), type);
    EXPECT_EQ(enum_type_new(nullptr, nullptr, file, 11)->tag, nullptr);
}

TEST_F(TagBuilderTest, MemberDeclaratorsTakeTheHoldersNameAndType) {
    Variable* holder = Variable_new();
    SymbolVariable* name = SymbolVariable_new();
    test::at(name, file, 4);
    Symbol_set_name(name, "width");
    Variable_link_symbol(holder, name);
    // The application owns the type, so it outlives the holder that is consumed below.
    Type* pointer = Application_add_type(session.application(), TypePointer_new());
    Variable_set_type(holder, pointer);
    // Counted with the holder and its symbol alive. The call removes those two objects and creates
    // two, a member and its symbol, so an equal count shows that nothing leaked.
    const int64_t live = test::model_live_objects();

    TypeField* named = member_declarator_new(holder, nullptr);
    EXPECT_EQ(named->kind, 1u);
    ASSERT_NE(named->symbol, nullptr);
    EXPECT_STREQ(Symbol_get_name_string(named->symbol), "width");
    EXPECT_EQ(Origin_get_line(named->symbol), 4u);
    EXPECT_EQ(named->symbol->typeField, named);
    EXPECT_EQ(named->type, pointer);
    // The holder and its symbol are gone, the member and its symbol are new.
    EXPECT_EQ(test::model_live_objects(), live);

    Expression* three = test::build_constant("3");
    // A width makes the member a TypeBitField, kind 2 instead of 1. A bit-field may be unnamed, so
    // a null holder is valid here.
    auto* unnamed = static_cast<TypeBitField*>(member_declarator_new(nullptr, three));
    EXPECT_EQ(unnamed->kind, 2u);
    EXPECT_EQ(unnamed->length, three);
    EXPECT_EQ(unnamed->symbol, nullptr);

    // What a broken declarator leaves names nothing.
    Variable* broken = Variable_new();
    Variable_set_type(broken, Application_add_type(session.application(), TypePointer_new()));
    // The holder has a type but no symbol. The member is still created, but it takes neither name
    // nor type from the holder.
    TypeField* nameless = member_declarator_new(broken, nullptr);
    EXPECT_EQ(nameless->symbol, nullptr);
    EXPECT_EQ(nameless->type, nullptr);

    // Members are linked at the head, newest first, and a null list starts a new one. A null
    // member leaves the list as it is.
    TypeField* list = member_list_link(member_list_link(nullptr, named), unnamed);
    EXPECT_EQ(list, unnamed);
    EXPECT_EQ(list->next_typeField, named);
    EXPECT_EQ(member_list_link(list, nullptr), list);
    // A body owns its members, its member scope their symbols.
    TypeStructured* body = struct_definition_begin(KIND_TypeStruct, nullptr, file, 1);
    for (TypeField* field : {static_cast<TypeField*>(unnamed), named, nameless}) {
        // The chain built above is cut before each member is linked to the body; otherwise unnamed
        // would still bring named along with it.
        field->next_typeField = nullptr;
        TypeStructured_link_typeField(body, field);
    }
    Scope_link_symbolDef(body->scopeStructure, named->symbol);
}

TEST_F(TagBuilderTest, BodyCloseRestoresTheFlagsAndUnwindsToItsOwnScope) {
    decl_state_reset();
    // This is the state after "typedef" has been read in "typedef struct S {". The flag must not
    // reach the members, so opening the body clears it and closing the body brings it back.
    decl_state.typedef_pending = 1;
    char tag[] = "S";
    yystype brace{};
    brace.file = file;
    brace.line = 1;
    yystype opened{};
    struct_body_open(&opened, KIND_TypeStruct, tag, &brace, false);
    EXPECT_EQ(decl_state.typedef_pending, 0);
    EXPECT_EQ(decl_state.hide_typedef_names, 0);
    EXPECT_EQ(decl_state.last_tag_name, tag);
    auto* type = static_cast<TypeStructured*>(opened.node);
    ASSERT_NE(type, nullptr);

    // A nested body, then scopes a broken member list left open above it.
    yystype nested{};
    struct_body_open(&nested, KIND_TypeUnion, nullptr, &brace, false);
    EXPECT_EQ(decl_state.typedef_pending, 0);
    block_scope_begin(file, 2);
    yystype closed{};
    // The stack has the stray block above the nested member scope. Closing goes by the nested
    // type's own scope, so both are removed and the outer body becomes current again.
    struct_body_close(&closed, &nested);
    EXPECT_EQ(sema.current, type->scopeStructure);
    // The outer body is still open and its next member may begin with a typedef name, so names
    // stay visible. Only the outer close sets the flag, because what follows a struct specifier is
    // usually a declarator.
    EXPECT_EQ(decl_state.hide_typedef_names, 0);
    EXPECT_EQ(decl_state.last_struct_type, nested.node);

    struct_body_close(&closed, &opened);
    EXPECT_EQ(closed.node, type);
    EXPECT_EQ(decl_state.last_struct_type, type);
    EXPECT_EQ(decl_state.typedef_pending, 1);
    EXPECT_EQ(decl_state.hide_typedef_names, 1);
    EXPECT_EQ(sema.current, sema.unit_scope);

    // Closing again finds its scope gone and leaves the unit in place.
    struct_body_close(&closed, &opened);
    EXPECT_EQ(sema.current, sema.unit_scope);

    // Bodies a syntax error abandoned are left, and nothing below them.
    struct_body_open(&opened, KIND_TypeStruct, nullptr, &brace, false);
    struct_body_open(&nested, KIND_TypeStruct, nullptr, &brace, false);
    // Leaves both open bodies in one call. The second call has no body to leave and must stop at
    // the unit scope.
    struct_bodies_abandon();
    EXPECT_EQ(sema.current, sema.unit_scope);
    struct_bodies_abandon();
    EXPECT_EQ(sema.current, sema.unit_scope);
    decl_state_reset();
}

TEST_F(TagBuilderTest, ReferenceSetsTheLastStructAndTag) {
    decl_state_reset();
    char name[] = "R";
    yystype token{};
    token.name = name;
    token.file = file;
    token.line = 5;
    yystype result{};
    // Name, file and line all come from the token. The tag is new, so an incomplete union is
    // created and recorded as the last struct type, just as a closed body would be.
    struct_reference(&result, KIND_TypeUnion, &token);
    ASSERT_NE(result.node, nullptr);
    EXPECT_EQ(static_cast<Type*>(result.node)->kind, KIND_TypeUnion);
    EXPECT_EQ(decl_state.last_struct_type, result.node);
    EXPECT_EQ(decl_state.last_tag_name, name);
    // No body has been opened for R, so there is no member scope to return.
    EXPECT_EQ(struct_member_scope(static_cast<Type*>(result.node)), nullptr);
    decl_state_reset();
}

} // namespace
