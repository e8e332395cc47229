// Stream ownership on the simulated card: free, live, dead and foreign owners,
// and reference-counted claims.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "simfixture.h"

namespace {

const uint32_t kApp = 0x4E444951;  // 'NDIQ'
const uint32_t kOther = 0x4F544852;

class SimOwnership : public SimTest {
   protected:
    void SetUp() override
    {
        SimTest::SetUp();
        ASSERT_TRUE(card.Open(uint16_t(0)));
    }
    void Owner(uint32_t& code, int32_t& pid, uint32_t& refs) { sim->GetOwner(0, code, pid, refs); }
    CKDR7LinuxDriverInterface card;
};

// A child that lives until killed.
pid_t LiveChild()
{
    pid_t pid = fork();
    if (pid == 0) {
        for (;;)
            pause();
    }
    return pid;
}

pid_t DeadPid()
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(SimOwnership, FreeCardIsClaimedAndReleased)
{
    const int32_t me = getpid();
    ASSERT_TRUE(card.AcquireStreamForApplication(kApp, me));
    uint32_t code, refs;
    int32_t pid;
    Owner(code, pid, refs);
    EXPECT_EQ(code, kApp);
    EXPECT_EQ(pid, me);
    unsigned int c = 0;
    int p = 0;
    ASSERT_TRUE(card.GetStreamingApplication(c, p));
    EXPECT_EQ(c, kApp);
    EXPECT_EQ(p, me);
    EXPECT_FALSE(card.GetStreamingApplication(nullptr, &p));
    // Another open of the same card sees the same owner: ownership lives in the driver.
    CKDR7LinuxDriverInterface second;
    ASSERT_TRUE(second.Open(uint16_t(0)));
    ASSERT_TRUE(second.GetStreamingApplication(c, p));
    EXPECT_EQ(p, me);
    ASSERT_TRUE(card.ReleaseStreamForApplication(kApp, me));
    Owner(code, pid, refs);
    EXPECT_EQ(pid, 0);
}

TEST_F(SimOwnership, LiveOwnerIsNeverReleased)
{
    pid_t owner = LiveChild();
    ASSERT_GT(owner, 0);
    sim->PlantOwner(0, kOther, owner);
    EXPECT_FALSE(card.AcquireStreamForApplication(kApp, getpid()));
    EXPECT_FALSE(card.AcquireStreamForApplicationWithReference(kApp, getpid()));
    uint32_t code, refs;
    int32_t pid;
    Owner(code, pid, refs);
    EXPECT_EQ(code, kOther);
    EXPECT_EQ(pid, owner);
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
}

TEST_F(SimOwnership, DeadOwnerIsClearedAndTheCardClaimed)
{
    sim->PlantOwner(0, kOther, DeadPid());
    ASSERT_TRUE(card.AcquireStreamForApplication(kApp, getpid()));
    uint32_t code, refs;
    int32_t pid;
    Owner(code, pid, refs);
    EXPECT_EQ(code, kApp);
    EXPECT_EQ(pid, getpid());
}

TEST_F(SimOwnership, LiveOwnerOfAnotherUserIsNeverReleased)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the claimant as another user";
    // The claimant runs as nobody; the owner (this process) is root's, so the
    // liveness probe is refused with EPERM: the owner must count as alive.
    const pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        sim->PlantOwner(0, kOther, parent);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        bool claimed = card.AcquireStreamForApplication(kApp, getpid());
        uint32_t code, refs;
        int32_t pid;
        sim->GetOwner(0, code, pid, refs);
        _exit(!claimed && pid == parent ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SimOwnership, ReferenceCountedClaims)
{
    const int32_t me = getpid();
    ASSERT_TRUE(card.AcquireStreamForApplicationWithReference(kApp, me));
    ASSERT_TRUE(card.AcquireStreamForApplicationWithReference(kApp, me));
    ASSERT_TRUE(card.AcquireStreamForApplicationWithReference(kApp, me));
    uint32_t code, refs;
    int32_t pid;
    Owner(code, pid, refs);
    EXPECT_EQ(refs, 3u);
    // Not the owner: refused, nothing written.
    EXPECT_FALSE(card.ReleaseStreamForApplicationWithReference(kOther, me));
    Owner(code, pid, refs);
    EXPECT_EQ(refs, 3u);
    ASSERT_TRUE(card.ReleaseStreamForApplicationWithReference(kApp, me));
    ASSERT_TRUE(card.ReleaseStreamForApplicationWithReference(kApp, me));
    Owner(code, pid, refs);
    EXPECT_EQ(refs, 1u);
    EXPECT_EQ(pid, me);
    ASSERT_TRUE(card.ReleaseStreamForApplicationWithReference(kApp, me));
    Owner(code, pid, refs);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(refs, 0u);

    // A dead owner is cleared before a reference-counted claim.
    sim->PlantOwner(0, kOther, DeadPid());
    ASSERT_TRUE(card.AcquireStreamForApplicationWithReference(kApp, me));
    Owner(code, pid, refs);
    EXPECT_EQ(pid, me);
    EXPECT_EQ(refs, 1u);
}

TEST_F(SimOwnership, ForcedOwnerWritesThePidOnlyAfterTheCode)
{
    sim->FailRegisterWrite(0, 10188, 1);
    EXPECT_FALSE(card.SetStreamingApplication(kOther, 1234));
    uint32_t code, refs;
    int32_t pid;
    Owner(code, pid, refs);
    EXPECT_EQ(pid, 0);
    EXPECT_TRUE(card.SetStreamingApplication(kOther, 1234));
    Owner(code, pid, refs);
    EXPECT_EQ(code, kOther);
    EXPECT_EQ(pid, 1234);
}

}  // namespace
