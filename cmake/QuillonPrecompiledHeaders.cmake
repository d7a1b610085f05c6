include_guard(GLOBAL)

# quillon_precompiled_headers(NAME LIBS target... OPTIONS option... HEADERS header...)
# Builds the HEADERS once as a precompiled header for the targets that
# reuse it (target_precompile_headers(... REUSE_FROM NAME)). GCC takes a
# precompiled header only into a file compiled with the same options and at
# least the same macros defined, so NAME links the fewest libraries its
# users all link (their macros are a superset) and has the OPTIONS they add.
function(quillon_precompiled_headers name)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS;HEADERS" ${ARGN})
  set(source "${CMAKE_BINARY_DIR}/precompiled/${name}.cpp")
  file(GENERATE OUTPUT "${source}" CONTENT "// Compiled only to build the precompiled header.\n")
  add_library(${name} OBJECT "${source}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
