// The simulated device-node port: which paths and descriptors it answers,
// request codes, mappings, and the register file's edges.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#include "kdr7simtestapi.h"

namespace {

// The reset before each test matters: the exact open and close counts, and the registers expected
// to read 0, would otherwise depend on which tests ran earlier.
class SimPort : public ::testing::Test {
   protected:
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ASSERT_NE(sim, nullptr);
        sim->ResetAll();
        ASSERT_TRUE(KDR7DevicePortIsSimulated());
    }
    // Sends one register request as four 32-bit words: register, value, mask, shift. Those 16
    // bytes are the size 0x10 encoded in both request codes. A read starts with 0xDEADBEEF in the
    // value word, so a port that reports success without filling it in is noticed. The caller's
    // value changes only after a successful read; after a failure it keeps its old content.
    int Reg(int fd, bool write, uint32_t reg, uint32_t& value, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0)
    {
        uint32_t p[4] = {reg, write ? value : 0xDEADBEEF, mask, shift};
        int rc = port().Ioctl(fd, write ? 0x4010BB30 : 0xC010BB31, p);
        if (!write && rc == 0)
            value = p[1];
        return rc;
    }
    static KDR7DevicePort& port() { return KDR7GetDevicePort(); }
    KDR7SimTestAPI* sim = nullptr;
};

TEST_F(SimPort, PathsAndDescriptors)
{
    struct Row {
        const char* path;
        bool opens;
    };
    // Only the prefix followed by the number of an existing card opens. "701" must not be taken
    // for card 0 or 70 with something left over, and a missing, signed or non-numeric index is
    // refused as well.
    const Row rows[] = {
        {"/dev/zukkdr70", true}, {"/dev/zukkdr71", true}, {"/dev/zukkdr72", false}, {"/dev/zukkdr701", false},
        {"/dev/zukkdr7", false}, {"/dev/zukkdr7x", false}, {"/dev/zukkdr7-1", false}, {"/dev/zukkdr71000", false},
    };
    for (const Row& r : rows) {
        errno = 0;
        int fd = port().Open(r.path, O_RDWR);
        EXPECT_EQ(fd >= 0, r.opens) << r.path;
        if (fd >= 0) {
            EXPECT_GT(fd, 0);
            EXPECT_NE(::fcntl(fd, F_GETFD), -1);  // a real descriptor
            EXPECT_EQ(port().Close(fd), 0);
        } else {
            EXPECT_EQ(errno, ENOENT) << r.path;
        }
    }
    // Other paths and descriptors reach the system.
    int null = port().Open("/dev/null", O_RDWR);
    ASSERT_GE(null, 0);
    uint32_t v = 0;
    EXPECT_EQ(Reg(null, false, 50, v), -1);
    EXPECT_EQ(errno, ENOTTY);  // the system's own answer for /dev/null
    EXPECT_EQ(port().Close(null), 0);
    // Card 0 was opened once in the table. The refused paths and /dev/null must not have added to
    // its counts.
    EXPECT_EQ(sim->Counters(0).opens, 1u);
    EXPECT_EQ(sim->Counters(0).closes, 1u);
}

