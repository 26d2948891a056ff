/*
 * Exercises the iterators that walk a model's relations, and the getters derived from them. Each
 * test builds a small piece of model by hand inside a ModelSession, then compares the objects an
 * iterator hands to its callback, and their order, with an expected list. In the transitive walks
 * the foreach form gives children before their parent and the visit form the parent first; on the
 * direct relations tested in both forms, the two give the same order. A nonzero callback result
 * ends a walk and becomes its return value. Relations that grow at the front are expected newest
 * first.
 */
#include <vector>

#include <gtest/gtest.h>

#include "common/model_builder.h"

namespace fen {
namespace {

using test::ModelSession;

using Seen = std::vector<void*>;

// State for stop_at: calls counts the callbacks so far and stop_on is the call, counted from 1,
// that ends the walk.
struct StopAt {
    int calls;
    int stop_on;
};

int32_t stop_at(void*, void* data) {
    auto* s = static_cast<StopAt*>(data);
    // The count goes up before the comparison, so the first call is number 1. The test is for
    // equality: an iterator that ignored the 7 would get 0 again on the next call and go on, and
    // calls would end up too high.
    return ++s->calls == s->stop_on ? 7 : 0;
}

TEST(ModelRoles, IteratorsStopAtTheFirstNonzeroResult) {
    ModelSession session;
    InstructionBlock* block = InstructionBlock_new();
    for (int i = 0; i < 4; ++i) InstructionBlock_add_sequence(block, InstructionBreak_new());
    // The block holds four statements, so every one of these walks has something left after the
    // third call. The last two also report the block itself: foreach stops on the third statement,
    // visit, which starts with the block, on the second.
    for (ModelIterator iterator : {InstructionBlock_foreach_sequence, InstructionBlock_visit_sequence,
                                   Instruction_foreach_allInstruction, Instruction_visit_allInstruction}) {
        StopAt s{0, 3};
        EXPECT_EQ(iterator(block, stop_at, &s), 7);
        EXPECT_EQ(s.calls, 3);
    }
    Instruction_delete(block);
}

int32_t delete_statement(void* object, void*) {
    // The result is passed on to the iterator, so the walk reaches the next statement only if
    // deletion returns 0.
    return Instruction_delete(static_cast<Instruction*>(object));
}

TEST(ModelRoles, ForeachMayDeleteTheElementItIsGiven) {
    ModelSession session;
    int64_t live = test::model_live_objects();
    InstructionBlock* block = InstructionBlock_new();
    for (int i = 0; i < 3; ++i) InstructionBlock_add_sequence(block, InstructionBreak_new());
    // The callback frees the element that holds the link to the next one, so foreach has to fetch
    // that link before it calls.
    EXPECT_EQ(InstructionBlock_foreach_sequence(block, delete_statement, nullptr), 0);
    // The field still points at a freed statement. It is cleared so that deleting the block does
    // not go through the dead list again.
    block->sequence = nullptr;
    Instruction_delete(block);
    EXPECT_EQ(test::model_live_objects(), live);
}

TEST(ModelRoles, StatementExpressionsAndSubStatementsInRoleOrder) {
    ModelSession session;
    InstructionFor* loop = InstructionFor_new();
    // Parts that were never set are skipped, so a new loop reports no null expressions.
    EXPECT_EQ(test::visited(Instruction_foreach_expression, loop), Seen{});
    Expression* init = test::build_constant("0");
    Expression* condition = test::build_constant("1");
    Expression* increment = test::build_constant("2");
    InstructionFor_set_initialization(loop, init);
    InstructionFor_set_condition(loop, condition);
    InstructionFor_set_increment(loop, increment);
    EXPECT_EQ(test::visited(Instruction_foreach_expression, loop), (Seen{init, condition, increment}));
    EXPECT_EQ(test::visited(Instruction_visit_expression, loop), (Seen{init, condition, increment}));

    // if with a block in each branch: the statements of each block, the block, then the if.
    InstructionIf* branch = InstructionIf_new();
    InstructionBlock* yes = InstructionBlock_new();
    InstructionBlock* no = InstructionBlock_new();
    InstructionBreak* y1 = test::append(yes, InstructionBreak_new());
    InstructionContinue* y2 = test::append(yes, InstructionContinue_new());
    InstructionReturn* n1 = test::append(no, InstructionReturn_new());
    InstructionIf_set_ifTrue(branch, yes);
    InstructionIf_set_ifFalse(branch, no);
    // The sub-statement role stops at the direct children: the two blocks are reported, the
    // statements inside them are not.
    EXPECT_EQ(test::visited(Instruction_foreach_subInstruction, branch), (Seen{yes, no}));
    EXPECT_EQ(test::visited(Instruction_foreach_allInstruction, branch), (Seen{y1, y2, yes, n1, no, branch}));
    EXPECT_EQ(test::visited(Instruction_visit_allInstruction, branch), (Seen{branch, yes, y1, y2, no, n1}));
    // Clearing the branch only detaches the block. It stays alive and is put back below, so that
    // it belongs to the if again when that is deleted.
    InstructionIf_set_ifFalse(branch, nullptr);
    EXPECT_EQ(test::visited(Instruction_foreach_subInstruction, branch), (Seen{yes}));
    InstructionIf_set_ifFalse(branch, no);

    // Operands: children before the parent, or the parent first.
    Expression* a = test::build_constant("a");
    Expression* b = test::build_constant("b");
    Expression* c = test::build_constant("c");
    // Builds (a * b) + c, so the left operand of the outer operation is itself an operation and
    // the right one is a leaf.
    ExpressionComplex* inner = test::build_operation(model_builtins.FunctionMul, a, b);
    ExpressionComplex* outer = test::build_operation(model_builtins.FunctionAdd, inner, c);
    EXPECT_EQ(test::visited(Expression_foreach_subExpression, outer), (Seen{inner, c}));
    EXPECT_EQ(test::visited(Expression_foreach_subExpression, a), Seen{});
    EXPECT_EQ(test::visited(Expression_foreach_allExpression, outer), (Seen{a, b, inner, c, outer}));
    EXPECT_EQ(test::visited(Expression_visit_allExpression, outer), (Seen{outer, inner, a, b, c}));
    // Operations point at the shared built-in operator; none of the walks above report it, because
    // it is not an operand.
    EXPECT_EQ(outer->function, model_builtins.FunctionAdd);
    Instruction_delete(loop);
    Instruction_delete(branch);
    Expression_delete(outer);
}

// Far deeper than the C stack could follow by recursion.
constexpr int kDeep = 200000;

// One row for each walk: where it starts, how many objects it must report, and which come first
// and last. Checking the two ends is enough to tell parent-first from children-first order on such
// a chain.
struct DeepWalk {
    ModelIterator iterator;
    void* root;
    size_t objects;
    void* first;
    void* last;
};

TEST(ModelRoles, TransitiveRolesWalkModelsOfAnyDepth) {
    ModelSession session;
    // a + a + ... + a, each sum the left operand of the next.
    Expression* leaf = test::build_constant("a");
    Expression* sum = leaf;
    Expression* last_operand = leaf;
    // Starts at 1 because the leaf is already the first operand. The sum grows on the left, so
    // last_operand ends up as the right operand of the outermost sum, the object a parent-first
    // walk reaches last.
    for (int i = 1; i < kDeep; ++i) {
        last_operand = test::build_constant("a");
        sum = test::build_operation(model_builtins.FunctionAdd, sum, last_operand);
    }
    // Blocks in blocks, and scopes in scopes.
    InstructionBlock* innermost = InstructionBlock_new();
    InstructionBlock* block = innermost;
    Scope* inner_scope = ScopeBlock_new();
    Scope* scope = inner_scope;
    // Each round wraps the current block and scope in a new one, so block and scope end as the
    // outermost of kDeep levels.
    for (int i = 1; i < kDeep; ++i) {
        InstructionBlock* outer = InstructionBlock_new();
        InstructionBlock_add_sequence(outer, block);
        block = outer;
        Scope* outer_scope = ScopeBlock_new();
        Scope_link_subScope(outer_scope, scope);
        scope = outer_scope;
    }
    // kDeep leaves joined by kDeep - 1 additions. For three leaves that is 3 + 2 = 5 objects; here
    // it is 399999.
    const size_t sum_objects = 2 * kDeep - 1;
    const DeepWalk walks[] = {
        {Expression_foreach_allExpression, sum, sum_objects, leaf, sum},
        {Expression_visit_allExpression, sum, sum_objects, sum, last_operand},
        {Instruction_foreach_allInstruction, block, kDeep, innermost, block},
        {Instruction_visit_allInstruction, block, kDeep, block, innermost},
        {Scope_foreach_allScope, scope, kDeep, inner_scope, scope},
        {Scope_visit_allScope, scope, kDeep, scope, inner_scope},
    };
    for (const DeepWalk& walk : walks) {
        Seen seen = test::visited(walk.iterator, walk.root);
        // Fatal, because front and back below must not be used on an empty list.
        ASSERT_EQ(seen.size(), walk.objects);
        EXPECT_EQ(seen.front(), walk.first);
        EXPECT_EQ(seen.back(), walk.last);
        // Stopping deep inside gives the callback's result back.
        StopAt s{0, kDeep};
        // For blocks and scopes call number kDeep is the very last object; for the sums it lies
        // about halfway, with 199999 objects still to come.
        EXPECT_EQ(walk.iterator(walk.root, stop_at, &s), 7);
        EXPECT_EQ(s.calls, kDeep);
    }
}

TEST(ModelRoles, ScopesAndApplicationDerivedRoles) {
    ModelSession session;
    Application* app = session.application();
    ScopeGlobal* global = session.global();
    ScopeTranslationUnit* unit = test::build_translation_unit(global);
    SymbolVariable* g = test::build_variable(unit, "g", nullptr);
    SymbolFunction* f = test::build_function(unit, "f");
    ScopeFunction* f_scope = f->function->scopeFunction;
    ScopeBlock* body_scope = ScopeBlock_new();
    Scope_link_subScope(f_scope, body_scope);
    SymbolVariable* local = test::build_variable(body_scope, "local", nullptr);
    // This scope came with the function's body and is separate from body_scope, so f_scope has two
    // sub-scopes.
    Scope* block_scope = ScopeFunction_get_body(f_scope)->scopeBlock;

    // f_scope's sub-scopes: body_scope (newest), then the body block's scope.
    EXPECT_EQ(test::visited(Scope_foreach_allScope, f_scope), (Seen{body_scope, block_scope, f_scope}));
    EXPECT_EQ(test::visited(Scope_visit_allScope, f_scope), (Seen{f_scope, body_scope, block_scope}));
    EXPECT_EQ(test::visited(Application_foreach_scope, app), (Seen{body_scope, block_scope, f_scope, unit, global}));
    // Variables follow the scope order: body_scope is reached before the unit, so local precedes g
    // although g was made first. The function's own walk leaves g out, since it lies outside
    // f_scope.
    EXPECT_EQ(test::visited(Application_foreach_variable, app), (Seen{local->variable, g->variable}));
    EXPECT_EQ(test::visited(Function_foreach_variable, f->function), (Seen{local->variable}));
    EXPECT_EQ(test::visited(Application_foreach_symbol, app), (Seen{local, f, g}));
    Seen functions = test::visited(Application_foreach_function, app);
    // The 50 built-in operators plus f. The unit is walked before the global scope that contains
    // it, so f comes first, followed by the built-in made last.
    ASSERT_EQ(functions.size(), 51u);
    EXPECT_EQ(functions[0], f->function);
    EXPECT_EQ(functions[1], model_builtins.FunctionDesignatedInit);

    File* file = test::build_file("a.c");
    Comment* c1 = Comment_new();
    Comment* c2 = Comment_new();
    File_add_comment(file, c1);
    File_add_comment(file, c2);
    // Comments hang on files, so this walk goes from the application through its files, and the
    // comment added last comes first.
    EXPECT_EQ(test::visited(Application_foreach_comment, app), (Seen{c2, c1}));
    EXPECT_EQ(test::visited(Application_visit_comment, app), (Seen{c2, c1}));

    // Variable_get_function: a global gives none, a local its function.
    EXPECT_EQ(Variable_get_function(g->variable), nullptr);
    InstructionDefinition* definition = InstructionDefinition_new();
    // The definition sits in body_scope, one level below the function's scope, so the answer has
    // to be found through the enclosing scope.
    Scope_link_instructionDef(body_scope, definition);
    InstructionSymbol_link_symbol(definition, local);
    EXPECT_EQ(Variable_get_function(local->variable), f->function);
    EXPECT_EQ(SymbolObject_get_definition(local), definition);
}

TEST(ModelRoles, DeclarationStatementsOfASymbol) {
    ModelSession session;
    SymbolVariable* x = test::build_variable(session.global(), "x", nullptr);
    InstructionDeclaration* d1 = InstructionDeclaration_new();
    InstructionTentativeDefinition* t = InstructionTentativeDefinition_new();
    InstructionDeclaration* d2 = InstructionDeclaration_new();
    // All three kinds go through the same two links, to the symbol and to the scope. The symbol
    // keeps them together, and the roles below have to sort them by class.
    for (InstructionSymbol* s : {static_cast<InstructionSymbol*>(d1), static_cast<InstructionSymbol*>(t),
                                 static_cast<InstructionSymbol*>(d2)}) {
        InstructionSymbol_link_symbol(s, x);
        Scope_link_instructionDef(session.global(), s);
    }
    EXPECT_EQ(test::visited(SymbolObject_foreach_declaration, x), (Seen{d2, d1}));
    EXPECT_EQ(test::visited(SymbolObject_foreach_tentativeDefinition, x), (Seen{t}));
    // A tentative definition does not count as the definition, so the symbol still has none.
    EXPECT_EQ(SymbolObject_get_definition(x), nullptr);

    // The declaration ring: the others, never the start.
    EXPECT_EQ(test::visited(InstructionSymbol_foreach_sameInstruction, d1), Seen{});
    InstructionSymbol_set_sameInstruction(d1, d1);
    EXPECT_EQ(test::visited(InstructionSymbol_foreach_sameInstruction, d1), Seen{});
    // Closes the ring d1, t, d2 and back to d1. A walk ends when it returns to its start, so
    // starting at t gives d2 and d1.
    InstructionSymbol_set_sameInstruction(d1, t);
    InstructionSymbol_set_sameInstruction(t, d2);
    InstructionSymbol_set_sameInstruction(d2, d1);
    EXPECT_EQ(test::visited(InstructionSymbol_foreach_sameInstruction, d1), (Seen{t, d2}));
    EXPECT_EQ(test::visited(InstructionSymbol_visit_sameInstruction, t), (Seen{d2, d1}));
}

TEST(ModelRoles, RelayCopiesAnswerTheirDefiningTypesMembers) {
    ModelSession session;
    TypeStruct* defining = TypeStruct_new();
    TypeField* m1 = TypeField_new();
    TypeField* m2 = TypeField_new();
    TypeStructured_link_typeField(defining, m1);
    TypeStructured_link_typeField(defining, m2);
    // Hands the type to the application, which is why it is absent from the deletions at the end.
    Application_add_type(session.application(), defining);
    TypeStruct* relay = TypeStruct_new();
    TypeTagged_set_defining(relay, defining);
    // The relay has no fields of its own; the two it reports belong to the defining type.
    EXPECT_EQ(test::visited(TypeStructured_foreach_typeField, relay), (Seen{m2, m1}));
    EXPECT_EQ(test::visited(TypeStructured_visit_typeField, relay), (Seen{m2, m1}));

    // One hop only, and only to a tagged type of the same family.
    TypeStruct* relay_of_relay = TypeStruct_new();
    // relay has an empty field list itself, so one hop finds nothing. A second hop would have
    // reached m1 and m2.
    TypeTagged_set_defining(relay_of_relay, relay);
    EXPECT_EQ(test::visited(TypeStructured_foreach_typeField, relay_of_relay), Seen{});
    TypeEnum* enum_type = TypeEnum_new();
    // An enum has no fields to offer, so a struct pointing at one reports none rather than reading
    // the enum as a struct.
    TypeTagged_set_defining(relay_of_relay, enum_type);
    EXPECT_EQ(test::visited(TypeStructured_foreach_typeField, relay_of_relay), Seen{});
    TypeTagged_set_defining(relay_of_relay, nullptr);
    EXPECT_EQ(test::visited(TypeStructured_foreach_typeField, relay_of_relay), Seen{});

    TypeEnum* enum_relay = TypeEnum_new();
    EnumValue* v = EnumValue_new();
    TypeEnum_link_enumValue(enum_type, v);
    TypeTagged_set_defining(enum_relay, enum_type);
    EXPECT_EQ(test::visited(TypeEnum_foreach_enumValue, enum_relay), (Seen{v}));
    // None of these was added to the application, so the test deletes them itself. enum_relay goes
    // before the enum_type it points to.
    for (Type* t : {static_cast<Type*>(relay), static_cast<Type*>(relay_of_relay), static_cast<Type*>(enum_relay),
                    static_cast<Type*>(enum_type)})
        Type_delete(t);
}

TEST(ModelRoles, FunctionParametersAndTypeSymbols) {
    ModelSession session;
    TypeFunction* f = TypeFunction_new();
    EXPECT_EQ(test::visited(TypeFunction_foreach_parameter, f), Seen{});
    Type* p1 = model_builtins.TypeInt;
    Type* p2 = model_builtins.TypeChar;
    // Parameters are added at the front, so the last one goes in first: adding TypeChar and then
    // TypeInt gives the order int, char.
    TypeFunction_add_parameter(f, p2);
    TypeFunction_add_parameter(f, p1);
    EXPECT_EQ(test::visited(TypeFunction_foreach_parameter, f), (Seen{p1, p2}));
    EXPECT_EQ(test::visited(TypeFunction_visit_parameter, f), (Seen{p1, p2}));
    Type_delete(f); // parameter types are not owned
    // Reads a parameter type after the function type is gone. Built-in types are shared, so
    // deleting a user of one must leave it intact.
    EXPECT_EQ(model_builtins.TypeInt->kind, KIND_TypeInt);

    TypeSymbol* use = TypeSymbol_new();
    SymbolType* name = SymbolType_new();
    TypeSymbol_link_symbol(use, name);
    TypeSymbol_set_ancestor(use, p1);
    // With only the ancestor set, the expansion is that ancestor.
    EXPECT_EQ(TypeSymbol_get_expansion(use), p1);
    // Linking the use to its symbol also made it reachable from the symbol, so all uses of a type
    // name can be listed.
    EXPECT_EQ(test::visited(SymbolType_foreach_typeSymbol, name), (Seen{use}));
    Type_delete(use);
    Symbol_delete(name);
}

TEST(ModelTraverse, ComposesMoreThanFiftyIterators) {
    ModelSession session;
    // A chain of 60 nested blocks: 60 sequence steps reach the innermost statement.
    InstructionBlock* outer = InstructionBlock_new();
    InstructionBlock* block = outer;
    // outer is the first block, so 59 rounds give 60. Step 1 leads from outer to the second block,
    // step 59 to the last, and step 60 to the leaf.
    for (int i = 1; i < 60; ++i) {
        InstructionBlock* inner = InstructionBlock_new();
        InstructionBlock_add_sequence(block, inner);
        block = inner;
    }
    InstructionBreak* leaf = InstructionBreak_new();
    InstructionBlock_add_sequence(block, leaf);
    Seen seen;
    ModelIterator s = InstructionBlock_foreach_sequence;
    // Each iterator runs on the objects found by the one before, and only those of the last step
    // reach the callback. A null of type ModelIterator ends the list.
    EXPECT_EQ(model_traverse(outer, test::collect_into, &seen, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s,
                             s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s,
                             s, s, s, s, s, s, s, s, s, s, s, static_cast<ModelIterator>(nullptr)),
              0);
    EXPECT_EQ(seen, Seen{leaf});
    // The same vector is used again, so the leaf has to go before the next count.
    seen.clear();
    // Two steps stop at the third block, so exactly one object is reported and nothing deeper.
    EXPECT_EQ(model_traverse(outer, test::collect_into, &seen, s, s, static_cast<ModelIterator>(nullptr)), 0);
    EXPECT_EQ(seen.size(), 1u);
    Instruction_delete(outer);
}

} // namespace
} // namespace fen
