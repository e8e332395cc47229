// The crosspoint and widget knowledge base: table sizes, names, owners,
// classes, widget conversions and the shared instance's life.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7signalrouter.h"
#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"

namespace {

// Checks the fixed lookups of the routing knowledge base against literal numbers, a few through a
// RoutingExpert reference and the rest through the static calls of CKDR7SignalRouter. The casting
// helpers let a test name crosspoints and widgets by raw number, including numbers outside the
// tables. All lookups share one process-wide RoutingExpert, which is built on demand when none
// exists. The last two tests dispose of it and count living instances, so no test may rely on an
// instance left by another.
KDR7InputCrosspointID In(uint32_t v) { return static_cast<KDR7InputCrosspointID>(v); }
KDR7OutputCrosspointID Out(uint32_t v) { return static_cast<KDR7OutputCrosspointID>(v); }
KDR7WidgetID W(uint32_t v) { return static_cast<KDR7WidgetID>(v); }

TEST(RoutingKnowledge, TableCounts)
{
    // Passing true builds the instance when there is none, so this test works in any order;
    // passing false only hands out an existing one, as SharedInstanceLife shows.
    ZUKRefPtr<RoutingExpert> kb = RoutingExpert::GetInstance(true);
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->NumNamedInputs(), 118u);
    EXPECT_EQ(kb->NumInputNames(), 266u);  // 119 enumerators, 118 short names, 29 aliases
    EXPECT_EQ(kb->NumNamedOutputs(), 173u);
    // The sum is 418 names; the 8 that coincide are held once, which leaves 410.
    EXPECT_EQ(kb->NumOutputNames(), 410u);  // 173 + 173 + 72 aliases, 8 of them coinciding
    EXPECT_EQ(kb->NumWidgets(), 116u);

    size_t rgb = 0, yuv = 0, key = 0;
    // Each bool adds 0 or 1. Ids in the range that belong to no class add nothing, so the sweep
    // may run over gaps.
    for (uint32_t id = 0; id <= 140; ++id) {
        rgb += kb->IsRGBOnlyInputXpt(In(id));
        yuv += kb->IsYUVOnlyInputXpt(In(id));
        key += kb->IsKeyInputXpt(In(id));
    }
    EXPECT_EQ(rgb, 16u);
    EXPECT_EQ(yuv, 35u);
    EXPECT_EQ(key, 17u);

    // Every widget has a type and a channel; every owned crosspoint resolves
    // to its owners and back.
    for (uint32_t w = 0; w < 116; ++w) {
        EXPECT_NE(kb->WidgetIDToType(W(w)), KDR7WidgetType_Invalid) << w;
        EXPECT_NE(kb->WidgetIDToChannel(W(w)), KDR7_CHANNEL_INVALID) << w;
        KDR7InputXptIDSet inputs;
        // The answer is ignored on purpose: widgets without inputs, such as 24, return false with
        // an empty set, and the loop below then has nothing to check.
        kb->GetWidgetInputs(W(w), inputs);
        for (auto input : inputs) {
            KDR7WidgetIDSet owners;
            EXPECT_TRUE(kb->GetWidgetsForInput(input, owners));
            EXPECT_EQ(owners.count(W(w)), 1u) << "widget " << w << " input " << input;
        }
    }
    // Outputs owned by no widget.
    for (uint32_t id : {0u, 4u, 12u, 34u})
        EXPECT_FALSE(kb->IsOutputXptValid(Out(id))) << id;
    // Output 29 has no short name, as NameLookups shows, yet it is valid here: validity does not
    // depend on having a name.
    for (uint32_t id : {8u, 136u, 29u, 35u, 149u, 155u})
        EXPECT_TRUE(kb->IsOutputXptValid(Out(id))) << id;
}

