include_guard(GLOBAL)
# The shipped definitions files util/.fen_cc_linux_<dialect>.def, made at configure time from the
# C compiler of the machine: its predefined macros and its include directories. Nothing of them
# is committed.
find_program(FEN_DEF_CC NAMES gcc cc)
set(FEN_DEF_TEMPLATE ${PROJECT_SOURCE_DIR}/cmake/fen_cc_linux.def.in)
set(FEN_DEF_DIR ${FEN_STAGE_DIR}/util)
# The compiler's language standard for each shipped dialect.
set(FEN_DEF_DIALECTS ansi c99 gnu)
set(FEN_DEF_STD_ansi c89)
set(FEN_DEF_STD_c99 c99)
# GNU C as the analyser parses it: C99 with the GNU extensions, so the definitions claim C99 and
# the headers keep away from C11's _Atomic, _Static_assert and max_align_t's attributes.
set(FEN_DEF_STD_gnu gnu99)
# Off: with __GNUC__ the C library headers use __extension__ and _Float128, which the
# analyser's GNU keyword table does not know; without it they keep to ISO C.
option(FEN_DEF_GNU_DEFINES_GNUC "The gnu definitions file defines __GNUC__ and its family" OFF)
# The compiler's own <stdarg.h> names __builtin_va_list whatever is defined; only the gnu keyword
# table knows it, so the ISO dialects get it as a macro.
set(FEN_DEF_EXTRA_ansi "D __builtin_va_list void*\n")
set(FEN_DEF_EXTRA_c99 "D __builtin_va_list void*\n")
set(FEN_DEF_EXTRA_gnu "")
# C11's _Alignof as C99 code can say it: gnu has __alignof__, the ISO dialects only the size,
# which keeps the type name in an expression. (Its parameter is named int for the reason below.)
string(APPEND FEN_DEF_EXTRA_ansi "D _Alignof(int) sizeof(int)\n")
string(APPEND FEN_DEF_EXTRA_c99 "D _Alignof(int) sizeof(int)\n")
string(APPEND FEN_DEF_EXTRA_gnu "D _Alignof(int) __alignof__(int)\n")
# The installation's own headers, searched before the compiler's: its <stdatomic.h> gives the
# C11 atomics as plain types and calls, where the compiler's needs C11 itself. The staged files
# name the staged folder; cmake/stage.cmake makes the installed ones name the installed one.
set(FEN_DEF_OWN_INCLUDE_DIR ${FEN_DEF_DIR}/include)
set(FEN_DEF_OWN_INCLUDE_DIALECTS c99 gnu)
# The compiler's builtins that take a type name, which the grammar takes only where a type
# stands: va_arg and offsetof expand to them through the headers. Each becomes an expression
# that parses and keeps its arguments for the rules. va_arg becomes the varargs increment call,
# which gets no call probe and which the probe header of an instrumented copy turns back into
# the compiler's va_arg: a pointer to the type keeps the type in an expression (va_arg's type
# must take a postfix *). Its type parameter is named int, so that the body still parses where
# the own preprocessor takes a definitions file's bodies as written. The type comparison becomes
# a call on null pointers to its two types in the same way, with parameters named int and
# unsigned, and the probe header gives it back to the compiler too; gnu takes each type through
# __typeof__ first, so that an array or a function type gets its pointer as well. No dialect has
# the C11 atomics. The C library redirects some declarations to other symbols (with
# _FILE_OFFSET_BITS=64, for instance) through macros it defines only for the GNU compiler: they
# declare the function under its own name.
set(FEN_DEF_EXTRA_ALL
    "D __builtin_va_arg(ap, int) __builtin_va_arg_incr(ap, (int *)0)\n"
    "D __builtin_offsetof(type, member) ((unsigned long)&((type *)0)->member)\n"
    "D __STDC_NO_ATOMICS__ 1\n"
    "D __REDIRECT(name, proto, alias) name proto\n"
    "D __REDIRECT_NTH(name, proto, alias) name proto\n"
    "D __REDIRECT_NTHNL(name, proto, alias) name proto\n")
string(CONCAT FEN_DEF_EXTRA_ALL ${FEN_DEF_EXTRA_ALL})
set(FEN_DEF_TYPES_COMPATIBLE "D __builtin_types_compatible_p(int, unsigned) __builtin_types_compatible_ptr")
string(APPEND FEN_DEF_EXTRA_ansi "${FEN_DEF_TYPES_COMPATIBLE}((int *)0, (unsigned *)0)\n")
string(APPEND FEN_DEF_EXTRA_c99 "${FEN_DEF_TYPES_COMPATIBLE}((int *)0, (unsigned *)0)\n")
string(APPEND FEN_DEF_EXTRA_gnu
       "${FEN_DEF_TYPES_COMPATIBLE}((__typeof__(int) *)0, (__typeof__(unsigned) *)0)\n")

