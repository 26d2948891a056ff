# Runs Bison on the grammar, keeps its messages in a log, and fails when the
# generated parser's size or its conflict counts differ from the expected ones,
# or when a token's code differs from the lexer's (TOKENS).
set(expected_states 710)
set(expected_rules 405)
set(expected_nonterminals 152)
set(expected_terminals 81)
set(expected_sr 75)
set(expected_rr 51)

# The conflict counts are read from Bison's messages, which must not come
# out translated.
set(ENV{LC_ALL} C)
execute_process(
  COMMAND ${BISON} --header=${HEADER} -o ${SOURCE} ${GRAMMAR}
  RESULT_VARIABLE status
  ERROR_VARIABLE messages)
file(WRITE ${LOG} "${messages}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bison failed:\n${messages}")
endif()

function(count_of text pattern out)
  if(text MATCHES "([0-9]+) ${pattern}")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()
count_of("${messages}" "shift/reduce conflict" sr)
count_of("${messages}" "reduce/reduce conflict" rr)

file(STRINGS ${SOURCE} defines REGEX "^#define YY(NSTATES|NRULES|NNTS|NTOKENS) ")
foreach(line IN LISTS defines)
  if(line MATCHES "^#define (YYN[A-Z]+) +([0-9]+)")
    set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
endforeach()

# The token codes as NAME=code, in order of name.
function(token_codes file out)
  file(STRINGS ${file} lines REGEX "^ *[A-Za-z_][A-Za-z_0-9]* = -?[0-9]+,?")
  set(codes "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ *([A-Za-z_0-9]+) = (-?[0-9]+).*$" "\\1=\\2" code "${line}")
    list(APPEND codes ${code})
  endforeach()
  list(SORT codes)
  set(${out} "${codes}" PARENT_SCOPE)
endfunction()
token_codes(${HEADER} generated_codes)
token_codes(${TOKENS} lexer_codes)

set(problems "")
if(NOT generated_codes STREQUAL lexer_codes)
  set(only_generated ${generated_codes})
  list(REMOVE_ITEM only_generated ${lexer_codes})
  set(only_lexer ${lexer_codes})
  list(REMOVE_ITEM only_lexer ${generated_codes})
  list(JOIN only_generated ", " only_generated)
  list(JOIN only_lexer ", " only_lexer)
  string(APPEND problems "  token codes: bison's ${only_generated}; the lexer's ${only_lexer}\n")
endif()
foreach(check
    "states;YYNSTATES;${expected_states}"
    "rules;YYNRULES;${expected_rules}"
    "nonterminals;YYNNTS;${expected_nonterminals}"
    "terminals;YYNTOKENS;${expected_terminals}"
    "shift/reduce conflicts;sr;${expected_sr}"
    "reduce/reduce conflicts;rr;${expected_rr}")
  list(GET check 0 what)
  list(GET check 1 var)
  list(GET check 2 expected)
  if(NOT "${${var}}" STREQUAL "${expected}")
    string(APPEND problems "  ${what}: ${${var}}, expected ${expected}\n")
  endif()
endforeach()
if(problems)
  file(REMOVE ${SOURCE} ${HEADER})
  message(FATAL_ERROR "the generated parser differs from the grammar's expected shape:\n${problems}")
endif()
