# Common compile settings every layer and test shares.
add_library(fen_common INTERFACE)
target_include_directories(fen_common INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(fen_common INTERFACE m)
if(FEN_POOL_MALLOC)
  target_compile_definitions(fen_common INTERFACE FEN_POOL_MALLOC=1)
endif()
target_compile_definitions(fen_common INTERFACE FEN_VERSION="${PROJECT_VERSION}")

# Tcl, for the layers from the model up: the model hands out Tcl values.
add_library(fen_tcl INTERFACE)
target_include_directories(fen_tcl INTERFACE ${TCL_INCLUDE_PATH})
target_link_libraries(fen_tcl INTERFACE ${TCL_LIBRARY})

set(FEN_SUBSYSTEMS "" CACHE INTERNAL "")

# A layer folder builds one static library from its sources (main.cpp is the
# program's own) that links only the layers FEN_BELOW_<name> names, and
# through them the ones below those. Extra sources (generated files) may be
# passed after the name.
function(fen_subsystem name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(fen_${name} STATIC ${srcs} ${ARGN})
  target_link_libraries(fen_${name} PUBLIC fen_common)
  foreach(below IN LISTS FEN_BELOW_${name})
    target_link_libraries(fen_${name} PUBLIC fen_${below})
  endforeach()
  add_dependencies(fen_${name} fen_layer_check)
  set(FEN_SUBSYSTEMS ${FEN_SUBSYSTEMS} ${name} CACHE INTERNAL "")
  fen_layer_link_check(${name})
endfunction()

# A program of every object of the layer and a main that calls nothing,
# linked with the layers below alone: a call that climbs out of any object,
# reached or not, fails its link in every configuration. Whole-program
# optimisation would drop the objects nothing calls, and their calls with
# them, so where the layers are optimised whole their objects carry their
# ordinary code too and this link takes that.
function(fen_layer_link_check name)
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    target_compile_options(fen_${name} PRIVATE -ffat-lto-objects)
  endif()
  add_executable(fen_link_check_${name} ${PROJECT_SOURCE_DIR}/cmake/layer_link_check.cpp
                                        $<TARGET_OBJECTS:fen_${name}>)
  target_link_libraries(fen_link_check_${name} PRIVATE fen_${name})
  set_target_properties(fen_link_check_${name} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  target_link_options(fen_link_check_${name} PRIVATE -fno-lto)
endfunction()

# The layers a layer stands on, itself included: what its files may include.
function(fen_layers_reachable out name)
  set(reach ${name})
  foreach(below IN LISTS FEN_BELOW_${name})
    fen_layers_reachable(under ${below})
    list(APPEND reach ${under})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Fails the build when a file includes a header of a layer its own does not
# stand on. Each checked folder is given as folder=layer,layer,...
function(fen_layer_check)
  set(rules "")
  set(inputs "")
  foreach(entry IN LISTS ARGN)
    string(REPLACE "=" ";" parts ${entry})
    list(GET parts 0 folder)
    list(GET parts 1 layers)
    string(REPLACE "," ";" layers ${layers})
    set(allowed "")
    foreach(layer IN LISTS layers)
      fen_layers_reachable(reach ${layer})
      list(APPEND allowed ${reach})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    string(REPLACE ";" "," allowed "${allowed}")
    list(APPEND rules "${folder}=${allowed}")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
         ${PROJECT_SOURCE_DIR}/${folder}/*.y)
    list(APPEND inputs ${files})
  endforeach()
  string(REPLACE ";" " " layer_names "${FEN_LAYERS}")
  string(REPLACE ";" "|" rules "${rules}")
  # Where the layers' headers are found: the sources, the generated files
  # (built under a folder named after their layer), the tests' helpers.
  set(include_dirs "${PROJECT_SOURCE_DIR}/src|${CMAKE_BINARY_DIR}/generated|${PROJECT_SOURCE_DIR}/tests")
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}" "-DLAYERS=${layer_names}" "-DRULES=${rules}"
            "-DINCLUDE_DIRS=${include_dirs}" "-DSTAMP=${stamp}" -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that no include climbs a layer"
    VERBATIM)
  add_custom_target(fen_layer_check ALL DEPENDS ${stamp})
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

# A unit-test program run once more as a whole in an order of its own (the
# seed it prints repeats it): no test may lean on what another left.
function(fen_shuffled_run program working_dir)
  add_test(NAME ${program}.shuffled COMMAND ${program} --gtest_shuffle WORKING_DIRECTORY ${working_dir})
  fen_test_timeout(limit 120)
  set_tests_properties(${program}.shuffled PROPERTIES TIMEOUT ${limit})
endfunction()

# The folders under tests/ whose files make up a unit-test program: those
# FEN_TEST_DIRS_<name> names, else tests/<name> alone.
function(fen_test_dirs out name)
  set(dirs ${FEN_TEST_DIRS_${name}})
  if(NOT dirs)
    set(dirs ${name})
  endif()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The unit tests of a layer (or of the layers FEN_TEST_LAYERS_<name> names):
# every *.cpp of its test folders in one GoogleTest program that links those
# layers and the ones below, never one above. Every object of the tested
# layers is linked, so a call that climbs out of them fails the link (where
# the build is optimised whole, a call the program can reach). A test's
# files are in the data folder beside it.
function(fen_unit_tests name)
  fen_test_dirs(dirs ${name})
  set(srcs "")
  foreach(dir IN LISTS dirs)
    set(dir ${PROJECT_SOURCE_DIR}/tests/${dir})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    set_property(SOURCE ${dir_srcs} APPEND PROPERTY COMPILE_DEFINITIONS FEN_TEST_DATA="${dir}/data")
    list(APPEND srcs ${dir_srcs})
  endforeach()
  set(layers ${FEN_TEST_LAYERS_${name}})
  if(NOT layers)
    set(layers ${name})
  endif()
  add_executable(test_${name} ${srcs})
  set(reach "")
  foreach(layer IN LISTS layers)
    target_sources(test_${name} PRIVATE $<TARGET_OBJECTS:fen_${layer}>)
    target_link_libraries(test_${name} PRIVATE fen_${layer})
    fen_layers_reachable(under ${layer})
    list(APPEND reach ${under})
  endforeach()
  # The shared helpers a program's layers can carry: hand-built models, and
  # sources parsed through one analyser call.
  if(model IN_LIST reach)
    target_link_libraries(test_${name} PRIVATE fen_test_model_builder)
  endif()
  if(analyser IN_LIST reach)
    target_link_libraries(test_${name} PRIVATE fen_test_parse_source)
  endif()
  target_link_libraries(test_${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE FEN_STAGE_DIR="${FEN_STAGE_DIR}")
  fen_test_timeout(limit ${FEN_TEST_SECONDS})
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${limit})
  fen_shuffled_run(test_${name} ${CMAKE_BINARY_DIR})
endfunction()
