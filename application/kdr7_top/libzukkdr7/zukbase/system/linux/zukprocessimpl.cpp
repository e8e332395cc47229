#include "system/linux/zukprocessimpl.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

uint64_t ZUKProcessImpl::GetPid()
{
    return static_cast<uint64_t>(getpid());
}

bool ZUKProcessImpl::IsValid(uint64_t pid)
{
    // kill(0, 0) probes our own process group, which exists: an id of 0
    // counts as existing. Ids beyond pid_t never name a process.
    if (pid > static_cast<uint64_t>(std::numeric_limits<pid_t>::max()))
        return false;
    if (kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    // A process of another user that we may not signal still exists: counted
    // as gone, its claim on a card would look stale and be taken over while
    // it still drives the card.
    return errno == EPERM;
}
