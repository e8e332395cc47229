// Buffers, fills, copies and the video buffer pool.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "streamsbuffer.h"
#include "streamsvideobuffer.h"

namespace {
// The mask 4095 keeps the low twelve bits, so this holds for addresses that are multiples of 4096.
// A null pointer passes too, so a caller that needs a real block has to check for null separately.
bool Aligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 4095u) == 0; }
}  // namespace

TEST(StreamsBuffer, SizesReuseAndAppend)
{
    StreamsBuffer b(100);
    EXPECT_EQ(b.GetSize(), 100u);
    EXPECT_EQ(b.GetActualSize(), 100u);
    EXPECT_TRUE(Aligned(b.GetBuffer()));
    memset(b.GetBuffer(), 7, 100);
    // Asking for the size already held must not disturb the bytes: byte 99 still reads 7
    // afterwards.
    b.SetSize(100);
    EXPECT_EQ(static_cast<uint8_t*>(b.GetBuffer())[99], 7);
    // Shrinking with reuse changes the reported size while the block stays at 100 bytes. Asking
    // for 200 exceeds that block, so it has to grow, whereas plain SetSize(50) brings the actual
    // size down as well.
    b.SetSizeWithReuse(40);
    EXPECT_EQ(b.GetSize(), 40u);
    EXPECT_EQ(b.GetActualSize(), 100u);
    EXPECT_EQ(static_cast<uint8_t*>(b.GetBuffer())[0], 7);
    b.SetSizeWithReuse(200);
    EXPECT_EQ(b.GetActualSize(), 200u);
    b.SetSize(50);
    EXPECT_EQ(b.GetActualSize(), 50u);

    StreamsBuffer five(5), three(3);
    memcpy(five.GetBuffer(), "abcde", 5);
    memcpy(three.GetBuffer(), "xyz", 3);
    five += three;
    ASSERT_EQ(five.GetSize(), 8u);
    EXPECT_EQ(memcmp(five.GetBuffer(), "abcdexyz", 8), 0);
    StreamsBuffer none;
    five += none;
    EXPECT_EQ(five.GetSize(), 8u);
    // Source and destination are one object here, so its size and possibly its address change
    // while it is being read. The second eight bytes must equal the first eight, which fails if
    // the old pointer or the new length is used for the copy.
    five += five;  // appending itself doubles the bytes
    ASSERT_EQ(five.GetSize(), 16u);
    EXPECT_EQ(memcmp(static_cast<uint8_t*>(five.GetBuffer()) + 8, "abcdexyz", 8), 0);

    StreamsBuffer copy(five);
    EXPECT_TRUE(copy == five);
    // Two buffers that hold nothing compare unequal, so the operator cannot be used to ask whether
    // both are empty.
    EXPECT_FALSE(StreamsBuffer() == StreamsBuffer());
    StreamsBuffer assigned;
    assigned = five;
    EXPECT_TRUE(assigned == five);
    // Assigning through a reference to the same object must keep the bytes; an assignment that
    // released its block before copying would lose them.
    StreamsBuffer& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned == five);
}

TEST(StreamsBuffer, MemberFillsStayInsideTheBlock)
{
    StreamsBuffer b(10);
    memset(b.GetBuffer(), 0xEE, 10);
    // A count of -1 means as many whole elements as fit: 10 / 4 = 2 words, bytes 0 to 7. The two
    // bytes left over keep the 0xEE marker, and byte 7 is 0x01 because the high byte of a
    // little-endian word comes last.
    b.SetVal32(0x01020304u, -1);
    // This pointer is taken once and read after each later fill, so it relies on the fills leaving
    // the block where it is.
    const uint8_t* p = static_cast<uint8_t*>(b.GetBuffer());
    EXPECT_EQ(p[7], 0x01);
    EXPECT_EQ(p[8], 0xEE);
    EXPECT_EQ(p[9], 0xEE);
    b.SetVal64(1, 1000);  // cut to what fits: one word
    EXPECT_EQ(p[8], 0xEE);
    b.SetValVar("ab", 2, 1);  // count below length: nothing
    EXPECT_EQ(p[0], 1);
    // The count is in patterns, not bytes: four times "ab" gives eight bytes, so byte 7 is 'b' and
    // byte 8 keeps its marker. The refused call before it left the 1 from SetVal64 in byte 0.
    b.SetValVar("ab", 2, 4);
    EXPECT_EQ(p[0], 'a');
    EXPECT_EQ(p[7], 'b');
    EXPECT_EQ(p[8], 0xEE);
}

