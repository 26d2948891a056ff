#include "parsing/stmt_list.h"

#include "model/model_classes.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_state.h"
#include "parsing/stmt_steps.h"

namespace fen {

void stmt_list_mark(yystype* mark) {
    mark->paths = stmt_state.path_acc;
}

// An element that opens a case path right after a jump (running count 0)
// starts the list's count afresh; otherwise the case path adds one path to
// the count before the element multiplies it.
void stmt_list_append(yystype* result, const yystype* list, const yystype* mark, const yystype* element) {
    if (element->case_path != 0 && mark->paths == 0.0F)
        result->paths = element->paths;
    else if (list->paths != -1.0F && element->paths != -1.0F)
        result->paths = (static_cast<float>(element->case_path) + list->paths) * element->paths;
    else
        result->paths = -1.0F;
    stmt_state.path_acc = (static_cast<float>(element->case_path) + mark->paths) * element->paths;
    result->ends_in_jump = list->ends_in_jump != 0 || element->ends_in_jump != 0;
    result->ends_in_return = list->ends_in_jump == 0 ? element->ends_in_return : 0;
    result->case_path = list->case_path != 0 || element->case_path != 0;
    result->node = stmt_list_join(static_cast<Instruction*>(list->node), static_cast<Instruction*>(element->node));
}

void stmt_list_error(yystype* result) {
    result->paths = -1.0F;
    stmt_state.path_acc = -1.0F;
    result->ends_in_jump = 1;
    result->ends_in_return = 0;
    result->case_path = 0;
}

void stmt_no_statement(yystype* result) {
    result->paths = 1.0F;
    stmt_flags_clear(result);
    result->node = nullptr;
}

void stmt_recovered(yystype* result, void* statement) {
    result->paths = -1.0F;
    stmt_flags_clear(result);
    result->node = statement;
}

} // namespace fen
