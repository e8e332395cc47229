// LUT table transfer through the LUT register windows (10-bit: registers
// 512-2047; 12-bit: 0x3800-0x3FFF showing the plane chosen in register 376),
// the download of a table set into one LUT bank, and the generated gamma and
// range tables.
#include <algorithm>
#include <cmath>

#include "kdr7card.h"
#include "system/zukdebug.h"

namespace {
// Moves LUT tables between host vectors and the card, and computes gamma and range curves to fill
// them. Double tables are rounded to integer codes and then take the same path as integer ones,
// which packs two entries into each register. A download enables the LUT, opens the chosen bank to
// the host, writes the tables and disables the LUT again; it does not select the bank that feeds
// the picture. Direct read and write calls work on whatever bank the host window shows, so that
// bank must be selected beforehand. Single register failures are counted, and the transfer carries
// on to its end.
const uint32_t kEntries10 = 1024;
const uint32_t kEntries12 = 4096;
// Each colour has 512 registers holding two entries apiece, which makes 1024 entries; the three
// windows follow one another without a gap.
const uint32_t kWindow10[3] = {512, 1024, 1536};  // red, green, blue
// One window of 2048 registers serves all three colours, so what it addresses depends on the plane
// selected last.
const uint32_t kWindow12 = 0x3800;
// The order must match the red, green, blue order of the table arrays below, as both are indexed
// by the same counter.
const KDR7LUTPlaneSelect kPlanes[3] = {KDR7_LUTPLANE_RED, KDR7_LUTPLANE_GREEN, KDR7_LUTPLANE_BLUE};

template <typename T>
std::string SizeError(uint32_t entries, const std::vector<T>& r, const std::vector<T>& g, const std::vector<T>& b)
{
    return "Size error (< " + std::to_string(entries) + "): R=" + std::to_string(r.size()) +
           " G=" + std::to_string(g.size()) + " B=" + std::to_string(b.size());
}

// Longer tables pass; their extra entries are ignored by the transfers.
template <typename T>
bool TooShort(uint32_t entries, const std::vector<T>& r, const std::vector<T>& g, const std::vector<T>& b)
{
    return r.size() < entries || g.size() < entries || b.size() < entries;
}

// A table value rounded to the nearest code: half up, then clamped to
// 0 .. top (not-a-number counts as 0).
uint16_t ToCode(double v, uint32_t top)
{
    // Written as a negated comparison because every comparison with not-a-number is false, so that
    // value ends up here along with zero and negatives.
    if (!(v > 0.0))
        return 0;
    const double r = v + 0.5;
    // The limit is tested while the value is still a double, since converting one that does not
    // fit the integer type is undefined. With top 1023, 511.5 becomes 512 and 1022.6 becomes 1023.
    if (r >= double(top))
        return static_cast<uint16_t>(top);
    return static_cast<uint16_t>(static_cast<uint32_t>(r));
}

// Indexes the table without a length check, so callers run TooShort first. The highest code is
// entries - 1, that is 1023 or 4095.
std::vector<uint16_t> ToCodes(const std::vector<double>& table, uint32_t entries)
{
    std::vector<uint16_t> out(entries);
    for (uint32_t i = 0; i < entries; ++i)
        out[i] = ToCode(table[i], entries - 1);
    return out;
}
}  // namespace

// Shared ending of the transfers. Any failed register access makes the whole transfer false, even
// though the other registers were processed; the read flag only chooses the wording.
bool CKDR7Card::LutTransferResult(const char* operation, uint32_t failures, bool anyNonZero, bool read)
{
    if (failures > 0) {
        LutLog(ZUK_DebugSeverity_Error, operation,
               GetDisplayName() + " " + std::to_string(failures) +
                   (read ? " ReadRegister calls failed" : " WriteRegister calls failed"));
        return false;
    }
    // An all-zero table may be intended, so it is reported without failing the transfer.
    if (!anyNonZero)
        LutLog(ZUK_DebugSeverity_Warning, operation, GetDisplayName() + " All zero LUT table values!");
    return true;
}

// ------------------------------------------------------------ integer tables

