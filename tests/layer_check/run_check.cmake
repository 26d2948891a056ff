# Runs the layer check on a small tree whose folder src/low stands below
# src/high, and compares the includes it reports with the tree's expected
# ones (none: the check passes).
#   CHECK  the layer check script
#   TREE   the tree; TREE/expected lists the reported lines, one a line
#   STAMP  where the check writes its stamp when it passes
cmake_minimum_required(VERSION 3.25)
file(REMOVE ${STAMP})
execute_process(
  COMMAND ${CMAKE_COMMAND} "-DROOT=${TREE}" "-DLAYERS=low high" "-DRULES=src/low=low|src/high=high,low"
          "-DINCLUDE_DIRS=${TREE}/src" "-DSTAMP=${STAMP}" -P ${CHECK}
  RESULT_VARIABLE status
  ERROR_VARIABLE messages)
string(REGEX MATCHALL "\n *src/[^\n]*" reported "${messages}")
list(TRANSFORM reported STRIP)
file(STRINGS ${TREE}/expected expected)
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " reported "${reported}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "the check reported\n  ${reported}\nexpected\n  ${expected}\nits messages:\n${messages}")
endif()
if(expected AND (status EQUAL 0 OR EXISTS ${STAMP}))
  message(FATAL_ERROR "the check reported includes yet passed")
endif()
if(NOT expected AND NOT (status EQUAL 0 AND EXISTS ${STAMP}))
  message(FATAL_ERROR "the check failed:\n${messages}")
endif()
