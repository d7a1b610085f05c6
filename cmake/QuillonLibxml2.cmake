# libxml2 through pkg-config, within the versions the code is written for.
# The lower bound is the oldest release with what the parser relies on; the
# upper bound is the first release the code is not known to work with
# (2.13 gave each attribute a pointer to its ID, which changes what freeing
# an ID attribute does in the streamed parse). The code checks the same range
# when it compiles (xmldoc/internal/libxml_version.h).
set(QUILLON_LIBXML2_MINIMUM 2.9.10)
set(QUILLON_LIBXML2_BELOW 2.13.0)

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
if(LIBXML2_VERSION VERSION_LESS QUILLON_LIBXML2_MINIMUM OR NOT LIBXML2_VERSION VERSION_LESS QUILLON_LIBXML2_BELOW)
  message(FATAL_ERROR
    "libxml2 ${LIBXML2_VERSION} was found; Quillon is built with libxml2 from ${QUILLON_LIBXML2_MINIMUM} "
    "up to, not including, ${QUILLON_LIBXML2_BELOW}.")
endif()

# The same bounds as LIBXML_VERSION numbers (2.9.10 is 20910), for the
# compile-time check.
function(quillon_libxml_version_number version out)
  string(REPLACE "." ";" parts "${version}")
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 patch)
  math(EXPR number "${major} * 10000 + ${minor} * 100 + ${patch}")
  set(${out} ${number} PARENT_SCOPE)
endfunction()
quillon_libxml_version_number(${QUILLON_LIBXML2_MINIMUM} QUILLON_LIBXML2_MINIMUM_NUMBER)
quillon_libxml_version_number(${QUILLON_LIBXML2_BELOW} QUILLON_LIBXML2_BELOW_NUMBER)
