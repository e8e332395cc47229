// Host buffer: borrowing, owning and copying (run under the sanitizers, which
// catch a double free or a free of borrowed memory), typed access, the ring
// difference, the text forms; and the segmented transfer description.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <sstream>
#include <vector>

#include "kdr7publicinterface.h"

namespace {

// Fills n bytes with first, first + 1 and so on, so Bytes(5, 1) is 1 to 5. With first left at 0
// each byte equals its own offset, which lets the tests below read expected values as positions.
std::vector<uint8_t> Bytes(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

}  // namespace

// Follows one buffer through its non-owning states. The vector keeps the memory throughout, so the
// sanitizers would report any attempt by the buffer to free it.
TEST(HostBuffer, BorrowAndEmptyForms) {
    std::vector<uint8_t> mem = Bytes(16);
    // A zero length or a null address alone makes the whole buffer empty; the count of 100 given
    // with nullptr is dropped rather than kept.
    EXPECT_TRUE(KDR7Buffer(mem.data(), 0).IsNULL());
    EXPECT_TRUE(KDR7Buffer(nullptr, 100).IsNULL());
    EXPECT_EQ(KDR7Buffer(nullptr, 100).GetByteCount(), 0u);
    KDR7Buffer b(mem.data(), mem.size());
    EXPECT_FALSE(b.IsAllocatedBySDK());
    EXPECT_EQ(b.GetHostPointer(), mem.data());
    // Set wants address and length to agree. A pointer with length 0, or nullptr with length 4,
    // returns false and leaves the buffer empty, while nullptr with 0 is an accepted way to clear
    // it.
    EXPECT_FALSE(b.Set(mem.data(), 0));
    EXPECT_TRUE(b.IsNULL());
    EXPECT_FALSE(b.Set(nullptr, 4));
    EXPECT_TRUE(b.Set(nullptr, 0));
    EXPECT_TRUE(b.Deallocate());  // nothing owned: nothing happens
    // The fill writes through to the vector: offsets 0 to 7 become 0xAB, while offset 8 keeps its
    // original 8, which shows that the fill stops at the borrowed length.
    ASSERT_TRUE(b.SetAndFill(mem.data(), 8, 0xAB));
    EXPECT_EQ(mem[7], 0xAB);
    EXPECT_EQ(mem[8], 8);
    EXPECT_FALSE(b.SetAndFill(nullptr, 0, 1));  // succeeded, but empty
}

TEST(HostBuffer, OwnedBlocksAreZeroedAndReleased) {
    // Six is no multiple of 4 or 8, so a clear done in whole words would miss the last bytes; the
    // byte-by-byte loops would notice.
    KDR7Buffer six(6);
    ASSERT_TRUE(six.IsAllocatedBySDK());
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint8_t*>(six.GetHostPointer())[i], 0);
    // The address is kept to tell reuse from replacement, and the 0x55 pattern makes sure that
    // zeros seen afterwards come from Allocate and not from the first allocation.
    void* block = six.GetHostPointer();
    std::memset(block, 0x55, 6);
    ASSERT_TRUE(six.Allocate(6, false));  // same size: kept, zeroed whole
    EXPECT_EQ(six.GetHostPointer(), block);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint8_t*>(six.GetHostPointer())[i], 0) << i;

    // Asked page-aligned: an unaligned block is replaced by an aligned one.
    ASSERT_TRUE(six.Allocate(6, true));
    EXPECT_TRUE(six.IsPageAligned());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(six.GetHostPointer()) % KDR7Buffer::DefaultPageSize(), 0u);
    // Alignment is a minimum, not an exact match: the aligned block stays in place when the next
    // request of the same size does not ask for it.
    void* aligned = six.GetHostPointer();
    ASSERT_TRUE(six.Allocate(6, false));  // an aligned block serves an unaligned request
    EXPECT_EQ(six.GetHostPointer(), aligned);
    // Allocating zero bytes counts as success and acts as a release, so both the address and the
    // ownership flag are gone afterwards.
    ASSERT_TRUE(six.Allocate(0, true));
    EXPECT_TRUE(six.IsNULL());
    EXPECT_FALSE(six.IsAllocatedBySDK());

    KDR7Buffer owned(32);
    // Besides freeing the block, Deallocate must clear the ownership flag; otherwise the
    // destructor would free the same address again.
    EXPECT_TRUE(owned.Deallocate());
    EXPECT_TRUE(owned.IsNULL());
    EXPECT_FALSE(owned.IsAllocatedBySDK());

    std::vector<uint8_t> src = Bytes(5, 1);
    KDR7Buffer copy;
    ASSERT_TRUE(copy.CopyFrom(src.data(), 5));
    EXPECT_TRUE(copy.IsAllocatedBySDK());
    EXPECT_EQ(std::memcmp(copy.GetHostPointer(), src.data(), 5), 0);
    // A null source with a length fails, but a valid source with length 0 succeeds and empties the
    // buffer. Set differs here: it returns false for a pointer with length 0.
    EXPECT_FALSE(copy.CopyFrom(nullptr, 5));
    EXPECT_TRUE(copy.CopyFrom(src.data(), 0));
    EXPECT_TRUE(copy.IsNULL());

    // Copying from its own memory keeps the bytes (the block is zeroed or freed on the way).
    KDR7Buffer self;
    ASSERT_TRUE(self.CopyFrom(src.data(), 5));
    ASSERT_TRUE(self.CopyFrom(self.GetHostPointer(), 5));
    EXPECT_EQ(std::memcmp(self.GetHostPointer(), src.data(), 5), 0);
    // The length changes from 5 to 3, so this copy takes the path that replaces the block while
    // its source still lies inside it. Starting at offset 1, the first byte must be src[1], which
    // is 2.
    ASSERT_TRUE(self.CopyFrom(self.GetHostAddress(1), 3));
    EXPECT_EQ(static_cast<uint8_t*>(self.GetHostPointer())[0], src[1]);
    // Borrowing from the owned block it is about to free is refused.
    EXPECT_FALSE(self.Set(self.GetHostAddress(1), 2));
    // The refused Set does not keep the former contents: the buffer ends up empty and owns
    // nothing.
    EXPECT_TRUE(self.IsNULL());
    EXPECT_FALSE(self.IsAllocatedBySDK());

    // Both refused values, 0 and 3000, are no powers of two; 8192 and 4096 are, and are accepted.
    EXPECT_FALSE(KDR7Buffer::SetDefaultPageSize(0));
    EXPECT_FALSE(KDR7Buffer::SetDefaultPageSize(3000));
    EXPECT_TRUE(KDR7Buffer::SetDefaultPageSize(8192));
    EXPECT_EQ(KDR7Buffer::DefaultPageSize(), 8192u);
    // The default page size is static and outlives this test, so it is put at 4096 here instead of
    // leaving 8192 to whatever test runs next.
    EXPECT_TRUE(KDR7Buffer::SetDefaultPageSize(4096));
    EXPECT_GE(KDR7Buffer::HostPageSize(), 4096u);
}

