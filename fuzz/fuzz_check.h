#pragma once
// A failed property in a fuzz target: print what was expected and abort, so
// libFuzzer keeps the input as a crash.

#include <string>
#include <string_view>

namespace quillon::fuzz {

[[noreturn]] void fail(std::string_view property, std::string_view detail = {});

// Whether the bytes are well-formed UTF-8 (no overlong or surrogate check:
// enough to tell text from stray 8-bit bytes).
bool isValidUtf8(std::string_view text);

// Shows bytes with control characters and bytes above 126 escaped, for messages.
std::string printable(std::string_view bytes, std::size_t limit = 200);

}  // namespace quillon::fuzz

// Kept as a macro so the message names the condition and its place.
#define FUZZ_CHECK(condition, detail)                                                      \
    do {                                                                                   \
        if (!(condition))                                                                  \
            ::quillon::fuzz::fail(#condition " at " __FILE__ ":" FUZZ_CHECK_LINE, detail); \
    } while (false)
#define FUZZ_CHECK_STRINGIFY(x) #x
#define FUZZ_CHECK_LINE_OF(x) FUZZ_CHECK_STRINGIFY(x)
#define FUZZ_CHECK_LINE FUZZ_CHECK_LINE_OF(__LINE__)
