# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the language level, the warnings and Qt's strict conversions,
# so every library and test program is built the same way.
add_library(zembrin_options INTERFACE)
target_compile_features(zembrin_options INTERFACE cxx_std_20)
# The version header generated from project(): #include "zembrin/Version.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${PROJECT_BINARY_DIR}/generated/zembrin/Version.h
               @ONLY)
target_include_directories(zembrin_options INTERFACE ${PROJECT_BINARY_DIR}/generated)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(zembrin_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wshadow -Wnon-virtual-dtor
  -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(ZEMBRIN_WARNINGS_AS_ERRORS)
  target_compile_options(zembrin_options INTERFACE -Werror)
endif()
# GBK bytes live everywhere: every step between bytes and QString must be explicit.
target_compile_definitions(zembrin_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_KEYWORDS)
if(ZEMBRIN_SANITIZE)
  set(_zembrin_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(zembrin_options INTERFACE ${_zembrin_san})
  target_link_options(zembrin_options INTERFACE ${_zembrin_san})
endif()

# zembrin_register_test(<program> [SHARDS n]): the program's cases as n tests for CTest, each a
# process that runs every n-th case (GoogleTest's sharding). Most cases take less time than
# starting a Qt program, under the sanitizers above all: one process per case spent minutes on
# 800 start-ups. A program with long waits in it (deadlines, slow sites) gets more shards, so
# that CTest can run them side by side. One case: `<program> --gtest_filter=Suite.Case`.
function(zembrin_register_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name}.${shard})
    add_test(NAME ${test} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES TIMEOUT 300 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# zembrin_add_test(<name> [QT] [SHARDS n] SOURCES ... LIBS ...): one GoogleTest program per
# folder. With QT the program gets a QApplication; widget tests run under the offscreen platform.
function(zembrin_add_test name)
  cmake_parse_arguments(ARG "QT" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zembrin_options ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE zembrin_qt_test_main)
    zembrin_test_build_options(${name} QT)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    zembrin_test_build_options(${name})
  endif()
  zembrin_register_test(${name} SHARDS ${ARG_SHARDS})
endfunction()

# A test program's own code runs for microseconds, so it is not optimised: at -O2 the test
# files took twice as long to compile and were most of the build. The code under test keeps
# the build type's optimisation. With QT the program shares the precompiled headers of the
# programs with a window (tests/support).
function(zembrin_test_build_options name)
  cmake_parse_arguments(ARG "QT" "" "" ${ARGN})
  target_compile_options(${name} PRIVATE -O0)
  if(ZEMBRIN_TEST_PCH AND ARG_QT)
    target_precompile_headers(${name} REUSE_FROM zembrin_qt_test_headers)
  elseif(ZEMBRIN_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM zembrin_test_headers)
  endif()
endfunction()
