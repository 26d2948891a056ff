// The model cache reader: version check, the dump-load-dump identity over a
// model of every class the writer carries, the list orders only the reader
// rebuilds, the merging of several files, and files it must survive.
#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "common/model_builder.h"
#include "model/cache_check.h"
#include "model/cache_digest.h"
#include "model/cache_fixture.h"
#include "model/cache_items.h"
#include "model/file_registry.h"
#include "model/model_object.h"

namespace fen {
namespace {

using fen_test::ScratchDir;

// A model holding an object of every class the writer carries, linked the
// way the front end links them, with texts that need quoting.
struct EveryClassModel {
    // Handles for comparing the two sides of a load: build_every_class fills them with the objects
    // it made, find_again with those the reader made, and rebuilt_facts runs over either. They
    // point into the current model and are of no use once start_empty_model has replaced it.
    SymbolVariable* global_variable;
    SymbolType* typedef_name;
    TypeStruct* defining_struct;
    TypeStruct* relay_struct;
    TypeEnum* defining_enum;
    TypeEnum* relay_enum;
};

// Gives s its place, appends it to the block and returns it in its own type, so that the caller
// can go on to set its condition, body or target.
template <class T>
T* statement(InstructionBlock* block, T* s, File* file, uint32_t line) {
    return test::append(block, test::at(s, file, line));
}

// A declaration statement belongs to the scope it declares in, not to a block.
template <class T>
T* declared(T* s, File* file, uint32_t line) {
    Application_add_instruction(model_builtins.application, test::at(s, file, line));
    return s;
}

// A symbol of that name defined in scope.
template <class T>
T* named(Scope* scope, T* symbol, const char* name) {
    Symbol_set_name(symbol, name);
    Scope_link_symbolDef(scope, symbol);
    return symbol;
}

Expression* constant(const char* text) {
    return test::build_constant(text);
}

// Adds to the model that is current and clears nothing, so the caller needs a ModelSession first.
// Creating an object and registering it are separate steps: a new type, statement or label is
// handed to the Application by a call of its own or by a helper. Some lines matter to later code:
// 2 marks the early struct relay, by which find_again tells it from the other.
EveryClassModel build_every_class() {
    Application* application = model_builtins.application;
    ScopeGlobal* global = model_builtins.scope_global;
    File* header = test::build_file("inc/h.h");
    File* file = test::build_file("dir with blank/a.c");
    FileInclusion* inclusion = test::at(FileInclusion_new(), file, 1);
    FileInclusion_set_included(inclusion, header);
    Application_add_fileInclusion(application, inclusion);
    // Two comments in one file make their order visible. rebuilt_facts prints a comment as
    // line/lineCount, so these show as 2/1 and 5/1 and the header's as 3/4.
    for (uint32_t line : {2, 5}) file_comment_add(file, int32_t(line), 1);
    file_comment_add(header, 3, 4);

    ScopeTranslationUnit* unit = test::at(test::build_translation_unit(global), file, 1);
    SymbolFunction* f = test::at(test::build_function(global, "f"), file, 20);
    Function* function = f->function;
    TypeFunction* signature = test::at(TypeFunction_new(), file, 20);
    TypeFunction_set_type(signature, model_builtins.TypeInt);
    TypeFunction_add_parameter(signature, model_builtins.TypeLong);
    TypeFunction_add_parameter(signature, model_builtins.TypeInt);
    // The arity is set apart from the list, so it must be kept equal to the number of parameters
    // added above: int (long, int) has 2.
    TypeFunction_set_arity(signature, 2);
    Application_add_type(application, signature);
    Function_set_typeFunction(function, signature);
    InstructionBlock* body = function->scopeFunction->body;
    Application_add_instruction(application, test::at(body, file, 21));

    FunctionMacro* macro = FunctionMacro_new();
    Scope_link_functionDef(global, macro);
    SymbolMacro* macro_name = named(global, test::at(SymbolMacro_new(), header, 1), "MACRO");
    Function_link_symbol(macro, macro_name);

    TypeArray* array = test::at(TypeArray_new(), file, 3);
    TypeArray_set_type(array, model_builtins.TypeChar);
    // The size is an expression, not a number: for char v[10] the model keeps the constant's text.
    TypeArray_set_size(array, constant("10"));
    Application_add_type(application, array);
    SymbolVariable* v = test::at(test::build_variable(global, "v", array), file, 3);
    bool_attr_set(&v->variable->persistent, 1);

    // Tags, members and enumerators in the translation unit.
    TypeStruct* defining = test::at(TypeStruct_new(), header, 5);
    Application_add_type(application, defining);
    SymbolTag* tag = named(unit, test::at(SymbolTag_new(), header, 5), "node");
    SymbolTag_link_typeTagged(tag, defining);
    ScopeStructure* members = test::at(ScopeStructure_new(), header, 5);
    // The member scope hangs under the translation unit and is tied to the struct by a second
    // link. The relay copies below take over that second link, and the round-trip test compares
    // it.
    Scope_link_subScope(unit, members);
    ScopeStructure_link_typeStructured(members, defining);
    TypeShort* short_type = test::at(TypeShort_new(), header, 6);
    bool_attr_set(&short_type->implicit, 1);
    Application_add_type(application, short_type);
    TypeField* field = TypeField_new();
    TypeField_set_type(field, short_type);
    SymbolField* field_name = named(members, test::at(SymbolField_new(), header, 6), "m");
    TypeField_link_symbol(field, field_name);
    // A bit-field goes through the TypeField calls for its type, its symbol and its link to the
    // struct; just the length, again an expression, is its own.
    TypeBitField* bits = TypeBitField_new();
    TypeField_set_type(bits, model_builtins.TypeUnsignedInt);
    TypeBitField_set_length(bits, constant("3"));
    SymbolField* bits_name = named(members, test::at(SymbolField_new(), header, 7), "b");
    TypeField_link_symbol(bits, bits_name);
    TypeStructured_link_typeField(defining, bits);
    TypeStructured_link_typeField(defining, field);
    TypeUnion* union_type = test::at(TypeUnion_new(), header, 9);
    Application_add_type(application, union_type);

    TypeEnum* enum_type = test::at(TypeEnum_new(), file, 4);
    Application_add_type(application, enum_type);
    // Two enumerators give the list an order that can go wrong. Their symbols go into the
    // translation unit, since C puts enumeration constants in the enclosing scope and not inside
    // the enum.
    for (const char* name : {"RED", "GREEN"}) {
        EnumValue* value = EnumValue_new();
        SymbolEnum* symbol = named(unit, test::at(SymbolEnum_new(), file, 4), name);
        EnumValue_link_symbol(value, symbol);
        EnumValue_set_value(value, constant(name));
        TypeEnum_link_enumValue(enum_type, value);
    }

    // Qualified uses of the struct and the enum are relay copies.
    auto relay_of = [&](auto* type, Qualifier* qualifier) {
        // Makes a new object of the same class and then assigns all fields at once. The copy is
        // shallow: tag, member scope and enumerator list are shared with the defining type, which
        // is what a qualified use of a struct or enum needs.
        auto* copy = static_cast<std::remove_pointer_t<decltype(type)>*>(model_object_new(Type_class_of(type)));
        *copy = *type;
        // The assignment also copied the link to the next type in the Application's list. Left in
        // place, it would join the relay list to the list of ordinary types.
        copy->next_type = nullptr;
        TypeTagged_set_defining(copy, type);
        Type_add_qualifier(copy, qualifier);
        Application_add_relayType(application, copy);
        return copy;
    };
    // Taken after the tag and the member scope were linked, so the copy carries both. Moved above
    // those calls, it would hold neither, and the comparisons after the load would fail.
    TypeStruct* relay_struct = relay_of(defining, QualifierConst_new());
    // A copy taken where the struct was only referenced, before its definition.
    TypeStruct* early = test::at(relay_of(defining, QualifierConst_new()), file, 2);
    // The copy took over the finished struct's member scope; clearing it gives the state of a
    // struct that is still incomplete.
    early->scopeStructure = nullptr;
    TypeEnum* relay_enum = relay_of(enum_type, QualifierVolatile_new());

    SymbolType* typedef_name = named(unit, test::at(SymbolType_new(), header, 2), "size_type");
    // Two uses of one typedef name give the reader a list whose order can be checked by line, 12
    // and 13; a single use would prove nothing about order.
    for (uint32_t line : {12, 13}) {
        TypeSymbol* use = test::at(TypeSymbol_new(), file, line);
        TypeSymbol_link_symbol(use, typedef_name);
        TypeSymbol_set_ancestor(use, model_builtins.TypeUnsignedLong);
        Application_add_type(application, use);
    }
    TypePointer* pointer = test::at(TypePointer_new(), file, 14);
    TypePointer_set_type(pointer, relay_struct);
    Type_add_qualifier(pointer, QualifierRestrict_new());
    Application_add_type(application, pointer);
    TypeMeta* meta = TypeMeta_new();
    TypeMeta_set_type(meta, pointer);
    Application_add_type(application, meta);
    TypeTypeof* type_of = TypeTypeof_new();
    TypeTypeof_set_expression(type_of, test::build_reference(v));
    Application_add_type(application, type_of);
    // Every builtin class the fixed content does not make.
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code)
        if (model_class_is_a(code, CLASS_TypeBuiltIn) && !class_info[code].abstract)
            Application_add_type(application, static_cast<Type*>(model_object_new(code)));

