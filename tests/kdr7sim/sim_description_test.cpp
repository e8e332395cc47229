// Simulated cards from a description file (three cards, manual clock), and
// the description parser's acceptance table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kdr7simtestapi.h"
#include "lin/kdr7linuxdriverinterface.h"

namespace {

// The entry takes a pointer and a byte count, so the text may hold a NUL and needs no terminator.
typedef int (*ParseEntry)(const char*, size_t);

// The expected values belong to the description the simulator is started with, so the numbers here
// and that description must change together: three cards, 64 MiB on card 2, a signal on input 1 of
// card 1 and none on card 0.
TEST(SimDescription, CardsComeFromTheFile)
{
    KDR7SimTestAPI* sim = KDR7SimGetTestAPI();
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->NumCards(), 3u);
    // One handle more than there are cards: index 3 is the first past the end and must fail to
    // open.
    CKDR7LinuxDriverInterface cards[4];
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_TRUE(cards[i].Open(i)) << i;
    EXPECT_FALSE(cards[3].Open(uint16_t(3)));
    uint64_t size = 0;
    sim->CardMemory(2, size);
    EXPECT_EQ(size, 64u << 20);
    uint32_t version = 0;
    EXPECT_TRUE(cards[2].ReadRegister(10000, version));
    EXPECT_EQ(version, 0x04000000u);

    // The clock is manual from the start: time stands until a step.
    const uint64_t t = sim->NowNs();
    EXPECT_EQ(sim->NowNs(), t);
    // Card 1 has 1080i60 on input 1: 60 input interrupts per second.
    unsigned a = 0, b = 0;
    // Only the difference of two readings is compared, so the test does not depend on what the
    // counter held before. One second at 60 fields gives b - a = 60.
    ASSERT_TRUE(cards[1].GetInterruptCount(eInput1, a));
    sim->AdvanceClockNs(1000000000);
    ASSERT_TRUE(cards[1].GetInterruptCount(eInput1, b));
    EXPECT_EQ(b - a, 60u);
    ASSERT_TRUE(cards[0].GetInterruptCount(eInput1, a));
    EXPECT_EQ(a, 0u);  // no signal on card 0
}

TEST(SimDescription, AcceptanceTable)
{
    // The parser is found by name through the port, hence the cast. The null check comes before
    // the first call because an unknown symbol yields null.
    auto parse = reinterpret_cast<ParseEntry>(KDR7DevicePortSimulatorSymbol("ZukKdr7SimParseDescription"));
    ASSERT_NE(parse, nullptr);
    // Builds 33 empty cards. Only the first goes in without a comma, so the JSON stays well formed
    // and the row tests the number of cards, not the syntax.
    std::string many = "{\"cards\":[";
    for (int i = 0; i < 33; ++i)
        many += i ? ",{}" : "{}";
    many += "]}";
    struct Row {
        std::string text;
        bool ok;
    };
    // The length 19 in the row with the embedded NUL is 14 bytes of valid JSON, the NUL and the
    // four bytes of "junk". A parser that stopped at the NUL would wrongly accept it.
    const Row rows[] = {
        {"{}", true},
        {"{\"clock\":\"real\",\"cards\":[{}]}", true},
        {"{\"cards\":[{\"boardID\":\"0x10538200\",\"memoryMiB\":64,\"inputs\":[{\"input\":8,\"format\":3}]}]}", true},
        {"{\"cards\":[{\"boardID\":275022336}]}", true},
        {"{\"cards\":[]}", false},
        {many, false},
        {"{\"cards\":[{\"memoryMiB\":0}]}", false},
        {"{\"cards\":[{\"memoryMiB\":4096}]}", false},
        {"{\"cards\":[{\"bogus\":1}]}", false},
        {"{\"extra\":1}", false},
        {"{\"clock\":\"slow\"}", false},
        {"[1,2]", false},
        {"not json", false},
        {"{\"cards\":[{\"inputs\":[{\"input\":9,\"format\":3}]}]}", false},
        {"{\"cards\":[{\"inputs\":[{\"input\":1,\"format\":9999}]}]}", false},
        {"{\"cards\":[{\"inputs\":[{\"format\":3}]}]}", false},
        {"{\"cards\":[{\"inputs\":[3]}]}", false},
        // Links of a 4K signal: 1-4, only on an input with a 4K format.
        {"{\"cards\":[{\"inputs\":[{\"input\":5,\"format\":211,\"link\":1},{\"input\":6,\"format\":211,\"link\":\"2\"}]}]}", true},
        {"{\"cards\":[{\"inputs\":[{\"input\":1,\"format\":101,\"link\":4}]}]}", true},
        {"{\"cards\":[{\"inputs\":[{\"input\":1,\"format\":211,\"link\":0}]}]}", false},
        {"{\"cards\":[{\"inputs\":[{\"input\":1,\"format\":211,\"link\":5}]}]}", false},
        {"{\"cards\":[{\"inputs\":[{\"input\":1,\"format\":24,\"link\":1}]}]}", false},
        {"{\"cards\":[{\"inputs\":[{\"input\":1,\"format\":24,\"bogus\":1}]}]}", false},
        {"{\"cards\":[{\"boardID\":-1}]}", false},
        {"{\"cards\":[{\"boardID\":1.5}]}", false},
        {"{\"cards\":[{\"boardID\":\"0x1FFFFFFFF\"}]}", false},
        {"{\"cards\":{}}", false},
        {"{\"cards\":[1]}", false},
        {std::string("{\"cards\":[{}]}\0junk", 19), false},
        {std::string(2u << 20, ' '), false},
    };
    // Only a result of exactly 1 counts as accepted. The message is cut to 80 characters because
    // one row is 2 MiB of spaces.
    for (const Row& r : rows)
        EXPECT_EQ(parse(r.text.data(), r.text.size()) == 1, r.ok) << r.text.substr(0, 80);
    EXPECT_EQ(parse(nullptr, 0), 0);
}

}  // namespace