bool CKDR7Card::WriteLUTTables(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                               const std::vector<uint16_t>& blue)
{
    static const char* const kOp = "WriteLUTTables";
    if (TooShort(kEntries10, red, green, blue)) {
        LutLog(ZUK_DebugSeverity_Error, kOp, SizeError(kEntries10, red, green, blue));
        return false;
    }
    // Cards with 12-bit support take 10-bit tables through the 12-bit window, so the entries have
    // to be expanded. The three register counters then start at the same address and advance
    // separately, one for each plane.
    const bool twelve = Has12BitLUTSupport();
    const std::vector<uint16_t>* tables[3] = {&red, &green, &blue};
    uint32_t regs[3];
    for (int c = 0; c < 3; ++c)
        regs[c] = twelve ? kWindow12 : kWindow10[c];
    uint32_t failures = 0;
    bool anyNonZero = false;
    // Keeps going after a failure and counts it. The zero test looks at the packed value, after
    // the entries were masked.
    auto write = [&](uint32_t reg, uint32_t value) {
        if (value != 0)
            anyNonZero = true;
        if (!WriteRegister(reg, value))
            ++failures;
    };
    for (uint32_t i = 0; i < kEntries10 / 2; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Masking drops higher bits instead of clamping: 1024 becomes 0. Double tables were
            // already limited to 1023 by ToCode.
            const uint32_t v0 = (*tables[c])[2 * i] & 0x3FF;
            const uint32_t v1 = (*tables[c])[2 * i + 1] & 0x3FF;
            if (!twelve) {
                // The even entry goes to bits 6 to 15 and the odd one to bits 22 to 31. Entries 1
                // and 2 give 0x00800040.
                write(regs[c]++, (v0 << 6) | (v1 << 22));
                continue;
            }
            // Each 10-bit entry fills four 12-bit entries with its value x 4.
            if (!Set12BitLUTPlaneSelect(kPlanes[c]))
                ++failures;
            // Two registers hold the four copies of an entry. The value 1023 becomes 4092 in both
            // halves, 0x0FFC0FFC.
            write(regs[c], (v0 << 2) | (v0 << 18));
            write(regs[c] + 1, (v0 << 2) | (v0 << 18));
            write(regs[c] + 2, (v1 << 2) | (v1 << 18));
            write(regs[c] + 3, (v1 << 2) | (v1 << 18));
            // Four registers for each pair of entries, over 512 pairs, fill the 2048 registers of
            // the window exactly. Since the colours alternate inside the loop, the plane has to be
            // selected again before each group; otherwise the three colours would overwrite one
            // another.
            regs[c] += 4;
        }
    }
    return LutTransferResult(kOp, failures, anyNonZero, false);
}

bool CKDR7Card::Write12BitLUTTables(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                    const std::vector<uint16_t>& blue)
{
    static const char* const kOp = "Write12BitLUTTables";
    if (TooShort(kEntries12, red, green, blue)) {
        LutLog(ZUK_DebugSeverity_Error, kOp, SizeError(kEntries12, red, green, blue));
        return false;
    }
    if (!Has12BitLUTSupport())
        return false;
    const std::vector<uint16_t>* tables[3] = {&red, &green, &blue};
    uint32_t failures = 0;
    bool anyNonZero = false;
    // Handles one complete colour at a time, so three plane selections are enough here.
    for (int c = 0; c < 3; ++c) {
        if (!Set12BitLUTPlaneSelect(kPlanes[c]))
            ++failures;
        const std::vector<uint16_t>& t = *tables[c];
        for (uint32_t k = 0; k < kEntries12 / 2; ++k) {
            // The even entry sits in bits 0 to 11 and the odd one in bits 16 to 27: 0x123 followed
            // by 0x456 is written as 0x04560123. Bits above the twelfth are dropped.
            const uint32_t value = (uint32_t(t[2 * k + 1] & 0xFFF) << 16) | (t[2 * k] & 0xFFF);
            if (value != 0)
                anyNonZero = true;
            if (!WriteRegister(kWindow12 + k, value))
                ++failures;
        }
    }
    return LutTransferResult(kOp, failures, anyNonZero, false);
}

bool CKDR7Card::ReadLUTTables(std::vector<uint16_t>& red, std::vector<uint16_t>& green, std::vector<uint16_t>& blue)
{
    std::vector<uint16_t>* tables[3] = {&red, &green, &blue};
    // Sizes the outputs whatever their earlier length, so indexing below is within bounds and
    // unread entries are 0.
    for (auto* t : tables)
        t->assign(kEntries10, 0);
    uint32_t failures = 0;
    bool anyNonZero = false;
    for (uint32_t i = 0; i < kEntries10 / 2; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Reverses the packing of WriteLUTTables: 0x00800040 yields 1 for the even entry and 2
            // for the odd one.
            uint32_t v = 0;
            if (!ReadRegister(kWindow10[c] + i, v)) {
                ++failures;
                continue;  // the pair stays 0
            }
            (*tables[c])[2 * i] = static_cast<uint16_t>((v >> 6) & 0x3FF);
            (*tables[c])[2 * i + 1] = static_cast<uint16_t>((v >> 22) & 0x3FF);
            // The mask covers just the bits that carry entries, so other bits in the register
            // cannot hide an all-zero table.
            if ((v & 0xFFC0FFC0) != 0)
                anyNonZero = true;
        }
    }
    return LutTransferResult("ReadLUTTables", failures, anyNonZero, true);
}