    // The function's statements.
    ScopeBlock* block_scope = body->scopeBlock;
    SymbolVariable* i = test::at(test::build_variable(block_scope, "i", model_builtins.TypeInt), file, 22);
    auto* declaration = declared(InstructionDeclaration_new(), file, 22);
    InstructionSymbol_set_storage(declaration, 3);
    InstructionSymbol_link_symbol(declaration, i);
    Scope_link_instructionDef(block_scope, declaration);
    // Both statements are linked to v and to the global scope, so they appear in two of the lists
    // that rebuilt_facts prints, the symbol's statements and the global declarations.
    for (auto* s : {static_cast<InstructionSymbol*>(InstructionDefinition_new()),
                    static_cast<InstructionSymbol*>(InstructionTentativeDefinition_new())}) {
        declared(s, file, 23);
        InstructionSymbol_set_storage(s, 1);
        InstructionSymbol_link_symbol(s, v);
        Scope_link_instructionDef(global, s);
    }
    // The cast takes the second statement in v's list to be the definition, which holds while the
    // statement linked last stands first: the loop above links the definition, then the tentative
    // one. Swapping them would cast the wrong object. The text has quotes, braces, a backslash and
    // a line break; records are read line by line, so a break written as it is would cut the
    // record in two.
    InstructionDefinition_set_initialization(
        static_cast<InstructionDefinition*>(v->instruction->next_symbolInstruction),
        constant("say \"hi\" {x} \\ y\nnext line"));
    auto* assign = statement(body, InstructionExpression_new(), file, 24);
    InstructionExpression_set_expression(
        assign, test::build_operation(model_builtins.FunctionAssign, test::build_reference(i), constant("1")));
    auto* choice = statement(body, InstructionIf_new(), file, 25);
    ExpressionType* size = ExpressionType_new();
    ExpressionType_set_type(size, model_builtins.TypeDouble);
    Application_add_expression(application, size);
    InstructionIf_set_condition(choice, size);
    InstructionIf_set_ifTrue(choice, test::at(InstructionBreak_new(), file, 25));
    InstructionIf_set_ifFalse(choice, test::at(InstructionContinue_new(), file, 25));
    // The two branches belong to the if and stand in no block's list, so they are added to the
    // Application by hand. The same goes for the switch body, the for body and the inner block
    // further down.
    Application_add_instruction(application, choice->ifTrue);
    Application_add_instruction(application, choice->ifFalse);
    auto* loop = statement(body, InstructionWhile_new(), file, 26);
    InstructionWhile_set_condition(loop, constant("1"));
    auto* repeat = statement(body, InstructionDoWhile_new(), file, 27);
    InstructionDoWhile_set_condition(repeat, constant("0"));
    auto* select = statement(body, InstructionSwitch_new(), file, 28);
    InstructionBlock* cases = test::at(test::build_block(block_scope), file, 28);
    Application_add_instruction(application, cases);
    InstructionSwitch_set_body(select, cases);
    auto* first_case = statement(cases, InstructionBreak_new(), file, 29);
    // A label is an object of its own: it is linked to the statement it marks and separately added
    // to the Application. The case value is kept as an expression.
    LabelCase* case_label = test::at(LabelCase_new(), file, 29);
    LabelCase_set_target(case_label, constant("'a'"));
    Instruction_link_tag(first_case, case_label);
    LabelDefault* default_label = test::at(LabelDefault_new(), file, 30);
    Instruction_link_tag(statement(cases, InstructionBreak_new(), file, 30), default_label);
    Application_add_label(application, case_label);
    Application_add_label(application, default_label);
    auto* counting = statement(body, InstructionFor_new(), file, 31);
    // The for statement has a scope of its own, nested in the function's block and linked to the
    // statement, as C gives a for loop its own scope for declarations.
    ScopeBlock* for_scope = test::at(ScopeBlock_new(), file, 31);
    Scope_link_subScope(block_scope, for_scope);
    ScopeBlock_link_instructionFor(for_scope, counting);
    InstructionFor_set_initialization(counting, constant("0"));
    InstructionFor_set_condition(counting, constant("1"));
    InstructionFor_set_increment(counting, constant("2"));
    InstructionFor_set_body(counting, test::at(InstructionBreak_new(), file, 31));
    Application_add_instruction(application, counting->body);
    SymbolLabel* end_name = test::at(SymbolLabel_new(), file, 33);
    Symbol_set_name(end_name, "end");
    // C labels are visible in the whole function, so the name goes into the function's scope and
    // not into the block where it is used.
    Scope_link_symbolDef(function->scopeFunction, end_name);
    LabelIdent* end = test::at(LabelIdent_new(), file, 33);
    LabelIdent_link_symbol(end, end_name);
    Application_add_label(application, end);
    InstructionGoto_set_target(statement(body, InstructionGoto_new(), file, 32), end);
    auto* result = statement(body, InstructionReturn_new(), file, 33);
    Instruction_link_tag(result, end);
    // A block used as a value, the statement expression of GNU C, with a parenthesis count of 2 to
    // be carried through the file. It is what the return statement gives back.
    ExpressionInstruction* value = test::at(ExpressionInstruction_new(), file, 33);
    Expression_set_parenCount(value, 2);
    InstructionBlock* inner = test::at(test::build_block(block_scope), file, 33);
    Application_add_instruction(application, inner);
    ExpressionInstruction_set_instruction(value, inner);
    Application_add_expression(application, value);
    InstructionReturn_set_expression(result, value);
    return {v, typedef_name, defining, relay_struct, enum_type, relay_enum};
}

// Collects the class codes of the records that create objects, those starting with o, g or n. The
// code follows in hexadecimal after a blank, and parsing stops at the next blank: o 5e 1 0 gives
// 94. Link records, which start with l, name objects created elsewhere and are passed over, and so
// are the strings, which start with s.
std::set<uint32_t> classes_in(const std::string& dump) {
    std::set<uint32_t> found;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || (line[0] != 'o' && line[0] != 'g' && line[0] != 'n')) continue;
        found.insert(uint32_t(std::stoul(line.substr(2), nullptr, 16)));
    }
    return found;
}

