/*
 * Describes the model's classes as tables, so that code holding only a class code and a void
 * pointer can get and set an object's values and its links to other objects. Small templates turn
 * typed fields and setters into plain function pointers, and constant arrays gather these for each
 * class or group of classes. The first call of cache_class assigns the arrays to class codes, once
 * for the whole run. The ancestry table is filled apart from that, while the program's globals are
 * initialized.
 */
#include "model/cache_items.h"

#include <array>

#include "model/model.h"
#include "model/model_object.h"

namespace fen {

namespace {

// Plain fields, read and stored as they are.
template <class C, class T, Ref<T> C::*Field>
void* field_get(void* object) {
    // A cast from void* adjusts nothing, so the object must start at the address of its C part.
    // Entries that name a base class, such as InstructionSymbol for a definition, rest on this.
    return (static_cast<C*>(object)->*Field).get();
}
template <class C, class T, Ref<T> C::*Field>
void field_set(void* object, void* element) {
    // The element's class is not checked here: whoever applies the link must first hold it against
    // the link's target, or the field ends up pointing at an object of another type.
    static_cast<C*>(object)->*Field = static_cast<T*>(element);
}

// Setters of both ends, called with (object, element) or the other way round.
template <auto Setter>
struct Link;
// Takes both parameter types from the setter's own signature, so that a table entry names just the
// function. The setter's result is dropped, as all table entries share one void signature.
template <class R, class A, class B, R (*Setter)(A*, B*)>
struct Link<Setter> {
    static void apply(void* object, void* element) { Setter(static_cast<A*>(object), static_cast<B*>(element)); }
    // For a setter that takes the linked element first. A block's link to its scope is met from
    // the block, but ScopeBlock_link_instructionBlock wants the ScopeBlock as its first argument.
    static void apply_reversed(void* object, void* element) {
        Setter(static_cast<A*>(element), static_cast<B*>(object));
    }
};

// A link to several elements, visited through iterate; it has no getter. A null apply means that
// no setter can simply be called with the two ends: the rule then has to say how the link is made.
constexpr CacheLink list(ModelIterator iterate, void (*apply)(void*, void*), uint32_t target, CacheSlot slot, bool owns,
                         CacheLinkRule rule = LINK_PLAIN) {
    // The members are filled by position, here and in ref, so a change to the order of CacheLink's
    // members must be made in both.
    return {true, target, nullptr, iterate, apply, rule, slot, owns};
}

// A link to a single element, fetched by get. It takes no slot, as slots are given to lists.
constexpr CacheLink ref(void* (*get)(void*), void (*apply)(void*, void*), uint32_t target, bool owns,
                        CacheLinkRule rule = LINK_PLAIN) {
    return {false, target, get, nullptr, apply, rule, SLOT_NONE, owns};
}

// A link held in one field and stored without a two-ended setter. FIELD(TypeArray, size,
// Expression, Expression, true) pairs field_get and field_set for &TypeArray::size with the target
// CLASS_Expression and marks the expression as owned. The third argument is the C++ type of the
// field, the fourth the suffix of the class code.
#define FIELD(C, F, T, TARGET, OWNS) ref(field_get<C, T, &C::F>, field_set<C, T, &C::F>, CLASS_##TARGET, OWNS)

// Shared by the statement classes, each of which lists it first. The statement owns its labels,
// which is why a goto's link to its target does not.
constexpr CacheLink tags =
    list(Instruction_foreach_tag, Link<Instruction_link_tag>::apply, CLASS_Label, SLOT_NONE, true);
// Qualifiers are shared between types, so no type owns them.
constexpr CacheLink qualifiers =
    list(Type_foreach_qualifier, Link<Type_add_qualifier>::apply, CLASS_Qualifier, SLOT_QUALIFIER, false);

// The application owns the types and the file inclusions. Its lists of expressions, labels and
// instructions are not owning, because such objects belong to the statement, expression or other
// object they are part of; marking them owned here as well would give them two owners. Relay types
// are likewise reached a second time, being types already. Files have no setter and depend on
// their rule.
constexpr CacheLink application_links[] = {
    list(Application_foreach_type, Link<Application_add_type>::apply, CLASS_Type, SLOT_TYPE, true, LINK_UNLESS_MERGED),
    list(Application_foreach_relayType, Link<Application_add_relayType>::apply, CLASS_Type, SLOT_TYPE, false),
    list(Application_foreach_expression, Link<Application_add_expression>::apply, CLASS_Expression, SLOT_EXPRESSION,
         false),
    list(Application_foreach_label, Link<Application_add_label>::apply, CLASS_Label, SLOT_LABEL, false),
    list(Application_foreach_instruction, Link<Application_add_instruction>::apply, CLASS_Instruction, SLOT_INSTRUCTION,
         false),
    list(Application_foreach_file, nullptr, CLASS_File, SLOT_NONE, false, LINK_APPLICATION_FILE),
    list(Application_foreach_fileInclusion, Link<Application_add_fileInclusion>::apply, CLASS_FileInclusion,
         SLOT_FILE_INCLUSION, true),
};

// The value is a plain owned field, but the symbol goes through EnumValue_link_symbol, which sets
// both ends; a plain store would leave the symbol without its way back.
constexpr CacheLink enum_value_links[] = {
    FIELD(EnumValue, value, Expression, Expression, true),
    ref(field_get<EnumValue, SymbolEnum, &EnumValue::symbol>, Link<EnumValue_link_symbol>::apply, CLASS_SymbolEnum,
        false),
};

// Operands belong to the expression, while the called function belongs to the scope that defines
// it.
constexpr CacheLink expression_complex_links[] = {
    list(ExpressionComplex_foreach_operand, Link<ExpressionComplex_add_operand>::apply, CLASS_Expression, SLOT_OPERAND,
         true),
    FIELD(ExpressionComplex, function, Function, Function, false),
};
constexpr CacheLink expression_constant_links[] = {FIELD(ExpressionConstant, type, Type, Type, false)};
constexpr CacheLink expression_type_links[] = {FIELD(ExpressionType, type, Type, Type, false)};
constexpr CacheLink expression_instruction_links[] = {
    FIELD(ExpressionInstruction, instruction, InstructionBlock, InstructionBlock, true)};
constexpr CacheLink expression_symbol_links[] = {FIELD(ExpressionSymbol, symbol, Symbol, Symbol, false)};

constexpr CacheLink file_links[] = {
    list(File_foreach_comment, nullptr, CLASS_Comment, SLOT_NONE, true, LINK_FILE_COMMENT)};
// No link in these tables owns a File: both the application and the inclusions merely refer to it.
constexpr CacheLink file_inclusion_links[] = {FIELD(FileInclusion, included, File, File, false)};

// A function owns none of these: its symbols and its scope are owned through the scope lists, and
// its type through the application. The type is stored by a plain field_set, but under
// LINK_TYPE_ONCE, the rule that a variable's type has too.
constexpr CacheLink function_links[] = {
    list(Function_foreach_symbol, Link<Function_link_symbol>::apply, CLASS_SymbolFunction, SLOT_SYMBOL, false,
         LINK_FUNCTION_SYMBOL),
    ref(field_get<Function, ScopeFunction, &Function::scopeFunction>, Link<Function_link_scopeFunction>::apply,
        CLASS_ScopeFunction, false, LINK_FUNCTION_SCOPE),
    ref(field_get<Function, TypeFunction, &Function::typeFunction>,
        field_set<Function, TypeFunction, &Function::typeFunction>, CLASS_TypeFunction, false, LINK_TYPE_ONCE),
};

// The scope is not owned by the block, although each points to the other: the scope tree owns it
// as a sub-scope of its parent.
constexpr CacheLink block_links[] = {
    tags,
    list(InstructionBlock_foreach_sequence, Link<InstructionBlock_add_sequence>::apply, CLASS_Instruction,
         SLOT_SEQUENCE, true),
    ref(field_get<InstructionBlock, ScopeBlock, &InstructionBlock::scopeBlock>,
        Link<ScopeBlock_link_instructionBlock>::apply_reversed, CLASS_ScopeBlock, false),
};
constexpr CacheLink tags_only[] = {tags};

// Read through the common base InstructionSymbol, so one entry serves declarations, tentative
// definitions and definitions. There is no setter to call: LINK_STATEMENT_SYMBOL must be handled
// by whoever applies it, as must LINK_STATEMENT_SCOPE below.
constexpr CacheLink statement_symbol = ref(field_get<InstructionSymbol, SymbolObject, &InstructionSymbol::symbol>,
                                           nullptr, CLASS_SymbolObject, false, LINK_STATEMENT_SYMBOL);
constexpr CacheLink statement_scope = ref(field_get<InstructionSymbol, Scope, &InstructionSymbol::definedIn>, nullptr,
                                          CLASS_Scope, false, LINK_STATEMENT_SCOPE);
constexpr CacheLink declaration_links[] = {tags, statement_symbol, statement_scope};
constexpr CacheLink definition_links[] = {tags, statement_symbol, statement_scope,
                                          FIELD(InstructionDefinition, initialization, Expression, Expression, true)};

// One array per class, since the field pointers are part of each accessor's type. A switch fits
// here too, having a condition and a body like the while and do-while loops.
template <class C>
constexpr CacheLink loop_links[] = {tags, FIELD(C, condition, Expression, Expression, true),
                                    FIELD(C, body, Instruction, Instruction, true)};
template <class C>
constexpr CacheLink expression_statement_links[] = {tags, FIELD(C, expression, Expression, Expression, true)};

// Unlike the other loops, a for statement has a scope of its own, linked by a setter that takes
// the scope first, as with blocks.
constexpr CacheLink for_links[] = {
    tags,
    FIELD(InstructionFor, initialization, Expression, Expression, true),
    FIELD(InstructionFor, condition, Expression, Expression, true),
    FIELD(InstructionFor, increment, Expression, Expression, true),
    FIELD(InstructionFor, body, Instruction, Instruction, true),
    ref(field_get<InstructionFor, ScopeBlock, &InstructionFor::scopeBlock>,
        Link<ScopeBlock_link_instructionFor>::apply_reversed, CLASS_ScopeBlock, false),
};
constexpr CacheLink goto_links[] = {tags, FIELD(InstructionGoto, target, LabelIdent, LabelIdent, false)};
constexpr CacheLink if_links[] = {tags, FIELD(InstructionIf, condition, Expression, Expression, true),
                                  FIELD(InstructionIf, ifFalse, Instruction, Instruction, true),
                                  FIELD(InstructionIf, ifTrue, Instruction, Instruction, true)};

constexpr CacheLink label_case_links[] = {FIELD(LabelCase, target, Expression, Expression, true)};
constexpr CacheLink label_ident_links[] = {ref(field_get<LabelIdent, SymbolLabel, &LabelIdent::symbol>,
                                               Link<LabelIdent_link_symbol>::apply, CLASS_SymbolLabel, false)};

// Expands to four list entries separated by commas, so that a structure's scope can add its own
// link after the ones common to all scopes. These lists are where symbols, scopes, variables and
// functions are owned; links to them from elsewhere therefore say false. Three of the lists share
// LINK_UNLESS_MERGED, while sub-scopes have a rule of their own.
#define SCOPE_LISTS                                                                                                   \
    list(Scope_foreach_symbolDef, Link<Scope_link_symbolDef>::apply, CLASS_Symbol, SLOT_SYMBOL_DEF, true,             \
         LINK_UNLESS_MERGED),                                                                                         \
        list(Scope_foreach_subScope, Link<Scope_link_subScope>::apply, CLASS_Scope, SLOT_SUB_SCOPE, true,             \
             LINK_SUB_SCOPE),                                                                                         \
        list(Scope_foreach_variableDef, Link<Scope_link_variableDef>::apply, CLASS_Variable, SLOT_VARIABLE_DEF, true, \
             LINK_UNLESS_MERGED),                                                                                     \
        list(Scope_foreach_functionDef, Link<Scope_link_functionDef>::apply, CLASS_Function, SLOT_FUNCTION_DEF, true, \
             LINK_UNLESS_MERGED)
constexpr CacheLink scope_links[] = {SCOPE_LISTS};
constexpr CacheLink scope_structure_links[] = {
    SCOPE_LISTS, ref(field_get<ScopeStructure, TypeStructured, &ScopeStructure::typeStructured>,
                     Link<ScopeStructure_link_typeStructured>::apply, CLASS_TypeStructured, false)};

constexpr CacheLink symbol_tag_links[] = {ref(field_get<SymbolTag, TypeTagged, &SymbolTag::typeTagged>,
                                              Link<SymbolTag_link_typeTagged>::apply, CLASS_TypeTagged, false)};

// The element type is shared and belongs to the application, but the size expression is the
// array's own.
constexpr CacheLink array_links[] = {qualifiers, FIELD(TypeArray, type, Type, Type, false),
                                     FIELD(TypeArray, size, Expression, Expression, true)};
constexpr CacheLink field_symbol = ref(field_get<TypeField, SymbolField, &TypeField::symbol>,
                                       Link<TypeField_link_symbol>::apply, CLASS_SymbolField, false);
constexpr CacheLink field_links[] = {FIELD(TypeField, type, Type, Type, false), field_symbol};
// The first two entries are the ones of a plain field, reached through TypeField, and only the
// length is particular to a bit-field.
constexpr CacheLink bit_field_links[] = {FIELD(TypeField, type, Type, Type, false), field_symbol,
                                         FIELD(TypeBitField, length, Expression, Expression, true)};
constexpr CacheLink qualifiers_only[] = {qualifiers};
constexpr CacheLink enum_links[] = {qualifiers, list(TypeEnum_foreach_enumValue, Link<TypeEnum_link_enumValue>::apply,
                                                     CLASS_EnumValue, SLOT_ENUM_VALUE, false, LINK_ENUMERATORS)};
// Parameters are types owned by the application, so several functions may list the same one. The
// arity is not worked out from this list but kept as a value of its own.
constexpr CacheLink function_type_links[] = {
    qualifiers, FIELD(TypeFunction, type, Type, Type, false),
    list(TypeFunction_foreach_parameter, Link<TypeFunction_add_parameter>::apply, CLASS_Type, SLOT_NONE, false)};
template <class C>
constexpr CacheLink derived_type_links[] = {qualifiers, FIELD(C, type, Type, Type, false)};
// The target 0 is no class, as codes start at 1. What the list holds depends on the type's
// reference flag, so one target class cannot be given and LINK_MEMBERS must settle it.
constexpr CacheLink structured_links[] = {
    qualifiers,
    list(cache_foreach_member, Link<TypeStructured_link_typeField>::apply, 0, SLOT_TYPE_FIELD, false, LINK_MEMBERS)};
// The symbol has no setter here and relies on LINK_TYPEDEF_USE, whereas the ancestor is stored
// directly.
constexpr CacheLink type_symbol_links[] = {
    qualifiers,
    ref(field_get<TypeSymbol, SymbolType, &TypeSymbol::symbol>, nullptr, CLASS_SymbolType, false, LINK_TYPEDEF_USE),
    FIELD(TypeSymbol, ancestor, Type, Type, false)};
constexpr CacheLink typeof_links[] = {qualifiers, FIELD(TypeTypeof, expression, Expression, Expression, true)};
constexpr CacheLink variable_links[] = {list(Variable_foreach_symbol, Link<Variable_link_symbol>::apply,
                                             CLASS_SymbolVariable, SLOT_SYMBOL, false, LINK_VARIABLE_SYMBOL),
                                        ref(field_get<Variable, Type, &Variable::type>,
                                            field_set<Variable, Type, &Variable::type>, CLASS_Type, false,
                                            LINK_TYPE_ONCE)};

#undef FIELD
#undef SCOPE_LISTS

// Values: the counts and flags are held as Tcl values; none writes 0.
constexpr CacheValue line_count = {
    [](void* o) { return uint32_t(Comment_get_lineCount(static_cast<Comment*>(o))); },
    [](void* o, uint32_t v) { Comment_set_lineCount(static_cast<Comment*>(o), int32_t(v)); }, nullptr, nullptr};
// Signed counts pass through uint32_t unchanged: -1 becomes 4294967295 on the way out and -1 again
// when set.
constexpr CacheValue paren_count = {
    [](void* o) { return uint32_t(Expression_get_parenCount(static_cast<Expression*>(o))); },
    [](void* o, uint32_t v) { Expression_set_parenCount(static_cast<Expression*>(o), int32_t(v)); }, nullptr, nullptr};
// Text values leave the number functions null and fill the next pair, the reverse of the counts
// and flags. The last function hands out the held value itself besides its text.
constexpr CacheValue spelling = {
    nullptr, nullptr, [](void* o) { return ExpressionConstant_get_value(static_cast<ExpressionConstant*>(o)); },
    [](void* o, const char* t) { ExpressionConstant_set_value(static_cast<ExpressionConstant*>(o), t); },
    [](void* o) { return static_cast<ExpressionConstant*>(o)->value; }};
// The reader makes a File from its path, so nothing sets a pathname here.
constexpr CacheValue pathname = {nullptr, nullptr,
                                 [](void* o) { return File_get_pathname_string(static_cast<File*>(o)); }, nullptr};
// The reader hands names interned.
constexpr CacheValue name = {nullptr, nullptr, [](void* o) { return Symbol_get_name_string(static_cast<Symbol*>(o)); },
                             [](void* o, const char* t) { Symbol_set_interned_name(static_cast<Symbol*>(o), t); },
                             [](void* o) { return static_cast<Symbol*>(o)->name; }};
constexpr CacheValue storage = {
    [](void* o) { return InstructionSymbol_get_storage(static_cast<InstructionSymbol*>(o)); },
    [](void* o, uint32_t v) { InstructionSymbol_set_storage(static_cast<InstructionSymbol*>(o), v); }, nullptr,
    nullptr};
// Each integer class has its own implicit field, so each gets its own accessors. Setting takes any
// number but 0 as true.
template <class C>
constexpr CacheValue implicit = {[](void* o) { return uint32_t(bool_attr_get(&static_cast<C*>(o)->implicit)); },
                                 [](void* o, uint32_t v) { bool_attr_set(&static_cast<C*>(o)->implicit, v != 0); },
                                 nullptr, nullptr};
// This flag decides how cache_foreach_member walks the type, so it has to be set before the
// members are visited.
constexpr CacheValue reference = {[](void* o) { return uint32_t(static_cast<TypeTagged*>(o)->reference); },
                                  [](void* o, uint32_t v) { static_cast<TypeTagged*>(o)->reference = v != 0; }, nullptr,
                                  nullptr};
constexpr CacheValue arity = {
    [](void* o) { return uint32_t(TypeFunction_get_arity(static_cast<TypeFunction*>(o))); },
    [](void* o, uint32_t v) { TypeFunction_set_arity(static_cast<TypeFunction*>(o), int32_t(v)); }, nullptr, nullptr};
constexpr CacheValue persistent = {
    [](void* o) { return uint32_t(bool_attr_get(&static_cast<Variable*>(o)->persistent)); },
    [](void* o, uint32_t v) { bool_attr_set(&static_cast<Variable*>(o)->persistent, v != 0); }, nullptr, nullptr};

constexpr CacheValue comment_values[] = {line_count};
constexpr CacheValue expression_values[] = {paren_count};
// A class with a case of its own in describe_values does not reach the branch for expressions in
// general, so the parenthesis count must be repeated here.
constexpr CacheValue constant_values[] = {paren_count, spelling};
constexpr CacheValue file_values[] = {pathname};
constexpr CacheValue storage_values[] = {storage, storage};
constexpr CacheValue symbol_values[] = {name};
template <class C>
constexpr CacheValue implicit_values[] = {implicit<C>};
constexpr CacheValue reference_values[] = {reference};
constexpr CacheValue arity_values[] = {arity};
constexpr CacheValue persistent_values[] = {persistent};

// The entry keeps a pointer to the array, not a copy, so the array must last as long as the table;
// those above have static storage. N is taken from the array, which keeps the count in step when
// an entry is added.
template <std::size_t N>
void set_values(CacheClass& entry, const CacheValue (&values)[N]) {
    entry.values = values;
    entry.value_count = N;
}

template <std::size_t N>
void set_links(CacheClass& entry, const CacheLink (&links)[N]) {
    entry.links = links;
    entry.link_count = N;
}

// An exact match returns at once; only the other classes reach the tests by ancestry. An
// ExpressionSymbol has no case, so it gets the one value of expressions in general. A class that
// matches nothing keeps a count of 0, which describe_classes relies on.
void describe_values(CacheClass& entry, uint32_t code) {
    switch (code) {
    case CLASS_Comment: return set_values(entry, comment_values);
    case CLASS_ExpressionConstant: return set_values(entry, constant_values);
    case CLASS_File: return set_values(entry, file_values);
    case CLASS_InstructionDeclaration:
    case CLASS_InstructionDefinition:
    case CLASS_InstructionTentativeDefinition: return set_values(entry, storage_values);
    case CLASS_TypeInt: return set_values(entry, implicit_values<TypeInt>);
    case CLASS_TypeLong: return set_values(entry, implicit_values<TypeLong>);
    case CLASS_TypeLongLong: return set_values(entry, implicit_values<TypeLongLong>);
    case CLASS_TypeShort: return set_values(entry, implicit_values<TypeShort>);
    case CLASS_TypeUnsignedInt: return set_values(entry, implicit_values<TypeUnsignedInt>);
    case CLASS_TypeUnsignedLong: return set_values(entry, implicit_values<TypeUnsignedLong>);
    case CLASS_TypeUnsignedLongLong: return set_values(entry, implicit_values<TypeUnsignedLongLong>);
    case CLASS_TypeUnsignedShort: return set_values(entry, implicit_values<TypeUnsignedShort>);
    case CLASS_TypeStruct:
    case CLASS_TypeUnion: return set_values(entry, reference_values);
    case CLASS_TypeFunction: return set_values(entry, arity_values);
    case CLASS_Variable: return set_values(entry, persistent_values);
    default: break;
    }
    if (model_class_is_a(code, CLASS_Expression))
        set_values(entry, expression_values);
    else if (model_class_is_a(code, CLASS_Symbol))
        set_values(entry, symbol_values);
}

// Works like describe_values, exact classes first. ScopeStructure has to be caught by its case, or
// the test for scopes below would give it the common lists without the link to its type.
void describe_links(CacheClass& entry, uint32_t code) {
    switch (code) {
    case CLASS_Application: return set_links(entry, application_links);
    case CLASS_EnumValue: return set_links(entry, enum_value_links);
    case CLASS_ExpressionComplex: return set_links(entry, expression_complex_links);
    case CLASS_ExpressionConstant: return set_links(entry, expression_constant_links);
    case CLASS_ExpressionInstruction: return set_links(entry, expression_instruction_links);
    case CLASS_ExpressionSymbol: return set_links(entry, expression_symbol_links);
    case CLASS_ExpressionType: return set_links(entry, expression_type_links);
    case CLASS_File: return set_links(entry, file_links);
    case CLASS_FileInclusion: return set_links(entry, file_inclusion_links);
    case CLASS_InstructionBlock: return set_links(entry, block_links);
    case CLASS_InstructionBreak:
    case CLASS_InstructionContinue: return set_links(entry, tags_only);
    case CLASS_InstructionDeclaration:
    case CLASS_InstructionTentativeDefinition: return set_links(entry, declaration_links);
    case CLASS_InstructionDefinition: return set_links(entry, definition_links);
    case CLASS_InstructionDoWhile: return set_links(entry, loop_links<InstructionDoWhile>);
    case CLASS_InstructionSwitch: return set_links(entry, loop_links<InstructionSwitch>);
    case CLASS_InstructionWhile: return set_links(entry, loop_links<InstructionWhile>);
    case CLASS_InstructionExpression: return set_links(entry, expression_statement_links<InstructionExpression>);
    case CLASS_InstructionReturn: return set_links(entry, expression_statement_links<InstructionReturn>);
    case CLASS_InstructionFor: return set_links(entry, for_links);
    case CLASS_InstructionGoto: return set_links(entry, goto_links);
    case CLASS_InstructionIf: return set_links(entry, if_links);
    case CLASS_LabelCase: return set_links(entry, label_case_links);
    case CLASS_LabelIdent: return set_links(entry, label_ident_links);
    case CLASS_ScopeStructure: return set_links(entry, scope_structure_links);
    case CLASS_SymbolTag: return set_links(entry, symbol_tag_links);
    case CLASS_TypeArray: return set_links(entry, array_links);
    case CLASS_TypeBitField: return set_links(entry, bit_field_links);
    case CLASS_TypeEnum: return set_links(entry, enum_links);
    case CLASS_TypeField: return set_links(entry, field_links);
    case CLASS_TypeFunction: return set_links(entry, function_type_links);
    case CLASS_TypeMeta: return set_links(entry, derived_type_links<TypeMeta>);
    case CLASS_TypePointer: return set_links(entry, derived_type_links<TypePointer>);
    case CLASS_TypeStruct:
    case CLASS_TypeUnion: return set_links(entry, structured_links);
    case CLASS_TypeSymbol: return set_links(entry, type_symbol_links);
    case CLASS_TypeTypeof: return set_links(entry, typeof_links);
    case CLASS_Variable: return set_links(entry, variable_links);
    default: break;
    }
    // A class that fails these tests too keeps no links. A new type class that can carry
    // qualifiers therefore needs a case above unless it is a built-in type.
    if (model_class_is_a(code, CLASS_Function))
        set_links(entry, function_links);
    else if (model_class_is_a(code, CLASS_Scope))
        set_links(entry, scope_links);
    else if (model_class_is_a(code, CLASS_TypeBuiltIn) || code == CLASS_TypeVararg)
        set_links(entry, qualifiers_only);
}

// Codes start at 1 and index the array directly, hence the extra element. Entry 0 is left as
// initialized and serves as the answer for codes that are no class.
std::array<CacheClass, CLASS_COUNT + 1> describe_classes() {
    std::array<CacheClass, CLASS_COUNT + 1> classes{};
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        CacheClass& entry = classes[code];
        entry.concrete = !class_info[code].abstract;
        // No object is made of an abstract class, so its entry stays without values and links.
        if (!entry.concrete) continue;
        entry.located = model_class_is_a(code, CLASS_Origin);
        describe_values(entry, code);
        // Must follow describe_values, whose count it reads. A TypeInt has its implicit flag as a
        // value and so never qualifies, whatever its links.
        entry.runs = !entry.located && entry.value_count == 0;
        describe_links(entry, code);
    }
    return classes;
}

} // namespace