// Assignment has several outcomes depending on the target: equal sizes write in place, other sizes
// make the target an owner, and an empty source empties it. The order of the blocks matters, since
// t8 is reused in the state the previous step left.
TEST(HostBuffer, CopyAndAssignment) {
    // The bytes run from 100 to 115, so offset 15 must read 115 after a full copy.
    std::vector<uint8_t> mem = Bytes(16, 100);
    const KDR7Buffer borrowed(mem.data(), mem.size());
    const KDR7Buffer copy(borrowed);  // a copy always owns
    EXPECT_TRUE(copy.IsAllocatedBySDK());
    EXPECT_NE(copy.GetHostPointer(), mem.data());
    EXPECT_TRUE(copy.IsContentEqual(borrowed));
    EXPECT_TRUE(KDR7Buffer(KDR7Buffer()).IsNULL());

    // Same size: writes into the borrowed memory.
    std::vector<uint8_t> target(16, 0);
    KDR7Buffer t16(target.data(), target.size());
    t16 = copy;
    EXPECT_EQ(t16.GetHostPointer(), target.data());
    EXPECT_FALSE(t16.IsAllocatedBySDK());
    EXPECT_EQ(target[15], 115);

    // Other size: owns a new copy; the borrowed memory is untouched.
    std::vector<uint8_t> small(8, 0);
    KDR7Buffer t8(small.data(), small.size());
    // The target borrows 8 bytes and the source has 16. Borrowed memory cannot grow, so the buffer
    // lets go of it and takes a block of its own; the vector still holds zeros.
    t8 = copy;
    EXPECT_TRUE(t8.IsAllocatedBySDK());
    EXPECT_EQ(t8.GetByteCount(), 16u);
    EXPECT_EQ(small[0], 0);
    // Going through a reference reaches self-assignment without a literal t8 = t8, which some
    // compilers warn about.
    const KDR7Buffer& alias = t8;
    t8 = alias;  // self-assignment keeps everything
    EXPECT_EQ(t8.GetByteCount(), 16u);
    t8 = KDR7Buffer();  // an empty source empties (and frees)
    EXPECT_TRUE(t8.IsNULL());

    // A source borrowing part of the target's own block, with another size:
    // the bytes are taken before the block is replaced.
    KDR7Buffer whole;
    ASSERT_TRUE(whole.CopyFrom(mem.data(), mem.size()));
    // inner borrows bytes 4 to 9 of the block that whole owns, so its address is stale once whole
    // has a new block, and inner must not be read after the assignment. The expected bytes are 104
    // to 109.
    const KDR7Buffer inner(whole.GetHostAddress(4), 6);
    whole = inner;
    EXPECT_TRUE(whole.IsAllocatedBySDK());
    ASSERT_EQ(whole.GetByteCount(), 6u);
    EXPECT_EQ(std::memcmp(whole.GetHostPointer(), mem.data() + 4, 6), 0);
}

