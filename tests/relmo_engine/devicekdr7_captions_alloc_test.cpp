// The caption path of the card channel object allocates nothing per frame
// once it runs: this program counts every operator new of the calling thread
// while the per-frame caption steps (insertion before a playout transfer,
// extraction after a capture transfer) run on the object's own anc buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "enginedevicekdr7.h"
#include "streamsdataancillary.h"
#include "videoformatkdr7.h"

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* allocate(std::size_t n, std::size_t alignment)
{
    if (tCounting)
        ++tAllocations;
    if (n == 0)
        n = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t))
        p = std::malloc(n);
    else if (posix_memalign(&p, alignment, n) != 0)
        p = nullptr;
    return p;
}

} // namespace

void* operator new(std::size_t n)
{
    if (void* p = allocate(n, 0))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    if (void* p = allocate(n, 0))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a)
{
    if (void* p = allocate(n, std::size_t(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a)
{
    if (void* p = allocate(n, std::size_t(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Counts the allocations of the calling thread while `step` runs.
template <typename Step>
long allocationsOf(Step step)
{
    tAllocations = 0;
    tCounting = true;
    step();
    tCounting = false;
    return tAllocations;
}

// The 608 pair of frame n: pop-on text in field 1, a control code pair every
// eighth frame (with odd parity, as on the line).
CaptionData pairOf(int n)
{
    auto parity = [](uint8_t b) {
        const uint8_t v = uint8_t(b & 0x7F);
        return uint8_t(__builtin_parity(v) ? v : v | 0x80);
    };
    if (n % 8 == 0)
        return CaptionData(parity(0x14), parity(0x20));  // resume caption loading
    return CaptionData(parity(uint8_t('A' + n % 26)), parity(uint8_t('a' + n % 26)));
}

struct Case {
    const char* name;
    KDR7VideoFormat format;
    bool fromCdp;  // playout from the 708 bytes of the captured record, not its 608 pair
};

class CaptionPathAllocations : public ::testing::TestWithParam<Case> {};

} // namespace

// Playout then capture of every frame through the same buffers: after a
// warm-up (the caption converters are made on first use and the reused
// packets grow to their working size) no frame allocates, and what comes
// back is what went out. From a CDP, a second channel object plays out the
// CDP the first one captured, and a third reads what it wrote.
TEST_P(CaptionPathAllocations, NothingPerFrameOnceRunning)
{
    const Case c = GetParam();
    const ZUK_VideoFormat format = ZUKVideoFormatKdr7(c.format).Query();
    DeviceKdr7 device, relay, viewer;  // no card: the caption steps work on the objects' anc buffers
    for (DeviceKdr7* d : {&device, &relay, &viewer}) {
        d->setVideoFormat(format);
        d->captionsEnabled = true;
    }
    StreamsDataAncillary out, in, seen;
    constexpr int kWarmUp = 64;
    constexpr int kFrames = 400;
    long allocations = 0;
    for (int n = 0; n < kWarmUp + kFrames; ++n) {
        const CaptionData sent = pairOf(n);
        out.Set608CaptionData(&sent);
        out.SetType(StreamsDataAncillary::kType708Size, 0L);
        const long made = allocationsOf([&] {
            device.playoutCaptions(&out);
            device.captureCaptions(&in, DeviceKdr7::kAncBytes, DeviceKdr7::kAncBytes);
            if (c.fromCdp)
                relay.playoutCaptions(&in);
        });
        if (n >= kWarmUp)
            allocations += made;
        StreamsDataAncillary* back = &in;
        if (c.fromCdp) {
            ASSERT_GT(in.QueryInt64(StreamsDataAncillary::kType708Size), 0) << c.name << " frame " << n;
            ASSERT_TRUE(viewer.extract708Data(relay.ancField1(), DeviceKdr7::kAncBytes, &seen)) << c.name << " frame " << n;
            back = &seen;
        } else {
            ASSERT_EQ(in.QueryInt64(EngineCaptionKey::kFound), 1) << c.name << " frame " << n;
        }
        CaptionData got;
        back->Query608CaptionData(&got);
        ASSERT_TRUE(got.f1Present) << c.name << " frame " << n;
        // Line 21 gives the characters without their parity bit.
        EXPECT_EQ(got.f1Byte1 & 0x7F, sent.f1Byte1 & 0x7F) << c.name << " frame " << n;
        EXPECT_EQ(got.f1Byte2 & 0x7F, sent.f1Byte2 & 0x7F) << c.name << " frame " << n;
    }
    EXPECT_EQ(allocations, 0) << c.name << ": allocations in " << kFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Formats, CaptionPathAllocations,
                         ::testing::Values(Case{"HdInterlaced", KDR7_FORMAT_1080i_5994, false},
                                           Case{"HdProgressive", KDR7_FORMAT_720p_5994, false},
                                           Case{"HdFromCdp", KDR7_FORMAT_1080i_5994, true},
                                           Case{"Sd", KDR7_FORMAT_525_5994, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