// Builds the table at the first call; the language lets just one thread do so while others wait.
// The reference stays valid until the program ends. A code above CLASS_COUNT, such as one read
// from a damaged file, gets entry 0 instead of reading past the array.
const CacheClass& cache_class(uint32_t code) {
    static const std::array<CacheClass, CLASS_COUNT + 1> classes = describe_classes();
    return classes[code <= CLASS_COUNT ? code : 0];
}

// Answers whether class c is an a by one lookup, is_a[c][a], with no call. Row and column 0 stay
// false. Initializers of globals in other files must not count on it, as their order against this
// one is not fixed.
const CacheClassAncestry cache_class_ancestry = [] {
    CacheClassAncestry ancestry{};
    for (uint32_t c = 1; c <= CLASS_COUNT; ++c)
        for (uint32_t a = 1; a <= CLASS_COUNT; ++a) ancestry.is_a[c][a] = model_class_is_a(c, a) != 0;
    return ancestry;
}();

// Walks a structure's or union's members in the form the model iterators have, so that it can
// stand in the links table beside them. The callback's result is handed back through the return
// value.
int32_t cache_foreach_member(void* object, ModelCallback callback, void* client_data) {
    auto* type = static_cast<TypeStructured*>(object);
    // A type that is not a reference has its own fields, chained through next_typeField.
    if (!type->reference)
        return model_list_foreach(callback, client_data, type->typeField, offsetof(TypeField, next_typeField));
    // For a reference, only the object that typeField points to is visited and no chain is
    // followed from it; going on would walk the fields of another type. With none set the callback
    // is not called and the result is 0.
    return type->typeField ? callback(type->typeField, client_data) : 0;
}

} // namespace fen