TEST(HostBuffer, AddressesAndSegments) {
    std::vector<uint8_t> mem = Bytes(10);
    const KDR7Buffer b(mem.data(), mem.size());
    // Counting from the end, offset 0 is the address just past the last byte, not the last byte
    // itself; offset 3 gives 10 - 3 = 7.
    EXPECT_EQ(b.GetHostAddress(0, true), mem.data() + 10);
    EXPECT_EQ(b.GetHostAddress(3, true), mem.data() + 7);
    EXPECT_EQ(b.GetHostAddress(9), mem.data() + 9);
    // Counted from the start, an offset must lie below the byte count, so 10 yields nullptr
    // although the same address is reachable from the end with offset 0.
    EXPECT_EQ(b.GetHostAddress(10), nullptr);
    KDR7Buffer seg(8);  // owned memory is released by Segment
    // Offset 2 plus length 8 reaches exactly the end at 10 and is allowed. With offset 3 the end
    // would be 11, and the target is emptied rather than shortened.
    b.Segment(seg, 2, 8);
    EXPECT_EQ(seg.GetHostPointer(), mem.data() + 2);
    EXPECT_FALSE(seg.IsAllocatedBySDK());
    b.Segment(seg, 3, 8);
    EXPECT_TRUE(seg.IsNULL());
    // A zero-length segment at the end gives an empty buffer, not one that points past the last
    // byte.
    b.Segment(seg, 10, 0);
    EXPECT_TRUE(seg.IsNULL());
}

