# Common compile settings every subsystem and test shares.
add_library(fen_common INTERFACE)
target_include_directories(fen_common INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated ${TCL_INCLUDE_PATH})
target_link_libraries(fen_common INTERFACE ${TCL_LIBRARY} m)
if(FEN_POOL_MALLOC)
  target_compile_definitions(fen_common INTERFACE FEN_POOL_MALLOC=1)
endif()
target_compile_definitions(fen_common INTERFACE FEN_VERSION="${PROJECT_VERSION}")

set(FEN_SUBSYSTEMS "" CACHE INTERNAL "")

# A subsystem folder builds one OBJECT library from its sources (main.cpp is the program's own).
# Extra sources (generated files) may be passed after the name.
function(fen_subsystem name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(APPEND srcs ${ARGN})
  if(NOT srcs)
    return()
  endif()
  add_library(fen_${name} OBJECT ${srcs})
  target_link_libraries(fen_${name} PUBLIC fen_common)
  set(FEN_SUBSYSTEMS ${FEN_SUBSYSTEMS} ${name} CACHE INTERNAL "")
endfunction()

# Every test has a time limit a few times its usual time here, so that a test
# that hangs fails fast instead of holding the suite; the sanitized build runs
# up to about four times slower and gets four times the time.
set(FEN_TEST_TIME_SCALE 1)
if(FEN_SANITIZE)
  set(FEN_TEST_TIME_SCALE 4)
endif()
# Most tests take under a second; a test that takes longer names its own limit.
set(FEN_TEST_SECONDS 5)
function(fen_test_timeout out seconds)
  math(EXPR scaled "${seconds} * ${FEN_TEST_TIME_SCALE}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# The unit tests of a subsystem: every tests/<name>/*.cpp in one GoogleTest program.
function(fen_unit_tests name)
  set(dir ${PROJECT_SOURCE_DIR}/tests/${name})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Helpers shared by every test program (hand-built models, temporary folders).
  file(GLOB common CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/common/*.cpp)
  add_executable(test_${name} ${srcs} ${common})
  target_link_libraries(test_${name} PRIVATE fen_core GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE FEN_TEST_DATA="${dir}/data" FEN_STAGE_DIR="${FEN_STAGE_DIR}")
  fen_test_timeout(limit ${FEN_TEST_SECONDS})
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${limit})
endfunction()
