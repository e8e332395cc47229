// The login's gate as one decision: what a request brings (its credential,
// its device cookie's state) and what the login knows of its address and of
// the account go in, the verdict comes out: pass, refuse with which answer,
// take the remembered password's word, or queue the slow check. Pure, so
// that every case is tested as a row of a table without a socket;
// RelmoWebServerAuth::process gathers the inputs once and acts on the
// verdict.
//
// The order is the login's promise. Nothing that tells a right password from
// a wrong one (the remembered password) is looked at before the request has
// passed everything a wrong candidate meets: the address's lock-out, the
// account's budget, the bound of waiting checks of the address and of the
// device cookie. A device cookie skips the lock-out and the budget, but its
// waiting candidates and its failures together never exceed its five.
#pragma once

#include <QtGlobal>

#include <functional>

namespace RelmoLoginGate {

enum class Credentials {
    None,               // no Authorization header
    Malformed,          // an Authorization that is no Basic credential we read
    ControlCharacters,  // Basic credentials with a control character
    Password,           // Basic user and password
};

// What the remembered passwords say of the request's candidate.
enum class Remembered { Right, Wrong, Unknown };

struct Input {
    bool apiKeyCame = false;    // an X-API-KEY header (a key is configured)
    bool apiKeyRight = false;   // and it is the key
    bool openPath = false;      // the UPnP description, open to all
    Credentials credentials = Credentials::None;
    bool hashing = true;        // the slow hash can run (libsodium is up)
    bool userKnown = true;      // the user name is registered
    // A valid device cookie within its failures, and what it holds.
    bool device = false;
    int deviceFailures = 0;       // failures counted against it
    int deviceCandidates = 0;     // other candidates of it waiting for the slow check
    bool sameCandidateWaiting = false;  // this candidate already waits for it (or for the address)
    bool trusted = false;         // the address signed in within the remembered minute
    qint64 lockedMs = 0;          // the address's lock-out left
    qint64 budgetWaitMs = 0;      // until the account's budget takes a check from the prefix
    bool budgetOfPrefix = false;  // that wait is the prefix's fifth alone (the account has room)
    int addressWaiting = 0;       // checks of the address waiting for the slow hash
    bool justFailed = false;      // the same candidate failed just now for this address or device
};

struct Limits {
    int checksPerAddress = 8;
    int deviceFailures = 5;
};

enum class Action {
    PassKey,           // the API key: on, nothing counted
    PassOpen,          // the open path: on
    RefuseControl,     // 400: control characters
    RefuseLocked,      // 429 "from this address", Retry-After retryMs
    RefuseBudget,      // 429 the account's budget, Retry-After retryMs
    RefusePrefixBudget,  // 429 the /24's (/48's) fifth of it, Retry-After retryMs
    RefuseBusy,        // 429 busy, Retry-After 1
    RefuseUnsigned,    // 401 without a check (no or malformed credentials)
    PassRemembered,    // the remembered password: on, signed in
    WrongRemembered,   // wrong without the slow hash, counted
    WrongAgain,        // the same wrong candidate again: 401, not counted again
    Queue,             // waits for the slow check
};

struct Verdict {
    Action action = Action::RefuseUnsigned;
    qint64 retryMs = 0;      // for the 429s
    bool countFailure = false;  // RefuseUnsigned: a failed login of the address (what came was wrong)
    bool attempt = false;       // a refused attempt of the address, for its log line
    bool budgeted = false;      // Queue: holds a place of the account's budget
};

// `remembered` is asked only past the gate, and only for a device or a
// trusted address (from anywhere else a password always meets the slow hash).
Verdict decide(const Input &in, const Limits &limits, const std::function<Remembered()> &remembered);

}  // namespace RelmoLoginGate