// Offsets in these calls count elements of the requested type, not bytes, and the expected values
// assume a little-endian host. Reads replace the vector and drop an incomplete element at the end.
TEST(HostBuffer, TypedReadsAndWrites) {
    std::vector<uint8_t> mem12 = Bytes(12);
    KDR7Buffer b12(mem12.data(), 12);
    std::vector<uint32_t> words;
    // Element 2 starts at byte 8, leaving 4 of the 12 bytes and so one word. Bytes 08 09 0A 0B
    // read little-endian as 0x0B0A0908.
    ASSERT_TRUE(b12.GetU32s(words, 2));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], 0x0B0A0908u);
    // Element 3 starts at byte 12, which is already the end, so the read fails and the words from
    // the previous call are cleared.
    EXPECT_FALSE(b12.GetU32s(words, 3));
    EXPECT_TRUE(words.empty());
    // Here the third argument limits the read to two words, and the last one swaps the bytes, so
    // 00 01 02 03 reads as 0x00010203.
    ASSERT_TRUE(b12.GetU32s(words, 0, 2, true));
    EXPECT_EQ(words, (std::vector<uint32_t>{0x00010203u, 0x04050607u}));

    std::vector<uint8_t> mem10 = Bytes(10);
    KDR7Buffer b10(mem10.data(), 10);
    // The start at byte 8 is inside the buffer, but only 2 bytes follow. That is a success without
    // elements, unlike a start outside the buffer, which is a failure.
    ASSERT_TRUE(b10.GetU32s(words, 2));
    EXPECT_TRUE(words.empty());
    std::vector<uint16_t> halves;
    ASSERT_TRUE(b10.GetU16s(halves, 4));
    EXPECT_EQ(halves, (std::vector<uint16_t>{0x0908}));
    std::vector<uint64_t> longs;
    // Element 2 of 8 bytes would start at byte 16 of 10, hence false; from element 0 one whole
    // value fits and the last two bytes are dropped.
    EXPECT_FALSE(b10.GetU64s(longs, 2));
    ASSERT_TRUE(b10.GetU64s(longs, 0));
    EXPECT_EQ(longs.size(), 1u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(b10.GetU8s(bytes, 7));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_FALSE(KDR7Buffer().GetU8s(bytes));

    // Three words from element 1 would need bytes 4 to 15 of 12. The range is checked before any
    // byte is stored, so byte 4 keeps its value.
    EXPECT_FALSE(b12.PutU32s({1, 2, 3}, 1));
    EXPECT_EQ(mem12[4], 4);  // nothing written
    ASSERT_TRUE(b12.PutU32s({0xAABBCCDD, 0x11223344}, 1));
    EXPECT_EQ(mem12[4], 0xDD);
    // With swapping on, the high byte is stored first: 0x0102 becomes 01 02 in memory.
    ASSERT_TRUE(b12.PutU16s({0x0102}, 0, true));
    EXPECT_EQ(mem12[0], 0x01);
    EXPECT_EQ(mem12[1], 0x02);
    // An empty list has nothing to write and succeeds even at an offset far outside the buffer.
    EXPECT_TRUE(b12.PutU64s({}, 99));
    EXPECT_FALSE(b12.PutU64s({1}, 2));
    EXPECT_FALSE(b12.PutU8s({1}, 12));
    // The largest offset times 8 wraps to minus 8 in unsigned arithmetic, and one more element
    // brings it to 0, which a plain end check would accept. Reads and writes must both refuse it.
    EXPECT_FALSE(b12.PutU64s({1}, ~0ul));
    EXPECT_FALSE(b12.GetU64s(longs, ~0ul));

    std::vector<uint8_t> out = {42};
    // Unlike the Get calls, Append keeps what the vector already holds: 1 + 10 = 11 bytes, with 42
    // still in front.
    ASSERT_TRUE(b10.AppendU8s(out));
    EXPECT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0], 42);
}

TEST(HostBuffer, StringsAndSwaps) {
    // The zero byte in the middle shows that the length comes from the buffer and not from a
    // terminator, so the expected string is also built with an explicit length.
    const char text[] = "ab\0cd";
    const KDR7Buffer b(text, 5);
    std::string s;
    ASSERT_TRUE(b.GetString(s));
    EXPECT_EQ(s, std::string("ab\0cd", 5));
    EXPECT_EQ(b.GetString(3), "cd");
    EXPECT_EQ(b.GetString(1, 1), "b");
    EXPECT_FALSE(b.GetString(s, 5));
    EXPECT_TRUE(s.empty());

    // The swaps run one after another on the same memory, so each expectation builds on the one
    // before. Nine bytes leave one outside every whole element, and that 9 stays where it is.
    std::vector<uint8_t> mem = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    KDR7Buffer w(mem.data(), mem.size());
    ASSERT_TRUE(w.ByteSwap32());
    EXPECT_EQ(mem, (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5, 9}));
    ASSERT_TRUE(w.ByteSwap16());
    EXPECT_EQ(mem, (std::vector<uint8_t>{3, 4, 1, 2, 7, 8, 5, 6, 9}));
    ASSERT_TRUE(w.ByteSwap64());
    EXPECT_EQ(mem, (std::vector<uint8_t>{6, 5, 8, 7, 2, 1, 4, 3, 9}));
    // One byte holds no whole element, which still counts as success; an empty buffer is a
    // failure.
    KDR7Buffer tiny(mem.data(), 1);
    EXPECT_TRUE(tiny.ByteSwap16());
    EXPECT_FALSE(KDR7Buffer().ByteSwap32());
}