bool CKDR7Card::Read12BitLUTTables(std::vector<uint16_t>& red, std::vector<uint16_t>& green,
                                   std::vector<uint16_t>& blue)
{
    // Returns before the outputs are touched, so without 12-bit support they keep their previous
    // content and length.
    if (!Has12BitLUTSupport())
        return false;
    std::vector<uint16_t>* tables[3] = {&red, &green, &blue};
    uint32_t failures = 0;
    bool anyNonZero = false;
    for (int c = 0; c < 3; ++c) {
        std::vector<uint16_t>& t = *tables[c];
        t.assign(kEntries12, 0);
        // A failed selection is counted but the plane is still read, so after a false result the
        // values may belong to another colour.
        if (!Set12BitLUTPlaneSelect(kPlanes[c]))
            ++failures;
        for (uint32_t k = 0; k < kEntries12 / 2; ++k) {
            uint32_t v = 0;
            if (!ReadRegister(kWindow12 + k, v)) {
                ++failures;
                continue;
            }
            t[2 * k] = static_cast<uint16_t>(v & 0xFFF);
            t[2 * k + 1] = static_cast<uint16_t>((v >> 16) & 0xFFF);
            // Tests the two 12-bit fields only, matching what was stored in the table.
            if ((v & 0x0FFF0FFF) != 0)
                anyNonZero = true;
        }
    }
    return LutTransferResult("Read12BitLUTTables", failures, anyNonZero, true);
}

// ------------------------------------------------------------- double tables

bool CKDR7Card::LoadLUTTables(const std::vector<double>& red, const std::vector<double>& green,
                              const std::vector<double>& blue)
{
    // Has to come before the conversion, because ToCodes reads the full number of entries from
    // each vector.
    if (TooShort(kEntries10, red, green, blue)) {
        LutLog(ZUK_DebugSeverity_Error, "LoadLUTTables", SizeError(kEntries10, red, green, blue));
        return false;
    }
    return WriteLUTTables(ToCodes(red, kEntries10), ToCodes(green, kEntries10), ToCodes(blue, kEntries10));
}

bool CKDR7Card::Load12BitLUTTables(const std::vector<double>& red, const std::vector<double>& green,
                                   const std::vector<double>& blue)
{
    if (TooShort(kEntries12, red, green, blue)) {
        LutLog(ZUK_DebugSeverity_Error, "Load12BitLUTTables", SizeError(kEntries12, red, green, blue));
        return false;
    }
    return Write12BitLUTTables(ToCodes(red, kEntries12), ToCodes(green, kEntries12), ToCodes(blue, kEntries12));
}

// The pointer must lead to at least 1024 doubles, as its length cannot be checked. The one curve
// is used for red, green and blue alike.
bool CKDR7Card::LoadLUTTable(const double* table)
{
    if (table == nullptr)
        return false;
    const std::vector<double> t(table, table + kEntries10);
    return LoadLUTTables(t, t, t);
}

