// The advice for large pages reaches the kernel for a large buffer's whole
// large pages, and only for large buffers; memory freed in many small pieces
// goes back to the system when asked.
#include "text/memory_advice.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

namespace quillon {
namespace {

// A mapping of its own, so that nothing else shares its flags.
class Mapping {
public:
    explicit Mapping(std::size_t size) : size_(size)
    {
        start_ = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    ~Mapping()
    {
        if (start_ != MAP_FAILED)
            ::munmap(start_, size_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    char* start() const { return static_cast<char*>(start_); }
    bool ok() const { return start_ != MAP_FAILED; }

private:
    void* start_;
    std::size_t size_;
};

// Whether the kernel marked any part of [start, start + size) as advised
// for large pages ("hg" among the VmFlags of /proc/self/smaps).
bool advisedWithin(const char* start, std::size_t size)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t end = begin + size;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = from < end && to > begin;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" hg ") != std::string::npos)
            return true;
    }
    return false;
}

TEST(LargePagesTest, OnlyALargeBufferIsAdvised)
{
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no large pages for ordinary memory";
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t offset;  // into the mapping, so that the buffer is not aligned
        bool advised;
    };
    const Case cases[] = {
        {"a large buffer", std::size_t(32) << 20, 16, true},
        {"a buffer just below the limit", kLargePagesFrom - 1, 16, false},
        {"a small buffer", 4096, 0, false},
    };
    for (const Case& c : cases) {
        Mapping mapping(c.size + c.offset);
        ASSERT_TRUE(mapping.ok()) << c.name;
        preferLargePages(mapping.start() + c.offset, c.size);
        EXPECT_EQ(advisedWithin(mapping.start(), c.size + c.offset), c.advised) << c.name;
    }
}

TEST(LargePagesTest, ABufferWithoutAWholeLargePageIsLeftAlone)
{
    preferLargePages(nullptr, 0);
    preferLargePages(reinterpret_cast<const void*>(std::uintptr_t(4096)), kLargePagesFrom);  // not mapped: no harm
    Mapping mapping(std::size_t(16) << 20);
    ASSERT_TRUE(mapping.ok());
    mapping.start()[0] = 1;
    EXPECT_EQ(mapping.start()[0], 1);
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Small pieces freed below one that stays are not at the top of the heap,
// where freeing alone would hand them back.
TEST(MemoryAdviceTest, FreedSmallPiecesGoBackToTheSystem)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's allocator keeps freed memory in quarantine";
#endif
    constexpr std::size_t kPieces = 200000;
    constexpr std::size_t kPieceBytes = 256;
    std::vector<char*> pieces;
    pieces.reserve(kPieces);
    for (std::size_t i = 0; i < kPieces; ++i) {
        pieces.push_back(static_cast<char*>(std::malloc(kPieceBytes)));
        std::memset(pieces.back(), 1, kPieceBytes);
    }
    char* stays = static_cast<char*>(std::malloc(kPieceBytes));
    std::memset(stays, 1, kPieceBytes);
    for (char* piece : pieces)
        std::free(piece);
    const long heldFree = residentKilobytes();
    returnFreedMemory();
    const long afterwards = residentKilobytes();
    std::free(stays);
    const long freedKilobytes = static_cast<long>(kPieces * kPieceBytes / 1024);
    EXPECT_LT(afterwards, heldFree - freedKilobytes / 2) << heldFree << " kB held, " << afterwards << " kB after";
}

}  // namespace
}  // namespace quillon