TEST(HostBuffer, CopiesBetweenBuffers) {
    std::vector<uint8_t> a = Bytes(8, 10), b(4, 0);
    KDR7Buffer ba(a.data(), a.size()), bb(b.data(), b.size());
    // The shorter length decides: 4 of the 8 source bytes are copied, and the rest of the source
    // is ignored.
    ASSERT_TRUE(bb.SetFrom(ba));
    EXPECT_EQ(b, (std::vector<uint8_t>{10, 11, 12, 13}));
    EXPECT_FALSE(bb.SetFrom(KDR7Buffer()));

    std::fill(b.begin(), b.end(), 0);
    // The arguments after the source are source offset, target offset and byte count: bytes 6 and
    // 7 (16 and 17) land at 1 and 2, and their neighbours stay 0.
    ASSERT_TRUE(bb.CopyFrom(ba, 6, 1, 2));
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 16, 17, 0}));
    // 7 + 2 = 9 runs past the 8-byte source, and 3 + 2 = 5 past the 4-byte target. Nothing is
    // shortened here, unlike with SetFrom.
    EXPECT_FALSE(bb.CopyFrom(ba, 7, 0, 2));
    EXPECT_FALSE(bb.CopyFrom(ba, 0, 3, 2));
    EXPECT_FALSE(bb.CopyFrom(ba, 0xFFFFFFFF, 0, 2));  // no wrap-around in the range check

    KDR7Buffer o1(8), o2(8);
    void* p1 = o1.GetHostPointer();
    void* p2 = o2.GetHostPointer();
    // The blocks change owner without their bytes being copied, so each address must turn up in
    // the other buffer. Flags and sizes have to match first.
    ASSERT_TRUE(o1.SwapWith(o2));
    EXPECT_EQ(o1.GetHostPointer(), p2);
    EXPECT_EQ(o2.GetHostPointer(), p1);
    KDR7Buffer borrowed8(a.data(), 8);
    EXPECT_FALSE(o1.SwapWith(borrowed8));  // flags differ: no exchange of ownership
    KDR7Buffer o3(4);
    EXPECT_FALSE(o1.SwapWith(o3));
}

TEST(HostBuffer, SegmentedCopy) {
    // A 4 x 4 raster of 16-bit elements; copy the inner 2 x 2 block flipped into place.
    std::vector<uint16_t> src(16), dst(16, 0);
    std::iota(src.begin(), src.end(), 0);
    // Buffer sizes are in bytes, so the element counts are doubled for 16-bit values.
    KDR7Buffer bs(src.data(), src.size() * 2), bd(dst.data(), dst.size() * 2);
    KDR7SegmentedXferInfo info;
    // This setter reports whether it accepted the length, so it stands outside the chain that the
    // others form.
    ASSERT_TRUE(info.setElementLength(2));
    // Offsets, pitches and lengths count elements. The segments start at 5 and 5 + 4 = 9 in the
    // source and at 0 and 4 in the target, giving 5, 6 and 9, 10; target element 2 lies between
    // segments and stays 0.
    info.setSegmentCount(2).setSegmentLength(2).setSourceOffset(5).setSourcePitch(4).setDestOffset(0).setDestPitch(4);
    ASSERT_TRUE(bd.CopyFrom(bs, info));
    EXPECT_EQ(dst[0], 5);
    EXPECT_EQ(dst[1], 6);
    EXPECT_EQ(dst[4], 9);
    EXPECT_EQ(dst[5], 10);
    EXPECT_EQ(dst[2], 0);

    // A segment running past the end stops the copy; earlier segments stay.
    std::fill(dst.begin(), dst.end(), 0);
    // The other fields keep their values. Segments would start at 9, 13, 17 and 21; the first two
    // fit into 16 elements, the third does not.
    info.setSegmentCount(4).setSourceOffset(9);
    EXPECT_FALSE(bd.CopyFrom(bs, info));
    EXPECT_EQ(dst[0], 9);
    EXPECT_EQ(dst[4], 13);
    KDR7SegmentedXferInfo empty;
    EXPECT_FALSE(bd.CopyFrom(bs, empty));
}