TEST(StreamsBuffer, StaticFillsMatchAnElementByElementFill)
{
    // The counts sit on both sides of 16 and go up to large blocks, so short fills, leftovers and
    // long runs are each compared with the plain loop.
    for (uint32_t count : {1u, 3u, 15u, 16u, 17u, 1000u, 20000u}) {
        // Room is for the widest element, 16 bytes, plus 8 marker bytes. Whole vectors are
        // compared, so a write past the end of a fill shows up as well as a wrong value inside it.
        std::vector<uint8_t> got(count * 16 + 8, 0xEE), want(count * 16 + 8, 0xEE);
        StreamsBuffer::SetVal24(got.data(), 1, 2, 3, count);
        for (uint32_t i = 0; i < count; ++i) {
            want[i * 3] = 1;
            want[i * 3 + 1] = 2;
            want[i * 3 + 2] = 3;
        }
        ASSERT_EQ(got, want) << count;
        const uint32_t words[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
        StreamsBuffer::SetVal128(got.data(), words, count);
        for (uint32_t i = 0; i < count; ++i)
            memcpy(want.data() + i * 16, words, 16);
        ASSERT_EQ(got, want) << count;
        // Both vectors still hold the 128-bit pattern, so the bytes after count * 2 must keep it.
        // The value 0xABCD is stored low byte first, hence 0xCD and then 0xAB.
        StreamsBuffer::SetVal16(got.data(), 0xABCD, count);
        for (uint32_t i = 0; i < count; ++i) {
            want[i * 2] = 0xCD;
            want[i * 2 + 1] = 0xAB;
        }
        ASSERT_EQ(got, want) << count;
    }
    EXPECT_EQ(StreamsBuffer::SetVal32(nullptr, 1, 5), nullptr);
}

TEST(StreamsBuffer, PitchedAndStridedCopies)
{
    std::vector<uint8_t> src(7680 * 2), dst(3840 * 2, 0);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i * 7);
    // Bottom-up destination: the second row lands 3840 bytes before the first.
    StreamsBuffer::CopyWithPitch(dst.data() + 3840, src.data(), 7680, -3840, 2);
    // Each row copies 3840 bytes, the smaller of the two pitches, although the source rows start
    // 7680 bytes apart.
    EXPECT_EQ(memcmp(dst.data() + 3840, src.data(), 3840), 0);
    EXPECT_EQ(memcmp(dst.data(), src.data() + 7680, 3840), 0);

    // The member form knows its block's size and refuses rows that leave it; the static form gets
    // a bare pointer, so there the caller must guarantee the range. One row of 3840 bytes fits
    // exactly.
    StreamsBuffer block(3840);
    EXPECT_FALSE(block.CopyWithPitch(src.data(), 7680, -3840, 2));  // would write before the block
    EXPECT_FALSE(block.CopyWithPitch(src.data(), 7680, 3840, 2));   // would write past it
    EXPECT_TRUE(block.CopyWithPitch(src.data(), 7680, 3840, 1));

    const uint8_t interleaved[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[8] = {};
    // Two-byte elements are packed together in the output while two source bytes are skipped after
    // each one, so bytes 1, 2 and 5, 6 are taken.
    StreamsBuffer::Copy2(out, interleaved, 2, 2, 0, 2);  // every other 16-bit sample
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 5);
    StreamsBuffer small(5);
    small.SetVal8(0);
    small.Copy2(interleaved, 2, 4, 1, 0);  // limited to 5 / 3 = 1 element
    EXPECT_EQ(static_cast<uint8_t*>(small.GetBuffer())[0], 1);
    EXPECT_EQ(static_cast<uint8_t*>(small.GetBuffer())[3], 0);
}

