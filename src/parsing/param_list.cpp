/*
 * Reduces parameter lists into the holders and names of the result while adding to
 * function_metrics.param_count. A parameter of specifiers alone raises a flag through
 * param_note_unnamed, and param_list_first consumes it in place of counting. The note must
 * therefore come before the reduction of the list's first parameter.
 */
#include "parsing/param_list.h"

#include "lexing/lex.h"
#include "lexing/yystype.h"
#include "metrics/metrics.h"
#include "model/model.h"
#include "parsing/declarator.h"
#include "parsing/namelist.h"
#include "parsing/type_name.h"
#include "preprocessor/pp_dialect.h"
#include "support/err.h"

namespace fen {

namespace {

// Set by a parameter made of specifiers alone; it describes the first
// parameter of the list being reduced, so every later parameter clears it.
int32_t unnamed_param_pending = 0;

void count_parameter() {
    function_metrics.param_count += 1;
}

} // namespace

void param_note_unnamed() {
    if (empty_abstract_declarator) unnamed_param_pending = 1;
}

void param_list_first(yystype* result, const yystype* parameter) {
    // For (void) the flag is set and nothing is counted; for (int a) it is clear and the count
    // grows by one.
    if (unnamed_param_pending)
        unnamed_param_pending = 0;
    else
        count_parameter();
    // Only the names are written here; node stays as the caller left it in the result.
    result->names = namelist_cons(nullptr, parameter->name);
}

void param_list_append(yystype* result, const yystype* list, const yystype* parameter) {
    // The appended parameter may have raised the flag itself; left set, it would keep the first
    // parameter of the next list from being counted.
    unnamed_param_pending = 0;
    count_parameter();
    result->node = declarator_list_link(static_cast<Variable*>(list->node), static_cast<Variable*>(parameter->node));
    result->names = namelist_cons(list->names, parameter->name);
}

void param_list_ellipsis(yystype* result, const yystype* list, const yystype* ellipsis) {
    // The ellipsis counts like a parameter: (int a, ...) adds two.
    count_parameter();
    result->node = declarator_list_link(static_cast<Variable*>(list->node),
                                        ellipsis_parameter_new(ellipsis->file, ellipsis->line));
    result->names = list->names;
}

void param_list_ellipsis_only(yystype* result, const yystype* ellipsis) {
    if (pp_standard_mode()) lex_report(SEV_WARNING, "ANSI C requires formal parameter before \"...\"");
    result->node = ellipsis_parameter_new(ellipsis->file, ellipsis->line);
    result->names = namelist_empty();
}

void param_list_empty(yystype* result) {
    // A list given up halfway may have left the flag set.
    unnamed_param_pending = 0;
    result->node = nullptr;
    result->names = namelist_empty();
}

void param_identifier_first(yystype* result, const yystype* identifier) {
    count_parameter();
    result->node = declarator_from_identifier(identifier->name, identifier->file, identifier->line);
    // The name has gone into the holder; the list value itself carries none.
    result->name = nullptr;
}

void param_identifier_append(yystype* result, const yystype* list, const yystype* identifier) {
    count_parameter();
    result->node =
        declarator_list_link(static_cast<Variable*>(list->node),
                             declarator_from_identifier(identifier->name, identifier->file, identifier->line));
}

} // namespace fen