TEST(HostBuffer, DifferencesAndSearch) {
    std::vector<uint8_t> a(16, 0), b(16, 0);
    KDR7Buffer ba(a.data(), 16), bb(b.data(), 16);
    EXPECT_TRUE(ba.IsContentEqual(bb));
    uint32_t off = 0;
    // The offset is both the start of the search and its result. Finding no difference is a
    // success marked by 0xFFFFFFFF, so a loop must test for that value before adding one, or it
    // would wrap to 0 and start over.
    ASSERT_TRUE(ba.NextDifference(bb, off));
    EXPECT_EQ(off, 0xFFFFFFFFu);
    EXPECT_FALSE(ba.NextDifference(bb, off));  // 0xFFFFFFFF is refused
    b[3] = 1;
    b[9] = 1;
    off = 0;
    ASSERT_TRUE(ba.NextDifference(bb, off));
    EXPECT_EQ(off, 3u);
    // The search includes its start offset, so it has to step past the difference just found.
    ++off;
    ASSERT_TRUE(ba.NextDifference(bb, off));
    EXPECT_EQ(off, 9u);
    EXPECT_FALSE(ba.IsContentEqual(bb));
    // Offsets 4 to 8 lie between the differing bytes 3 and 9. A count of 0 compares nothing; had
    // it meant "up to the end", byte 9 would make the next check fail.
    EXPECT_TRUE(ba.IsContentEqual(bb, 4, 5));
    EXPECT_TRUE(ba.IsContentEqual(bb, 4, 0));
    EXPECT_FALSE(ba.IsContentEqual(bb, 16, 1));
    EXPECT_TRUE(ba.IsContentEqual(ba, 99, 1));  // same memory

    std::vector<uint8_t> hay = {7, 8, 1, 7, 8, 7, 8};
    const uint8_t needle[] = {7, 8};
    std::set<uint32_t> found;
    // The last match at 5 ends exactly at the end of the data. Each call replaces the former
    // result, and data shorter than the pattern fails with an empty set.
    ASSERT_TRUE(KDR7Buffer(hay.data(), hay.size()).FindAll(found, KDR7Buffer(needle, 2)));
    EXPECT_EQ(found, (std::set<uint32_t>{0, 3, 5}));
    ASSERT_TRUE(KDR7Buffer(hay.data(), 2).FindAll(found, KDR7Buffer(needle, 2)));
    EXPECT_EQ(found, (std::set<uint32_t>{0}));
    EXPECT_FALSE(KDR7Buffer(hay.data(), 1).FindAll(found, KDR7Buffer(needle, 2)));
    EXPECT_TRUE(found.empty());
}

// One row of the table below, for a ring of 16 bytes. first and last are inclusive; first greater
// than last means that the range wraps, and 16 in both means that nothing changed.
struct RingCase {
    std::vector<uint32_t> changed;  // offsets that differ
    bool ok;
    uint32_t first, last;
};

TEST(HostBuffer, RingChangedByteRange) {
    const RingCase cases[] = {
        {{}, true, 16, 16},                       // nothing changed
        {{5, 6, 7, 8, 9}, true, 5, 9},            // one run inside the ring
        {{14, 15, 0, 1}, true, 14, 1},            // the run wraps past the end
        {{0}, true, 0, 0},                        // only the first byte
        {{15}, true, 15, 15},                     // only the last byte
        {{0, 1, 2}, true, 0, 2},                  // a run from the start that does not wrap
        {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true, 5, 15},  // a run up to the end that does not wrap
        {{3, 12}, true, 3, 12},                   // two runs: their hull
        {{13, 14, 15, 0, 1, 7}, true, 13, 1},     // wrapping runs win over one in the middle
    };
    // Each case starts from two equal rings and changes the listed offsets in the newer one. Both
    // results start at 0, so the 16 of the unchanged case must really be written by the call.
    for (const RingCase& c : cases) {
        std::vector<uint8_t> older(16, 0), newer(16, 0);
        for (uint32_t o : c.changed) newer[o] = 0xEE;
        uint32_t first = 0, last = 0;
        EXPECT_EQ(KDR7Buffer(newer.data(), 16).GetRingChangedByteRange(KDR7Buffer(older.data(), 16), first, last), c.ok);
        EXPECT_EQ(first, c.first) << c.changed.size();
        EXPECT_EQ(last, c.last) << c.changed.size();
    }
    // Every byte changed: the whole ring.
    std::vector<uint8_t> older(16, 0), newer(16, 1);
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(KDR7Buffer(newer.data(), 16).GetRingChangedByteRange(KDR7Buffer(older.data(), 16), first, last));
    // Both ends differ here as in a wrapping run, yet no unchanged byte separates them, so the
    // range is the plain 0 to 15.
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 15u);
    // Refusals leave first = last = byte count.
    EXPECT_FALSE(KDR7Buffer(newer.data(), 2).GetRingChangedByteRange(KDR7Buffer(older.data(), 2), first, last));
    EXPECT_EQ(first, 2u);
    // Rings of different sizes cannot be compared and are refused, just like the 2-byte ring
    // above.
    EXPECT_FALSE(KDR7Buffer(newer.data(), 16).GetRingChangedByteRange(KDR7Buffer(older.data(), 8), first, last));
    // Comparing a buffer with itself succeeds and reports the unchanged marker, 16.
    const KDR7Buffer same(newer.data(), 16);
    ASSERT_TRUE(same.GetRingChangedByteRange(same, first, last));
    EXPECT_EQ(first, 16u);
    EXPECT_EQ(last, 16u);
}

