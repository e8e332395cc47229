// Data records: the base record's typed values and getters, and the six kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "streamsdataanalyze.h"
#include "streamsdataancillary.h"
#include "streamsdatablip.h"
#include "streamsdatacontrol.h"
#include "streamsdatadevice.h"
#include "streamsdatawindow.h"
#include "system/zuktime.h"
#include "videoformat.h"

// Writes and reads records through numeric type ids and checks the code each call returns. The
// tests expect 0 for success, 3 for an id or record kind that does not fit, and 8 or 4 for a
// refused value. Ids 0 and 1 are the base record's stamp and map, and the ids above them belong to
// the kind. QueryLastStatus reports on the latest query, so it has to be checked before the next
// query on the same record. The last test runs a table of the six kinds through whole-record copy
// and swap.
TEST(StreamsData, StampGettersAndLastStatus)
{
    // Read before the record is made, so the stamp set at construction cannot be smaller and no
    // exact time has to be known.
    const long before = long(ZUKTime::GetSystemCounter());
    StreamsData d;
    const long stamp = d.QueryInt64(0);
    EXPECT_GE(stamp, before);
    EXPECT_EQ(d.QueryLastStatus(), 0);
    // An id the record lacks reads as 0, which is also a legal value. Only the last status, 3,
    // tells the two apart.
    EXPECT_EQ(d.QueryInt64(5), 0);
    EXPECT_EQ(d.QueryLastStatus(), 3);

    // Needs a 64-bit long. The 32-bit read keeps the low half, 5, and the double getter gives 5.0
    // rather than 4294967301, so it narrows the value too.
    d.SetType(0, (1L << 32) + 5);
    EXPECT_EQ(d.QueryInt32(0), 5);
    EXPECT_DOUBLE_EQ(d.QueryDouble(0), 5.0);
    d.SetType(0, 0xFFFFFFFFL);
    EXPECT_EQ(d.QueryInt32(0), -1);
    EXPECT_DOUBLE_EQ(d.QueryDouble(0), -1.0);
    EXPECT_TRUE(d.QueryBool(0));

    EXPECT_EQ(d.AddType(0, 10), 0);
    // 4294967295 + 10 = 4294967305 does not fit 32 bits, so the addition has to work on the full
    // stored value, not on the -1 that QueryInt32 gave.
    EXPECT_EQ(d.QueryInt64(0), 0xFFFFFFFFL + 10);
    EXPECT_EQ(d.AddType(7, 1), 3);

    // Object getters on an id without such a value hand back a default object, so a caller has to
    // look at the last status to notice the miss.
    EXPECT_EQ(d.QueryColor(2).QueryColorSpace(), StreamsColorSpaceRgb8);
    EXPECT_EQ(d.QueryLastStatus(), 3);
    EXPECT_EQ(d.QueryHdr(2).bytes[63], 0);
    EXPECT_EQ(d.QueryCallback(2).function, 0u);
}

TEST(StreamsData, WholeRecordOperations)
{
    StreamsData a, b;
    StreamsDataMap map{{"x", 1}, {"y", 2}};
    EXPECT_EQ(a.SetType(1, map), 0);
    a.SetType(0, 77);
    StreamsDataBlip blip;
    // A blip is itself a StreamsData, yet the base record refuses it: the kinds must match
    // exactly, not just be related.
    EXPECT_EQ(b.Set(blip), 3);
    EXPECT_EQ(b.Set(a), 0);
    EXPECT_EQ(b.QueryInt64(0), 77);
    EXPECT_EQ(b.QueryMap(1), map);
    EXPECT_TRUE(b.QueryMap(2).empty());
    EXPECT_EQ(b.QueryLastStatus(), 3);

    StreamsData c;
    c.QueryInt64(9);  // last status 3
    a.QueryInt64(0);  // last status 0
    // The two arguments are what is exchanged. The differing last statuses prepared above show
    // that the status moves along with the values, and they are checked before another query
    // replaces them.
    EXPECT_EQ(a.Swap(a, c), 0);
    EXPECT_EQ(a.QueryLastStatus(), 3);
    EXPECT_EQ(c.QueryLastStatus(), 0);
    EXPECT_EQ(c.QueryInt64(0), 77);

    c.ResetAllTypes();
    EXPECT_TRUE(c.QueryMap(1).empty());
    EXPECT_NE(c.QueryInt64(0), 77);
}

