// Fuzz entry point of the register database and its printers: driver-written
// batch-write results (failure count and failed-write indexes of any value),
// bank-select buffers of any length, and look-ups by any register number,
// class name and name-search text.
//
// Input layout: byte 0 selects the search style, byte 1 the record count
// (0-31), bytes 2-3 the failure count; then the records (16 bytes each), one
// 16-bit index per record, and the rest is text for the look-ups.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kdr7messages.h"
#include "kdr7registerexpert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int style = static_cast<int8_t>(data[0]);
    const size_t recordCount = data[1] % 32;
    const uint32_t failures = static_cast<uint32_t>(data[2]) | (static_cast<uint32_t>(data[3]) << 8);
    size_t pos = 4;

    std::vector<KDR7RegInfo> records;
    for (size_t i = 0; i < recordCount && pos + 16 <= size; ++i, pos += 16) {
        uint32_t w[4];
        std::memcpy(w, data + pos, sizeof w);
        records.emplace_back(w[0], w[1], w[2], w[3]);
    }
    KDR7SetRegisters batch(records);
    batch.mOutNumFailures = failures;
    const size_t indexBytes = std::min<size_t>(batch.mOutBadRegIndexes.GetByteCount(), size - pos);
    if (indexBytes && !batch.mOutBadRegIndexes.IsNULL())
        std::memcpy(batch.mOutBadRegIndexes.GetHostPointer(), data + pos, indexBytes);
    pos += indexBytes;

    std::ostringstream out;
    KDR7PrintSetRegisters(out, batch);
    out << records;
    for (const KDR7RegInfo& r : records) {
        KDR7PrintRegInfoCode(out, r, r.registerShift % 20, static_cast<KDR7DeviceID>(r.registerMask));
        out << CKDR7RegisterExpert::GetDisplayValue(r.registerNumber, r.registerValue);
    }

    // Bank-select buffers shorter than one record print as "-".
    KDR7BankSelGetSetRegs bank(records.empty() ? KDR7RegInfo() : records.front(), KDR7RegInfo(), data[0] & 1);
    const size_t shortLength = data[1] % 17;
    if (shortLength < 16)
        bank.mInRegInfos.Allocate(shortLength);
    KDR7PrintBankSelGetSetRegs(out, bank);

    const std::string text(reinterpret_cast<const char*>(data + pos), size - pos);
    const std::set<uint32_t> found = CKDR7RegisterExpert::GetRegistersWithName(text, style);
    // A short text names thousands of registers; printing the first few covers the printer.
    std::set<unsigned int> shown;
    for (auto it = found.begin(); it != found.end() && shown.size() < 64; ++it)
        shown.insert(*it);
    out << shown;
    CKDR7RegisterExpert::IsRegisterInClass(failures, text);
    CKDR7RegisterExpert::GetRegistersForClass(text);
    uint32_t reg = 0, index = 0;
    CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(failures), reg,
                                                              index);
    CKDR7RegisterExpert::GetInputCrosspointID(failures, data[1]);
    return 0;
}
