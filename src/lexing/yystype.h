// The semantic value of every token and grammar symbol. The parser copies it
// whole on every shift and reduction and relocates its stacks with memcpy, so
// it must stay trivially copyable. It lives outside namespace fen because the
// generated parser's interface (yylex, yyparse) is global.
#pragma once

#include <cstdint>
#include <type_traits>

namespace fen {
struct CondNode;
struct File;
struct NameList;
} // namespace fen

struct yystype {
    int32_t saved_typedef_state;
    int32_t saved_hide_typedefs;
    char* name;
    char* text;
    int32_t text_base_len;
    int32_t from_file_text;
    int32_t first_line;
    float paths;
    int32_t text_begin;
    int32_t text_end;
    int32_t saved_context;
    int32_t ends_in_return;
    int32_t case_path;
    int32_t ends_in_jump;
    int32_t macro_start;
    int32_t group_depth; // brackets left open by the tokens read before this one
    fen::CondNode* cond_tree;
    fen::CondNode* probe_tree;
    fen::NameList* names;
    uint32_t spec_bits;
    fen::File* file;
    int32_t line;
    void* node;
};

// The texts in `name` and `text` belong to the parse of the current file
// (lexing/token_text.h): an action passes them on or drops them freely and
// never frees one; every text is released when the file's unit ends. What must
// outlive the parse (names of model objects) is interned or copied by the
// builder that keeps it. The `node` of a literal or operator token is a
// builtin of the model's fixed content and belongs to the model.
static_assert(std::is_trivially_copyable_v<yystype>);
static_assert(std::is_standard_layout_v<yystype>);