// Guards the other tests built on this model: when the writer learns a new concrete class that
// build_every_class does not make, this one fails and names the class, instead of leaving it
// untested.
TEST(CacheRead, EveryClassModelCoversTheClasses) {
    ScratchDir dir;
    test::ModelSession session;
    build_every_class();
    std::set<uint32_t> found = classes_in(test::dump_model(dir));
    std::string missing;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code)
        if (cache_class(code).concrete && !found.count(code)) missing += std::string(class_info[code].name) + " ";
    EXPECT_EQ(missing, "");
}

// The lists and relay facts the file does not carry, which the reader rebuilds.
std::string rebuilt_facts(const EveryClassModel& built) {
    std::ostringstream facts;
    // Writes one row per list, the line of each element in the order visited, and 0 for a null
    // element. Pointers are of no use here because they differ between the built and the loaded
    // model. The cast from void pointer adjusts nothing, so Origin must lie at the start of the
    // objects visited.
    auto lines = [&](const char* what, ModelIterator iterator, void* object) {
        facts << what << ":";
        for (void* element : test::visited(iterator, object))
            facts << " " << (element ? Origin_get_line(static_cast<Origin*>(element)) : 0);
        facts << "\n";
    };
    lines("symbol statements", SymbolObject_foreach_instruction, built.global_variable);
    lines("global declarations", Scope_foreach_instructionDef, model_builtins.scope_global);
    lines("typedef uses", SymbolType_foreach_typeSymbol, built.typedef_name);
    // Walks the files in list order, so a change in the order of the files shows as well as one in
    // the order of their comments.
    for (File* file = model_builtins.application->file; file; file = file->next_file) {
        facts << "file " << File_get_pathname_string(file) << ":";
        for (Comment* comment = file->comment; comment; comment = comment->next_comment)
            facts << " " << Origin_get_line(comment) << "/" << Comment_get_lineCount(comment);
        facts << "\n";
    }
    return facts.str();
}

