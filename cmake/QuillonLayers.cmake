# Each target sees its own folder and the folders of the targets it links,
# nothing more. Includes are written from the project root
# ("text/line_list.h"); a target's include root in the build tree holds one
# link, to the target's own source folder, and reaches its dependants through
# target_link_libraries. A lower layer that includes a header of a higher one
# therefore fails to compile: no include path it has leads there.

get_filename_component(QUILLON_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# quillon_include_own_folder(TARGET)
# Gives TARGET, and whatever links it, the folder of the CMakeLists.txt that
# calls this, under its path from the project root.
function(quillon_include_own_folder target)
  file(RELATIVE_PATH folder "${QUILLON_SOURCE_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# quillon_add_layer_check(TARGET SEES header... BLIND_TO header...)
# A test that preprocesses one include of each header with exactly the
# include paths TARGET compiles with: every SEES header must be found (the
# target's own folder and the layers below it), every BLIND_TO header must
# not be (the layers above it and beside it). Quoted names are paths from
# the project root; <name> is a library header.
function(quillon_add_layer_check target)
  cmake_parse_arguments(ARG "" "" "SEES;BLIND_TO" ${ARGN})
  add_test(NAME layers_${target}
    COMMAND ${CMAKE_COMMAND}
      "-DCOMPILER=${CMAKE_CXX_COMPILER}"
      "-DSTANDARD=${CMAKE_CXX20_STANDARD_COMPILE_OPTION}"
      "-DINCLUDES=$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>"
      "-DSOURCE_ROOT=${QUILLON_SOURCE_ROOT}"
      "-DSEES=${ARG_SEES}"
      "-DBLIND_TO=${ARG_BLIND_TO}"
      "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/layers_${target}"
      -P "${QUILLON_SOURCE_ROOT}/cmake/check_layer.cmake")
  set_tests_properties(layers_${target} PROPERTIES LABELS build)
endfunction()