TEST(RoutingKnowledge, NameLookups)
{
    // Lookup ignores case and surrounding white space but not inner blanks, so "F B1" fails.
    // 0xFFFFFFFF is the answer for a name that is not found. "HDMIOut" fails although
    // KDR7_XptHDMIOutInput is 101, because the short name of that input is "HDMIOutQ1".
    struct InCase {
        const char* name;
        uint32_t id;
    } inputs[] = {
        {"FB1", 1},
        {"fb1", 1},
        {"  \tFb1 \r\n", 1},
        {"KDR7_XptFrameBuffer1Input", 1},
        {"KDR7_XptHDMIOutInput", 101},
        {"kdr7_xpthdmioutq1input", 101},
        {"HDMIOutQ1", 101},
        {"HDMIOut", 0xFFFFFFFF},
        {"", 0xFFFFFFFF},
        {"F B1", 0xFFFFFFFF},
        {"compress", 128},
        {"compressor", 128},
        {"convert", 129},
        {"sdiout3ds2", 50},
        {"425Mux2b", 112},
        {"FS1", 132},
    };
    for (const auto& c : inputs)
        EXPECT_EQ(uint32_t(CKDR7SignalRouter::StringToKDR7InputCrosspointID(c.name)), c.id) << c.name;

    // An unknown output name gives 0, the same id as "Black", so a caller of this lookup cannot
    // tell the two apart from the result alone. Several names may lead to one id, as the three for
    // 93 do.
    struct OutCase {
        const char* name;
        uint32_t id;
    } outputs[] = {
        {"FB1", 8},        {"fb1yuv", 8},    {"CSC8", 93},       {"csc8yuv", 93},    {"csc8vidyuv", 93},
        {"csc1vidyuv", 5}, {"compress", 7},  {"convert", 6},     {"Black", 0},       {"no such name", 0},
        {"SDIIn3DS2", 50}, {"4kdcyuv", 68},  {"Mixer1RGB", 146}, {"HDMIIn2Q4RGB", 251},
    };
    for (const auto& c : outputs)
        EXPECT_EQ(uint32_t(CKDR7SignalRouter::StringToKDR7OutputCrosspointID(c.name)), c.id) << c.name;

    EXPECT_EQ(CKDR7SignalRouter::KDR7InputCrosspointIDToString(In(101)), "HDMIOutQ1");
    // Input 119 has no short name and prints as an empty string, yet it still has a class: it is
    // YUV-only below.
    EXPECT_EQ(CKDR7SignalRouter::KDR7InputCrosspointIDToString(In(119)), "");
    EXPECT_EQ(CKDR7SignalRouter::KDR7OutputCrosspointIDToString(Out(8)), "FB1");
    EXPECT_EQ(CKDR7SignalRouter::KDR7OutputCrosspointIDToString(Out(29)), "");
    EXPECT_TRUE(CKDR7SignalRouter::IsYUVOnlyInputXpt(In(119)));
    EXPECT_TRUE(CKDR7SignalRouter::IsKeyInputXpt(In(130)));
    // Input 85 is both YUV-only and key. The classes overlap, so the counts in TableCounts must
    // not be added up as if each input fell into one of them.
    EXPECT_TRUE(CKDR7SignalRouter::IsYUVOnlyInputXpt(In(85)));
    EXPECT_TRUE(CKDR7SignalRouter::IsKeyInputXpt(In(85)));
    EXPECT_TRUE(CKDR7SignalRouter::IsRGBOnlyInputXpt(In(77)));
}

TEST(RoutingKnowledge, OwnersAndMembers)
{
    using S = KDR7WidgetIDSet;
    // The same set is passed to each call. The exact comparisons show that a call replaces the old
    // content instead of adding to it.
    S widgets;
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetsForInput(In(101), widgets));
    EXPECT_EQ(widgets, (S{W(35), W(59), W(93), W(110), W(111)}));
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetsForOutput(Out(23), widgets));
    EXPECT_EQ(widgets, (S{W(34), W(58), W(92), W(106)}));
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetsForInput(In(45), widgets));
    EXPECT_EQ(widgets, (S{W(16), W(20), W(102)}));
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetsForOutput(Out(1), widgets));
    EXPECT_EQ(widgets, (S{W(10), W(12), W(98)}));

    KDR7InputXptIDSet inputs;
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetInputs(W(59), inputs));
    EXPECT_EQ(inputs, (KDR7InputXptIDSet{In(101), In(102), In(103), In(104)}));
    KDR7OutputXptIDSet outputs;
    // These widgets have neither inputs nor outputs. Both sets are filled beforehand so that the
    // test also proves they are emptied when the call returns false.
    for (uint32_t w : {24u, 27u, 28u, 37u, 40u, 46u, 47u}) {
        inputs = {In(1)};
        outputs = {Out(1)};
        EXPECT_FALSE(CKDR7SignalRouter::GetWidgetInputs(W(w), inputs)) << w;
        EXPECT_FALSE(CKDR7SignalRouter::GetWidgetOutputs(W(w), outputs)) << w;
        EXPECT_TRUE(inputs.empty());
        EXPECT_TRUE(outputs.empty());
    }
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetOutputs(W(0), outputs));
    EXPECT_EQ(outputs, (KDR7OutputXptIDSet{Out(8), Out(112), Out(136), Out(240)}));

    KDR7WidgetID widget = W(0);
    // DEVICE_ID_NOTFOUND applies no model filter, so the lowest owner wins: 10 out of 10, 12 and
    // 98.
    EXPECT_TRUE(CKDR7SignalRouter::GetWidgetForOutput(Out(1), widget, DEVICE_ID_NOTFOUND));
    EXPECT_EQ(widget, W(10));
    // Output 0 has no owner. The widget left over from the call above must be overwritten with
    // KDR7_WgtUndefined, not kept.
    EXPECT_FALSE(CKDR7SignalRouter::GetWidgetForOutput(Out(0), widget));
    EXPECT_EQ(widget, KDR7_WgtUndefined);

    // With a model: the lowest owning widget the model has, or none.
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        // Widgets run from 0 to 115, so 116 stands for none. The candidates are tried in ascending
        // order and the first hit stays: a model with 12 and 98 but without 10 expects 12. The
        // last check also relies on the undefined widget having the value 116.
        uint32_t expected = 116;
        for (uint32_t w : {10u, 12u, 98u})
            if (expected == 116 && KDR7DeviceCanDoWidget(id, W(w)))
                expected = w;
        EXPECT_EQ(CKDR7SignalRouter::GetWidgetForOutput(Out(1), widget, id), expected != 116) << id;
        EXPECT_EQ(uint32_t(widget), expected) << id;
    }
}

