// Logging base of every caption class: a 64-bit log mask copied from the process-wide
// default (set from CAPTIONLOG at start-up), a label under the object's own lock, and
// text-dump helpers for diagnostics.
#ifndef ZUKCC_KDR7CAPTIONLOGCONFIG_H
#define ZUKCC_KDR7CAPTIONLOGCONFIG_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class ZUKLock;

class CKDR7CaptionLogConfig {
 public:
  explicit CKDR7CaptionLogConfig(const std::string& label = std::string());
  virtual ~CKDR7CaptionLogConfig();

  virtual uint64_t SetLogMask(uint64_t mask);
  virtual uint64_t GetLogMask() const;
  // all: every bit of mask set; otherwise: any bit set.
  virtual bool TestLogMask(uint64_t mask, bool all = false) const;
  virtual void SetLogLabel(const std::string& label);
  virtual void AppendToLogLabel(const std::string& text);
  virtual const std::string& GetLogLabel() const;
  // Diagnostics always go to standard output: the stream given here is not used.
  virtual void SetLogStream(std::ostream& stream);
  // The stream for diagnostics; the mask is not tested here (callers test it first).
  virtual std::ostream& LogIf(uint64_t mask) const;
  virtual std::ostream& Log() const;

  static std::string GetSeverityLabel(uint32_t severity);
  // The first min(length, limit) bytes as upper-case hex, "..." appended when cut.
  static std::string HexDump32Bytes(const void* buffer, size_t length, size_t limit);
  // Luma bytes of one 720-pixel 8-bit 4:2:2 line (Cb Y Cr Y), with an optional ruler and marks.
  static std::ostream& DumpYBytes_2vuy(const uint8_t* line, std::ostream& out, uint32_t fromX = 0,
                                       uint32_t toX = 719, bool ruler = false, uint32_t mark1 = 9999,
                                       uint32_t mark2 = 9999);
  static std::ostream& DumpYBytes_2vuy(const std::vector<uint8_t>& line, std::ostream& out, size_t fromX = 0,
                                       size_t toX = 719, bool ruler = false, size_t mark1 = 9999,
                                       size_t mark2 = 9999);
  static std::ostream& DumpMemory(const void* memory, size_t count, std::ostream& out, size_t radix = 16,
                                  size_t bytesPerGroup = 4, size_t groupsPerLine = 8, size_t addressRadix = 16,
                                  bool showAscii = true, size_t addressOffset = 0);

 private:
  CKDR7CaptionLogConfig(const CKDR7CaptionLogConfig&) = delete;
  CKDR7CaptionLogConfig& operator=(const CKDR7CaptionLogConfig&) = delete;

  uint64_t mLogMask;
  std::string mLogLabel;
  ZUKLock* mLock;
};

void SetDefaultCaptionLogMask(uint64_t mask);
uint64_t GetDefaultCaptionLogMask();
void SetDefaultCaptionLogOutputStream(std::ostream& stream);
std::ostream& GetDefaultCaptionLogOutputStream();
// The numbers in ascending order joined by "," (no spaces).
std::string Line21RowSetToString(const std::set<int>& rows);
// The mask CAPTIONLOG sets: "0x" and 16 hex digits exactly; anything else gives 0 (applied: false).
uint64_t ParseCaptionLogEnvironmentValue(const std::string& value, bool& applies);

#endif  // ZUKCC_KDR7CAPTIONLOGCONFIG_H