namespace {
// Reads integer tables with `read` and hands them out as doubles; `log`
// reports tables whose lengths do not agree with each other or the outputs.
template <typename Read, typename Log>
bool GetTables(uint32_t entries, std::vector<double>& red, std::vector<double>& green, std::vector<double>& blue,
               bool allowed, Read read, Log log)
{
    // The outputs are sized and zeroed before anything can fail, so after a false result the
    // caller holds full-length tables of zeros, not old data.
    std::vector<double>* outs[3] = {&red, &green, &blue};
    for (auto* o : outs)
        o->assign(entries, 0.0);
    if (!allowed)
        return false;
    std::vector<uint16_t> r, g, b;
    // A partly failed read is discarded as a whole: the integer values that did arrive are not
    // passed on.
    if (!read(r, g, b))
        return false;
    const std::string R = std::to_string(r.size()), G = std::to_string(g.size()), B = std::to_string(b.size());
    // The copy loop indexes all six vectors by the same counter, so their lengths have to agree
    // before it starts.
    if (r.size() != g.size() || g.size() != b.size()) {
        log("Unexpected size mismatch: R(" + R + ")!=G(" + G + ")!=B(" + B + ")");
        return false;
    }
    if (red.size() != r.size() || green.size() != g.size() || blue.size() != b.size()) {
        log("Unexpected size mismatch: R(" + R + ")!=oR(" + std::to_string(red.size()) + ") G(" + G + ")!=oG(" +
            std::to_string(green.size()) + ") B(" + B + ")!=oB(" + std::to_string(blue.size()) + ")");
        return false;
    }
    const std::vector<uint16_t>* ins[3] = {&r, &g, &b};
    for (int c = 0; c < 3; ++c)
        for (uint32_t i = 0; i < entries; ++i)
            (*outs[c])[i] = (*ins[c])[i];
    return true;
}
}  // namespace

bool CKDR7Card::GetLUTTables(std::vector<double>& red, std::vector<double>& green, std::vector<double>& blue)
{
    return GetTables(
        kEntries10, red, green, blue, true,
        [this](std::vector<uint16_t>& r, std::vector<uint16_t>& g, std::vector<uint16_t>& b) {
            return ReadLUTTables(r, g, b);
        },
        [this](const std::string& text) { LutLog(ZUK_DebugSeverity_Error, "GetLUTTables", text); });
}

bool CKDR7Card::Get12BitLUTTables(std::vector<double>& red, std::vector<double>& green, std::vector<double>& blue)
{
    // Support is determined here and passed in, so the outputs are still set to 4096 zeros on a
    // card without it.
    const bool twelve = Has12BitLUTSupport();
    return GetTables(
        kEntries12, red, green, blue, twelve,
        [this](std::vector<uint16_t>& r, std::vector<uint16_t>& g, std::vector<uint16_t>& b) {
            return Read12BitLUTTables(r, g, b);
        },
        [this](const std::string& text) { LutLog(ZUK_DebugSeverity_Error, "Get12BitLUTTables", text); });
}

// ----------------------------------------------------------------- download

namespace {
// Enables the LUT, opens its bank to the host, transfers, disables it again.
template <typename Transfer>
bool IntoBank(CKDR7Card& card, KDR7Channel lut, int bank, Transfer transfer)
{
    // If enabling fails, nothing has been opened or written yet, so there is nothing to undo. On
    // version-1 hardware this call succeeds without touching a register.
    if (!card.SetLUTEnable(true, lut))
        return false;
    // Bank values run in pairs by LUT: LUT 3 has index 2, so its bank 1 is 2 x 2 + 1 = 5. Values
    // the hardware version does not accept fail here, before any table data is written.
    bool ok = card.SetColorCorrectionHostAccessBank(static_cast<KDR7ColorCorrectionHostAccessBank>(2 * lut + bank));
    if (ok)
        ok = transfer();
    // Runs after a failed bank selection or transfer as well, so a version-2 LUT is not left
    // enabled by an early exit. Its own result does not affect the return value. The host window
    // stays on this bank.
    card.SetLUTEnable(false, lut);
    return ok;
}
}  // namespace

// Checks of the three-table downloads, in order: sizes, LUT, bank, 12-bit
// mode, LUTs present (a model without LUTs: true for 10-bit, false for 12-bit).
#define KDR7_LUT_DOWNLOAD_CHECKS(op, entries, twelveBit)                                           \
    do {                                                                                          \
        if (TooShort(entries, red, green, blue)) {                                                \
            LutLog(ZUK_DebugSeverity_Error, op, SizeError(entries, red, green, blue));            \
            return false;                                                                         \
        }                                                                                         \
        if (IS_CHANNEL_INVALID(lut)) {                                                            \
            LutLog(ZUK_DebugSeverity_Error, op, "Bad LUT/channel (> 7): " + std::to_string(lut)); \
            return false;                                                                         \
        }                                                                                         \
        if (bank < 0 || bank > 1) {                                                               \
            LutLog(ZUK_DebugSeverity_Error, op, "Bad bank value (> 1): " + std::to_string(bank)); \
            return false;                                                                         \
        }                                                                                         \
        if (twelveBit && !Has12BitLUTSupport())                                                   \
            return false;                                                                         \
        if (KDR7DeviceGetNumLUTs(GetDeviceID()) == 0)                                                 \
            return !twelveBit;                                                                    \
    } while (0)