// The stream form marks ownership by the case of its prefix, 0X for owned and 0x for borrowed;
// AsString prints 0x for both.
TEST(HostBuffer, TextForms) {
    KDR7Buffer owned(4096);
    std::ostringstream os;
    // The std::hex set before must not reach the byte count, which is expected as 4096 and not
    // 1000.
    os << std::hex << owned;
    const std::string text = os.str();
    EXPECT_EQ(text.substr(0, 2), "0X");
    EXPECT_EQ(text.size(), 2u + 16 + 1 + 4);
    EXPECT_EQ(text.substr(18), "/4096");
    os.str("");
    // os.str("") clears the text but not the format flags, so 255 in decimal shows that the output
    // operator leaves the stream in decimal.
    os << 255;
    EXPECT_EQ(os.str(), "255");

    std::vector<uint8_t> mem(300, 0xA5);
    const KDR7Buffer b(mem.data(), mem.size());
    std::ostringstream borrowed;
    borrowed << b;
    EXPECT_EQ(borrowed.str().substr(0, 2), "0x");
    const std::string four = KDR7Buffer(4).AsString(0);
    EXPECT_EQ(four.substr(0, 2), "0x");
    EXPECT_EQ(four.substr(18), ":4 bytes");
    const std::string longForm = b.AsString(1000);
    // Two prefix characters, 16 address digits, ":300 bytes" with 10, one separator and 512 hex
    // digits. Those are 256 bytes: the dump is capped there although 1000 were asked for and 300
    // exist.
    EXPECT_EQ(longForm.size(), 2u + 16 + 10 + 1 + 512);
    EXPECT_EQ(longForm.substr(longForm.size() - 2), "A5");
    EXPECT_EQ(KDR7Buffer().AsString(10), "0x0000000000000000:0 bytes");
}

TEST(HostBuffer, Dump) {
    const uint8_t data[10] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x01, 'J'};
    const KDR7Buffer b(data, sizeof(data));
    std::string out;
    // After the start offset and the byte count (0 for up to the end) come radix, bytes per group,
    // groups per row, address radix, the text column and an address offset. Two groups of 4 give 8
    // bytes per row; the short second row is padded so that its text lines up, and 0x01 shows as a
    // dot.
    b.Dump(out, 0, 0, 16, 4, 2, 16, true, 0);
    EXPECT_EQ(out,
              "0000000000000000: 41424344 45464748 ABCDEFGH\n"
              "0000000000000008: 014A" + std::string(5, ' ') + std::string(9, ' ') + ".J\n");
    // Radix 10 prints three digits per byte. Zero groups per row means no row breaks, and address
    // radix 0 leaves the addresses out.
    b.Dump(out, 8, 0, 10, 1, 0, 0, false, 0);
    EXPECT_EQ(out, "001 074 \n");
    // Binary form of 0x41 and 0x42 in one group. With rows turned off no address appears, although
    // an address radix is given.
    b.Dump(out, 0, 2, 2, 2, 0, 16, false, 0);
    EXPECT_EQ(out, "0100000101000010 \n");
    // The address offset 0x10 is added to the printed address: 16 is 20 in octal. Octal bytes
    // carry an o in front, so 0x41 becomes o101.
    b.Dump(out, 0, 1, 8, 1, 1, 8, false, 0x10);
    EXPECT_EQ(out, "0000000000000020: o101\n");
    b.Dump(out, 0, 0, 16, 5, 2, 16, false, 0);  // exactly one row: no extra line end
    EXPECT_EQ(out, "0000000000000000: 4142434445 464748014A\n");
    // A refused dump must also clear the text, since out still holds the previous result.
    b.Dump(out, 0, 0, 7, 4, 2, 16, false, 0);  // bad radix
    EXPECT_EQ(out, "");
    b.Dump(out, 10, 0, 16, 4, 2, 16, false, 0);  // start outside
    EXPECT_EQ(out, "");
}

// ---------------------------------------------------------------------------
// Segmented transfer description
// ---------------------------------------------------------------------------

