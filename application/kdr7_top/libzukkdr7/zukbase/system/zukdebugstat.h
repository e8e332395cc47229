// One statistics slot of the shared debug log, and the process-local table of
// statistics key names.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Slot layout shared with the outside log viewer (72 bytes).
struct ZUKDebugStat {
    static constexpr uint32_t kValueCount = 11;

    uint32_t fMin;        // smallest recorded value; 0xFFFFFFFF after a reset
    uint32_t fMax;        // largest recorded value; 0 after a reset
    uint32_t fCount;      // number of increments
    uint32_t fReserved1;
    uint64_t fLastTime;   // microseconds of the last start or update; 0 after a reset
    uint32_t fValues[kValueCount];  // value k at index k mod 11
    uint32_t fReserved2;

    void Reset();
    void Start();
    // Records the microseconds since Start; false when there was no start or
    // the clock has not advanced.
    bool Stop();
    bool SetValue(uint32_t v);
    bool IncrementCount(uint32_t n = 1, bool allowRollOver = true);
    bool DecrementCount(uint32_t n = 1, bool allowRollUnder = true);

    uint64_t Sum(uint64_t n) const;
    uint32_t Minimum(uint64_t n) const;
    uint32_t Maximum(uint64_t n) const;
    double Average() const;

    bool operator==(const ZUKDebugStat& other) const;
    bool operator!=(const ZUKDebugStat& other) const { return !(*this == other); }

    // Key names (process-local, guarded by their own lock).
    static std::string StatKeyName(int32_t key);
    // An empty name removes the key; always true.
    static bool SetStatKeyName(int32_t key, const std::string& name);
    static std::vector<int32_t> NamedStatKeys();
};

static_assert(sizeof(ZUKDebugStat) == 72, "ZUKDebugStat is shared with the log viewer");

std::ostream& operator<<(std::ostream& os, const ZUKDebugStat& stat);

// Statistics keys the driver interface uses.
enum ZUKDebugStatKey : uint32_t {
    ZUK_DebugStat_RdReg = 0,
    ZUK_DebugStat_WrReg = 1,
    ZUK_DebugStat_WaitForInt1 = 2,
    ZUK_DebugStat_WaitForInt2 = 3,
    ZUK_DebugStat_WaitForInt3 = 4,
    ZUK_DebugStat_WaitForInt4 = 5,
    ZUK_DebugStat_WaitForInt5 = 6,
    ZUK_DebugStat_WaitForInt6 = 7,
    ZUK_DebugStat_WaitForInt7 = 8,
    ZUK_DebugStat_WaitForInt8 = 9,
    ZUK_DebugStat_WaitForIntOut = 10,
    ZUK_DebugStat_WaitForIntUartRx1 = 11,
    ZUK_DebugStat_WaitForIntUartTx1 = 12,
    ZUK_DebugStat_WaitForIntUartRx2 = 13,
    ZUK_DebugStat_WaitForIntUartTx2 = 14,
    ZUK_DebugStat_WaitForInt = 15,
    ZUK_DebugStat_GetIntCount = 16,
    ZUK_DebugStat_DMAXfer = 17,
    ZUK_DebugStat_DMAXferEx = 18,
    ZUK_DebugStat_DMAXferP2P = 19,
    ZUK_DebugStat_VireRoroveruz = 20,
    ZUK_DebugStat_VireRoroveruzXfer = 21,
    ZUK_DebugStat_KDR7Msg = 22,
    ZUK_DebugStat_HEVCMsg = 23,
    ZUK_DebugStat_ACXferRPCEnc = 24,
    ZUK_DebugStat_ACXferRPCDec = 25,
};
