/*
 * Closes a file-level declaration: the specifier type reaches the declared objects first, then
 * decl_state is ended and the condition trees of both parts are freed.
 */
#include "parsing/decl_definition.h"

#include "instrument/cond_tree.h"
#include "instrument/instgen.h"
#include "lexing/yystype.h"
#include "parsing/decl_declare.h"
#include "parsing/decl_state.h"

namespace fen {

void decl_definition_release_conditions(yystype* value) {
    if (value == nullptr) return;
    cond_free(value->cond_tree);
    // Each pointer is cleared after its free, since the value itself lives on.
    value->cond_tree = nullptr;
    instgen_end_decisions();
    cond_free(value->probe_tree);
    value->probe_tree = nullptr;
}

void decl_definition_end(Type* type, void* statements, yystype* first, yystype* second) {
    decl_list_apply_type(type, static_cast<Instruction*>(statements));
    decl_state_end();
    decl_definition_release_conditions(first);
    decl_definition_release_conditions(second);
}

} // namespace fen
