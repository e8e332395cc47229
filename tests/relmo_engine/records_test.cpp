/*
 * Exercises the engine's raw buffer and the three records the engine passes about: video image,
 * status and audio blip. The records are driven through integer keys, with SetType answering a
 * return code and the Query calls reading the item back, so most checks pair a code with the value
 * left behind. Some items are tied together: setting a size item makes the block whose address
 * another key returns. Each test builds its own objects, but within a test the later expectations
 * rest on the earlier calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "enginebuffer.h"
#include "enginedatablip.h"
#include "enginedatavideoimage.h"
#include "enginestatus.h"

// The size in use and the mapped capacity are separate. Shrinking to 16 leaves 64 bytes mapped, so
// growing back to 64 finds byte 63 as it was written.
TEST(EngineBuffer, ReuseKeepsContentsAndResizeDiscardsThem)
{
    EngineBuffer b(64);
    ASSERT_NE(b.GetBuffer(), nullptr);
    memset(b.GetBuffer(), 0xAB, 64);
    b.SetSizeWithReuse(16);
    EXPECT_EQ(b.GetSize(), 16u);
    EXPECT_EQ(b.GetActualSize(), 64u);
    b.SetSizeWithReuse(64);
    EXPECT_EQ(static_cast<unsigned char*>(b.GetBuffer())[63], 0xAB);
    b.SetSize(32);  // new mapping: fresh zero pages
    EXPECT_EQ(b.GetActualSize(), 32u);
    EXPECT_EQ(static_cast<unsigned char*>(b.GetBuffer())[0], 0);
    // Size 0 gives the mapping up, so both the address and the capacity go.
    b.SetSize(0);
    EXPECT_EQ(b.GetBuffer(), nullptr);
    EXPECT_EQ(b.GetActualSize(), 0u);
}

namespace {

// The kernel's flags of the mapping that holds `address` ("VmFlags:" of
// /proc/self/smaps), empty when none holds it.
std::string MappingFlags(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        // A mapping's header line starts with "from-to" in hex, and its first colon comes after
        // the dash; the "Name: value" lines that follow belong to it until the next header. The
        // returned flags keep the blank after "VmFlags:" and get one more at the end, so a search
        // for " hg " also matches the first or last flag and never part of another word.
        if (std::sscanf(line.c_str(), "%llx-%llx ", &from, &to) == 2 && line.find(':') > line.find('-'))
            inside = at >= from && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return std::string();
}

}  // namespace

// A picture-sized buffer asks for huge pages and stays out of child
// processes (a fork neither shares nor copies it); a small one is an
// ordinary mapping. Either way its bytes are the buffer's own, and a buffer
// just past a huge page's size holds all of its bytes.
TEST(EngineBuffer, PictureSizedBuffersAskForHugePagesAndStayOutOfChildren)
{
    // 4147200 bytes is not a whole number of 2 MiB pages (two are 4194304), yet the capacity must
    // be reported as asked, not rounded up.
    EngineBuffer picture(1920u * 1080u * 2u);
    ASSERT_NE(picture.GetBuffer(), nullptr);
    EXPECT_EQ(picture.GetActualSize(), 1920u * 1080u * 2u);
    const std::string flags = MappingFlags(picture.GetBuffer());
    ASSERT_FALSE(flags.empty());
    EXPECT_NE(flags.find(" hg "), std::string::npos) << flags;  // MADV_HUGEPAGE
    EXPECT_NE(flags.find(" dc "), std::string::npos) << flags;  // MADV_DONTFORK
    EXPECT_EQ(flags.find(" sh "), std::string::npos) << flags;  // private

    EngineBuffer small(4096);
    ASSERT_NE(small.GetBuffer(), nullptr);
    EXPECT_EQ(MappingFlags(small.GetBuffer()).find(" hg "), std::string::npos);

    // 2097153 bytes: index 2097152 lies in the next huge page, so a mapping cut down to whole huge
    // pages would fault at the write below.
    EngineBuffer past((2u << 20) + 1u);
    auto* bytes = static_cast<unsigned char*>(past.GetBuffer());
    ASSERT_NE(bytes, nullptr);
    bytes[0] = 1;
    bytes[(2u << 20)] = 2;  // the last byte
    EXPECT_EQ(bytes[0] + bytes[2u << 20], 3);
    past.Free();
    // The old address is only looked up here, not read. Looking for the flag, not for an empty
    // answer, allows for another mapping having taken the address since.
    EXPECT_TRUE(MappingFlags(bytes).find(" dc ") == std::string::npos) << "the whole mapping went";
}

TEST(EngineBuffer, AppendBeyondCapacityKeepsBytesInFront)
{
    EngineBuffer a(8);
    for (int i = 0; i < 8; ++i)
        static_cast<unsigned char*>(a.GetBuffer())[i] = uint8_t(i + 1);
    // 8 + 5000 = 5008 bytes no longer fit one 4096-byte page, so the growth must carry the first
    // eight bytes along.
    ASSERT_TRUE(a.AppendSize(5000));
    EXPECT_EQ(a.GetSize(), 5008u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(a.GetBuffer())[i], i + 1);

    EngineBuffer x(4), y(4);
    x.SetVal32(0x11223344, -1);
    y.SetVal32(0x55667788, -1);
    x += y;
    ASSERT_EQ(x.GetSize(), 8u);
    uint32_t w[2];
    memcpy(w, x.GetBuffer(), 8);
    EXPECT_EQ(w[0], 0x11223344u);
    EXPECT_EQ(w[1], 0x55667788u);
    // Source and target are the same buffer, so the append must still find the old eight bytes
    // after it has grown the buffer. The copy then starts at offset 8.
    x += x;  // appending to itself doubles the contents
    ASSERT_EQ(x.GetSize(), 16u);
    memcpy(w, static_cast<char*>(x.GetBuffer()) + 8, 8);
    EXPECT_EQ(w[0], 0x11223344u);
}

TEST(EngineBuffer, EqualityNeedsMappingsAndBytes)
{
    EngineBuffer a, b;
    EXPECT_FALSE(a == b);  // two empty buffers are not equal
    a.SetSize(8);
    b.SetSize(8);
    EXPECT_TRUE(a == b);
    b.SetVal32(1, 1);
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
}

// Item 9 is the size, 15 the block's address and 16 its capacity. A size that is negative or above
// 284164096 is refused with 4, and the old size and block stay.
TEST(EngineDataVideoImage, BufferKeysAndBounds)
{
    EngineDataVideoImage v;
    EXPECT_EQ(v.QueryPointer(15), nullptr);
    EXPECT_EQ(v.QueryInt64(16), 0);
    EXPECT_EQ(v.SetType(9, 1000L), 0);
    EXPECT_NE(v.QueryPointer(15), nullptr);
    EXPECT_GE(v.QueryInt64(16), 1000);
    void* before = v.QueryPointer(15);
    EXPECT_EQ(v.SetType(9, 284164097L), 4);
    EXPECT_EQ(v.SetType(9, -1L), 4);
    EXPECT_EQ(v.QueryInt64(9), 1000);
    EXPECT_EQ(v.QueryPointer(15), before);
    EXPECT_EQ(v.SetType(9, 500L), 0);
    EXPECT_EQ(v.QueryPointer(15), before);  // smaller sizes keep the block
    // The largest size itself is taken (a mapping: its pages stay untouched).
    EXPECT_EQ(v.SetType(9, 284164096L), 0);
    EXPECT_EQ(v.QueryInt64(9), 284164096L);
    EXPECT_GE(v.QueryInt64(16), 284164096L);
    EXPECT_EQ(v.SetType(9, 0L), 0);
    EXPECT_EQ(v.QueryPointer(15), nullptr) << "no address while the size is 0";
}

TEST(EngineDataVideoImage, ItemsScanAndTypedOnlyKeys)
{
    EngineDataVideoImage v;
    // A refused value leaves the item as it was: 3 answers 8 and the item still reads 0, while 2
    // is stored.
    EXPECT_EQ(v.SetType(10, 3L), 8);
    EXPECT_EQ(v.QueryInt64(10), 0);
    EXPECT_EQ(v.SetType(10, 2L), 0);
    EXPECT_EQ(v.QueryInt64(10), 2);
    // Item 4 takes no integer. It is read as a rectangle, whose width comes from item 2.
    EXPECT_EQ(v.SetType(4, 5L), 3);
    EXPECT_EQ(v.SetType(2, 1920L), 0);
    EXPECT_EQ(v.SetType(3, 1080L), 0);
    EXPECT_EQ(v.QueryRect(4).QueryWidth(), 1920);
    // Any nonzero value of this item reads back as 1: 7 goes in, 1 comes out.
    EXPECT_EQ(v.SetType(14, 7L), 0);
    EXPECT_EQ(v.QueryInt64(14), 1);
    EXPECT_EQ(v.SetType(12, 9L), 0);
    v.Reset();
    EXPECT_EQ(v.QueryInt64(12), 9);  // reserved item survives Reset
    EXPECT_EQ(v.QueryInt64(2), 0);
    EXPECT_TRUE(v.IsSameId(std::string("EngineDataVideoImage")));
}

TEST(EngineDataVideoImage, CopyCompareAndSwap)
{
    EngineDataVideoImage a, b;
    a.SetType(2, 8L);
    a.SetType(3, 2L);
    a.SetType(5, 0x32767579L);
    // The size comes first, as item 15 has no address to fill until there is one.
    a.SetType(9, 32L);
    memset(a.QueryPointer(15), 7, 32);
    a.SetType(11, 123456L);
    a.SetType(13, 99L);
    a.SetType(8, ZUKTimeBase(50, 1));
    EXPECT_TRUE(a != b);
    a.CopyAllViaSetQuery(&a, &b);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(static_cast<unsigned char*>(b.QueryPointer(15))[31], 7);
    b.SetType(13, 1L);  // not compared
    EXPECT_TRUE(a == b);
    // Changing one byte through b's address must not show in a, so the copy has its own block and
    // the comparison covers the picture's bytes.
    static_cast<unsigned char*>(b.QueryPointer(15))[0] = 1;
    EXPECT_TRUE(a != b);

    EngineStatus s;
    // A record of another type is refused with 3 and a keeps its items; with a matching one the
    // contents change places, so a ends up with c's empty ones.
    EXPECT_EQ(a.Swap(a, s), 3);
    EXPECT_EQ(a.QueryInt64(11), 123456);
    EngineDataVideoImage c;
    EXPECT_EQ(a.Swap(a, c), 0);
    EXPECT_EQ(c.QueryInt64(11), 123456);
    EXPECT_EQ(a.QueryInt64(11), 0);
}

TEST(EngineStatus, RealItemsAndCopy)
{
    EngineStatus s;
    // 42 is a marker: the query of item 20 answers 0 yet must leave the variable alone.
    double x = 42;
    EXPECT_EQ(s.QueryTypeDouble(20, x), 0);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(s.SetType(2, 7.0), 0);
    EXPECT_EQ(s.QueryInt64(2), 0);
    s.SetType(15, 12.5);
    s.SetType(16, 3.25);
    s.SetType(17, 1234567890123L);
    s.SetType(24, -5L);
    // The value has 33 bits. The top one is lost, and the rest reads back as 4294967295, not as
    // -1.
    s.SetType(7, long(0x1FFFFFFFF));  // stored in 32 bits
    EXPECT_EQ(s.QueryInt64(7), 0xFFFFFFFF);
    EXPECT_EQ(s.SetType(15, 1L), 3);  // integer accessors do not know 15
    EngineStatus t;
    s.CopyAllViaSetQuery(&s, &t);
    EXPECT_TRUE(s == t);
    t.QueryTypeDouble(15, x);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(t.QueryInt64(17), 1234567890123L);
    EXPECT_EQ(t.QueryInt64(24), -5);
}

TEST(EngineDataBlip, ResetAppendAndCompare)
{
    EngineDataBlip a;
    EXPECT_EQ(a.QueryInt64(14), 100);
    a.SetType(14, 50L);
    a.Reset();
    EXPECT_EQ(a.QueryInt64(14), 100);
    a.SetType(9, 2L);
    a.SetType(3, 8L);
    EngineDataBlip b;
    b.SetType(9, 1L);
    b.SetType(3, 4L);
    memset(b.QueryPointer(2), 0x5A, 4);
    // Channels (item 9) and bytes (item 3) add up: 2 + 1 = 3 and 8 + 4 = 12. Byte 11 is the last
    // of those appended.
    a += b;
    EXPECT_EQ(a.QueryInt64(9), 3);
    EXPECT_EQ(a.QueryInt64(3), 12);
    EXPECT_EQ(static_cast<unsigned char*>(a.QueryPointer(2))[11], 0x5A);
    EngineDataBlip empty;
    a += empty;
    EXPECT_EQ(a.QueryInt64(3), 12);
    // Channels past the format's 16 are refused whole: the count and the bytes still agree.
    const auto block = [](long channels) {
        EngineDataBlip b;
        b.SetType(9, channels);
        b.SetType(3, 2 * channels);
        return b;
    };
    // 10 + 10 = 20 channels is over 16, so nothing is added; 10 + 6 = 16 just fits, with 20 + 12 =
    // 32 bytes.
    EngineDataBlip ten = block(10);
    ten += block(10);
    EXPECT_EQ(ten.QueryInt64(9), 10);
    EXPECT_EQ(ten.QueryInt64(3), 20);
    ten += block(6);
    EXPECT_EQ(ten.QueryInt64(9), 16);
    EXPECT_EQ(ten.QueryInt64(3), 32);
    EngineDataBlip c;
    a.CopyAllViaSetQuery(&a, &c);
    EXPECT_TRUE(a == c);
    a.SetType(4, 10L);
    a.SetType(13, 11L);
    EngineDataBlip d;
    // This copy takes the describing items but not the data: d's byte count stays 0 although a
    // holds 12 bytes.
    a.CopyPriorViaSetQuery(&a, &d);
    EXPECT_EQ(d.QueryInt64(4), 10);
    EXPECT_EQ(d.QueryInt64(13), 11);
    EXPECT_EQ(d.QueryInt64(3), 0);
}