TEST(RoutingKnowledge, WidgetConversionsAndTypeClasses)
{
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDToChannel(W(60)), KDR7_CHANNEL5);
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDToChannel(W(91)), KDR7_CHANNEL8);
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDToChannel(W(44)), KDR7_CHANNEL2);
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDToChannel(W(116)), KDR7_CHANNEL_INVALID);
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDFromTypeAndChannel(KDR7WidgetType_SDIMonOut, KDR7_CHANNEL5), W(60));
    // Type and channel must match as a pair. Channel 5 has an SDIMonOut widget, 60, but no SDIOut
    // widget, and the lookup does not fall back from one type to the other.
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDFromTypeAndChannel(KDR7WidgetType_SDIOut, KDR7_CHANNEL5), KDR7_WgtUndefined);
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDFromTypeAndChannel(KDR7WidgetType_UpDownConverter, KDR7_CHANNEL1), W(36));
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDFromTypeAndChannel(KDR7WidgetType_FrameStore, KDR7_CHANNEL5), W(88));
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDToType(W(115)), KDR7WidgetType_OE);
    EXPECT_EQ(CKDR7SignalRouter::WidgetIDToType(W(116)), KDR7WidgetType_Invalid);

    EXPECT_TRUE(CKDR7SignalRouter::IsSDIOutputWidgetType(KDR7WidgetType_SDIMonOut));
    EXPECT_TRUE(CKDR7SignalRouter::IsSDIWidgetType(KDR7WidgetType_SDIMonOut));
    EXPECT_FALSE(CKDR7SignalRouter::IsSDIInputWidgetType(KDR7WidgetType_SDIMonOut));
    for (auto t : {KDR7WidgetType_DualLinkV1In, KDR7WidgetType_DualLinkV2Out, KDR7WidgetType_HDMIInV4,
                   KDR7WidgetType_HDMIOutV5}) {
        EXPECT_FALSE(CKDR7SignalRouter::IsSDIWidgetType(t)) << t;
        // Comparing two bools with != is an exclusive or: each of these types must be dual-link or
        // HDMI, but not both.
        EXPECT_TRUE(CKDR7SignalRouter::IsDualLinkWidgetType(t) != CKDR7SignalRouter::IsHDMIWidgetType(t)) << t;
    }
    size_t counts[11] = {};
    for (uint32_t t = 0; t <= 42; ++t) {
        const auto type = static_cast<KDR7WidgetType>(t);
        counts[0] += CKDR7SignalRouter::IsSDIWidgetType(type);
        counts[1] += CKDR7SignalRouter::Is3GSDIWidgetType(type);
        counts[2] += CKDR7SignalRouter::Is12GSDIWidgetType(type);
        counts[3] += CKDR7SignalRouter::IsSDIInputWidgetType(type);
        counts[4] += CKDR7SignalRouter::IsSDIOutputWidgetType(type);
        counts[5] += CKDR7SignalRouter::IsDualLinkWidgetType(type);
        counts[6] += CKDR7SignalRouter::IsDualLinkInWidgetType(type);
        counts[7] += CKDR7SignalRouter::IsDualLinkOutWidgetType(type);
        counts[8] += CKDR7SignalRouter::IsHDMIWidgetType(type);
        counts[9] += CKDR7SignalRouter::IsHDMIInWidgetType(type);
        counts[10] += CKDR7SignalRouter::IsHDMIOutWidgetType(type);
    }
    // The order follows the calls above. The whole classes equal their in and out parts: SDI 7 = 3
    // + 4, dual-link 4 = 2 + 2, HDMI 9 = 4 + 5.
    const size_t expected[11] = {7, 2, 2, 3, 4, 4, 2, 2, 9, 4, 5};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(counts[i], expected[i]) << "class " << i;
}