// Values are rounded and clamped to 0 to 1023 on the way. The caller has to enable the LUT and
// select its output bank afterwards for the picture to use the table.
bool CKDR7Card::DownloadLUTToHW(const std::vector<double>& red, const std::vector<double>& green,
                                const std::vector<double>& blue, KDR7Channel lut, int bank)
{
    KDR7_LUT_DOWNLOAD_CHECKS("DownloadLUTToHW", kEntries10, false);
    return IntoBank(*this, lut, bank, [&] { return LoadLUTTables(red, green, blue); });
}

bool CKDR7Card::Download12BitLUTToHW(const std::vector<double>& red, const std::vector<double>& green,
                                     const std::vector<double>& blue, KDR7Channel lut, int bank)
{
    KDR7_LUT_DOWNLOAD_CHECKS("Download12BitLUTToHW", kEntries12, true);
    return IntoBank(*this, lut, bank, [&] { return Load12BitLUTTables(red, green, blue); });
}

// Takes codes as they are: no rounding or clamping, just the masking of the writer, so entries
// above 1023 lose their high bits.
bool CKDR7Card::DownloadLUTToHW(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                const std::vector<uint16_t>& blue, KDR7Channel lut, int bank)
{
    KDR7_LUT_DOWNLOAD_CHECKS("DownloadLUTToHW", kEntries10, false);
    return IntoBank(*this, lut, bank, [&] { return WriteLUTTables(red, green, blue); });
}

bool CKDR7Card::Download12BitLUTToHW(const std::vector<uint16_t>& red, const std::vector<uint16_t>& green,
                                     const std::vector<uint16_t>& blue, KDR7Channel lut, int bank)
{
    KDR7_LUT_DOWNLOAD_CHECKS("Download12BitLUTToHW", kEntries12, true);
    return IntoBank(*this, lut, bank, [&] { return Write12BitLUTTables(red, green, blue); });
}

#undef KDR7_LUT_DOWNLOAD_CHECKS

// Rejects bad arguments without logging, unlike the three-table versions. The table needs 1024
// entries, and a model without LUTs again counts as success.
bool CKDR7Card::DownloadLUTToHW(const double* table, KDR7Channel lut, int bank)
{
    if (table == nullptr || IS_CHANNEL_INVALID(lut) || bank < 0 || bank > 1)
        return false;
    if (KDR7DeviceGetNumLUTs(GetDeviceID()) == 0)
        return true;
    return IntoBank(*this, lut, bank, [&] { return LoadLUTTable(table); });
}

// ------------------------------------------------------------ gamma tables

