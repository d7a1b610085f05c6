include_guard(GLOBAL)
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/QuillonPrecompiledHeaders.cmake)

# Test programs are compiled once and run once, so their own code is built
# without optimisation, which halves its compile time; the libraries under
# test keep the build type's optimisation. GoogleTest's headers, with Qt's
# for the widget tests, are precompiled once for all test programs.
set(QUILLON_TEST_PRECOMPILED_HEADERS
  <gmock/gmock.h> <gtest/gtest.h> <string> <string_view> <vector>)

# quillon_test_code(TARGET [QT])
function(quillon_test_code target)
  cmake_parse_arguments(ARG "QT" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -O0)
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    set(pch quillon_qt_test_precompiled)
    if(NOT TARGET ${pch})
      quillon_precompiled_headers(${pch} LIBS Qt6::Widgets GTest::gmock OPTIONS -O0
        HEADERS ${QUILLON_TEST_PRECOMPILED_HEADERS} ${QUILLON_QT_PRECOMPILED_HEADERS})
    endif()
  else()
    set(pch quillon_test_precompiled)
    if(NOT TARGET ${pch})
      quillon_precompiled_headers(${pch} LIBS GTest::gmock OPTIONS -O0
        HEADERS ${QUILLON_TEST_PRECOMPILED_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# quillon_add_test(NAME [QT] [LIBXML] SOURCES file... LIBS target...)
# A GoogleTest program whose cases are listed when ctest runs, so building
# needs no display. QT programs get a main that creates the QApplication on
# the offscreen platform; LIBXML programs (those that parse XML) a main that
# sets libxml2 up first, as the program's main does.
# The program sees its own folder, as the libraries do, and is one of
# quillon_test_programs, which builds what ctest runs.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "QT;LIBXML" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT AND ARG_LIBXML)
    target_link_libraries(${name} PRIVATE quillon_qt_libxml_test_main)
    quillon_test_code(${name} QT)
  elseif(ARG_QT)
    target_link_libraries(${name} PRIVATE quillon_qt_test_main)
    quillon_test_code(${name} QT)
  elseif(ARG_LIBXML)
    target_link_libraries(${name} PRIVATE quillon_libxml_test_main)
    quillon_test_code(${name})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    quillon_test_code(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  quillon_include_own_folder(${name})
  target_compile_definitions(${name} PRIVATE
    QUILLON_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUILLON_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  quillon_test_needs(${name})
endfunction()

# quillon_test_needs(TARGET...): programs a registered test runs.
function(quillon_test_needs)
  if(NOT TARGET quillon_test_programs)
    add_custom_target(quillon_test_programs)
  endif()
  add_dependencies(quillon_test_programs ${ARGN})
endfunction()
