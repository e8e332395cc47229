/*
 * Gathers running statistics in a fixed slot and keeps a table of key names beside it. Start
 * stamps the clock, Stop passes the elapsed time to SetValue, and SetValue stores it in an
 * 11-entry ring, widens the minimum and maximum and ends in IncrementCount. The count therefore
 * serves both as the number of updates and as the write position of the ring. The name table
 * belongs to the process, and its functions hold one shared lock.
 */
#include "system/zukdebugstat.h"

#include <map>

#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zuklock.h"

void ZUKDebugStat::Reset()
{
    // The largest 32-bit value lets the first recorded value become the minimum; starting from 0,
    // no value could lower it.
    fMin = 0xFFFFFFFFu;
    fMax = 0;
    ZUKAtomic::Store(&fCount, 0u);
    fLastTime = 0;
    for (uint32_t& v : fValues)
        v = 0;
}

void ZUKDebugStat::Start()
{
    fLastTime = ZUKDebug::DebugTime();
}

bool ZUKDebugStat::Stop()
{
    const uint64_t now = ZUKDebug::DebugTime();
    const uint64_t last = fLastTime;
    if (last == 0 || last >= now)
        return false;
    // SetValue ends by stamping fLastTime, so a second Stop without a new Start measures from the
    // previous update. An interval fits the 32-bit value up to about 71 minutes.
    return SetValue(static_cast<uint32_t>(now - last));
}

bool ZUKDebugStat::SetValue(uint32_t v)
{
    // The count before the increment picks the index, so IncrementCount must come last: at count
    // 11 the twelfth value goes to index 0 and replaces the oldest.
    fValues[ZUKAtomic::Load(&fCount) % kValueCount] = v;
    if (v < fMin)
        fMin = v;
    if (v > fMax)
        fMax = v;
    return IncrementCount(1, true);
}

bool ZUKDebugStat::IncrementCount(uint32_t n, bool allowRollOver)
{
    if (n == 0)
        return false;
    if (!allowRollOver && ZUKAtomic::Load(&fCount) == 0xFFFFFFFFu)
        return false;
    __atomic_add_fetch(&fCount, n, __ATOMIC_SEQ_CST);
    fLastTime = ZUKDebug::DebugTime();
    return true;
}

bool ZUKDebugStat::DecrementCount(uint32_t n, bool allowRollUnder)
{
    if (n == 0)
        return false;
    if (!allowRollUnder && ZUKAtomic::Load(&fCount) == 0)
        return false;
    // Lowering the count also moves the ring position back, so the next SetValue reuses an earlier
    // index; stored values, minimum and maximum stay.
    __atomic_sub_fetch(&fCount, n, __ATOMIC_SEQ_CST);
    fLastTime = ZUKDebug::DebugTime();
    return true;
}

uint64_t ZUKDebugStat::Sum(uint64_t n) const
{
    // Takes slots from index 0, not from the newest value; n above 11 is cut to 11.
    const uint64_t k = n < kValueCount ? n : kValueCount;
    uint64_t sum = 0;
    for (uint64_t i = 0; i < k; ++i)
        sum += fValues[i];
    return sum;
}

uint32_t ZUKDebugStat::Minimum(uint64_t n) const
{
    const uint64_t k = n < kValueCount ? n : kValueCount;
    // This is also the result for n = 0.
    uint32_t m = 0xFFFFFFFFu;
    for (uint64_t i = 0; i < k; ++i)
        if (fValues[i] < m)
            m = fValues[i];
    return m;
}

uint32_t ZUKDebugStat::Maximum(uint64_t n) const
{
    const uint64_t k = n < kValueCount ? n : kValueCount;
    uint32_t m = 0;
    for (uint64_t i = 0; i < k; ++i)
        if (fValues[i] > m)
            m = fValues[i];
    return m;
}

double ZUKDebugStat::Average() const
{
    const uint32_t count = fCount;
    if (count == 0)
        return 0.0;
    if (count == 1)
        return static_cast<double>(fValues[0]);
    // Once the ring has wrapped only 11 values remain: at count 20, Sum adds 11 slots and the
    // divisor is 11 too.
    const uint32_t divisor = count > kValueCount ? kValueCount : count;
    return static_cast<double>(Sum(count)) / static_cast<double>(divisor);
}

bool ZUKDebugStat::operator==(const ZUKDebugStat& other) const
{
    if (fCount != other.fCount || fLastTime != other.fLastTime || fMin != other.fMin || fMax != other.fMax)
        return false;
    for (uint32_t i = 0; i < kValueCount; ++i)
        if (fValues[i] != other.fValues[i])
            return false;
    return true;
}

std::ostream& operator<<(std::ostream& os, const ZUKDebugStat& stat)
{
    os << stat.fMin << " (min), " << stat.Average() << " (avg), " << stat.fMax << " (max), " << stat.fCount
       << " (cnt), " << stat.fLastTime;
    return os;
}

namespace {

ZUKLock& KeyNameLock()
{
    // Never freed, so the lock can still be taken during static destruction.
    static ZUKLock* lock = new ZUKLock("ZUKDebugStat key names");
    return *lock;
}

std::map<int32_t, std::string>& KeyNames()
{
    static std::map<int32_t, std::string>* names = new std::map<int32_t, std::string>{
        {0, "RdReg"},
        {1, "WrReg"},
        {2, "WaitForInt1"},
        {3, "WaitForInt2"},
        {4, "WaitForInt3"},
        {5, "WaitForInt4"},
        {6, "WaitForInt5"},
        {7, "WaitForInt6"},
        {8, "WaitForInt7"},
        {9, "WaitForInt8"},
        {10, "WaitForIntOut"},
        {11, "WaitForIntUartRx1"},
        {12, "WaitForIntUartTx1"},
        {13, "WaitForIntUartRx2"},
        {14, "WaitForIntUartTx2"},
        {15, "WaitForInt"},
        {16, "GetIntCount"},
        {17, "DMAXfer"},
        {18, "DMAXferEx"},
        {19, "DMAXferP2P"},
        {20, "VireRoroveruz"},
        {21, "VireRoroveruzXfer"},
        {22, "KDR7Msg"},
        {23, "HEVCMsg"},
        {24, "ACXferRPCEnc"},
        {25, "ACXferRPCDec"},
    };
    return *names;
}

}  // namespace

std::string ZUKDebugStat::StatKeyName(int32_t key)
{
    ZUKAutoLock hold(&KeyNameLock());
    auto it = KeyNames().find(key);
    // Returns a copy, which stays valid after the lock is released; an unknown key gives an empty
    // string.
    return it == KeyNames().end() ? std::string() : it->second;
}

bool ZUKDebugStat::SetStatKeyName(int32_t key, const std::string& name)
{
    ZUKAutoLock hold(&KeyNameLock());
    if (name.empty())
        KeyNames().erase(key);
    else
        KeyNames()[key] = name;
    return true;
}

std::vector<int32_t> ZUKDebugStat::NamedStatKeys()
{
    ZUKAutoLock hold(&KeyNameLock());
    std::vector<int32_t> keys;
    for (const auto& kv : KeyNames())
        keys.push_back(kv.first);
    return keys;
}