TEST(RoutingKnowledge, DeviceWidgets)
{
    // Rows count from 1, so the last model is at kKDR7NumDeviceModels itself.
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        KDR7WidgetIDSet widgets;
        const bool any = CKDR7SignalRouter::GetWidgetIDs(id, widgets);
        EXPECT_EQ(any, !widgets.empty());
        KDR7InputXptIDSet all;
        // The collected set must hold the inputs of each widget on the model. Only this direction
        // is checked; an extra input in the set would go unnoticed here.
        EXPECT_EQ(CKDR7SignalRouter::GetAllWidgetInputs(id, all), any);
        for (auto w : widgets) {
            KDR7InputXptIDSet inputs;
            CKDR7SignalRouter::GetWidgetInputs(w, inputs);
            for (auto input : inputs)
                EXPECT_EQ(all.count(input), 1u);
        }
    }
    // Filled beforehand to prove that an unknown device empties the set as well as returning
    // false.
    KDR7InputXptIDSet none{In(1)};
    EXPECT_FALSE(CKDR7SignalRouter::GetAllWidgetInputs(DEVICE_ID_NOTFOUND, none));
    EXPECT_TRUE(none.empty());
}

TEST(RoutingKnowledge, SharedInstanceLife)
{
    ZUKDebugCapture capture;
    EXPECT_TRUE(CKDR7SignalRouter::Initialize());
    EXPECT_TRUE(CKDR7SignalRouter::IsInitialized());
    EXPECT_TRUE(CKDR7SignalRouter::Deinitialize());
    // Deinitialize answers true only when there was an instance to drop, so the second call in a
    // row returns false.
    EXPECT_FALSE(CKDR7SignalRouter::Deinitialize());
    EXPECT_FALSE(CKDR7SignalRouter::IsInitialized());
    EXPECT_EQ(RoutingExpert::NumInstances(), 0u);
    EXPECT_FALSE(RoutingExpert::GetInstance(false));

    // Drops the messages logged so far, so that the constructor text found below must come from
    // the Initialize that follows.
    capture.Clear();
    EXPECT_TRUE(CKDR7SignalRouter::Initialize());
    EXPECT_EQ(RoutingExpert::NumInstances(), 1u);
    EXPECT_TRUE(capture.Contains("::RoutingExpert: 1 extant, "));

    // A reference taken before disposal keeps its instance usable; a new
    // instance can be built meanwhile.
    ZUKRefPtr<RoutingExpert> held = RoutingExpert::GetInstance(false);
    ASSERT_TRUE(held);
    EXPECT_TRUE(RoutingExpert::DisposeInstance());
    // NumInstances counts living objects, not the shared one: the disposed instance still counts
    // while held refers to it.
    EXPECT_EQ(RoutingExpert::NumInstances(), 1u);
    EXPECT_EQ(held->StringToInputXpt("FB2"), In(3));
    EXPECT_EQ(CKDR7SignalRouter::StringToKDR7InputCrosspointID("FB2"), In(3));  // builds a second one
    EXPECT_EQ(RoutingExpert::NumInstances(), 2u);
    // Releases the last reference to the old instance, which destroys it. Its destructor reports
    // the one that remains, hence "1 extant" below.
    held = ZUKRefPtr<RoutingExpert>();
    EXPECT_EQ(RoutingExpert::NumInstances(), 1u);
    EXPECT_TRUE(capture.Contains("::~RoutingExpert: 1 extant, "));
}

TEST(RoutingKnowledge, BuiltOnceUnderConcurrentFirstUse)
{
    // The answer is ignored, since an earlier test may or may not have left an instance behind.
    CKDR7SignalRouter::Deinitialize();
    ASSERT_EQ(RoutingExpert::NumInstances(), 0u);
    ZUKDebugCapture capture;
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // Threads wait here until all eight exist, so that their first lookups collide while
            // there is no instance yet.
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < 50; ++i)
                if (CKDR7SignalRouter::StringToKDR7OutputCrosspointID("FB3") != KDR7_XptFrameBuffer3YUV ||
                    CKDR7SignalRouter::KDR7InputCrosspointIDToString(KDR7_XptSDIOut2Input) != "SDIOut2")
                    ++wrong;
        });
    go = true;
    // The threads use local variables by reference, so they must end before the results are read
    // and before those locals go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(RoutingExpert::NumInstances(), 1u);
    // Counts constructor messages, because NumInstances alone would miss a surplus instance that
    // was built and dropped again. Destructor messages have a tilde before the name and do not
    // match.
    size_t built = 0;
    for (const auto& text : capture.Texts(ZUK_DebugUnit_RoutingGeneric))
        built += text.find("::RoutingExpert: ") != std::string::npos;
    EXPECT_EQ(built, 1u);
}

}  // namespace
