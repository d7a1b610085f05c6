#pragma once
// The libxml2 versions this code is written for, checked where it compiles,
// and the one spelling of the error callback's argument for all of them.

#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <type_traits>

// The range comes from cmake/QuillonLibxml2.cmake, which checks it when the
// build is configured; here it catches headers that differ from that library.
#if !defined(QUILLON_LIBXML2_MINIMUM_NUMBER) || !defined(QUILLON_LIBXML2_BELOW_NUMBER)
#error "Build through CMake, which states the libxml2 versions (cmake/QuillonLibxml2.cmake)"
#endif
#if LIBXML_VERSION < QUILLON_LIBXML2_MINIMUM_NUMBER || LIBXML_VERSION >= QUILLON_LIBXML2_BELOW_NUMBER
#error "These libxml2 headers are outside the versions Quillon is written for (cmake/QuillonLibxml2.cmake)"
#endif

namespace quillon {

// libxml2 2.12 made the error handed to a structured error callback const.
#if LIBXML_VERSION >= 21200
using XmlErrorArg = const xmlError*;
#else
using XmlErrorArg = xmlErrorPtr;
#endif
static_assert(std::is_same_v<xmlStructuredErrorFunc, void (*)(void*, XmlErrorArg)>,
              "the structured error callback of these headers takes another argument");

}  // namespace quillon
