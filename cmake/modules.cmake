# Helpers that keep the per-folder CMakeLists.txt files to a line or two.
#
# fh_module(<target> [TREE] [DEPS <targets>...] [SYSTEM <libs>...])
#   A static library from every .cpp/.c file in the calling folder (not its subfolders; with
#   TREE, its subfolders too: one library for a subsystem kept in concept folders).
#   The project root is on the include path, so headers are included as "core/base/str.h".
# fh_test(<target> [DEPS <targets>...])
#   A GoogleTest executable from every .cpp in the calling folder, registered with ctest.
#   Tests link tests/support (temporary folders; a main() that installs the headless platform
#   and clears the settings store and the file-name map before each test).
# With FH_PCH (on by default) the libraries share one precompiled header of the standard headers
# most files include, and the test programs another that adds GoogleTest: parsing those was
# most of each file's compile time. A target with compile options of its own (which the
# compiler checks against the header's) precompiles its own copy. Configure with -DFH_PCH=OFF
# to check that each file includes what it uses.

option(FH_PCH "Precompile the common standard headers (and GoogleTest for the tests)" ON)

set(FH_PCH_STD_HEADERS <algorithm> <cmath> <cstdint> <cstdlib> <cstring> <functional> <map> <memory>
                       <string> <vector>)
set(FH_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

function(fh_pch_header_list out kind)
  set(headers ${FH_PCH_STD_HEADERS})
  if(kind STREQUAL "test")
    list(APPEND headers ${FH_PCH_TEST_HEADERS})
  endif()
  # C++ headers only: the script language's core is C.
  set(list)
  foreach(header ${headers})
    list(APPEND list "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# The shared headers are made by small targets compiled like their users: a position-
# independent object library for the libraries, executables (position-independent executable
# code) for the test programs and for the fuzz targets, whose options are the libraries'.
function(fh_pch_producer kind)
  if(TARGET fh_pch_${kind})
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fh_pch/${kind}.cpp CONTENT "int main() { return 0; }\n")
  if(kind STREQUAL "test")
    add_executable(fh_pch_test ${CMAKE_BINARY_DIR}/fh_pch/${kind}.cpp)
    target_link_libraries(fh_pch_test PRIVATE GTest::gtest GTest::gmock)
  elseif(kind STREQUAL "fuzz")
    add_executable(fh_pch_fuzz ${CMAKE_BINARY_DIR}/fh_pch/${kind}.cpp)
  else()
    add_library(fh_pch_lib OBJECT ${CMAKE_BINARY_DIR}/fh_pch/${kind}.cpp)
  endif()
  target_include_directories(fh_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR})
  fh_pch_header_list(headers ${kind})
  target_precompile_headers(fh_pch_${kind} PRIVATE ${headers})
endfunction()

# Decided when the calling folder is done, after it has added any options of its own.
function(fh_precompile_headers name kind)
  if(FH_PCH)
    # A deferred call reads its arguments when it runs: pass the values, not the names.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL fh_precompile_headers_now [[${name}]] [[${kind}]])")
  endif()
endfunction()

function(fh_precompile_headers_now name kind)
  # A target starts with its folder's options (warnings, sanitizers); any beyond those are its own.
  get_target_property(options ${name} COMPILE_OPTIONS)
  get_directory_property(folder_options COMPILE_OPTIONS)
  if(NOT "${options}" STREQUAL "${folder_options}")
    fh_pch_header_list(headers ${kind})
    target_precompile_headers(${name} PRIVATE ${headers})
  else()
    fh_pch_producer(${kind})
    target_precompile_headers(${name} REUSE_FROM fh_pch_${kind})
  endif()
endfunction()

function(fh_module name)
  cmake_parse_arguments(M "TREE" "" "DEPS;SYSTEM" ${ARGN})
  if(M_TREE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_SYSTEM})
    fh_precompile_headers(${name} lib)
    fh_unity_build(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_SYSTEM})
  endif()
endfunction()

# With FH_UNITY (on by default) the files of a library or a test program compile together, up
# to FH_UNITY_BATCH files a translation unit: what they share (the project headers they include,
# the templates the standard library and GoogleTest instantiate for them) is parsed and compiled
# once per unit instead of once per file. Measured on the Lua tests' 24 files: 34 s one by one,
# 25 s in units of 8, 17.5 s as one unit. Each file's own names must then differ from those of
# every other file of its target, anonymous namespaces and static functions included, and a
# file whose macros must not reach the files after it sets SKIP_UNITY_BUILD_INCLUSION. Configure
# with -DFH_UNITY=OFF to compile each file alone (faster to rebuild after editing one file).
option(FH_UNITY "Compile the files of each library and test program together" ON)
set(FH_UNITY_BATCH 24 CACHE STRING "Most files in one translation unit with FH_UNITY")

function(fh_unity_build name)
  if(FH_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FH_UNITY_BATCH})
  endif()
endfunction()

function(fh_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE FH_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  fh_precompile_headers(${name} test)
  fh_unity_build(${name})
  if(FH_TEST_BATCHES)
    fh_add_test_batches(${name})
  else()
    # Parameterised cases keep the names their generators give (or their index): a printed
    # parameter can hold object bytes that change from run to run and break the test list.
    # Each case's name starts with its program's, so `ctest -R test_game_gym_machines` runs
    # that program's cases.
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# One ctest entry per test case costs a process start per case (under the sanitizers most of
# the tests' time). With FH_TEST_BATCHES (CI sets it) each program runs as FH_TEST_SHARDS
# processes instead, GoogleTest's sharding splitting its cases among them; every case still
# runs, and the main() resets the shared state before each one. The entries are named
# <program>.shard<i>; a failure's output names the failing cases.
option(FH_TEST_BATCHES "Run each test program as a few shards instead of a process per case" OFF)
set(FH_TEST_SHARDS 3 CACHE STRING "Shards per test program with FH_TEST_BATCHES")

function(fh_add_test_batches name)
  foreach(index RANGE 1 ${FH_TEST_SHARDS})
    math(EXPR shard "${index} - 1")
    add_test(NAME ${name}.shard${index} COMMAND ${name})
    set_tests_properties(${name}.shard${index} PROPERTIES TIMEOUT 1200
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${FH_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order, so a new module
# only needs its own CMakeLists.txt. Modules list their dependencies by target name; CMake
# resolves them after all folders are read, so the order here does not matter.
function(fh_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