TEST(StreamsDataBlip, DefaultsSizesAndFormatViews)
{
    StreamsDataBlip blip;
    EXPECT_EQ(blip.QueryInt32(14), 100);
    EXPECT_EQ(blip.QueryInt32(3), 0);
    EXPECT_EQ(blip.QueryPointer(2), nullptr);
    // Id 3 is the size in bytes and id 2 the buffer. Setting the size is what creates the buffer,
    // which is null until then.
    EXPECT_EQ(blip.SetType(3, 4096), 0);
    EXPECT_NE(blip.QueryPointer(2), nullptr);
    // A refused size leaves the blip as it was, still at 4096 bytes.
    EXPECT_EQ(blip.SetType(3, -1), 8);
    EXPECT_EQ(blip.QueryInt32(3), 4096);
    // Too large a value for id 9 is cut to 16 and still reported as 0, unlike the size above, so
    // only reading it back shows what was stored.
    EXPECT_EQ(blip.SetType(9, 20), 0);
    EXPECT_EQ(blip.QueryInt32(9), 16);
    EXPECT_EQ(blip.SetType(7, 44100), 0);
    EXPECT_EQ(blip.QueryAudioBase(5).GetRate(), 44100u);
    // The buffer id can be read but not set as an integer. It follows from the size.
    EXPECT_EQ(blip.SetType(2, 5), 3);
}

TEST(StreamsDataBlip, JoinCopyAndSwap)
{
    StreamsDataBlip a, b;
    a.SetType(9, 2);
    a.SetType(3, 8);
    memset(a.QueryPointer(2), 0x11, 8);
    b.SetType(9, 2);
    b.SetType(3, 4);
    memset(b.QueryPointer(2), 0x22, 4);
    // Appending adds both id 9 and the sizes: 2 + 2 = 4 and 8 + 4 = 12 bytes. Offsets 8 to 11 then
    // hold the bytes of b, so index 11 reads 0x22.
    a += b;
    EXPECT_EQ(a.QueryInt32(9), 4);
    EXPECT_EQ(a.QueryInt32(3), 12);
    EXPECT_EQ(static_cast<uint8_t*>(a.QueryPointer(2))[11], 0x22);
    StreamsDataBlip empty;
    a += empty;
    EXPECT_EQ(a.QueryInt32(3), 12);

    StreamsDataBlip c;
    EXPECT_EQ(c.Set(a), 0);
    EXPECT_TRUE(c == a);
    EXPECT_TRUE(StreamsDataBlip() == StreamsDataBlip());

    StreamsDataBlip d;
    // The order is source, destination, id. Copying the buffer id brings the size with it, so d
    // needs no size set beforehand.
    d.CopyTypeViaSetQuery(&a, &d, 2);
    EXPECT_EQ(d.QueryInt32(3), 12);
    EXPECT_EQ(memcmp(d.QueryPointer(2), a.QueryPointer(2), 12), 0);

    StreamsDataBlip e;
    e.SetType(14, 30);
    EXPECT_EQ(e.Swap(e, a), 0);
    EXPECT_EQ(e.QueryInt32(3), 12);
    EXPECT_EQ(a.QueryInt32(14), 30);
    StreamsData plain;
    EXPECT_EQ(e.Swap(e, plain), 3);

    e.ResetAllTypes();
    EXPECT_EQ(e.QueryInt32(3), 0);
    EXPECT_EQ(e.QueryInt32(14), 100);
}

TEST(StreamsDataAnalyze, LevelListGrowsAndRefusesReadsBeyondIt)
{
    StreamsDataAnalyze a;
    // Writing index 3 into an empty list makes it 4 long, and the skipped levels 0 to 2 read as
    // 0.0. Id 3 holds the length.
    EXPECT_EQ(a.SetType(2, 0.5f, 3), 0);
    ASSERT_EQ(a.QueryInt32(3), 4);
    // Starts at a value that is not expected below, so a query that returned 0 without writing
    // would be caught.
    float v = -1;
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(a.QueryType(2, v, i), 0);
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(a.QueryType(2, v, 3), 0);
    EXPECT_EQ(v, 0.5f);
    EXPECT_EQ(a.QueryType(2, v, 4), 8);
    // The length can also be set directly, here cutting the list from 4 to 2.
    EXPECT_EQ(a.SetType(3, 2), 0);
    EXPECT_EQ(a.QueryInt32(3), 2);
    // Other ids through the float form reach the base record's integer form.
    EXPECT_EQ(a.SetType(0, 123.9f, 0), 0);
    // The fraction is dropped, not rounded: 123.9 becomes 123.
    EXPECT_EQ(a.QueryInt64(0), 123);
    EXPECT_EQ(a.SetType(2, 1.0f, StreamsDataAnalyze::kMaxLevels), 8);
}