TEST_F(SimPort, RequestCodesAndMappings)
{
    int fd = port().Open("/dev/zukkdr70", O_RDWR);
    ASSERT_GT(fd, 0);
    uint32_t payload[32] = {};
    errno = 0;
    EXPECT_EQ(port().Ioctl(fd, 0xC010BB32, payload), -1);  // unknown request
    EXPECT_EQ(errno, ENOTTY);
    // The exclusive-or turns the encoded size from 0x10 into 0x11, 17 bytes instead of 16, and
    // leaves the request number 0x30 alone. The whole code has to match, not just its number.
    EXPECT_EQ(port().Ioctl(fd, 0x4010BB30 ^ 0x00010000, payload), -1);  // right number, wrong size
    EXPECT_EQ(port().Ioctl(fd, 0xC010BB31, nullptr), -1);
    EXPECT_EQ(errno, EFAULT);
    for (unsigned long code : {0xC008BB78ul, 0x4040BBB3ul, 0xC380BBFDul, 0xC0A8BBFEul})
        EXPECT_EQ(port().Ioctl(fd, code, payload), -1) << std::hex << code;
    // This code encodes a size of 0, so a null argument is fine here, unlike for the register read
    // above.
    EXPECT_EQ(port().Ioctl(fd, 0x0000BBE7, nullptr), 0);
    uint32_t debug[3] = {1, 1, 0};
    EXPECT_EQ(port().Ioctl(fd, 0x400CBBE6, debug), 0);
    // The third word went in as 0 and comes back as 1, so the answer is written into the caller's
    // array.
    EXPECT_EQ(debug[2], 1u);

    uint64_t size = 0;
    uint8_t* memory = sim->CardMemory(0, size);
    void* window = port().Mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping is the card's own memory at the same address that CardMemory returns, not a copy
    // or a second view.
    EXPECT_EQ(window, memory);
    // A mapping must start at offset 0 and fit the card's memory: one page too many fails, and so
    // does a single page at offset 0x1000.
    EXPECT_EQ(port().Mmap(nullptr, size + 4096, PROT_READ, MAP_SHARED, fd, 0), MAP_FAILED);
    EXPECT_EQ(port().Mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0x1000), MAP_FAILED);
    EXPECT_EQ(port().Munmap(window, size), 0);
    memory[123] = 7;  // the card's memory outlives the mapping
    EXPECT_EQ(memory[123], 7);
    EXPECT_EQ(port().Close(fd), 0);
    errno = 0;
    EXPECT_EQ(port().Ioctl(fd, 0xC010BB31, payload), -1);  // closed: no longer the card's
    EXPECT_EQ(errno, EBADF);
}

TEST_F(SimPort, RegisterFileAndInjectedFailures)
{
    int a = port().Open("/dev/zukkdr70", O_RDWR), b = port().Open("/dev/zukkdr70", O_RDWR);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    uint32_t v = 0x1234;
    EXPECT_EQ(Reg(a, true, 400, v), 0);
    v = 0;
    EXPECT_EQ(Reg(b, false, 400, v), 0);  // one card, shared by every descriptor
    EXPECT_EQ(v, 0x1234u);
    EXPECT_EQ(Reg(a, false, 0xC001D, v), -1);
    EXPECT_EQ(Reg(a, false, 9999, v), 0);  // inside the hardware range, unset: 0
    EXPECT_EQ(v, 0u);
    // A shift of 32 would move a 32-bit word by its full width, which C++ leaves undefined, so the
    // request has to fail instead.
    EXPECT_EQ(Reg(a, false, 400, v, 0xFF, 32), -1);  // shift out of range
    // The count of 2 belongs to the card, not to a descriptor: the read through a uses up one
    // failure, the read through b the other, and the third read succeeds.
    sim->FailRegisterRead(0, 400, 2);
    EXPECT_EQ(Reg(a, false, 400, v), -1);
    EXPECT_EQ(Reg(b, false, 400, v), -1);
    EXPECT_EQ(Reg(a, false, 400, v), 0);
    // 49 is 0x31, the number in the low byte of the read code 0xC010BB31. With a count of -1 the
    // failure is not used up, and reads of different registers fail until ClearFailures.
    sim->FailRequest(0, 49, -1);
    EXPECT_EQ(Reg(a, false, 1, v), -1);
    EXPECT_EQ(Reg(a, false, 2, v), -1);
    sim->ClearFailures();
    EXPECT_EQ(Reg(a, false, 1, v), 0);
    // Card 1 is another card.
    int c = port().Open("/dev/zukkdr71", O_RDWR);
    // Register 400 still holds 0x1234 on card 0, so reading 0 here shows that the cards do not
    // share registers.
    EXPECT_EQ(Reg(c, false, 400, v), 0);
    EXPECT_EQ(v, 0u);
    port().Close(a);
    port().Close(b);
    port().Close(c);
}

}  // namespace