# "I" lines: the compiler's search list for <...>, its own include directory first and the
# multiarch directory before /usr/include, as the compiler searches them.
function(fen_def_include_lines out_var)
  execute_process(COMMAND ${FEN_DEF_CC} -E -v -x c /dev/null
                  OUTPUT_QUIET ERROR_VARIABLE verbose RESULT_VARIABLE rc)
  execute_process(COMMAND ${FEN_DEF_CC} -print-file-name=include
                  OUTPUT_VARIABLE own_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${FEN_DEF_CC} -print-multiarch
                  OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(dirs "")
  if(rc EQUAL 0 AND verbose MATCHES "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list")
    string(REPLACE "\n" ";" listed "${CMAKE_MATCH_1}")
    foreach(line IN LISTS listed)
      string(STRIP "${line}" dir)
      if(dir AND IS_DIRECTORY "${dir}")
        list(APPEND dirs "${dir}")
      endif()
    endforeach()
  endif()
  if(own_dir AND IS_DIRECTORY "${own_dir}" AND NOT own_dir IN_LIST dirs)
    list(PREPEND dirs "${own_dir}")
  endif()
  set(arch_dir /usr/include/${multiarch})
  if(multiarch AND IS_DIRECTORY ${arch_dir} AND NOT arch_dir IN_LIST dirs)
    list(FIND dirs /usr/include at)
    if(at LESS 0)
      list(APPEND dirs ${arch_dir})
    else()
      list(INSERT dirs ${at} ${arch_dir})
    endif()
  endif()
  if(IS_DIRECTORY /usr/include AND NOT "/usr/include" IN_LIST dirs)
    list(APPEND dirs /usr/include)
  endif()
  set(lines "")
  foreach(dir IN LISTS dirs)
    string(APPEND lines "I ${dir}\n")
  endforeach()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# "D" lines: the compiler's predefined macros for one standard, sorted so that the file is stable.
# A macro with an empty body is written with a comment for a body: an empty one would mean 1.
function(fen_def_macro_lines std with_gnuc out_var)
  execute_process(COMMAND ${FEN_DEF_CC} -std=${std} -dM -E -x c /dev/null
                  OUTPUT_VARIABLE defines ERROR_QUIET RESULT_VARIABLE rc)
  set(lines "")
  if(NOT rc EQUAL 0)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\n" ";" defines "${defines}")
  list(SORT defines)
  foreach(line IN LISTS defines)
    if(NOT line MATCHES "^#define ([A-Za-z_][A-Za-z0-9_]*(\\([^)]*\\))?) ?(.*)$")
      continue()
    endif()
    set(head "${CMAKE_MATCH_1}")
    set(body "${CMAKE_MATCH_3}")
    # Without these the C library headers keep to plain ISO C.
    if(NOT with_gnuc AND head MATCHES "^__GNUC")
      continue()
    endif()
    if(body STREQUAL "")
      set(body "/**/")
    endif()
    string(APPEND lines "D ${head} ${body}\n")
  endforeach()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

if(NOT FEN_DEF_CC)
  message(WARNING "No C compiler found: the definitions files name no macros and no include directories")
  set(FEN_DEF_COMPILER "no compiler")
else()
  set(FEN_DEF_COMPILER "${FEN_DEF_CC}")
  fen_def_include_lines(FEN_DEF_SYSTEM_INCLUDE_LINES)
endif()

foreach(dialect IN LISTS FEN_DEF_DIALECTS)
  set(FEN_DEF_DIALECT ${dialect})
  set(FEN_DEF_STD ${FEN_DEF_STD_${dialect}})
  set(FEN_DEF_MACRO_LINES "")
  if(FEN_DEF_CC)
    set(with_gnuc OFF)
    if(dialect STREQUAL "gnu" AND FEN_DEF_GNU_DEFINES_GNUC)
      set(with_gnuc ON)
    endif()
    fen_def_macro_lines(${FEN_DEF_STD} ${with_gnuc} FEN_DEF_MACRO_LINES)
  endif()
  string(APPEND FEN_DEF_MACRO_LINES "${FEN_DEF_EXTRA_ALL}${FEN_DEF_EXTRA_${dialect}}")
  set(FEN_DEF_INCLUDE_LINES "${FEN_DEF_SYSTEM_INCLUDE_LINES}")
  if(dialect IN_LIST FEN_DEF_OWN_INCLUDE_DIALECTS)
    set(FEN_DEF_INCLUDE_LINES "I ${FEN_DEF_OWN_INCLUDE_DIR}\n${FEN_DEF_INCLUDE_LINES}")
  endif()
  set(def_file ${FEN_DEF_DIR}/.fen_cc_linux_${dialect}.def)
  configure_file(${FEN_DEF_TEMPLATE} ${def_file} @ONLY)
endforeach()
