// The decoder family as a whole: every register the database gives a decoder
// decodes through it on every model, texts never end with a line feed, the
// base decoder prints nothing, and decoders run on several threads at once.
#include <thread>

#include "kdr7devicenames.h"
#include "kdr7supportlogregisters.h"
#include "regdecode_support.h"

using namespace regdecode;

namespace {

// Every register number the database knows a decoder for, with its kind.
std::vector<std::pair<uint32_t, KDR7RegDecoder>> DecodedRegisters()
{
    std::vector<std::pair<uint32_t, KDR7RegDecoder>> regs;
    KDR7RegDecoder kind;
    for (uint32_t reg = 0; reg < 16384; ++reg)
        if (CKDR7RegisterExpert::GetRegisterDecoder(reg, kind))
            regs.emplace_back(reg, kind);
    return regs;
}

bool EndsWithLineFeed(const std::string& text)
{
    return !text.empty() && text.back() == '\n';
}

}  // namespace

TEST(RegDecodeFamily, BaseDecoderPrintsNothing)
{
    const RegisterExpert::Decoder& base = KDR7BuiltInRegisterDecoder(KDR7RegDecoder::Default);
    for (uint32_t reg : {0u, 2u, 4096u, 0xFFFFFFFFu})
        for (uint32_t value : {0u, 0xFFFFFFFFu})
            EXPECT_EQ(base(reg, value, DEVICE_ID_NOTFOUND), "");
    EXPECT_EQ(&KDR7BuiltInRegisterDecoder(KDR7RegDecoder::Count), &base);
    EXPECT_EQ(CKDR7RegisterExpert::GetDisplayValue(2, 0xFFFFFFFF), "");
}

TEST(RegDecodeFamily, EveryRegisterDecodesThroughItsDecoderOnEveryModel)
{
    const auto regs = DecodedRegisters();
    ASSERT_GT(regs.size(), 3000u);
    std::set<KDR7RegDecoder> kinds;
    for (const auto& entry : regs) {
        const uint32_t reg = entry.first;
        const RegisterExpert::Decoder& decoder = KDR7BuiltInRegisterDecoder(entry.second);
        kinds.insert(entry.second);
        bool printed = false;
        for (KDR7DeviceID model : AllModels()) {
            for (uint32_t value : {0u, 0xFFFFFFFFu, 0x5A5AA5A5u}) {
                const std::string text = Decode(reg, value, model);
                ASSERT_EQ(text, decoder(reg, value, model)) << reg;
                ASSERT_FALSE(EndsWithLineFeed(text)) << reg << " " << value;
                printed = printed || !text.empty();
            }
        }
        // Route ROM registers of inputs without a name and the unused audio
        // detection register print nothing for any value.
        const bool silent = entry.second == KDR7RegDecoder::Default || (reg >= 3072 + 4 * 132 && reg <= 4095) ||
                            reg == 456;
        EXPECT_EQ(printed, !silent) << "register " << reg;
    }
    // Every decoder kind but the two the database attaches nowhere is in use
    // (the base decoder included).
    EXPECT_EQ(kinds.size(), kKDR7RegDecoderCount - 2);
}

TEST(RegDecodeFamily, VirtualRegistersWithDecoders)
{
    for (uint32_t reg : {10000u, 10010u, 10185u, 10608u, 10623u, 10640u, 10641u, 10643u}) {
        KDR7RegDecoder kind;
        ASSERT_TRUE(CKDR7RegisterExpert::GetRegisterDecoder(reg, kind)) << reg;
        EXPECT_NE(Decode(reg, 0x41424344), "") << reg;
    }
}

TEST(RegDecodeFamily, DecodersRunOnSeveralThreadsAtOnce)
{
    const auto regs = DecodedRegisters();
    const std::vector<KDR7DeviceID> models = AllModels();
    std::vector<std::string> expected;
    for (size_t i = 0; i < regs.size(); i += 7)
        expected.push_back(Decode(regs[i].first, uint32_t(i * 2654435761u), models[i % models.size()]));
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0, n = 0; i < regs.size(); i += 7, ++n) {
                    const std::string text =
                        t % 2 ? KDR7BuiltInRegisterDecoder(regs[i].second)(regs[i].first, uint32_t(i * 2654435761u),
                                                                            models[i % models.size()])
                              : Decode(regs[i].first, uint32_t(i * 2654435761u), models[i % models.size()]);
                    if (text != expected[n])
                        ++mismatches[t];
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(RegDecodeFamily, RestoreListNamesAreTheDatabaseNames)
{
    const auto& list = KDR7SupportLogRestoreList();
    ASSERT_EQ(list.size(), 98u);
    uint32_t previous = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(CKDR7RegisterExpert::GetDisplayName(list[i].number), list[i].name) << list[i].number;
        if (i) {
            EXPECT_GT(list[i].number, previous);
        }
        previous = list[i].number;
    }
    EXPECT_EQ(CKDR7RegisterExpert::GetDisplayName(402), "kRegXptSelectGroup30");
    EXPECT_EQ(CKDR7RegisterExpert::GetDisplayName(439), "kRegXptSelectGroup31");
}

