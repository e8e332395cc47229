// Codec messages of models with an HEVC encoder: each operation frames one
// message (24-byte header, then the codec's record), sends it through the
// driver and copies the driver's answer back.
#include <cstring>
#include <vector>

#include "kdr7card.h"

namespace {
// Register-access payload offsets from the start of the message.
const size_t kRegAddress = 24;
const size_t kRegValue = 28;
const size_t kRegReadBack = 32;
const size_t kRegMask = 36;
const size_t kRegShift = 40;
// The two direction flags are single bytes that share one 32-bit word, so they are set through a
// byte pointer; Put32 would write four bytes and touch both.
const size_t kRegIsWrite = 44;
const size_t kRegIsRead = 45;

// A zeroed message of `bytes` bytes with its type and size, aligned for the header.
std::vector<uint32_t> NewMessage(uint32_t type, uint32_t bytes)
{
    // Rounds up to whole words: 45 bytes give 12 words, or 48 bytes. The zero fill matters,
    // because fields a caller does not set go out as 0.
    std::vector<uint32_t> m((bytes + 3) / 4, 0);
    m[0] = type;
    // The header carries the size that was asked for, not the rounded one. Both header words are
    // written here, so a message needs at least 8 bytes.
    m[1] = bytes;
    return m;
}

// The offset counts bytes, not words: offset 28 lands in m[7]. The four bytes from the offset on
// must lie inside the message.
void Put32(std::vector<uint32_t>& m, size_t offset, uint32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(m.data()) + offset, &v, 4); }
}  // namespace

// The payload is both request and answer: it is copied in behind the header, sent, and overwritten
// with what the driver left there. Header plus payloadBytes must fit into totalBytes. After a
// failed send the caller's record is unchanged.
bool CKDR7Card::HevcMessage(uint32_t type, uint32_t totalBytes, void* payload, uint32_t payloadBytes)
{
    if (payload == nullptr)
        return false;
    std::vector<uint32_t> m = NewMessage(type, totalBytes);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(m.data());
    std::memcpy(bytes + KDR7_HEVC_MSG_HEADER_BYTES, payload, payloadBytes);
    if (!HevcSendMessage(reinterpret_cast<hevcMessageHeader*>(m.data())))
        return false;
    std::memcpy(payload, bytes + KDR7_HEVC_MSG_HEADER_BYTES, payloadBytes);
    return true;
}

bool CKDR7Card::HevcGetDeviceInfo(HevcDeviceInfo* info)
{
    return HevcMessage(KDR7_HEVC_MSG_DEVICE_INFO, 24 + sizeof(HevcDeviceInfo), info, sizeof(HevcDeviceInfo));
}

bool CKDR7Card::HevcSendCommand(HevcDeviceCommand* command)
{
    return HevcMessage(KDR7_HEVC_MSG_COMMAND, 24 + sizeof(HevcDeviceCommand), command, sizeof(HevcDeviceCommand));
}

bool CKDR7Card::HevcVideoTransfer(HevcDeviceTransfer* transfer)
{
    return HevcMessage(KDR7_HEVC_MSG_TRANSFER, 24 + sizeof(HevcDeviceTransfer), transfer, sizeof(HevcDeviceTransfer));
}

bool CKDR7Card::HevcGetStatus(HevcDeviceStatus* status)
{
    return HevcMessage(KDR7_HEVC_MSG_STATUS, 24 + sizeof(HevcDeviceStatus), status, sizeof(HevcDeviceStatus));
}

bool CKDR7Card::HevcDebugInfo(HevcDeviceDebug* debug)
{
    return HevcMessage(KDR7_HEVC_MSG_DEBUG, 24 + sizeof(HevcDeviceDebug), debug, sizeof(HevcDeviceDebug));
}

bool CKDR7Card::HevcWriteRegister(uint32_t address, uint32_t value, uint32_t mask, uint32_t shift)
{
    std::vector<uint32_t> m = NewMessage(KDR7_HEVC_MSG_REGISTER, KDR7_HEVC_MSG_REGISTER_BYTES);
    Put32(m, kRegAddress, address);
    Put32(m, kRegValue, value);
    Put32(m, kRegMask, mask);
    Put32(m, kRegShift, shift);
    // The read flag stays 0 from the zero fill, which makes this message a write.
    reinterpret_cast<uint8_t*>(m.data())[kRegIsWrite] = 1;
    return HevcSendMessage(reinterpret_cast<hevcMessageHeader*>(m.data()));
}

// Uses the same message type as HevcWriteRegister, but with the read flag set and the value slot
// left 0. The answer comes from its own slot at offset 32, and *value changes only after a
// successful send.
bool CKDR7Card::HevcReadRegister(uint32_t address, uint32_t* value, uint32_t mask, uint32_t shift)
{
    if (value == nullptr)
        return false;
    std::vector<uint32_t> m = NewMessage(KDR7_HEVC_MSG_REGISTER, KDR7_HEVC_MSG_REGISTER_BYTES);
    Put32(m, kRegAddress, address);
    Put32(m, kRegMask, mask);
    Put32(m, kRegShift, shift);
    reinterpret_cast<uint8_t*>(m.data())[kRegIsRead] = 1;
    if (!HevcSendMessage(reinterpret_cast<hevcMessageHeader*>(m.data())))
        return false;
    std::memcpy(value, reinterpret_cast<const uint8_t*>(m.data()) + kRegReadBack, 4);
    return true;
}
