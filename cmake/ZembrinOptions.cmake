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

# zembrin_add_test(<name> [QT] SOURCES ... LIBS ...): one GoogleTest program per folder. With QT
# the program gets a QApplication; widget tests run under the offscreen platform.
function(zembrin_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zembrin_options ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE zembrin_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # Every parametrized case carries a name of its own; the printed parameter (bytes and
    # addresses for a plain struct) would only make the test's name long and differ per run.
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