TEST(SegmentedXfer, ContainmentAndComparison) {
    KDR7SegmentedXferInfo info;
    // The segments start at 10, 30 and 50 and cover four elements each. The probes take both edges
    // of each one, the gaps between them, and 70, where a fourth segment would start.
    info.setSegmentCount(3).setSegmentLength(4).setSourceOffset(10).setSourcePitch(20);
    for (uint32_t o : {10u, 13u, 30u, 33u, 50u, 53u}) EXPECT_TRUE(info.containsElementAtOffset(o)) << o;
    for (uint32_t o : {9u, 14u, 29u, 54u, 70u}) EXPECT_FALSE(info.containsElementAtOffset(o)) << o;
    // A single segment needs no pitch: 10 to 13 are inside although the pitch was not set.
    KDR7SegmentedXferInfo one;
    one.setSegmentCount(1).setSegmentLength(4).setSourceOffset(10);
    EXPECT_TRUE(one.containsElementAtOffset(13));
    EXPECT_FALSE(one.containsElementAtOffset(14));
    EXPECT_FALSE(KDR7SegmentedXferInfo().containsElementAtOffset(0));

    // Swapping twice must give back the original. After one more swap the source offset is the
    // former target offset 7, and the target pitch is the former source pitch 20.
    KDR7SegmentedXferInfo swapped = info;
    swapped.setDestOffset(7).setDestPitch(99);
    const KDR7SegmentedXferInfo before = swapped;
    swapped.swapSourceAndDestination().swapSourceAndDestination();
    EXPECT_TRUE(swapped == before);
    swapped.swapSourceAndDestination();
    EXPECT_EQ(swapped.getSourceOffset(), 7u);
    EXPECT_EQ(swapped.getDestPitch(), 20u);
    KDR7SegmentedXferInfo flipped = info;
    // Equality ignores the direction, so two equal descriptions may still walk the source in
    // opposite ways; compare the direction separately where it matters.
    flipped.setSourceDirection(false);
    EXPECT_FALSE(flipped != info);  // direction bits are not compared
    EXPECT_FALSE(flipped.getSourceDirection());
    // A refused element length leaves the former one in place, here the default of 1.
    EXPECT_FALSE(flipped.setElementLength(3));
    EXPECT_EQ(flipped.getElementLength(), 1u);
    flipped.reset();
    EXPECT_FALSE(flipped.isValid());
    EXPECT_TRUE(flipped.getSourceDirection());
}

// Fields at their default are mostly left out of both text forms, so the three descriptions are
// chosen to bring out different parts.
TEST(SegmentedXfer, TextForms) {
    KDR7SegmentedXferInfo invalid;
    std::ostringstream os;
    os << invalid;
    EXPECT_EQ(os.str(), "(invalid)");
    EXPECT_EQ(invalid.getSourceCode(), "");

    KDR7SegmentedXferInfo single;
    single.setSegmentCount(1).setSegmentLength(64).setDestOffset(16);
    std::ostringstream s1;
    s1 << single;
    // The source offset is 0 and not printed, and with one segment no spans appear. 64 elements of
    // one byte give 0x40.
    EXPECT_EQ(s1.str(), "1 x 64 U8 segs dstOff=0x00000010 totElm=64 totByt=0x00000040");

    KDR7SegmentedXferInfo words;
    words.setElementLength(4);
    words.setSegmentCount(2).setSegmentLength(3).setSourcePitch(8).setDestPitch(3).setSourceDirection(false);
    std::ostringstream s2;
    s2 << words;
    // VF stands where the source direction was set to false. The totals are 2 x 3 = 6 elements and
    // 6 x 4 = 24 bytes, or 0x18.
    EXPECT_EQ(s2.str(), "2 x 3 U32 segs srcSpan=0x00000008 VF dstSpan=0x00000003 totElm=6 totByt=0x00000018");
    // The argument true adds the declaration line in front. Offsets of 0 produce no setter call,
    // and the unit in each remark follows the element length.
    EXPECT_EQ(words.getSourceCode(true),
              "KDR7SegmentedXferInfo segInfo;\n"
              "segInfo.setElementLength(4);\n"
              "segInfo.setSegmentCount(2);\n"
              "segInfo.setSegmentLength(3);\t//  U32s\n"
              "segInfo.setSourcePitch(8);\t//  U32s\n"
              "segInfo.setSourceDirection(false);\n"
              "segInfo.setDestPitch(3);\t//  U32s\n");
    // Element length 1 is the default and gives no line, while the source pitch is written even
    // though it is 0.
    EXPECT_EQ(single.getSourceCode(false),
              "segInfo.setSegmentCount(1);\n"
              "segInfo.setSegmentLength(64);\t// bytes\n"
              "segInfo.setSourcePitch(0);\t// bytes\n"
              "segInfo.setDestOffset(16);\t// bytes\n");
}
