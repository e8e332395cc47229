// Helpers of the register value decoder tests: golden-text tables, model
// look-up by capability and line splitting.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerexpert.h"

namespace regdecode {

// One golden case: the decoded text of a register value on a model.
struct Golden {
    uint32_t reg;
    uint32_t value;
    KDR7DeviceID device;
    std::string text;
};

// The text through the register database, the way a report asks for it.
inline std::string Decode(uint32_t reg, uint32_t value, KDR7DeviceID device = DEVICE_ID_NOTFOUND)
{
    return CKDR7RegisterExpert::GetDisplayValue(reg, value, device);
}

// The text of a built-in decoder called directly (for decoders the database
// attaches to no register).
inline std::string DecodeWith(KDR7RegDecoder kind, uint32_t reg, uint32_t value,
                              KDR7DeviceID device = DEVICE_ID_NOTFOUND)
{
    return KDR7BuiltInRegisterDecoder(kind)(reg, value, device);
}

inline void ExpectGolden(const std::vector<Golden>& cases)
{
    for (const Golden& c : cases)
        EXPECT_EQ(Decode(c.reg, c.value, c.device), c.text)
            << "register " << c.reg << " value 0x" << std::hex << c.value << " device 0x" << c.device << std::dec;
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The first model of the SDK's table that satisfies `want`; the test fails
// when none does.
inline KDR7DeviceID Model(const std::function<bool(KDR7DeviceID)>& want)
{
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        if (id != DEVICE_ID_NOTFOUND && want(id))
            return id;
    }
    ADD_FAILURE() << "no model of the table has the wanted capabilities";
    return DEVICE_ID_NOTFOUND;
}

// Every model of the table, then an ID no table lists.
inline std::vector<KDR7DeviceID> AllModels()
{
    std::vector<KDR7DeviceID> models;
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row)
        models.push_back(KDR7DeviceModelAtRow(row));
    models.push_back(static_cast<KDR7DeviceID>(0x12345678));
    models.push_back(DEVICE_ID_NOTFOUND);
    return models;
}

}  // namespace regdecode
