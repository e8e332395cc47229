/*
 * Pins the two text forms ZUKStatusToString gives a status code: the identifier when the flag is
 * false, the readable text when it is true. A table fixes exact strings, then a sweep over a range
 * of integers checks that a code with an identifier also has a text.
 */
#include <gtest/gtest.h>

#include "system/zukstatus.h"

TEST(ZUKStatusTest, TextsOfKnownAndUnknownCodes)
{
    struct Case {
        int32_t value;
        const char* id;
        const char* text;
    };
    // The last four rows lie right beside assigned codes: -22 next to -21, -99 next to -100, 2
    // next to 1 and -111 next to -110.
    const Case cases[] = {
        {0, "ZUK_STATUS_SUCCESS", "Success"},
        {1, "ZUK_STATUS_TRUE", "True"},
        {-1, "ZUK_STATUS_FAIL", "Failed"},
        {-8, "ZUK_STATUS_IO", "I/O Error"},
        {-16, "ZUK_STATUS_MEMORY", "Out Of Memory"},
        {-17, "ZUK_STATUS_ALIGN", "Misaligned"},
        {-21, "ZUK_STATUS_NOT_FOUND", "Not Found"},
        {-100, "ZUK_STATUS_NOBUFFER", "No Buffer"},
        {-107, "ZUK_STATUS_NOTINITIALIZED", "Uninitialized"},
        {-110, "ZUK_STATUS_POWER_CYCLE", "Power Cycle"},
        {-22, "<bad ZUKStatus>", "<bad ZUKStatus>"},
        {-99, "<bad ZUKStatus>", "<bad ZUKStatus>"},
        {2, "<bad ZUKStatus>", "<bad ZUKStatus>"},
        {-111, "<bad ZUKStatus>", "<bad ZUKStatus>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZUKStatusToString(c.value, false), c.id) << c.value;
        EXPECT_EQ(ZUKStatusToString(c.value, true), c.text) << c.value;
    }
}

TEST(ZUKStatusTest, EveryAssignedCodeHasItsOwnIdentifier)
{
    int named = 0;
    for (int32_t v = -120; v <= 5; ++v) {
        const std::string id = ZUKStatusToString(v, false);
        if (id == "<bad ZUKStatus>")
            continue;
        ++named;
        EXPECT_EQ(id.rfind("ZUK_STATUS_", 0), 0u) << v;
        EXPECT_NE(ZUKStatusToString(v, true), "<bad ZUKStatus>") << v;
    }
    // Adding or removing a code between -120 and 5 changes this count; a code outside that range
    // goes unnoticed here.
    EXPECT_EQ(named, 34);
}
