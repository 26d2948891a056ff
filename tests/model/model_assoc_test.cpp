/*
 * Tests the generated style of accessors on model objects: associations between two objects, the
 * name index of scopes, and attributes read as Tcl values. The link functions are checked from
 * both ends after one call, while the add and set functions are followed by a look at the list,
 * index or value they change. Attribute tests compare Tcl_Obj pointers, not only text, to tell
 * shared values from fresh ones. Tests run inside a ModelSession, except the last, which creates
 * and destroys the model itself to compare reference counts around it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/tcl_constants.h"

namespace fen {
namespace {

using test::ModelSession;

// Frees a fresh value a getter made.
void drop(Tcl_Obj* value) {
    // A fresh Tcl value has a reference count of 0, and only a decrement frees it. Going up to 1
    // and back to 0 does that, while a value held elsewhere would survive the pair.
    Tcl_IncrRefCount(value);
    Tcl_DecrRefCount(value);
}

TEST(ModelAssoc, ListsArePushFrontAndLinksSetBothEnds) {
    ModelSession session;
    Scope* global = session.global();
    Variable* first = Variable_new();
    Variable* second = Variable_new();
    EXPECT_EQ(Scope_link_variableDef(global, first), first);
    Scope_link_variableDef(global, second);
    // The list gives the newest element first, and the link has also filled definedIn on the
    // variable's side.
    EXPECT_EQ(test::visited(Scope_foreach_variableDef, global), (std::vector<void*>{second, first}));
    EXPECT_EQ(first->definedIn, global);

    ScopeBlock* outer = ScopeBlock_new();
    ScopeBlock* inner = ScopeBlock_new();
    Scope_link_subScope(global, outer);
    // The same association entered from the child's end: it sets superScope and also puts inner
    // into outer's list.
    Scope_link_superScope(inner, outer);
    EXPECT_EQ(inner->superScope, outer);
    EXPECT_EQ(test::visited(Scope_foreach_subScope, outer), (std::vector<void*>{inner}));

    FunctionBuiltout* function = FunctionBuiltout_new();
    SymbolFunction* symbol = SymbolFunction_new();
    Function_link_definedIn(function, global);
    Function_link_symbol(function, symbol);
    Scope_link_symbolDef(global, symbol);
    EXPECT_EQ(symbol->function, function);
    // functionDef is the head of the scope's list, so with a single function it is that function.
    EXPECT_EQ(global->functionDef, function);

    InstructionDefinition* definition = InstructionDefinition_new();
    // One call sets the definition's symbol and enters the definition in the symbol's own
    // instruction list. The scope is linked separately by the next line.
    InstructionSymbol_link_symbol(definition, symbol);
    Scope_link_instructionDef(global, definition);
    EXPECT_EQ(definition->symbol, symbol);
    EXPECT_EQ(test::visited(SymbolObject_foreach_instruction, symbol), (std::vector<void*>{definition}));
    EXPECT_EQ(definition->definedIn, global);

    TypeEnum* type = TypeEnum_new();
    SymbolTag* tag = SymbolTag_new();
    SymbolTag_link_typeTagged(tag, type);
    EXPECT_EQ(type->tag, tag);
    EnumValue* a = EnumValue_new();
    EnumValue* b = EnumValue_new();
    TypeEnum_link_enumValue(type, a);
    TypeEnum_link_enumValue(type, b);
    EXPECT_EQ(test::visited(TypeEnum_foreach_enumValue, type), (std::vector<void*>{b, a}));
    EXPECT_EQ(a->typeEnum, type);
    // Application owns its types, so this hands over the type together with its enumerators, and
    // neither is deleted here.
    Application_add_type(session.application(), type);

    ScopeBlock* block_scope = ScopeBlock_new();
    Scope_link_subScope(global, block_scope);
    InstructionFor* loop = InstructionFor_new();
    ScopeBlock_link_instructionFor(block_scope, loop);
    EXPECT_EQ(loop->scopeBlock, block_scope);
    // The loop was linked through the function for for-statements, yet the general getter must
    // find it too.
    EXPECT_EQ(ScopeBlock_get_instruction(block_scope), loop);
    // A block scope does not own its statement, so the loop is freed by hand.
    Instruction_delete(loop);
    Symbol_link_definedIn(tag, global);
}

TEST(ModelAssoc, LabelsKeepTheirFirstStatement) {
    ModelSession session;
    InstructionBreak* first = InstructionBreak_new();
    InstructionBreak* second = InstructionBreak_new();
    LabelIdent* label = LabelIdent_new();
    Instruction_link_tag(first, label);
    // The label already belongs to first, so this call must change neither end: label keeps first,
    // and second gets no tag.
    Instruction_link_tag(second, label);
    // The same refusal is tried from the label's side.
    Label_link_instruction(label, second);
    EXPECT_EQ(label->instruction, first);
    EXPECT_EQ(test::visited(Instruction_foreach_tag, first), (std::vector<void*>{label}));
    EXPECT_EQ(Instruction_get_tag(second), nullptr);
    // Adding null returns null and leaves the tag list empty.
    EXPECT_EQ(Instruction_add_tag(second, nullptr), nullptr);
    EXPECT_EQ(Instruction_get_tag(second), nullptr);
    // Takes the label along, since a statement owns its tags. That is why label has no delete of
    // its own.
    Instruction_delete(first);
    Instruction_delete(second);
}

TEST(ModelAssoc, GlobalAndUnitScopesIndexTheirSymbolsByInternedName) {
    ModelSession session;
    ScopeTranslationUnit* unit = test::build_translation_unit(session.global());
    SymbolVariable* global_x = test::build_variable(session.global(), "x", nullptr);
    SymbolVariable* unit_x = test::build_variable(unit, "x", nullptr);
    // A tag and a variable with the same name in the same scope, to show that the index does not
    // replace one by the other.
    SymbolTag* tag_x = SymbolTag_new();
    Symbol_set_name(tag_x, "x");
    Scope_add_symbolDef(session.global(), tag_x);
    ScopeBlock* block = ScopeBlock_new();
    Scope_link_subScope(unit, block);
    SymbolVariable* local_x = test::build_variable(block, "x", nullptr);

    const char* key = Symbol_get_name_string(global_x);
    // Both arguments are char pointers, so this compares addresses: equal names in different
    // scopes share one interned string.
    EXPECT_EQ(key, Symbol_get_name_string(local_x));
    EXPECT_EQ(htab_lookup(session.global()->index, key), tag_x); // newest first, both kept
    // Counts symbols, not distinct names: the variable and the tag both named x make two entries.
    EXPECT_EQ(session.global()->index->entry_count, 2);
    // The unit has an index of its own, so the same key finds a different symbol there.
    EXPECT_EQ(htab_lookup(unit->index, key), unit_x);
    EXPECT_EQ(unit->index->entry_count, 1);
    EXPECT_EQ(test::visited(Scope_foreach_symbolDef, block), (std::vector<void*>{local_x}));

    // With its index freed, a unit scope only lists new symbols.
    htab_free(unit->index, nullptr);
    // The pointer must be cleared after the free, because adding the next symbol looks at it to
    // decide whether there is an index to update.
    unit->index = nullptr;
    SymbolVariable* late = test::build_variable(unit, "late", nullptr);
    // The symbol still becomes the head of the scope's list.
    EXPECT_EQ(unit->symbolDef, late);
}

TEST(ModelAttr, NamesAreSharedTclValues) {
    ModelSession session;
    SymbolVariable* a = SymbolVariable_new();
    SymbolVariable* b = SymbolVariable_new();
    Symbol_set_name(a, "count");
    Symbol_set_name(b, "count");
    Tcl_Obj* shared = Symbol_get_name_obj(a);
    EXPECT_EQ(shared, Symbol_get_name_obj(b));
    EXPECT_EQ(shared->refCount, 1); // the name table's: symbols hold the name's number
    // A rule that treats the name as a list changes its internal form, not the index key.
    int length = 0;
    // Asking for the list length makes Tcl convert the value's internal form to a list. The
    // interned string must keep its address, since symbols are looked up by it.
    Tcl_ListObjLength(nullptr, shared, &length);
    EXPECT_EQ(Symbol_get_name_string(a), Symbol_get_name_string(b));
    EXPECT_STREQ(Tcl_GetString(shared), "count");

    // Renaming one symbol must not write into the shared value, or a would be renamed as well.
    Symbol_set_name(b, "other");
    EXPECT_EQ(Symbol_get_name_obj(a), shared);
    EXPECT_STREQ(Tcl_GetString(Symbol_get_name_obj(b)), "other");
    Symbol_set_name(b, nullptr);
    // A null name reads back as an empty string, not as a null value.
    EXPECT_STREQ(Tcl_GetString(Symbol_get_name_obj(b)), "");
    // A name interned already is taken as it stands, with the same shared value.
    Symbol_set_interned_name(b, Symbol_get_name_string(a));
    // Compares addresses, so it shows that the string was adopted and not copied.
    EXPECT_EQ(Symbol_get_name_string(b), Symbol_get_name_string(a));
    EXPECT_EQ(Symbol_get_name_obj(b), shared);
    Symbol_set_interned_name(b, nullptr);
    EXPECT_STREQ(Tcl_GetString(Symbol_get_name_obj(b)), "");
    Symbol_delete(a);
    Symbol_delete(b);
    // Deleting the symbols changes nothing, because they never held a reference to the value.
    EXPECT_EQ(shared->refCount, 1);
}

TEST(ModelAttr, CountsShareTheSmallIntegerList) {
    ModelSession session;
    Comment* comment = Comment_new();
    // The list may already have been filled further by earlier use, so its length is measured and
    // not assumed to be 0.
    int before = 0;
    Tcl_ListObjLength(nullptr, rule_constants.small_ints, &before);
    Comment_set_lineCount(comment, 5);
    Tcl_Obj* five = Comment_get_lineCount_obj(comment);
    int after = 0;
    Tcl_ListObjLength(nullptr, rule_constants.small_ints, &after);
    // The position in the list is the number itself, so holding 5 takes entries 0 to 5, six in
    // all. A list that had 10 entries stays at 10.
    EXPECT_EQ(after, before > 6 ? before : 6);
    EXPECT_EQ(five, rule_small_int(5));
    Comment_set_lineCount(comment, 3);
    Tcl_Obj* three = Comment_get_lineCount_obj(comment);
    EXPECT_EQ(three, rule_small_int(3));
    EXPECT_EQ(Comment_get_lineCount(comment), 3);
    EXPECT_NE(five, three);
    // Reading 3 after 5 must not lengthen the list, as entry 3 exists already.
    Tcl_ListObjLength(nullptr, rule_constants.small_ints, &before);
    EXPECT_EQ(before, after);

    ExpressionConstant* e = ExpressionConstant_new();
    EXPECT_EQ(Expression_get_parenCount(e), 0);
    EXPECT_EQ(Expression_get_parenCount_obj(e), rule_small_int(0));
    // A null expression is accepted, and the count passed in comes back.
    EXPECT_EQ(Expression_set_parenCount(nullptr, 2), 2);
    // Huge counts get a value of their own, read back unchanged.
    Expression_set_parenCount(e, 1000000);
    EXPECT_EQ(Expression_get_parenCount(e), 1000000);
    Tcl_ListObjLength(nullptr, rule_constants.small_ints, &after);
    // The list stops at entry RULE_SMALL_INT_MAX. Without that bound, a count of 1000000 would
    // fill it with a million values.
    EXPECT_LE(after, RULE_SMALL_INT_MAX + 1);

    TypeFunction* f = TypeFunction_new();
    // An arity that was not set is a null pointer, which keeps "unknown" apart from 0. Callers
    // must test for it before using the value.
    EXPECT_EQ(TypeFunction_get_arity_obj(f), nullptr);
    TypeFunction_set_arity(f, 2);
    EXPECT_EQ(TypeFunction_get_arity(f), 2);
    Comment_delete(comment);
    Expression_delete(e);
    Type_delete(f);
}

TEST(ModelAttr, ValueHooksAndSharedConstants) {
    ModelSession session;
    // Finds an attribute row by name, or null. The calls below use the result unchecked, so the
    // name must exist in that class's row.
    auto record = [](uint32_t code, const char* name) -> const AttributeRecord* {
        for (uint32_t i = 0; i < class_table[code].attribute_count; ++i)
            if (std::string(class_table[code].attributes[i].name) == name) return &class_table[code].attributes[i];
        return nullptr;
    };
    ExpressionConstant* constant = ExpressionConstant_new();
    const AttributeRecord* value = record(CLASS_ExpressionConstant, "value");
    // The hook gets the row as well as the object, so one function can serve several attributes.
    // With no value set it makes a fresh empty string, which the caller must free.
    Tcl_Obj* empty = value->value(constant, value);
    EXPECT_STREQ(Tcl_GetString(empty), "");
    drop(empty);
    // The constant is kept as written: 0x1F stays that text and does not become 31.
    ExpressionConstant_set_value(constant, "0x1F");
    EXPECT_STREQ(Tcl_GetString(value->value(constant, value)), "0x1F");
    EXPECT_STREQ(ExpressionConstant_get_value(constant), "0x1F");

    TypeLong* type = TypeLong_new();
    const AttributeRecord* implicit = record(CLASS_TypeLong, "implicit");
    EXPECT_EQ(implicit->value(type, implicit), rule_constants.zero);
    EXPECT_EQ(TypeLong_get_implicit(type), 0);
    // The flag keeps only zero or nonzero, so 7 reads back as 1 and as the shared constant one.
    TypeLong_set_implicit(type, 7);
    EXPECT_EQ(TypeLong_get_implicit_obj(type), rule_constants.one);
    EXPECT_EQ(TypeLong_get_implicit(type), 1);

    TypeFunction* function_type = TypeFunction_new();
    const AttributeRecord* arity = record(CLASS_TypeFunction, "arity");
    EXPECT_EQ(arity->value(function_type, arity), nullptr);

    InstructionDefinition* definition = InstructionDefinition_new();
    // Cut to 16 bits, 70000 would read back as 70000 - 65536 = 4464.
    Origin_set_line(definition, 70000);
    const AttributeRecord* line = record(CLASS_InstructionDefinition, "line");
    Tcl_Obj* line_value = line->value(definition, line);
    long read = 0;
    Tcl_GetLongFromObj(nullptr, line_value, &read);
    EXPECT_EQ(read, 70000); // lines are not cut at 65536
    drop(line_value);
    const AttributeRecord* storage = record(CLASS_InstructionDefinition, "storage");
    // Indexed by storage code. Codes 0 and 7 have no name. Code 5 is static (1) with inline (4)
    // and 6 is extern (2) with inline, but 3 is register, so the codes are not plain bit flags.
    const char* names[] = {"", "static", "extern", "register", "inline", "static inline", "extern inline", ""};
    for (uint32_t code = 0; code < 8; ++code) {
        InstructionDefinition_set_storage(definition, code);
        // Code 7 is stored unchanged although it has no name.
        EXPECT_EQ(InstructionDefinition_get_storage(definition), code);
        EXPECT_STREQ(Tcl_GetString(storage->value(definition, storage)), names[code]) << code;
    }
    // A code without a name gives the shared empty string itself, so the caller has nothing to
    // free.
    EXPECT_EQ(storage_class_name(7), rule_constants.empty_string);

    Variable* variable = Variable_new();
    EXPECT_EQ(Variable_get_persistent(variable), 0);
    Variable_set_persistent(variable, 1);
    EXPECT_EQ(Variable_get_persistent_obj(variable), rule_constants.one);

    File* file = test::build_file("dir/a.c");
    EXPECT_STREQ(File_get_pathname_string(file), "dir/a.c");

    Expression_delete(constant);
    Type_delete(type);
    Type_delete(function_type);
    Instruction_delete(definition);
    Variable_delete(variable);
}

TEST(ModelAttr, DestroyingAModelReleasesEveryReferenceItHeld) {
    // The constants are set up before the model and freed after it, since objects in the model
    // hold references to them.
    rule_init_tcl_constants();
    model_create();
    Tcl_Obj* empty = rule_constants.empty_string;
    Tcl_Obj* one = rule_constants.one;
    // Taken after model_create and compared again after model_destroy, so equality means the
    // builtin objects left no difference of their own either.
    int empty_refs = empty->refCount;
    int one_refs = one->refCount;
    File* file = test::build_file("a.c");
    // A file without a pathname refers to the shared empty string, which is what raises the count
    // checked below.
    File* unnamed = File_new();
    // Hands the file to the application, so model_destroy deletes it and gives that reference
    // back.
    Application_add_file(model_builtins.application, unnamed);
    Variable* variable = test::build_variable(model_builtins.scope_global, "v", nullptr)->variable;
    Variable_set_persistent(variable, 1);
    TypeInt_set_implicit(static_cast<TypeInt*>(model_builtins.TypeInt), 1);
    EXPECT_GT(empty->refCount, empty_refs); // the files' pathnames
    EXPECT_EQ(one->refCount, one_refs);     // flags hold no value
    (void)file;
    model_destroy();
    EXPECT_EQ(empty->refCount, empty_refs);
    EXPECT_EQ(one->refCount, one_refs);
    Tcl_Obj* name = rule_name_value("v");
    // One reference, the name table's, is all there may be once the symbol is gone. A larger count
    // would mean the model kept one.
    EXPECT_EQ(name->refCount, 1);
    rule_free_tcl_constants();
    // Freeing also clears the fields, so the constants cannot be read through rule_constants until
    // the next init.
    EXPECT_EQ(rule_constants.empty_string, nullptr);
}

} // namespace
} // namespace fen
