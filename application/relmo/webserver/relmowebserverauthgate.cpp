#include "relmowebserverauthgate.h"

namespace RelmoLoginGate {

Verdict decide(const Input &in, const Limits &limits, const std::function<Remembered()> &remembered)
{
    Verdict v;
    // The API key is long and random: it is taken even while the address is
    // locked out, which tells a guesser nothing.
    if (in.apiKeyRight) {
        v.action = Action::PassKey;
        return v;
    }
    if (in.openPath) {
        v.action = Action::PassOpen;
        return v;
    }
    // No person types a control character into a name or a password.
    if (in.credentials == Credentials::ControlCharacters) {
        v.action = Action::RefuseControl;
        return v;
    }
    const bool password = in.credentials == Credentials::Password && in.hashing;
    const bool device = password && in.device;
    if (!device && in.lockedMs > 0) {
        v.action = Action::RefuseLocked;
        v.retryMs = in.lockedMs;
        return v;
    }
    if (!password) {
        // A wrong API key, or credentials we cannot read, are a failed login.
        v.action = Action::RefuseUnsigned;
        v.countFailure = in.credentials != Credentials::None || in.apiKeyCame;
        return v;
    }
    if (!device && in.budgetWaitMs > 0) {
        // Its own words when only the network's fifth is spent: the account
        // still takes devices of other networks.
        v.action = in.budgetOfPrefix ? Action::RefusePrefixBudget : Action::RefuseBudget;
        v.retryMs = in.budgetWaitMs;
        v.attempt = true;
        return v;
    }
    if (in.addressWaiting >= limits.checksPerAddress) {
        v.action = Action::RefuseBusy;
        v.retryMs = 1000;
        v.attempt = !device;
        return v;
    }
    // A cookie's candidates are counted when they wait, not when their check
    // ends: its failures and its other waiting candidates never pass its
    // five, however many arrive at once. The same candidate again waits
    // beside its twin and counts once.
    if (device && !in.sameCandidateWaiting && in.deviceFailures + in.deviceCandidates >= limits.deviceFailures) {
        v.action = Action::RefuseBusy;
        v.retryMs = 1000;
        return v;
    }
    // Past the gate.
    if (device || in.trusted) {
        const Remembered verdict = in.userKnown ? remembered() : Remembered::Wrong;
        if (verdict == Remembered::Right) {
            v.action = Action::PassRemembered;
            return v;
        }
        if (verdict == Remembered::Wrong) {
            v.action = in.justFailed ? Action::WrongAgain : Action::WrongRemembered;
            return v;
        }
    }
    // The same wrong candidate that has just failed here meets no second
    // hash and no second count.
    if (in.justFailed) {
        v.action = Action::WrongAgain;
        return v;
    }
    v.action = Action::Queue;
    v.budgeted = !device;
    return v;
}

}  // namespace RelmoLoginGate
