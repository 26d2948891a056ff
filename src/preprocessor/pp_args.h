// The argument array of the macro call being expanded and the work area that
// holds its argument texts.
#pragma once

#include <cstddef>

namespace fen {

// An argument array whose first entry is this mark had no argument list.
inline char* const PpObjectLikeMark = reinterpret_cast<char*>(-1);
inline constexpr size_t PpWorkAreaSize = 32768;

// The array: up to PpMaxParameters texts, then a terminator with storage of its own.
char** pp_args();
int pp_arg_count();
// No argument, an emptied work area, the array marked object-like.
void pp_args_begin();
// The array of a special macro: no argument, not object-like.
void pp_args_mark_special();
// Ends the array after that many entries, missing arguments empty.
void pp_args_end(int parameters);

// Reads the arguments of a call after its '('; 0 when the input ended inside them.
int pp_collect_args();
// Appends to the work area; a full area is fatal "macro work area overflow".
void pp_save_char(int c);

} // namespace fen