TEST(StreamsDataAncillary, CaptionWordFlagsAndLimits)
{
    StreamsDataAncillary r;
    // 0x80 is the 608 null character with its parity bit, so neither field counts as present
    // although the word is not zero. The word itself reads back unchanged.
    EXPECT_EQ(r.SetType(9, long(0x80808080u)), 0);
    CaptionData cd;
    r.Query608CaptionData(&cd);
    EXPECT_FALSE(cd.f1Present);
    EXPECT_FALSE(cd.f2Present);
    EXPECT_EQ(uint32_t(r.QueryInt64(9)), 0x80808080u);

    // Only the low 16 bits carry data, which makes field 1 present. A zero upper half counts as no
    // field 2, just as 0x8080 did.
    r.SetType(9, long(0x00001480u));
    r.Query608CaptionData(&cd);
    EXPECT_TRUE(cd.f1Present);
    EXPECT_FALSE(cd.f2Present);
    EXPECT_EQ(cd.f3024Byte1, 0xFF);

    r.SetType(13, 99);
    EXPECT_EQ(uint32_t(r.QueryInt64(9)), 0x00001480u);
    EXPECT_EQ(r.QueryInt64(13), 99);

    // 16384 bytes is the largest size taken. One more is refused with 4, and no buffer is created.
    EXPECT_EQ(r.SetType(11, 16385), 4);
    EXPECT_EQ(r.QueryPointer(10), nullptr);
    EXPECT_EQ(r.SetType(11, 16384), 0);
    EXPECT_NE(r.QueryPointer(10), nullptr);

    // Copying the 708 bytes between records succeeds and moves them.
    memset(r.QueryPointer(10), 0x5A, 16384);
    StreamsDataAncillary s;
    EXPECT_EQ(s.CopyTypeViaSetQuery(&r, &s, 10), 0);
    ASSERT_EQ(s.QueryInt32(11), 16384);
    EXPECT_EQ(static_cast<uint8_t*>(s.QueryPointer(10))[16383], 0x5A);
    EXPECT_EQ(s.CopyTypeViaSetQuery(&r, &s, 14), 3);

    StreamsDataAncillary t;
    EXPECT_EQ(t.Set(r), 0);
    EXPECT_TRUE(t == r);
    t.ResetAllTypes();
    EXPECT_EQ(t.QueryInt64(9), 0);
    EXPECT_EQ(t.QueryInt32(11), 0);
}

TEST(StreamsDataControl, LimitsDefaultsAndReset)
{
    StreamsDataControl c;
    // Id 2 refuses 53 and keeps its old value, but negative numbers such as -4 are accepted.
    EXPECT_EQ(c.SetType(2, 53), 8);
    EXPECT_EQ(c.QueryInt64(2), 0);
    EXPECT_EQ(c.SetType(2, -4), 0);
    EXPECT_EQ(c.QueryInt64(2), -4);
    // Id 8 is clamped to 0 to 7 instead of refused: 9 becomes 7 and -3 becomes 0.
    c.SetType(8, 9);
    EXPECT_EQ(c.QueryInt64(8), 7);
    c.SetType(8, -3);
    EXPECT_EQ(c.QueryInt64(8), 0);
    EXPECT_EQ(c.QueryInt64(12), -1);
    EXPECT_EQ(c.QueryInt64(18), -1);
    EXPECT_EQ(c.QueryInt64(5), 100);
    unsigned long u = 0;
    c.SetType(4, -1);
    EXPECT_EQ(c.QueryType(4, u), 0);
    // The -1 comes back with all its bits set, so the unsigned getter reinterprets the value and
    // does not clamp it.
    EXPECT_EQ(u, ~0UL);

    StreamsDataControl cmd(2, 12);
    EXPECT_EQ(cmd.QueryInt64(2), 12);
    const long stamp = cmd.QueryInt64(0);
    // A reset renews the stamp but keeps id 2 as given to the constructor, so a control record
    // stays the same command.
    cmd.ResetAllTypes();
    EXPECT_EQ(cmd.QueryInt64(2), 12);
    EXPECT_NE(cmd.QueryInt64(0), stamp);

    EXPECT_EQ(c.SetType(9, StreamsPath("NDI source")), 0);
    EXPECT_EQ(c.QueryPath(9).String(), "NDI source");
    StreamsDataControl d;
    EXPECT_EQ(d.Set(c), 0);
    EXPECT_TRUE(d == c);
    EXPECT_EQ(d.QueryPath(9).String(), "NDI source");
}

