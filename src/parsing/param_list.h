// Parameter lists of function declarators: the chain of parameter holders
// (last parameter first), the parameters' names for the typedef scope of a
// body, and the count of parameters that the function metrics read.
#pragma once

struct yystype;

namespace fen {

// The first parameter of a list: counted unless it is specifiers alone.
void param_list_first(yystype* result, const yystype* parameter);
void param_list_append(yystype* result, const yystype* list, const yystype* parameter);
void param_list_ellipsis(yystype* result, const yystype* list, const yystype* ellipsis);
// "..." alone warns in the standard dialects and counts nothing.
void param_list_ellipsis_only(yystype* result, const yystype* ellipsis);
// No holders and no names (also what a broken list leaves).
void param_list_empty(yystype* result);

// A parameter made of specifiers and an empty abstract declarator.
void param_note_unnamed();

// Old-style identifier lists.
void param_identifier_first(yystype* result, const yystype* identifier);
void param_identifier_append(yystype* result, const yystype* list, const yystype* identifier);

} // namespace fen