namespace {
// Constants of one bit depth. The 12-bit limits are four times the 10-bit ones, including a
// full-range top of 4092, while the largest storable code is 4095. The span is hi - lo - 1, so the
// last code below hi, 939 in 10 bits, normalises to exactly 1.
struct DepthParams {
    uint32_t entries;
    double top;    // full-range top
    double lo;     // SMPTE black
    double hi;     // SMPTE white limit
    double span;   // SMPTE span
    double offset; // SMPTE to full offset
    uint32_t largest;
};
const DepthParams kDepth10 = {1024, 1023.0, 64, 940, 875.0, -74.73972602739725, 1023};
const DepthParams kDepth12 = {4096, 4092.0, 256, 3760, 3503.0, -298.958904109589, 4095};
// The ratio is 876 / 1023, where 876 is 940 - 64; the next constant is its reciprocal. Both also
// hold for 12 bits, as every limit there scales by four.
const double kFullToSmpte = 0.8563049853372434;
const double kSmpteToFull = 1.167808219178082;

// BT.709 transfer characteristic after a 1.8 power law, and its inverse.
double Bt709FromPower18(double x)
{
    // First undoes the 1.8 power, then applies the BT.709 curve: linear near black, a 0.45 power
    // above. An input of 1 gives 1.099 - 0.099 = 1, so white is preserved.
    const double v = std::pow(x, 1.8);
    return v < 0.018 ? 4.5 * v : 1.099 * std::pow(v, 0.45) - 0.099;
}
double Power18FromBt709(double x)
{
    // The switch point 0.081 is 4.5 x 0.018, the forward curve's own breakpoint after scaling. The
    // exponents here and below are 1 / 0.45 and 1 / 1.8.
    const double u = x < 0.081 ? x / 4.5 : std::pow((x + 0.099) / 1.099, 2.2222222222222223);
    return std::pow(u, 0.5555555555555556);
}

// Computes one entry as an unrounded code value. Full-range types normalise by the top code, SMPTE
// types by the black level and span. An unknown type gives the identity curve.
double GammaValue(KDR7LutType type, int direction, const DepthParams& d, uint32_t i)
{
    const double x = i / d.top;
    const double y = (double(i) - d.lo) / d.span;
    // The exponents are 1.8 / 2.2 and its reciprocal, so the two directions undo each other apart
    // from rounding. For the 10-bit full-range power curve in direction 0, entry 512 becomes about
    // 580.66.
    const double p = direction == 0 ? 0.8181818181818181 : 1.2222222222222223;
    // Codes at or beyond the SMPTE limits pass through unchanged. This also keeps negative values
    // of y away from pow, which would return not-a-number for these fractional exponents.
    const bool outside = i <= d.lo || i >= d.hi;
    switch (type) {
    case KDR7_LUTTYPE_POWER_FULL:
        return std::pow(x, p) * d.top;
    case KDR7_LUTTYPE_BT709_FULL:
        return (direction == 0 ? Bt709FromPower18(x) : Power18FromBt709(x)) * d.top;
    case KDR7_LUTTYPE_POWER_SMPTE:
        return outside ? double(i) : std::pow(y, p) * d.span + d.lo;
    case KDR7_LUTTYPE_BT709_SMPTE:
        if (outside)
            return double(i);
        return (direction == 0 ? Bt709FromPower18(y) : Power18FromBt709(y)) * d.span + d.lo;
    case KDR7_LUTTYPE_RANGE:
        // Only direction 1 compresses full range to SMPTE: 0 becomes 64 and 1023 becomes 940. Any
        // other direction expands, whereas the curves above treat every non-zero direction as the
        // inverse.
        if (direction == 1)
            return i * kFullToSmpte + d.lo;
        if (i < d.lo)
            return 0.0;
        // Expansion maps 64 to 0 and 502 to about 511.5; codes below 64 were set to 0 above, and
        // those from 940 up give 1023.
        if (i < d.hi)
            return i * kSmpteToFull + d.offset;
        return d.top;
    default:
        return double(i);
    }
}
}  // namespace

bool CKDR7Card::GenerateGammaTable(KDR7LutType type, int direction, std::vector<double>& table,
                                   KDR7LutBitDepth depth)
{
    const DepthParams& d = depth == KDR7_LUT12Bit ? kDepth12 : kDepth10;
    // Grows a short table but does not shrink a long one, so entries past the chosen depth keep
    // their old values. A depth other than 12-bit is treated as 10-bit.
    if (table.size() < d.entries)
        table.resize(d.entries, 0.0);
    for (uint32_t i = 0; i < d.entries; ++i)
        table[i] = GammaValue(type, direction, d, i);
    return true;
}

bool CKDR7Card::GenerateGammaTable(KDR7LutType type, int direction, double* table)
{
    if (table == nullptr)
        return false;
    // Starts empty, so the call below sizes it to exactly 1024 entries. The caller's array must
    // have room for that many doubles.
    std::vector<double> t;
    GenerateGammaTable(type, direction, t, KDR7_LUT10Bit);
    std::copy(t.begin(), t.begin() + kEntries10, table);
    return true;
}

bool CKDR7Card::GenerateGammaTable(KDR7LutType type, int direction, std::vector<uint16_t>& table,
                                   KDR7LutBitDepth depth)
{
    const DepthParams& d = depth == KDR7_LUT12Bit ? kDepth12 : kDepth10;
    std::vector<double> values;
    if (!GenerateGammaTable(type, direction, values, depth) || values.size() < d.entries)
        return false;
    if (table.size() < d.entries)
        table.resize(d.entries, 0);
    uint32_t nonZero = 0;
    for (uint32_t i = 0; i < d.entries; ++i) {
        // Clamps to the largest code, not to the full-range top, so 12-bit results between 4092
        // and 4095 are kept.
        table[i] = ToCode(values[i], d.largest);
        if (table[i] != 0)
            ++nonZero;
    }
    // A transfer curve maps every code but black to a non-zero code; fewer
    // non-zero entries point at a table that crushes its blacks.
    if (nonZero < d.largest)
        ZUKDebug::Report(ZUK_DebugUnit_LUT, ZUK_DebugSeverity_Warning, "kdr7csclut", __LINE__,
                         "GenerateGammaTable: " + std::to_string(nonZero) + " non-zero values -- at least " +
                             std::to_string(d.largest));
    return true;
}