TEST(StreamsDataDevice, LimitsDefaultsAndTimeBase)
{
    StreamsDataDevice d;
    EXPECT_EQ(d.QueryInt64(2), -1);
    EXPECT_EQ(d.QueryInt64(21), 15);
    EXPECT_EQ(d.QueryInt64(19), 1);
    EXPECT_EQ(d.QueryInt64(23), 1);
    // Formats run from 0 to 99, so 100 is the first value refused, and id 8 stays at 0.
    EXPECT_EQ(d.SetType(8, 100), 8);
    EXPECT_EQ(d.QueryInt64(8), 0);
    EXPECT_EQ(d.SetType(7, 63), 8);
    EXPECT_EQ(d.SetType(8, 27), 0);
    int64_t scale = 0, duration = 0;
    // The time base follows from the format just stored in id 8: format 27 runs at 30000 / 1001.
    d.QueryTimeBase(0).GetFrameRate(scale, duration);
    EXPECT_EQ(scale, 30000);
    EXPECT_EQ(duration, 1001);
    EXPECT_EQ(d.SetType(24, 1), 3);
}

TEST(StreamsDataWindow, Defaults)
{
    StreamsDataWindow w;
    EXPECT_EQ(w.QueryPointer(2), nullptr);
    EXPECT_TRUE(w.QueryBool(8));
    EXPECT_TRUE(w.QueryBool(9));
    EXPECT_FALSE(w.QueryBool(10));
    w.SetType(3, 512);
    StreamsDataWindow x;
    EXPECT_EQ(x.Set(w), 0);
    EXPECT_EQ(x.QueryInt64(3), 512);
}

// Whole-record copy and swap, shared by every kind: stamp, map and the kind's
// own content go along; a record of another kind is refused.
TEST(StreamsDataKinds, CopyAndSwapCarryTheWholeRecord)
{
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<StreamsData>()> make;
        int type;    // one of the kind's own integer ids
        long value;  // a value it holds that is not the default
        // Selects the kinds that go on to the swap checks. For the others the loop ends after the
        // copy checks.
        bool swapsContent;
    };
    const Kind kinds[] = {
        {"analyze", [] { return std::unique_ptr<StreamsData>(new StreamsDataAnalyze); }, 3, 2, false},
        {"ancillary", [] { return std::unique_ptr<StreamsData>(new StreamsDataAncillary); }, 13, 99, true},
        {"blip", [] { return std::unique_ptr<StreamsData>(new StreamsDataBlip); }, 14, 30, true},
        {"control", [] { return std::unique_ptr<StreamsData>(new StreamsDataControl); }, 2, -4, false},
        {"device", [] { return std::unique_ptr<StreamsData>(new StreamsDataDevice); }, 8, 27, false},
        {"window", [] { return std::unique_ptr<StreamsData>(new StreamsDataWindow); }, 3, 512, false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        auto a = k.make();
        ASSERT_EQ(a->SetType(k.type, k.value), 0);
        a->SetType(0, 77L);
        a->SetType(1, StreamsDataMap{{"k", 5}});

        auto b = k.make();
        EXPECT_EQ(b->Copy(*a, *b), 0);
        EXPECT_EQ(b->QueryInt64(k.type), k.value);
        EXPECT_EQ(b->QueryInt64(0), 77);
        EXPECT_EQ(b->QueryMap(1), (StreamsDataMap{{"k", 5}}));
        EXPECT_EQ(a->Copy(*a, *a), 0);  // onto itself: nothing changes
        EXPECT_EQ(a->QueryInt64(k.type), k.value);

        // A plain base record is refused as source and as destination. Its empty map afterwards
        // shows that the refusal comes before anything is written.
        StreamsData plain;
        EXPECT_EQ(a->Copy(*a, plain), 3);
        EXPECT_EQ(a->Copy(plain, *a), 3);
        EXPECT_EQ(plain.QueryMap(1).size(), 0u);
        for (const Kind& other : kinds) {
            if (&other == &k)
                continue;
            auto o = other.make();
            EXPECT_EQ(a->Copy(*a, *o), 3) << other.name;
            EXPECT_EQ(a->Copy(*o, *a), 3) << other.name;
        }
        EXPECT_EQ(a->QueryInt64(k.type), k.value);

        if (!k.swapsContent)
            continue;
        auto c = k.make();
        c->SetType(0, 5L);
        // Read from a fresh record rather than written out here, since the default differs by
        // kind, such as 100 for the blip's id 14.
        const long initial = c->QueryInt64(k.type);
        EXPECT_EQ(a->Swap(*a, *c), 0);
        EXPECT_EQ(c->QueryInt64(k.type), k.value);
        EXPECT_EQ(c->QueryInt64(0), 77);
        EXPECT_EQ(c->QueryMap(1), (StreamsDataMap{{"k", 5}}));
        EXPECT_EQ(a->QueryInt64(k.type), initial);
        EXPECT_EQ(a->QueryInt64(0), 5);
        EXPECT_EQ(a->Swap(*a, *a), 0);
        EXPECT_EQ(a->QueryInt64(0), 5);
        EXPECT_EQ(a->Swap(*a, plain), 3);
        EXPECT_EQ(a->Swap(plain, *c), 3);
    }
}
