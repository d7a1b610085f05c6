include(GoogleTest)

# quillon_add_test(NAME [QT] [LIBXML] SOURCES file... LIBS target...)
# A GoogleTest program whose cases are listed when ctest runs, so building
# needs no display. QT programs get a main that creates the QApplication on
# the offscreen platform; LIBXML programs (those that parse XML) a main that
# sets libxml2 up first, as the program's main does.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "QT;LIBXML" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT AND ARG_LIBXML)
    target_link_libraries(${name} PRIVATE quillon_qt_libxml_test_main)
  elseif(ARG_QT)
    target_link_libraries(${name} PRIVATE quillon_qt_test_main)
  elseif(ARG_LIBXML)
    target_link_libraries(${name} PRIVATE quillon_libxml_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUILLON_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUILLON_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