// The objects the reader made of the built ones, found again: the one global
// variable, typedef name, struct and enum of the model and their relay copies.
EveryClassModel find_again() {
    // Starts with null pointers, so that an object the reader failed to make is caught by the
    // caller's assertion. When several objects match, the last one stays; that is enough because
    // the model has one of each kind sought. The variable i is not met here, as it lives in a
    // block scope.
    EveryClassModel found{};
    for (Symbol* symbol = model_builtins.scope_global->symbolDef; symbol; symbol = symbol->next_symbolDef)
        if (symbol->kind == KIND_SymbolVariable) found.global_variable = static_cast<SymbolVariable*>(symbol);
    for (Type* type = model_builtins.application->type; type; type = type->next_type) {
        // The typedef name is defined in the translation unit, not in the global scope walked
        // above, so it is reached through one of its uses. Both uses lead to the same symbol.
        if (type->kind == KIND_TypeSymbol) found.typedef_name = static_cast<TypeSymbol*>(type)->symbol;
        if (type->kind == KIND_TypeStruct) found.defining_struct = static_cast<TypeStruct*>(type);
        if (type->kind == KIND_TypeEnum) found.defining_enum = static_cast<TypeEnum*>(type);
    }
    for (Type* type = model_builtins.application->relayType; type; type = type->next_type) {
        if (type->kind == KIND_TypeStruct && Origin_get_line(type) != 2)
            found.relay_struct = static_cast<TypeStruct*>(type);
        if (type->kind == KIND_TypeEnum) found.relay_enum = static_cast<TypeEnum*>(type);
    }
    return found;
}

