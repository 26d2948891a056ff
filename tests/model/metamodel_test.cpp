/*
 * Checks the class table that describes the model at run time, first as data and then against live
 * objects. The first tests compare rows of class_table with fixed names, orders, targets and
 * totals, and with class_info, which is indexed by the same codes. The later ones create an object
 * with model_object_new, change it through a row of role_setters or role_adders, and read it back
 * through the role's get or iterate. Ownership is measured by the live count of the target's pool
 * before and after an owner is deleted. Tests that create objects open a ModelSession first.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/model_object.h"

namespace fen {
namespace {

using test::ModelSession;

// Keeps the table's row order and any repeated name, because the order tests compare the whole
// list. The code indexes class_table directly, so it must be a valid class code.
std::vector<std::string> role_names(uint32_t code) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < class_table[code].role_count; ++i) names.push_back(class_table[code].roles[i].name);
    return names;
}

// Same contract as role_names, for the attribute rows.
std::vector<std::string> attribute_names(uint32_t code) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < class_table[code].attribute_count; ++i)
        names.push_back(class_table[code].attributes[i].name);
    return names;
}

using Names = std::vector<std::string>;

// Adds up the rows of the whole table, so a role, attribute or hook that appears or disappears
// anywhere shows up in one of the totals.
TEST(Metamodel, TotalsAndZeroRows) {
    uint32_t roles = 0, attributes = 0, hooked = 0;
    const ClassRecord& none = class_table[0];
    EXPECT_EQ(none.name, nullptr);
    EXPECT_EQ(none.roles, nullptr);
    // Row 0 is the empty row for "no class", so real codes start at 1 and CLASS_COUNT itself is
    // still a valid index.
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        const ClassRecord& c = class_table[code];
        EXPECT_STREQ(c.name, class_info[code].name);
        roles += c.role_count;
        attributes += c.attribute_count;
        // class_of is null for a class without a hook, and a null hook adds nothing to the count.
        hooked += c.class_of ? 1 : 0;
        // Reads one row past the counted ones: each role array ends in a row of nulls. A class
        // without roles therefore still needs an array holding that end row, since the pointer is
        // followed here even when role_count is 0.
        EXPECT_EQ(c.roles[c.role_count].name, nullptr);
        EXPECT_EQ(c.roles[c.role_count].get, nullptr);
        EXPECT_EQ(c.attributes[c.attribute_count].name, nullptr);
        for (uint32_t i = 0; i < c.role_count; ++i) {
            const RoleRecord& r = c.roles[i];
            // Comparing the two null tests for inequality demands that exactly one pointer is set:
            // iterate for a to-many role, get for a to-one role. Both set or both null fails.
            EXPECT_NE(r.iterate == nullptr, r.get == nullptr) << c.name << "." << r.name;
            // Target 0 would name no class, and the later tests use target_class as an index into
            // class_info.
            EXPECT_GE(r.target_class, 1u);
        }
    }
    // These totals change with the model: adding one role to a base class raises the sum by one
    // for each class whose row repeats it.
    EXPECT_EQ(roles, 642u);
    EXPECT_EQ(attributes, 116u);
    EXPECT_EQ(hooked, 17u);
}

TEST(Metamodel, RowOrders) {
    EXPECT_EQ(role_names(CLASS_Application),
              (Names{"comment", "expression", "file", "fileInclusion", "function", "instruction", "label", "scope",
                     "scopeGlobal", "symbol", "type", "variable", "relayType"}));
    EXPECT_EQ(role_names(CLASS_ScopeBlock),
              (Names{"allScope", "file", "functionDef", "instruction", "instructionBlock", "instructionDef", "subScope",
                     "superScope", "symbolDef", "variableDef"}));
    EXPECT_EQ(role_names(CLASS_TypeEnum), (Names{"enumValue", "file", "qualifier", "tag"}));
    EXPECT_EQ(role_names(CLASS_SymbolMacro), (Names{"declaration", "definedIn", "definition", "file", "function",
                                                    "instruction", "tentativeDefinition"}));
    EXPECT_EQ(role_names(CLASS_TypeBitField), (Names{"length", "symbol", "type", "typeStructured"}));
    EXPECT_EQ(role_names(CLASS_Variable), (Names{"definedIn", "function", "symbol", "type"}));
    // These two classes carry two roles with the same name. Row 1 is the to-many one and row 2 the
    // to-one one, so a lookup by name alone is ambiguous and code that searches must also look at
    // iterate or get.
    for (uint32_t code : {CLASS_InstructionExpression, CLASS_InstructionReturn}) {
        EXPECT_EQ(role_names(code),
                  (Names{"allInstruction", "expression", "expression", "file", "subInstruction", "tag"}));
        EXPECT_NE(class_table[code].roles[1].iterate, nullptr);
        EXPECT_NE(class_table[code].roles[2].get, nullptr);
    }
    // Attribute rows are not sorted, unlike role rows: value stands before parenCount here, and
    // line before implicit below. The byte order loop further down therefore looks at roles only.
    EXPECT_EQ(attribute_names(CLASS_ExpressionConstant), (Names{"line", "value", "parenCount"}));
    EXPECT_EQ(attribute_names(CLASS_TypeFunction), (Names{"arity", "line"}));
    EXPECT_EQ(attribute_names(CLASS_TypeUnsignedShort), (Names{"line", "implicit"}));
    EXPECT_EQ(attribute_names(CLASS_Comment), (Names{"line", "lineCount"}));
    EXPECT_EQ(attribute_names(CLASS_InstructionSymbol), (Names{"line", "storage"}));
    EXPECT_EQ(attribute_names(CLASS_Variable), (Names{"persistent"}));
    // The qualifier classes have neither roles nor attributes, but they still have rows in the
    // table.
    for (uint32_t code : {CLASS_Qualifier, CLASS_QualifierConst, CLASS_QualifierRestrict, CLASS_QualifierVolatile}) {
        EXPECT_EQ(class_table[code].role_count, 0u);
        EXPECT_EQ(class_table[code].attribute_count, 0u);
    }
    for (uint32_t code : {CLASS_Application, CLASS_EnumValue, CLASS_FunctionAdd, CLASS_TypeField, CLASS_TypeBitField})
        EXPECT_EQ(class_table[code].attribute_count, 0u) << class_table[code].name;
    // Byte order everywhere, but for Application's last row and the expression pair (to-many first).
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        const ClassRecord& c = class_table[code];
        // Leaves relayType, the last Application row, out of the comparison. With its 13 roles,
        // sorted is 12 and the last pair compared is symbol against... rows 10 and 11, type and
        // variable.
        uint32_t sorted = code == CLASS_Application ? c.role_count - 1 : c.role_count;
        // Starting at 1 gives each row a predecessor and makes the loop do nothing for a class
        // with no roles.
        for (uint32_t i = 1; i < sorted; ++i) {
            int order = std::strcmp(c.roles[i - 1].name, c.roles[i].name);
            // Equal neighbours are accepted only for the expression pair, and only with the
            // to-many row in front. Any other repeated name fails here.
            if (order == 0) {
                EXPECT_STREQ(c.roles[i].name, "expression") << c.name;
                EXPECT_TRUE(c.roles[i - 1].iterate && c.roles[i].get) << c.name;
            } else {
                EXPECT_LT(order, 0) << c.name << "." << c.roles[i].name;
            }
        }
        // Located classes, and only they, have a file role and a line attribute.
        bool located = model_class_is_a(code, CLASS_Origin);
        Names roles = role_names(code);
        Names attributes = attribute_names(code);
        // Application is the exception: it has a file role, which lists its files, without being a
        // kind of Origin. It has no line attribute, so the next check makes no exception for it.
        EXPECT_EQ(std::count(roles.begin(), roles.end(), "file") == 1, located || code == CLASS_Application) << c.name;
        EXPECT_EQ(std::count(attributes.begin(), attributes.end(), "line"), located ? 1 : 0) << c.name;
    }
    // Abstract classes are counted too, since they have rows of their own that repeat the
    // inherited attributes.
    uint32_t line_rows = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code)
        for (const std::string& name : attribute_names(code)) line_rows += name == "line";
    EXPECT_EQ(line_rows, 82u);
}

// The rows whose target is narrower or other than the field's declared class would suggest.
TEST(Metamodel, RoleTargets) {
    // One expected role: the class whose row is searched, the role name, the class its target must
    // have, and whether it is to-many.
    struct Row {
        uint32_t code;
        const char* role;
        uint32_t target;
        // True means the role must have iterate set, false means it must have get. Both follow
        // from the rule that a row has exactly one of them.
        bool many;
    };
    // Several targets are easy to get wrong. ScopeBlock's instructionBlock role promises only an
    // Instruction, while ExpressionInstruction's instruction role promises an InstructionBlock.
    const Row rows[] = {
        {CLASS_ExpressionInstruction, "instruction", CLASS_InstructionBlock, false},
        {CLASS_ScopeBlock, "instruction", CLASS_Instruction, false},
        {CLASS_ScopeBlock, "instructionBlock", CLASS_Instruction, false},
        {CLASS_InstructionDefinition, "symbol", CLASS_SymbolObject, false},
        {CLASS_InstructionDeclaration, "sameInstruction", CLASS_InstructionSymbol, true},
        {CLASS_SymbolVariable, "declaration", CLASS_InstructionDeclaration, true},
        {CLASS_SymbolVariable, "definition", CLASS_InstructionDefinition, false},
        {CLASS_SymbolFunction, "tentativeDefinition", CLASS_InstructionTentativeDefinition, true},
        {CLASS_InstructionGoto, "target", CLASS_LabelIdent, false},
        {CLASS_TypeSymbol, "symbol", CLASS_SymbolType, false},
        {CLASS_TypeSymbol, "expansion", CLASS_Type, false},
        {CLASS_TypeBitField, "typeStructured", CLASS_TypeStructured, false},
        {CLASS_Function, "symbol", CLASS_SymbolFunction, true},
        {CLASS_FunctionAdd, "variable", CLASS_Variable, true},
        {CLASS_Variable, "symbol", CLASS_SymbolVariable, true},
        {CLASS_Application, "relayType", CLASS_Type, true},
        {CLASS_Application, "scopeGlobal", CLASS_ScopeGlobal, false},
        {CLASS_ExpressionSymbol, "symbol", CLASS_Symbol, false},
        {CLASS_TypeEnum, "enumValue", CLASS_EnumValue, true},
    };
    for (const Row& row : rows) {
        const ClassRecord& c = class_table[row.code];
        const RoleRecord* found = nullptr;
        // Stops at the first row with the name. That is enough for the roles listed, but for the
        // doubled expression role it would only ever see the to-many row.
        for (uint32_t i = 0; i < c.role_count && !found; ++i)
            if (std::string(c.roles[i].name) == row.role) found = &c.roles[i];
        // ASSERT leaves the test at once, because the next lines read through found.
        ASSERT_NE(found, nullptr) << c.name << "." << row.role;
        EXPECT_EQ(found->target_class, row.target) << c.name << "." << row.role;
        EXPECT_EQ(found->iterate != nullptr, row.many) << c.name << "." << row.role;
    }
}

// A concrete class at or under `code`, to stand for an object of that class.
uint32_t concrete_under(uint32_t code) {
    // Takes the lowest matching code, and the class itself counts as under itself. Application and
    // ScopeGlobal are passed over, as they are in the loops over all classes below.
    for (uint32_t c = 1; c <= CLASS_COUNT; ++c)
        if (!class_info[c].abstract && model_class_is_a(c, code) && c != CLASS_Application && c != CLASS_ScopeGlobal)
            return c;
    // With no match the code comes back unchanged, so the result is not certain to be concrete.
    // Asking for CLASS_ScopeGlobal, for example, cannot return ScopeGlobal from the loop.
    return code;
}

// Finds the table row that changes a role, or null if neither the class nor a base of it has one.
// Works for role_setters and role_adders alike, as both are arrays that end in a row with
// class_code 0.
const RoleSetter* setter_for(const RoleSetter* table, uint32_t code, const char* role) {
    // Climbs from the class to its bases until base is 0, because a setter is listed under one
    // class and serves those derived from it. The nearest class wins when a name occurs at several
    // levels.
    for (uint32_t c = code; c; c = class_info[c].base)
        for (const RoleSetter* s = table; s->class_code; ++s)
            if (s->class_code == c && std::string(s->role) == role) return s;
    return nullptr;
}

// Takes each to-one role of the concrete classes through set, get, clear and delete. A class row
// that repeats an inherited role is tested again on an object of that class, so a wrong get in a
// derived row is caught.
TEST(Metamodel, EveryToOneRoleWithASetterReadsBackWhatWasSet) {
    ModelSession session;
    int checked = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        if (class_info[code].abstract || code == CLASS_Application || code == CLASS_ScopeGlobal) continue;
        void* object = model_object_new(code);
        for (uint32_t i = 0; i < class_table[code].role_count; ++i) {
            const RoleRecord& role = class_table[code].roles[i];
            // To-many rows have no get and are left to the next test. A to-one role without a
            // setter is skipped, not failed.
            const RoleSetter* setter = role.get ? setter_for(role_setters, code, role.name) : nullptr;
            if (!setter) continue;
            uint32_t target_code = concrete_under(role.target_class);
            void* target = model_object_new(target_code);
            setter->set(object, target);
            EXPECT_EQ(role.get(object), target) << class_table[code].name << "." << role.name;
            // The role is cleared before the target is deleted. Otherwise an owning role would
            // still point at the freed target, and deleting object afterwards would delete it a
            // second time.
            setter->set(object, nullptr);
            model_object_delete(target, target_code);
            ++checked;
        }
        model_object_delete(object, code);
    }
    // A lower bound keeps the test from passing when lookups stop finding setters and nothing is
    // compared.
    EXPECT_GT(checked, 150);
}

// Every plain list role yields what its add pushed, newest first.
TEST(Metamodel, EveryListRoleWithAnAddIteratesPushFront) {
    ModelSession session;
    int checked = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        if (class_info[code].abstract || code == CLASS_Application || code == CLASS_ScopeGlobal) continue;
        void* object = model_object_new(code);
        for (uint32_t i = 0; i < class_table[code].role_count; ++i) {
            const RoleRecord& role = class_table[code].roles[i];
            const RoleSetter* adder = role.iterate ? setter_for(role_adders, code, role.name) : nullptr;
            if (!adder) continue;
            uint32_t element_code = concrete_under(role.target_class);
            void* first = model_object_new(element_code);
            void* second = model_object_new(element_code);
            // The first element goes in before the second, so the iteration must yield them the
            // other way round.
            adder->set(object, first);
            adder->set(object, second);
            EXPECT_EQ(test::visited(role.iterate, object), (std::vector<void*>{second, first}))
                << class_table[code].name << "." << role.name;
            // Replace the object so that an owned list goes with it; delete what it did not own.
            PoolDesc* elements = class_info[element_code].pool;
            // Counted with both elements alive and before the object goes, so that the difference
            // shows whether the list took them along.
            int64_t live = pool_live(elements);
            model_object_delete(object, code);
            // When the object comes from the same pool as the elements, its own deletion is taken
            // off. With object, first and second in one pool, an owned list goes from 3 to 0 and
            // gives 3 - 0 - 1 = 2, and an unowned one goes from 3 to 2 and gives 0.
            int64_t dropped = live - pool_live(elements) - (element_code == code ? 1 : 0);
            if (dropped == 0) {
                model_object_delete(first, element_code);
                model_object_delete(second, element_code);
            }
            // The next role needs an object that is alive and has no leftover links to elements
            // deleted just above.
            object = model_object_new(code);
            ++checked;
        }
        // Frees the last replacement, or the first object if no role of the class had an add.
        model_object_delete(object, code);
    }
    EXPECT_GT(checked, 100);
}

// This function and the next six give typed setters and adds one common signature, so that a row
// of the ownership table can hold them as a plain pointer. The casts check nothing: the row must
// pair the owner and target classes that the function expects.
void* attach_symbol(void* scope, void* symbol) {
    return Scope_add_symbolDef(static_cast<Scope*>(scope), static_cast<Symbol*>(symbol));
}
void* attach_tag(void* statement, void* label) {
    return Instruction_add_tag(static_cast<Instruction*>(statement), static_cast<Label*>(label));
}
// Serves structs and unions, and takes bit fields as well as plain fields. Casting from void* to
// the base class needs that base to lie at the start of the object.
void* attach_member(void* type, void* field) {
    return TypeStructured_add_typeField(static_cast<TypeStructured*>(type), static_cast<TypeField*>(field));
}
void* attach_enumerator(void* type, void* value) {
    return TypeEnum_add_enumValue(static_cast<TypeEnum*>(type), static_cast<EnumValue*>(value));
}
void* attach_body(void* scope, void* block) {
    return ScopeFunction_set_body(static_cast<ScopeFunction*>(scope), static_cast<InstructionBlock*>(block));
}
// The reverse direction of attach_tag: here the label is the owner under test. The table expects a
// statement to own its labels, but a label not to own its statement.
void* attach_statement(void* label, void* statement) {
    return Label_set_instruction(static_cast<Label*>(label), static_cast<Instruction*>(statement));
}
void* attach_function_scope(void* function, void* scope) {
    return Function_set_scopeFunction(static_cast<Function*>(function), static_cast<ScopeFunction*>(scope));
}

// Deleting an owner deletes exactly the parts its class owns: one row per
// association, attached through its setter, its add or (attach, target).
TEST(Ownership, DeletingAnOwnerDeletesItsOwnedPartsOnly) {
    ModelSession session;
    struct Row {
        // The class whose deletion is tested.
        uint32_t owner;
        // The key for the setter lookup. When attach is given, it only names the row in a failure.
        const char* role;
        bool owned;
        // Null means the function is looked up in role_setters and then in role_adders.
        void* (*attach)(void*, void*) = nullptr;
        // Used only together with attach. For looked-up rows it is replaced by a concrete class
        // under the role's target.
        uint32_t target = 0;
    };
    // The expected result separates containment from cross references. A for loop owns its body,
    // condition, initialization and increment but not its scopeBlock, and Application owns its
    // types but only refers to its instructions, labels, expressions and relay types.
    const Row rows[] = {
        {CLASS_Application, "fileInclusion", true},
        {CLASS_Application, "file", true},
        {CLASS_Application, "type", true},
        {CLASS_Application, "instruction", false},
        {CLASS_Application, "label", false},
        {CLASS_Application, "expression", false},
        {CLASS_Application, "relayType", false},
        {CLASS_File, "comment", true},
        {CLASS_FileInclusion, "included", false},
        {CLASS_ScopeBlock, "functionDef", true},
        {CLASS_ScopeBlock, "variableDef", true},
        {CLASS_ScopeBlock, "instructionDef", true},
        {CLASS_ScopeBlock, "subScope", true},
        {CLASS_ScopeBlock, "symbolDef", true, attach_symbol, CLASS_SymbolVariable},
        {CLASS_ScopeBlock, "instruction", false},
        {CLASS_ScopeFunction, "body", true, attach_body, CLASS_InstructionBlock},
        {CLASS_ScopeFunction, "function", false},
        {CLASS_InstructionBreak, "tag", true, attach_tag, CLASS_LabelIdent},
        {CLASS_InstructionBlock, "sequence", true},
        {CLASS_InstructionBlock, "scopeBlock", false},
        {CLASS_InstructionFor, "body", true},
        {CLASS_InstructionFor, "increment", true},
        {CLASS_InstructionFor, "condition", true},
        {CLASS_InstructionFor, "initialization", true},
        {CLASS_InstructionFor, "scopeBlock", false},
        {CLASS_InstructionDoWhile, "body", true},
        {CLASS_InstructionDoWhile, "condition", true},
        {CLASS_InstructionWhile, "body", true},
        {CLASS_InstructionWhile, "condition", true},
        {CLASS_InstructionSwitch, "body", true},
        {CLASS_InstructionSwitch, "condition", true},
        {CLASS_InstructionIf, "ifTrue", true},
        {CLASS_InstructionIf, "ifFalse", true},
        {CLASS_InstructionIf, "condition", true},
        {CLASS_InstructionExpression, "expression", true},
        {CLASS_InstructionReturn, "expression", true},
        {CLASS_InstructionGoto, "target", false},
        {CLASS_InstructionDefinition, "initialization", true},
        {CLASS_InstructionDefinition, "symbol", false},
        {CLASS_InstructionDefinition, "definedIn", false},
        {CLASS_ExpressionComplex, "operand", true},
        {CLASS_ExpressionComplex, "function", false},
        {CLASS_ExpressionInstruction, "instruction", true},
        {CLASS_ExpressionConstant, "type", false},
        {CLASS_ExpressionSymbol, "symbol", false},
        {CLASS_LabelCase, "target", true},
        {CLASS_LabelCase, "instruction", false, attach_statement, CLASS_InstructionBreak},
        {CLASS_TypeArray, "size", true},
        {CLASS_TypeArray, "type", false},
        {CLASS_TypeTypeof, "expression", true},
        {CLASS_TypeStruct, "typeField", true, attach_member, CLASS_TypeField},
        {CLASS_TypeUnion, "typeField", true, attach_member, CLASS_TypeBitField},
        {CLASS_TypeStruct, "scopeStructure", false},
        {CLASS_TypeEnum, "enumValue", true, attach_enumerator, CLASS_EnumValue},
        {CLASS_TypeEnum, "tag", false},
        {CLASS_TypeBitField, "length", true},
        {CLASS_TypeField, "type", false},
        {CLASS_EnumValue, "value", true},
        {CLASS_EnumValue, "symbol", false},
        {CLASS_Variable, "type", false},
        {CLASS_Function, "scopeFunction", false, attach_function_scope, CLASS_ScopeFunction},
        {CLASS_SymbolVariable, "variable", false},
        {CLASS_TypeSymbol, "ancestor", false},
    };
    for (const Row& row : rows) {
        // The Function row is run on a FunctionBuiltout object, and failures name that class.
        uint32_t owner_code = row.owner == CLASS_Function ? CLASS_FunctionBuiltout : row.owner;
        void* owner = model_object_new(owner_code);
        uint32_t target_code = row.target;
        void* (*attach)(void*, void*) = row.attach;
        if (!attach) {
            // The setter is tried before the add, so for the doubled expression role the to-one
            // row is the one exercised.
            const RoleSetter* via = setter_for(role_setters, owner_code, row.role);
            if (!via) via = setter_for(role_adders, owner_code, row.role);
            ASSERT_NE(via, nullptr) << class_info[owner_code].name << "." << row.role;
            attach = via->set;
            // Runs through all the roles without stopping, so of two rows with one name the later
            // gives the target class. For expression that is the to-one row, which matches the
            // setter chosen above.
            for (uint32_t i = 0; i < class_table[owner_code].role_count; ++i)
                if (std::string(class_table[owner_code].roles[i].name) == row.role)
                    target_code = concrete_under(class_table[owner_code].roles[i].target_class);
        }
        void* target = model_object_new(target_code);
        attach(owner, target);
        PoolDesc* targets = class_info[target_code].pool;
        int64_t live = pool_live(targets);
        model_object_delete(owner, owner_code);
        // Same correction as in the list test. With owner and target in one pool, an owned target
        // takes the count from 2 to 0 and gives 2 - 0 - 1 = 1, and an unowned one takes it from 2
        // to 1 and gives 0.
        int64_t dropped = live - pool_live(targets) - (target_code == owner_code ? 1 : 0);
        EXPECT_EQ(dropped, row.owned ? 1 : 0) << class_info[owner_code].name << "." << row.role;
        // An unowned target outlives its owner and has to be freed here. An owned one is already
        // gone, and deleting it again would be a double free.
        if (!row.owned) model_object_delete(target, target_code);
    }
}

TEST(Metamodel, HooksGiveTheConcreteClassAndFileRolesTheFile) {
    ModelSession session;
    SymbolVariable* symbol = SymbolVariable_new();
    // The question is put to the rows of two base classes, as code would that only knows it holds
    // some symbol. Both must name the class of the object, not their own.
    EXPECT_EQ(class_table[CLASS_Symbol].class_of(symbol), CLASS_SymbolVariable);
    EXPECT_EQ(class_table[CLASS_SymbolObject].class_of(symbol), CLASS_SymbolVariable);
    File* file = test::build_file("f.c");
    Origin_set_file(symbol, file);
    // Relies on the byte order of the rows: declaration, definedIn, definition, file. The name
    // check below stops the test if the row moves.
    const RoleRecord& file_role = class_table[CLASS_SymbolVariable].roles[3];
    ASSERT_STREQ(file_role.name, "file");
    EXPECT_EQ(file_role.get(symbol), file);
    ScopeBlock* scope = ScopeBlock_new();
    InstructionBlock* block = InstructionBlock_new();
    ScopeBlock_link_instructionBlock(scope, block);
    const ClassRecord& row = class_table[CLASS_ScopeBlock];
    int answered = 0;
    for (uint32_t i = 0; i < row.role_count; ++i) {
        // rfind with position 0 tests for a prefix. It matches instruction, instructionBlock and
        // instructionDef, but the last is to-many and has no get, so two roles answer.
        if (std::string(row.roles[i].name).rfind("instruction", 0) == 0 && row.roles[i].get) {
            EXPECT_EQ(row.roles[i].get(scope), block) << row.roles[i].name;
            ++answered;
        }
    }
    EXPECT_EQ(answered, 2);
    // The scope does not own the block, so the block needs a delete of its own.
    Symbol_delete(symbol);
    Scope_delete(scope);
    Instruction_delete(block);
}

} // namespace
} // namespace fen
