include(GoogleTest)

# quillon_add_test(NAME [QT] SOURCES file... LIBS target...)
# A GoogleTest program whose cases are listed when ctest runs, so building
# needs no display. QT programs get a main that creates the QApplication on
# the offscreen platform.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE quillon_qt_test_main)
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