// Equal bytes prove that what the file carries survived. They say nothing of lists the file leaves
// out, since both dumps would leave them out alike, so those are compared through rebuilt_facts
// and through the pointers of the relay copies.
TEST(CacheRead, DumpLoadDumpGivesTheSameBytesAndRebuildsWhatTheFileLeavesOut) {
    ScratchDir dir;
    test::ModelSession session;
    EveryClassModel built = build_every_class();
    std::string first = test::dump_model(dir, "first.dmp");
    // Must be taken before the next line, which destroys the objects that built points to.
    std::string facts = rebuilt_facts(built);
    test::start_empty_model();
    testing::internal::CaptureStderr();
    ASSERT_EQ(cache_load((dir / "first.dmp").c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(test::dump_model(dir, "second.dmp"), first);

    EveryClassModel loaded = find_again();
    ASSERT_TRUE(loaded.global_variable && loaded.typedef_name && loaded.defining_struct && loaded.relay_struct &&
                loaded.defining_enum && loaded.relay_enum);
    EXPECT_EQ(rebuilt_facts(loaded), facts);
    EXPECT_EQ(loaded.relay_struct->tag, loaded.defining_struct->tag);
    EXPECT_NE(loaded.relay_struct->tag, nullptr);
    EXPECT_EQ(loaded.relay_struct->scopeStructure, loaded.defining_struct->scopeStructure);
    // Finds the early relay by its line. If it is missing the walk ends at null, which the
    // assertion after it catches before any use.
    Type* early = model_builtins.application->relayType;
    while (early && Origin_get_line(early) != 2) early = early->next_type;
    ASSERT_TRUE(early && early->kind == KIND_TypeStruct);
    EXPECT_EQ(static_cast<TypeStruct*>(early)->tag, loaded.defining_struct->tag);
    // The reader may share the member scope with relays that had it, but must not give it to one
    // that was taken before the definition.
    EXPECT_EQ(static_cast<TypeStruct*>(early)->scopeStructure, nullptr);
    EXPECT_EQ(TypeTagged_get_defining(loaded.relay_enum), loaded.defining_enum);
    std::vector<void*> enumerators = test::visited(TypeEnum_foreach_enumValue, loaded.defining_enum);
    // Both enums must lead to the very same enumerator objects, not to equal copies, and those
    // name the defining enum as their owner even when reached through the relay.
    EXPECT_EQ(enumerators, test::visited(TypeEnum_foreach_enumValue, loaded.relay_enum));
    ASSERT_EQ(enumerators.size(), 2u);
    for (void* value : enumerators) EXPECT_EQ(static_cast<EnumValue*>(value)->typeEnum, loaded.defining_enum);
}

// An amalgamated source runs past line 65535: its places must load back.
TEST(CacheRead, PlacesPastLine65535LoadBack) {
    ScratchDir dir;
    test::ModelSession session;
    EveryClassModel built = build_every_class();
    ASSERT_TRUE(built.global_variable);
    // Kept in 16 bits, 300000 would come back as 37856, so a narrowed line number fails both the
    // byte comparison and the last check.
    Origin_set_line(built.global_variable, 300000);
    std::string first = test::dump_model(dir, "first.dmp");
    test::start_empty_model();
    testing::internal::CaptureStderr();
    ASSERT_EQ(cache_load((dir / "first.dmp").c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(test::dump_model(dir, "second.dmp"), first);
    ASSERT_TRUE(find_again().global_variable);
    EXPECT_EQ(Origin_get_line(find_again().global_variable), 300000u);
}

// The load returns 0 and the message holds the full path, so a user with several cache files can
// tell which one was meant.
TEST(CacheRead, UnreadableFileIsReported) {
    ScratchDir dir;
    test::ModelSession session;
    std::string path = dir / "absent.dmp";
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache_load(path.c_str()), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
}

// Counts the functions and variables of the global scope and leaves out its other symbols, such as
// macro names. A comparison adds 1 or 0.
int global_object_symbol_count() {
    int count = 0;
    for (Symbol* symbol = model_builtins.scope_global->symbolDef; symbol; symbol = symbol->next_symbolDef)
        count += symbol->kind == KIND_SymbolFunction || symbol->kind == KIND_SymbolVariable;
    return count;
}

// The count to compare with is taken after a first load, not from the built model, so the second
// load is measured against what the reader itself makes.
TEST(CacheRead, SameFileLoadedTwiceMergesEveryGlobalSymbolWithItself) {
    ScratchDir dir;
    test::ModelSession session;
    build_every_class();
    std::string path = dir.write("every.dmp", test::dump_model(dir));
    test::start_empty_model();
    cache_load(path.c_str());
    int symbols = global_object_symbol_count();
    testing::internal::CaptureStderr();
    cache_load(path.c_str());
    // The second load meets f defined at the same place as before and says nothing. The warning is
    // for definitions at two places, as the next test shows.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(global_object_symbol_count(), symbols);
    for (Symbol* symbol = model_builtins.scope_global->symbolDef; symbol; symbol = symbol->next_symbolDef)
        if (symbol->kind == KIND_SymbolFunction && std::string(Symbol_get_name_string(symbol)) == "f") {
            Function* f = static_cast<SymbolFunction*>(symbol)->function;
            // The merged function keeps one symbol, not one per load, and its scope still points
            // back to the function that survived.
            EXPECT_EQ(test::visited(Function_foreach_symbol, f).size(), 1u);
            EXPECT_EQ(f->scopeFunction->function, f);
        }
}

TEST(CacheRead, FunctionDefinedInTwoFilesIsReportedAtBothPlaces) {
    ScratchDir dir;
    test::ModelSession session;
    // Each round starts an empty model, so each dump holds one file and one f. The dumps
    // themselves are stored under the names a.c and b.c in the scratch directory, apart from the
    // source names inside them.
    for (auto [name, line] : {std::pair{"a.c", 3u}, std::pair{"b.c", 7u}}) {
        test::start_empty_model();
        File* file = test::build_file(name);
        SymbolFunction* f = test::at(test::build_function(model_builtins.scope_global, "f"), file, line);
        test::at(f->function->scopeFunction.get(), file, line);
        test::dump_model(dir, name);
    }
    test::start_empty_model();
    testing::internal::CaptureStderr();
    cache_load((dir / "a.c").c_str());
    cache_load((dir / "b.c").c_str());
    // The definition being loaded is named first, then the one already in the model. Despite the
    // conflict one symbol f remains.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "b.c(7): Warning:  Component f multiply defined.\n"
                                                      "a.c(3): Warning:  Component f multiply defined.\n");
    EXPECT_EQ(global_object_symbol_count(), 1);
}

// Each file carries its own operators and builtin types. If a load added them instead of matching
// them to those present, three loads would give three times the expected counts.
TEST(CacheRead, LaterFilesShareTheOperatorsAndBuiltinTypesOfTheFirst) {
    ScratchDir dir;
    test::ModelSession session;
    std::string path = dir.write("fresh.dmp", test::dump_model(dir));
    test::start_empty_model();
    for (int load = 0; load < 3; ++load) cache_load(path.c_str());
    EXPECT_EQ(test::visited(Scope_foreach_functionDef, model_builtins.scope_global).size(),
              std::size_t(MODEL_OPERATOR_COUNT));
    for (const BuiltinOperator& op : model_operators) {
        // The slot is a pointer to a member of model_builtins, so this reads the global that the
        // front end uses for the operator. It must still point to an object of the right kind
        // after the later loads.
        Function* function = model_builtins.*op.slot;
        ASSERT_NE(function, nullptr) << op.text;
        EXPECT_EQ(function->kind, op.kind);
    }
    EXPECT_EQ(test::visited(Application_foreach_type, model_builtins.application).size(),
              std::size_t(MODEL_BUILTIN_TYPE_COUNT));
    for (const BuiltinType& type : model_builtin_types) {
        ASSERT_NE(model_builtins.*type.slot, nullptr);
        EXPECT_EQ((model_builtins.*type.slot)->kind, type.kind);
    }
}

// The objects a load adds to an empty model: none when the file was refused.
std::size_t model_size() {
    // Adds up functions, symbols, types and files. Other objects, such as expressions or labels,
    // are not counted.
    return test::visited(Scope_foreach_functionDef, model_builtins.scope_global).size() +
           test::visited(Scope_foreach_symbolDef, model_builtins.scope_global).size() +
           test::visited(Application_foreach_type, model_builtins.application).size() +
           test::visited(Application_foreach_file, model_builtins.application).size();
}

// A file not valid whole is refused with an error naming it and the reason,
// the model untouched.
void expect_refused(const ScratchDir& dir, const std::string& text, const std::string& reason = "") {
    // A new model for each text, so that objects left by an earlier load cannot be taken for ones
    // made by this text.
    test::start_empty_model();
    testing::internal::CaptureStderr();
    EXPECT_EQ(test::load_text(dir, text), 0) << text;
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("in.dmp: Error: "), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(model_size(), 0u) << text;
}

// Builds into the current model and checks the dump before handing it out, so that a later refusal
// can be put down to the change a test made and not to the dump itself.
std::string every_class_dump(const ScratchDir& dir) {
    build_every_class();
    std::string valid = test::dump_model(dir);
    EXPECT_EQ(cache_check_text(valid).fault, "");
    return valid;
}

// The file's records sealed again after a change, as a writer that wrote them would.
std::string resealed(const std::string& text) {
    // Finds the last closing record, skips the line break, the z and the blank, and reads the
    // object count in hexadecimal: z 2a stands for 42 objects. The count is kept as it was and the
    // checksum is made anew, so the text must have a closing record to begin with.
    std::size_t closing = text.rfind("\nz ");
    std::istringstream count(text.substr(closing + 3));
    uint32_t objects = 0;
    count >> std::hex >> objects;
    return test::sealed(text.substr(0, closing), objects);
}

// The shortest start that the record tests need: version 5, a line record, and a table of one
// string, x. String 1 therefore exists and string 2 does not.
const std::string head = "v 5\nw \nS 1\ns x\n";

// The last cut removes nothing but the final line break and must fail too. Both checks are held to
// this, so the header check may not accept a file on its opening records alone.
TEST(CacheCheck, AFileCutAtAnyByteIsNotValid) {
    ScratchDir dir;
    test::ModelSession session;
    std::string valid = every_class_dump(dir);
    for (std::size_t cut = 0; cut < valid.size(); ++cut) {
        EXPECT_NE(cache_check_text(valid.substr(0, cut)).fault, "") << "cut at " << cut;
        EXPECT_NE(cache_check_header(valid.substr(0, cut)).fault, "") << "cut at " << cut;
    }
    // A load per byte would take long, so about fifty cuts are spread over the file: for 5000
    // bytes the step is 101 and 50 files are loaded. Adding 1 keeps the step above zero for a
    // short text.
    for (std::size_t cut = 0; cut < valid.size(); cut += 1 + valid.size() / 50)
        expect_refused(dir, valid.substr(0, cut));
}

TEST(CacheCheck, RecordsWhatTheModelWasMadeFromAndTellsVersions) {
    ScratchDir dir;
    test::ModelSession session;
    std::string path = dir / "m.dmp";
    // The values are picked for what the format has to carry: blanks, braces and quotes in words
    // and paths, and a number of 0x100000000, which is one more than 32 bits can hold.
    CacheLineRecord line{{"-DCV=5", "a b/{v}.c", ""},
                         {"/w/d1/u.c", "/w/a b/{v}.c"},
                         {{"/w/d1/u.c", {12, 0xfeed, 7}}, {"/w/h \"x\".h", {0x100000000, 1, 0}}}};
    ASSERT_EQ(cache_write_file(path.c_str(), line), 1);
    // The full check and the header check must report the same version and line record, so a
    // caller may use the shorter one when that is all it needs.
    for (const CacheCheck& check : {cache_check_file(path.c_str()), cache_check_file_header(path.c_str())}) {
        EXPECT_EQ(check.fault, "");
        EXPECT_EQ(check.version, CACHE_VERSION);
        EXPECT_EQ(check.line.words, line.words);
        EXPECT_EQ(check.line.sources, line.sources);
        ASSERT_EQ(check.line.inputs.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(check.line.inputs[i].path, line.inputs[i].path);
            EXPECT_EQ(check.line.inputs[i].digest, line.inputs[i].digest);
        }
    }
    struct Case {
        std::string text;
        int version;
        const char* why;
    };
    // The version is read first and reported even when the rest is at fault, so a file of version
    // 4 is told from a damaged one, although its closing record has no checksum. In v 3junk the
    // bytes 0 to 2 are fine and the j at byte 3 is not, so no version is taken from it.
    for (const Case& c :
         std::vector<Case>{{test::sealed("v 5\nw \nS 0\n", 0), 5, ""},
                           {"v 4\nS 0\n\nz 0\n", 4, "of another cache version"},
                           {"v 3junk\nS 0\n\nz 0\n", 0, "damaged (unexpected byte in a number at byte 3)"},
                           {"v 5\nw \nS 0\n", 5, "cut short"},
                           {"", 0, "cut short"}}) {
        EXPECT_EQ(cache_check_text(c.text).version, c.version) << c.text;
        CacheCheck check = cache_check_text(c.text);
        EXPECT_EQ(check.fault.empty() ? "" : cache_fault_text(check), c.why) << c.text;
    }
    // A file that cannot be opened is marked as not readable, a state apart from the faults found
    // in a text.
    EXPECT_FALSE(cache_check_file((dir / "absent.dmp").c_str()).readable);
}

// Each record would read under a lenient reader; none is what the writer
// writes, and each is refused for its own reason.
TEST(CacheRead, FilesNotValidWholeAreRefusedForTheirReason) {
    ScratchDir dir;
    test::ModelSession session;
    // Far more digits than any number of the format, used for a version and for an object.
    const std::string long_token(100000, '7');
    struct Case {
        std::string text;
        const char* reason;
    };
    // Sealing gives faulty records a matching checksum, so the rule named refuses them and not the
    // checksum. In o 5 1 0 0 2 0 0, class 5 gets the objects 1 and 2, each with two more numbers;
    // l 5 1 {2} 0 2 {1} 0 then makes them own each other. With {3} under both, object 3 has two
    // owners. The cut at head.size() + 11 keeps 6 bytes of record and 5 of the closing one, ending
    // just before the checksum.
    for (const Case& c : std::vector<Case>{
             {test::sealed(head + "\ng 66 1 0 1", 1), "global record of a class that has none"},
             {test::sealed(head + "\no 9 1 0 0\no 92 0\nl 9 1 2", 2), "reference to an object of another class"},
             {test::sealed(head + "\nn 1 1\nl 1 1 {1} 0 0 0 0 0 0", 1), "reference to an object of another class"},
             {test::sealed(head + "\nn 1 1", 2), "object count that does not match"},
             {test::sealed(head + "\nn 1 1", 1) + "junk", "bytes after the closing record"},
             {test::sealed(head + "\nn 1 1", 1) + "\n", "bytes after the closing record"},
             {test::sealed(head + "\nn 1 1", 1).substr(0, head.size() + 11), "cut short"},
             {test::sealed(head + "\no 5 1 0 0 1", 1), "missing number"},
             {test::sealed(head + "\no 5 1 2 0", 1), "unknown file"},
             {test::sealed(head + "\no 5 100000000 0 0", 1), "number too long"},
             {test::sealed(head + "\nl 1 1 0 0 0 0 0 0 0\nn 1 1", 1), "links of an object of another class"},
             {test::sealed(head + "\nn 1 1\nl 1 1 0 0 0 0 0 0 0\nl 1 1 0 0 0 0 0 0 0", 1),
              "links of an object given twice"},
             {test::sealed(head + "\no 65 1 0 2", 1), "unknown string"},
             {test::sealed(head + "\no 0 1 2 3", 1), "class without values"},
             {test::sealed(head + "\nn 5 1", 1), "run of a class with values"},
             {test::sealed(head + "\nn 1 0", 0), "bad run count"},
             {test::sealed(head + "\nn 1 01", 1), "number with a leading zero"},
             {test::sealed(head + "\nx 1", 0), "unknown record"},
             {test::sealed(head + "\nn 1 1\nl 1 1 {} 0 0 0 0 0 0", 1), "missing number"},
             {test::sealed("v 5\nw \nS 1\ns {unbalanced\n", 0), "text that is no list element"},
             {test::sealed("v 5\nw \nS 2\ns x\n", 0), "missing string"},
             {test::sealed("v 5\nw {\nS 0\n", 0), "text that is no list element"},
             {test::sealed("v 5\nw \nm a b\nS 0\n", 0), "text that is no single list element"},
             {test::sealed("v 5\nw \ni 1 2\nS 0\n", 0), "missing number"},
             {test::sealed("v 5\nS 0\n", 0), "no record of the line"},
             {"v " + long_token, "number too long"},
             {test::sealed(head + "\no 5 " + long_token, 1), "number too long"},
             {test::sealed("S 0\n", 0), "no version record"},
             {test::sealed(" v 5\nw \nS 0\n", 0), "no version record"},
             {test::sealed("v 5\r\nw \nS 0\n", 0), "unexpected byte in a number"},
             // Objects that own themselves, through one another or twice over.
             {test::sealed(head + "\no 5 1 0 0\nl 5 1 {1} 0", 1), "an object that owns itself"},
             {test::sealed(head + "\no 5 1 0 0 2 0 0\nl 5 1 {2} 0 2 {1} 0", 2), "an object that owns itself"},
             {test::sealed(head + "\no 44 1 0 2 0\no 4b 3 0\nl 44 1 0 {3} 0 2 0 0 0\nl 4b 3 0 0 0 0 1 0", 3),
              "an object that owns itself"},
             {test::sealed(head + "\no 44 1 0 2 0\nl 44 1 0 {2} 0 2 0 {1} 0", 2), "an object that owns itself"},
             {test::sealed(head + "\no 5e 1 0\no 5d 2 0\nl 5e 1 0 {2} 0 0\nl 5d 2 0 {1} 0 0", 2),
              "an object that owns itself"},
             {test::sealed(head + "\no 5 1 0 0 2 0 0 3 0 0\nl 5 1 {3} 0 2 {3} 0", 3), "object with two owners"}}) {
        // The text alone is checked first, then a load of it as a file, so both must give the same
        // reason. The message shows 200 bytes at most because of the texts with 100000 digits.
        EXPECT_NE(cache_check_text(c.text).fault.find(c.reason), std::string::npos) << c.text.substr(0, 200) << "\n"
                                                                                    << cache_check_text(c.text).fault;
        expect_refused(dir, c.text, c.reason);
    }
}

// Splits at line breaks and drops them. Empty lines within the text are kept, but a break at the
// end adds none, so joined gives back exactly the text of a dump, which ends with a line break.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// What a disk or a hand does to a file: its records no longer match the checksum.
TEST(CacheRead, AlteredFilesAreRefusedByTheirChecksum) {
    ScratchDir dir;
    test::ModelSession session;
    std::string valid = every_class_dump(dir);
    std::vector<std::string> lines = lines_of(valid);
    std::size_t closing = valid.rfind("\nz ");
    // The fixed seed repeats the same bit flips in each run, so a failure can be reproduced from
    // the position in its message.
    std::mt19937 random(16);
    for (int round = 0; round < 200; ++round) {
        std::string flipped = valid;
        // Stays below the closing record, where the checksum applies. Flipping one bit always
        // changes the byte, so no round tests an unaltered file.
        std::size_t at = random() % closing;
        flipped[at] = char(flipped[at] ^ (1 << (random() % 8)));
        EXPECT_NE(cache_check_text(flipped).fault, "") << "bit flip at " << at;
        EXPECT_NE(cache_check_header(flipped).fault, "") << "bit flip at " << at;
    }
    // Deletes one line at a time and stops before the last, the closing record, whose absence the
    // test of cut files covers.
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
        std::vector<std::string> fewer = lines;
        fewer.erase(fewer.begin() + std::ptrdiff_t(line));
        EXPECT_NE(cache_check_header(joined(fewer)).fault, "") << "line " << line << " deleted";
    }
    std::string shuffled = valid.substr(0, closing);
    // The first 40 bytes stay, so that the version record is still found and the check gets as far
    // as the checksum. The rest keeps the same bytes in another order, which a plain sum of bytes
    // would not notice; the old closing record is put back behind them.
    std::shuffle(shuffled.begin() + 40, shuffled.end(), random);
    shuffled += valid.substr(closing);
    expect_refused(dir, shuffled, "records that do not match their checksum");
}

// Links a valid file may hold that no model has: one function scope of two
// functions, the Application without any list.
TEST(CacheRead, HostileLinksOfValidFilesAreReadSafely) {
    ScratchDir dir;
    test::ModelSession session;
    for (const std::string& records : std::vector<std::string>{
             "\no 5e 1 0\nn 2c 2\nl 2c 2 0 1 0 3 0 1 0\nl 5e 1 0 0 0 0", "\nn 1 1\nl 1 1 0 0 0 0 0 0 0"}) {
        std::string text;
        // Finds the object count that fits the records by trying, so the texts above need not
        // state it. The first text has one object in its o record and a run of 2 in its n record,
        // 3 in all; the second has 1.
        for (uint32_t count = 0; count < 16 && text.empty(); ++count)
            if (cache_check_text(test::sealed(head + records, count)).fault.empty())
                text = test::sealed(head + records, count);
        ASSERT_NE(text, "") << records << ": " << cache_check_text(test::sealed(head + records, 2)).fault;
        test::start_empty_model();
        testing::internal::CaptureStderr();
        EXPECT_EQ(test::load_text(dir, text), 1) << records;
        // What the load prints is taken and dropped: it may complain about such links, as long as
        // it returns 1.
        testing::internal::GetCapturedStderr();
    }
}

// Whatever records a sealed file holds, loading it ends with a model that
// can be deleted.
TEST(CacheRead, AnyFileLeavesAModelThatCanBeDeleted) {
    ScratchDir dir;
    test::ModelSession session;
    std::string valid = every_class_dump(dir);
    std::size_t closing = valid.rfind("\nz ");
    std::mt19937 random(16);
    for (int round = 0; round < 30; ++round) {
        std::string mutated = valid;
        for (int i = 0; i < 40; ++i) {
            std::size_t at = random() % closing;
            // Replaces hexadecimal digits with others and leaves blanks, braces and line breaks
            // alone, so the records keep their shape while classes, object numbers and links
            // change. Picks that hit another byte change nothing, so a round makes up to 40
            // changes. The cast is needed because isxdigit is undefined for negative values.
            if (std::isxdigit(static_cast<unsigned char>(mutated[at]))) mutated[at] = "0123456789abcdef"[random() % 16];
        }
        // This is also the test proper: it deletes the model that the round before left behind.
        // The model of the last round is left to the session.
        test::start_empty_model();
        testing::internal::CaptureStderr();
        // Without a new checksum the text would be refused before its records were looked at. The
        // result is not checked, since a changed file may be either refused or loaded.
        test::load_text(dir, resealed(mutated));
        testing::internal::GetCapturedStderr();
    }
}

} // namespace
} // namespace fen
