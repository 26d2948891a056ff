/*
 * Reduces specifier lists to a model type and ends the declarations found in blocks and parameter
 * declaration lists. Between the rules, spec_bits carries the merged type words and node the type
 * or the qualifier list. Once a list is finished, its type is handed to the declaration's
 * statements, decl_state is made ready for the next declaration and the pending instrumented text
 * is flushed.
 */
#include "parsing/decl_spec.h"

#include "instrument/instgen.h"
#include "instrument/instgen_state.h"
#include "lexing/yystype.h"
#include "model/model.h"
#include "parsing/decl_declare.h"
#include "parsing/decl_state.h"
#include "parsing/expr_build.h"
#include "parsing/expr_paren.h"
#include "parsing/stmt_state.h"
#include "parsing/type_qualify.h"
#include "parsing/type_spec.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_input.h"
#include "support/err.h"

namespace fen {

namespace {

Type* type_of(const yystype* value) {
    return static_cast<Type*>(value->node);
}
Qualifier* qualifiers_of(const yystype* value) {
    return static_cast<Qualifier*>(value->node);
}

// The list ends here, so the merged bits are not wanted and no place for them is passed.
Type* finished_type(const yystype* specifier, const yystype* reserve) {
    return type_from_specifiers(nullptr, specifier->spec_bits, type_of(specifier), reserve->spec_bits,
                                type_of(reserve));
}

// The text is flushed only while instrumenting, but after_statement is set in either case.
void flush_declaration_text() {
    if (instrumenting) instgen_flush(inst_text);
    stmt_state.after_statement = 1;
}

// What every declaration inside a block or a parameter declaration list
// does last.
void block_declaration_done() {
    flush_declaration_text();
    instgen_end_decisions();
}

} // namespace

void decl_spec_finish(yystype* result, const yystype* specifier, const yystype* reserve) {
    result->node = finished_type(specifier, reserve);
}

void decl_spec_finish_qualified(yystype* result, const yystype* qualifiers, const yystype* specifier,
                                const yystype* reserve) {
    // Qualifiers go on last, because they must apply to the type that the whole specifier list
    // yields.
    result->node = type_apply_qualifiers(qualifiers_of(qualifiers), finished_type(specifier, reserve));
}

void decl_spec_merge(yystype* result, const yystype* reserve, const yystype* specifier) {
    // The parts are passed in source order, the reserve gathered so far before the new specifier;
    // finished_type likewise passes its leading specifier first. The merged bits go straight into
    // the result for the next merge.
    result->node = type_from_specifiers(&result->spec_bits, reserve->spec_bits, type_of(reserve), specifier->spec_bits,
                                        type_of(specifier));
}

void decl_spec_merge_qualifiers(yystype* result, const yystype* reserve, const yystype* qualifiers) {
    result->node =
        specifier_add_qualifiers(&result->spec_bits, qualifiers_of(qualifiers), reserve->spec_bits, type_of(reserve));
}

void decl_spec_link_qualifiers(yystype* result, const yystype* list, const yystype* qualifier) {
    result->node = qualifier_list_link(qualifiers_of(list), qualifiers_of(qualifier));
}

void decl_spec_typedef_name(yystype* result, const yystype* name) {
    // A typedef name contributes a type but no type words, so the bits start from zero.
    result->spec_bits = 0;
    result->node = type_from_typedef_name(name->name);
}

void decl_spec_typeof_expression(yystype* result, const yystype* keyword, const yystype* expression) {
    auto* operand = static_cast<Expression*>(expression->node);
    expr_paren_count_inc(operand);
    result->spec_bits = 0;
    result->node = typeof_type_new(operand, keyword->file, keyword->line);
}

void decl_spec_typeof_type(yystype* result, const yystype* keyword, const yystype* paren, const yystype* type_name) {
    *result = *type_name;
    ExpressionType* operand = expr_type_new(type_of(type_name), paren->file, paren->line);
    expr_paren_count_inc(operand);
    result->node = typeof_type_new(operand, keyword->file, keyword->line);
}

void decl_spec_declaration(const yystype* specifiers, const yystype* declarators) {
    // The type must be applied before decl_state_end, which clears the storage bits, the typedef
    // flag and the declared type.
    decl_list_apply_type(type_of(specifiers), static_cast<Instruction*>(declarators->node));
    decl_state_end();
    block_declaration_done();
}

void decl_spec_modifier_declaration(const yystype* modifiers, const yystype* declarators) {
    // One base is made for the whole declaration and shared by all its declarators.
    Type* base = type_apply_qualifiers(qualifiers_of(modifiers), nullptr);
    decl_list_apply_type(base, static_cast<Instruction*>(declarators->node));
    decl_state_end();
    block_declaration_done();
}

void decl_spec_specifiers_only() {
    decl_state_end_specifiers_only();
    block_declaration_done();
}

// Unlike the other ends, the typedef and static markers carry over.
void decl_spec_modifiers_only() {
    decl_state.decl_storage_bits = 0;
    decl_state.hide_typedef_names = 1;
    decl_state.last_tag_name = nullptr;
    block_declaration_done();
}

void decl_spec_ellipsis_declaration() {
    decl_state.decl_static_seen = 0;
    decl_state.decl_storage_bits = 0;
    // Names stop hiding typedef names here, as inside a parameter list, whereas the other ends set
    // this flag to 1.
    decl_state.hide_typedef_names = 0;
    decl_state.last_tag_name = nullptr;
    // The dialect check only warns; the declaration is accepted and its text is flushed either
    // way.
    if (!pp_ellipsis_non_std_allowed())
        err_report_at(SEV_WARNING, pp_current_file_name(), pp_current_line(),
                      "\"...\" is not authorized in non ANSI parameter declaration");
    flush_declaration_text();
}

} // namespace fen