TEST(RegDecodeFamily, ParserNeedsTheModelAndSkipsMissingRegisters)
{
    // A model that has every register of the list.
    const KDR7DeviceID model =
        Model([](KDR7DeviceID id) { return CKDR7RegisterExpert::GetRegistersForDevice(id, 0).count(509) != 0; });
    std::string log;
    for (int i = 0; i < 120; ++i)
        log += "filler\n";
    std::vector<KDR7RestoreWrite> writes = {KDR7RestoreWrite{1, "x", 2}};
    std::string error;
    EXPECT_FALSE(KDR7ParseSupportLogRegisters(log, model, writes, error));
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(error, "the log does not name the model " + KDR7DeviceIDToString(model, false));

    // The model named the way the information section of another tool does
    // it; a log without register entries restores nothing and is accepted.
    log = "Device: " + KDR7DeviceIDToString(model, false) + "\n" + log;
    EXPECT_TRUE(KDR7ParseSupportLogRegisters(log, model, writes, error)) << error;
    EXPECT_TRUE(writes.empty());

    // 97 lines are too few, 98 enough.
    std::string lines97 = "Device: " + KDR7DeviceIDToString(model, false) + "\n";
    for (int i = 1; i < 97; ++i)
        lines97 += "filler\n";
    EXPECT_FALSE(KDR7ParseSupportLogRegisters(lines97, model, writes, error));
    EXPECT_EQ(error, "the file is too short to hold a register section");
    EXPECT_TRUE(KDR7ParseSupportLogRegisters(lines97 + "filler\n", model, writes, error)) << error;

    // A value line with 305419896 and its hexadecimal form is read as such.
    std::string entries;
    for (const KDR7RestoreRegister& reg : KDR7SupportLogRestoreList()) {
        char hex[16];
        const uint32_t value = reg.number == 0 ? 305419896u : reg.number;
        std::snprintf(hex, sizeof hex, "0x%08X", value);
        entries += "\nRegister Name: " + std::string(reg.name) + "\nRegister Number: " + std::to_string(reg.number) +
                   "\nRegister Value: " + std::to_string(value) + " : " + hex + "\n\n";
    }
    ASSERT_TRUE(KDR7ParseSupportLogRegisters(log + entries, model, writes, error)) << error;
    ASSERT_EQ(writes.size(), 98u);
    EXPECT_EQ(writes[0].number, 0u);
    EXPECT_EQ(writes[0].value, 305419896u);

    // Without the entry of register 5 the others are still found, 10 among
    // them; without register 0's, kRegGlobalControl2's entry is not taken for it.
    auto without = [&](uint32_t number) {
        std::string text = entries;
        const std::string name = CKDR7RegisterExpert::GetDisplayName(number);
        const size_t at = text.find("\nRegister Name: " + name + "\n");
        const size_t end = text.find("\nRegister Name: ", at + 1);
        text.erase(at, end - at);
        return log + text;
    };
    ASSERT_TRUE(KDR7ParseSupportLogRegisters(without(5), model, writes, error)) << error;
    ASSERT_EQ(writes.size(), 97u);
    EXPECT_EQ(writes[1].number, 1u);
    EXPECT_EQ(writes[2].number, 10u);
    EXPECT_EQ(writes[2].value, 10u);
    ASSERT_TRUE(KDR7ParseSupportLogRegisters(without(0), model, writes, error)) << error;
    ASSERT_EQ(writes.size(), 97u);
    EXPECT_EQ(writes[0].number, 1u);
    // Carriage returns of a log saved on another system are tolerated.
    std::string crlf = log + entries;
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
        crlf.insert(at, "\r");
    EXPECT_TRUE(KDR7ParseSupportLogRegisters(crlf, model, writes, error)) << error;
}