TEST(StreamsVideoBuffer, BlocksAreRecycledAndOversizeRequestsRefused)
{
    // The pool outlives a single test, so the total is compared with the count at the start and
    // not with a fixed number.
    const int32_t before = StreamsVideoBuffer::QueryTotalBuffers();
    void* first = nullptr;
    {
        StreamsVideoBuffer v(1000);
        first = v.GetBuffer();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(Aligned(first));
        EXPECT_EQ(v.GetSize(), 1000u);
        EXPECT_EQ(v.GetActualSize(), StreamsVideoBuffer::kBlockSize);
    }
    StreamsVideoBuffer w(2000);
    // The inner scope has returned its block, and the next buffer must be given that same one.
    EXPECT_EQ(w.GetBuffer(), first);
    EXPECT_LE(StreamsVideoBuffer::QueryTotalBuffers(), before + 1);
    // A refused request, zero or too large, answers null but leaves the buffer with its block and
    // its size of 2000.
    EXPECT_EQ(w.Allocate(0), nullptr);
    EXPECT_EQ(w.GetBuffer(), first);
    EXPECT_EQ(w.Allocate(StreamsVideoBuffer::kBlockSize + 1), nullptr);
    EXPECT_EQ(w.GetBuffer(), first);
    EXPECT_EQ(w.GetSize(), 2000u);
    // Growing within the block keeps the bytes and the block.
    memset(w.GetBuffer(), 3, 2000);
    EXPECT_TRUE(w.AppendSize(1000));
    EXPECT_EQ(w.GetBuffer(), first);
    EXPECT_FALSE(w.AppendSize(StreamsVideoBuffer::kBlockSize));
    EXPECT_EQ(w.GetSize(), 3000u);

    // Copies take blocks of their own.
    StreamsVideoBuffer copy(w);
    EXPECT_NE(copy.GetBuffer(), w.GetBuffer());
    EXPECT_EQ(copy.GetActualSize(), StreamsVideoBuffer::kBlockSize);
    // Byte 1999 is the last one set to 3 before the growth, so it shows that both AppendSize and
    // the copy kept the old contents.
    EXPECT_EQ(static_cast<uint8_t*>(copy.GetBuffer())[1999], 3);
    StreamsBuffer plain(64);
    StreamsVideoBuffer fromPlain(plain);
    EXPECT_NE(fromPlain.GetBuffer(), nullptr);
}

// Many threads take and return blocks at once; a block is never held by two
// buffers at the same time and every block comes back to the pool.
TEST(StreamsVideoBuffer, ManyThreadsNeverShareABlock)
{
    constexpr int kThreads = 16;
    constexpr int kRounds = 200;
    std::mutex heldLock;
    std::set<void*> held;
    std::atomic<int> doubleOwner{0};
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it; everything
        // else is captured by reference and must outlive the threads, which the joins below
        // ensure.
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                StreamsVideoBuffer a(4096), b(1 + uint32_t(r));
                for (StreamsVideoBuffer* v : {&a, &b}) {
                    std::lock_guard<std::mutex> hold(heldLock);
                    // The insert fails if another live buffer has registered the same address,
                    // which means that the pool handed one block out twice.
                    if (!held.insert(v->GetBuffer()).second)
                        ++doubleOwner;
                }
                // Mark, yield, and check nobody else wrote into our blocks.
                memset(a.GetBuffer(), t, 4096);
                std::this_thread::yield();
                const uint8_t* p = static_cast<uint8_t*>(a.GetBuffer());
                if (p[0] != uint8_t(t) || p[4095] != uint8_t(t))
                    ++corrupted;
                {
                    // The addresses must leave the set while the buffers still own the blocks.
                    // Once a block is back in the pool another thread may get it at once, and a
                    // stale entry would be counted as a double owner.
                    std::lock_guard<std::mutex> hold(heldLock);
                    held.erase(a.GetBuffer());
                    held.erase(b.GetBuffer());
                }
                if (r % 2)
                    a.Allocate(8192);  // re-allocation goes back through the pool
            }
        });
    }
    // The counters and the pool totals are settled only after all threads have ended.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(doubleOwner.load(), 0);
    EXPECT_EQ(corrupted.load(), 0);
    // At most 2 * 16 = 32 of these buffers live at a time, though 6400 are built in all, so a
    // total within 36 shows that blocks are reused. Free equal to total then means that none is
    // still held.
    EXPECT_LE(StreamsVideoBuffer::QueryTotalBuffers(), 2 * kThreads + 4);
    EXPECT_EQ(int32_t(StreamsVideoBuffer::QueryFreeBuffers()), StreamsVideoBuffer::QueryTotalBuffers());
}
