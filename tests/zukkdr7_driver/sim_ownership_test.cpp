// Stream ownership on the simulated card: free, live, dead and foreign owners,
// and reference-counted claims.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

// A live process of another user that this one may not signal (the probe
// kill(pid, 0) is refused with EPERM), or 0 when none is visible.
pid_t ForeignLiveProcess()
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    pid_t found = 0;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        struct stat st {};
        if (pid <= 0 || *end != '\0' || stat((std::string("/proc/") + entry->d_name).c_str(), &st) != 0 ||
            st.st_uid == geteuid())
            continue;
        if (kill(pid_t(pid), 0) != 0 && errno == EPERM) {
            found = pid_t(pid);
            break;
        }
    }
    closedir(proc);
    return found;
}

// An owner of another user is alive when the liveness probe is refused with
// EPERM: its claim stays. As root the claimant drops to nobody in a child so
// that the owner (this root process) is another user's; as any other user
// the owner is a live process of another user (such as init).
TEST_F(SimOwnership, LiveOwnerOfAnotherUserIsNeverReleased)
{
    if (geteuid() != 0) {
        const pid_t foreign = ForeignLiveProcess();
        // Without root and without a visible process of another user (a
        // private process namespace of one user) there is nobody to plant.
        if (foreign == 0)
            GTEST_SKIP() << "no process of another user is visible, and only root can run the claimant as one";
        sim->PlantOwner(0, kOther, foreign);
        EXPECT_FALSE(card.AcquireStreamForApplication(kApp, getpid()));
        uint32_t code, refs;
        int32_t pid;
        Owner(code, pid, refs);
        EXPECT_EQ(code, kOther);
        EXPECT_EQ(pid, foreign);
        return;
    }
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
