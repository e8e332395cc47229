// Register database: once built, the lookups on the routing path and the
// class, decoder and value look-ups allocate no memory. Its own executable,
// because it replaces the global operator new to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "kdr7registerexpert.h"
#include "zukreplacednew.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* zuktest::ReplacedAllocate(std::size_t size) noexcept
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

namespace {

using RE = CKDR7RegisterExpert;

TEST(RegDbNoAlloc, LookupsAfterTheBuildDoNotAllocate)
{
    ASSERT_TRUE(RE::Allocate());
    const std::string readOnly = "kRegClass_ReadOnly";
    const std::string routing = "kRegClass_Routing";
    const std::string unknown = "kRegClass_Unknown";
    std::string value;

    const long before = gAllocations.load();
    long checks = 0;
    for (uint32_t id = 0; id <= 133; ++id) {
        uint32_t reg = 0, index = 0;
        if (RE::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(id), reg, index))
            checks += RE::GetInputCrosspointID(reg, index) == static_cast<KDR7InputCrosspointID>(id);
    }
    for (uint32_t reg = 0; reg < 12000; reg += 7) {
        checks += RE::IsRegisterInClass(reg, readOnly);
        checks += RE::IsRegisterInClass(reg, routing);
        checks += RE::IsRegisterInClass(reg, unknown);
        KDR7RegDecoder kind = KDR7RegDecoder::Default;
        checks += RE::GetRegisterDecoder(reg, kind);
    }
    value = RE::GetDisplayValue(2, 5);      // default decoder: empty text
    value = RE::GetDisplayValue(2312, 5);   // no decoder
    value = RE::GetDisplayName(1);          // "kRegCh1Control" fits the short-string buffer
    const long after = gAllocations.load();

    EXPECT_EQ(after - before, 0);
    EXPECT_GT(checks, 124);
    EXPECT_EQ(value, "kRegCh1Control");
}

}  // namespace
