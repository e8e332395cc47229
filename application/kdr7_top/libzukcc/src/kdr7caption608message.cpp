// CEA-608 caption message.
#include "kdr7caption608message.h"

#include <cstring>
#include <iomanip>
#include <new>
#include <ostream>

// Holds one piece of encoder work in a fixed buffer that is filled at the end and read from the
// front. The append methods check for room before writing, so a refused append leaves the message
// unchanged. Reading moves a separate position and does not remove bytes, so the length stays what
// was appended. A delay uses the same length as its number of frames. Nothing here locks, so
// sharing a message between threads needs outside care.
bool CKDR7Caption608Message::Create(CKDR7Caption608MessagePtr& holder, KDR7Line21Channel channel,
                                    KDR7_CC608_CaptionMessageType type) {
  holder = static_cast<CKDR7Caption608Message*>(nullptr);
  holder = new (std::nothrow) CKDR7Caption608Message(channel, type);
  return holder.Get() != nullptr;
}

CKDR7Caption608Message::CKDR7Caption608Message(KDR7Line21Channel channel, KDR7_CC608_CaptionMessageType type)
    : CKDR7CaptionLogConfig(""), mType(type), mLength(0), mReadPosition(0), mChannel(channel) {
  std::memset(mBytes, 0, sizeof(mBytes));
}

CKDR7Caption608Message::~CKDR7Caption608Message() {}

uint16_t CKDR7Caption608Message::GetBytesRemaining() const {
  // The test keeps the unsigned subtraction from wrapping.
  return IsPastEnd() ? 0 : uint16_t(GetLength() - GetReadPosition());
}

uint8_t CKDR7Caption608Message::ReadNext() {
  // 0 can also be a stored byte, such as the filler from Add608Command, so use IsPastEnd to detect
  // the end.
  if (mReadPosition >= mLength) return 0;
  return mBytes[mReadPosition++];
}

void CKDR7Caption608Message::SkipNext() {
  if (mReadPosition < mLength) ++mReadPosition;
}

bool CKDR7Caption608Message::Add608Command(uint16_t command) {
  const uint32_t length = GetLength();
  // Four bytes for the doubled command, plus the filler at odd length: length 3 needs 5 and
  // becomes 8, while length 253 would need 258 and is refused.
  const uint32_t needed = 4 + (length & 1);
  if (length + needed > kCapacity) return false;
  // Bytes go out in pairs, so a command starting at an odd position would be split across two
  // frames.
  if (length & 1) mBytes[mLength++] = 0x00;
  const uint8_t high = uint8_t(command >> 8), low = uint8_t(command & 0xFF);
  mBytes[mLength++] = high;
  mBytes[mLength++] = low;
  mBytes[mLength++] = high;
  mBytes[mLength++] = low;
  return true;
}

bool CKDR7Caption608Message::Add608String(const std::string& bytes) {
  if (size_t(GetLength()) + bytes.size() > kCapacity) return false;
  // May leave the length odd; a following Add608Command evens it out, but AddBytePair does not.
  for (char c : bytes) mBytes[mLength++] = uint8_t(c);
  return true;
}

bool CKDR7Caption608Message::AddBytePair(uint8_t byte1, uint8_t byte2) {
  if (GetLength() > kCapacity - 2) return false;
  mBytes[mLength++] = byte1;
  mBytes[mLength++] = byte2;
  return true;
}

// Leaves the stream in decimal, lower case and space fill after a hex dump, whatever it was set to
// before.
std::ostream& CKDR7Caption608Message::Print(std::ostream& out) const {
  const char sign = IsHighPriority() ? '+' : '-';
  out << "[MSG" << sign << KDR7Line21ChannelToStr(GetChannel(), true) << sign << (IsDelay() ? "DEL:" : "DAT:");
  if (IsData()) {
    const uint16_t length = GetLength();
    out << " at " << std::dec << GetReadPosition() << ", " << length << (length == 1 ? " byte" : " bytes");
    if (HasData()) {
      out << ": " << std::hex << std::uppercase << std::setfill('0');
      // The width must be set again for each byte, because the stream resets it after every
      // number.
      for (uint16_t i = 0; i < mLength; ++i) out << std::setw(2) << unsigned(mBytes[i]);
      out << std::dec << std::nouppercase << std::setfill(' ');
    }
  } else {
    out << std::dec << GetLength() << (GetLength() == 1 ? " frame" : " frames");
  }
  return out << "]";
}

std::ostream& operator<<(std::ostream& out, const CKDR7Caption608MessagePtr& message) {
  if (message.Get()) return message->Print(out);
  return out << "[null MSG-DAT]";
}
