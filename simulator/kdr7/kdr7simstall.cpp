// Starvation hooks of the simulated cards (kdr7simstallapi.h): a card clock
// that stands still, interrupts delivered late and frame transfers started
// late.
#include <algorithm>
#include <chrono>

#include "kdr7simcard.h"
#include "kdr7simstallapi.h"

// Makes a simulated card late on request: the exported C entry looks the card up and hands the
// request to Stall, which stores either a held clock reading or a delay with a count. CardNowNs
// turns the held reading into the card's time, and TryAdvance moves the card on by it.
#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

uint64_t KDR7SimCard::CardNowNs()
{
    const uint64_t now = KDR7SimClock::Get().NowNs();
    return now < mClockHeldUntilNs ? mClockHeldNs : now;
}

void KDR7SimCard::Stall(unsigned kind, unsigned count, unsigned ms)
{
    switch (kind) {
    case KDR7_SIM_STALL_CLOCK: {
        std::lock_guard<std::mutex> g(mMutex);
        const uint64_t now = KDR7SimClock::Get().NowNs();
        // A stall that overlaps a running one keeps the first reading and can only lengthen the
        // hold: held at 1000 ms until 1080, a 10 ms stall at 1050 changes neither.
        if (now >= mClockHeldUntilNs)
            mClockHeldNs = now;
        mClockHeldUntilNs = std::max<uint64_t>(mClockHeldUntilNs, now + uint64_t(ms) * 1000000ULL);
        break;
    }
    case KDR7_SIM_STALL_INTERRUPT:
        mInterruptStallMs = ms;
        mInterruptStalls = int(count);
        break;
    case KDR7_SIM_STALL_TRANSFER:
        mTransferStallMs = ms;
        mTransferStalls = int(count);
        break;
    default:
        break;
    }
}

bool KDR7SimCard::TryAdvance()
{
    // Gives up rather than wait when mMutex is taken; false means nothing was advanced.
    std::unique_lock<std::mutex> g(mMutex, std::try_to_lock);
    if (!g.owns_lock())
        return false;
    AdvanceLocked(CardNowNs());
    Stage3AdvanceLocked(CardNowNs());
    return true;
}

KDR7SIM_EXPORT int ZukKdr7SimStall(unsigned card, unsigned kind, unsigned count, unsigned ms)
{
    KDR7SimCard* c = KDR7SimCardAt(card);
    if (!c || kind > KDR7_SIM_STALL_TRANSFER)
        return -1;
    c->Stall(kind, count, ms);
    return 0;
}
