// Streaming copies: every byte lands, none beyond, whatever the alignment of
// either side and the length of the pieces before and after the streamed body.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "system/zukmemory.h"

TEST(ZUKMemoryStreaming, CopiesExactlyTheBlock)
{
    struct Row {
        size_t size, dstOffset, srcOffset;
    } rows[] = {
        {0, 0, 0},                    // nothing
        {1, 3, 5},                    // under the streaming size: plain copy
        {(256 << 10) - 1, 1, 0},      // just under
        {256 << 10, 0, 0},            // aligned, whole 64-byte steps
        {(256 << 10) + 1, 0, 0},      // one byte of tail
        {(256 << 10) + 63, 7, 0},     // unaligned destination, longest tail
        {(256 << 10) + 17, 15, 9},    // both unaligned
        {1920 * 1080 * 2, 0, 3},      // a 1080 UYVY picture, unaligned source
        {1920 * 1080 * 2 + 33, 9, 1}, // odd length
        {5, 13, 2},                   // shorter than the way to the first boundary
        {3840, 0, 0},                 // one 1080 UYVY line
        {5120 + 70, 3, 1},            // a v210 line and some, unaligned
    };
    const size_t guard = 64;
    // The unfenced stores (for blocks of any size, fenced at the end of a run)
    // and the fenced copy.
    for (bool store : {false, true})
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (store ? "StoreStreaming" : "CopyStreaming") << " size " << r.size
                                        << " dst+" << r.dstOffset << " src+" << r.srcOffset);
        std::vector<uint8_t> src(r.size + r.srcOffset);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = uint8_t(i * 131 + (i >> 8) * 7 + 1);
        std::vector<uint8_t> dst(guard + r.dstOffset + r.size + guard, 0xA5);
        uint8_t* to = dst.data() + guard + r.dstOffset;
        if (store) {
            ZUKMemory::StoreStreaming(to, src.data() + r.srcOffset, r.size);
            ZUKMemory::StreamFence();
        } else {
            ZUKMemory::CopyStreaming(to, src.data() + r.srcOffset, r.size);
        }
        size_t wrong = 0;
        for (size_t i = 0; i < r.size; ++i)
            wrong += to[i] != src[r.srcOffset + i];
        EXPECT_EQ(wrong, 0u);
        size_t touched = 0;
        for (size_t i = 0; i < guard + r.dstOffset; ++i)
            touched += dst[i] != 0xA5;
        for (size_t i = guard + r.dstOffset + r.size; i < dst.size(); ++i)
            touched += dst[i] != 0xA5;
        EXPECT_EQ(touched, 0u);
    }
}
