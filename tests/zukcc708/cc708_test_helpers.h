// Small fixtures shared by the CEA-708 / SMPTE 334 tests: packets as words, frames with
// VANC lines, and CDP byte builders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kdr7formatdescriptor.h"
#include "kdr7smpteancdata.h"
#include "kdr7utils.h"

namespace cc708test {

// A whole SMPTE 291 packet (header, user words with parity, checksum).
inline std::vector<uint16_t> Packet(uint8_t did, uint8_t sdid, const std::vector<uint8_t>& user) {
  std::vector<uint16_t> words(user.size() + 7, 0);
  CKDR7SMPTEAncData::MakeAncHeader(reinterpret_cast<KDR7_SMPTEAncHeader*>(words.data()), did, sdid,
                                   uint8_t(user.size()));
  for (size_t i = 0; i < user.size(); ++i) words[6 + i] = CKDR7SMPTEAncData::AddEvenParity(user[i]);
  CKDR7SMPTEAncData::CalculateAncChecksum(reinterpret_cast<KDR7_SMPTEAncHeader*>(words.data()),
                                          uint8_t(user.size()));
  return words;
}

// A blank frame (tall VANC) of a video format in a pixel format, as 32-bit words.
struct Frame {
  KDR7VideoFormat format;
  KDR7FrameBufferFormat pixels;
  KDR7FormatDescriptor fd;
  std::vector<uint32_t> words;
  Frame(KDR7VideoFormat f, KDR7FrameBufferFormat p)
      : format(f), pixels(p), fd(GetKDR7StandardFromVideoFormat(f), p, KDR7_VANCMODE_TALL) {
    words.assign(fd.GetTotalBytes() / 4 + 16, 0);
  }
  uint32_t* data() { return words.data(); }
};

// CDP bytes: header (rate code 7), the given sections and a footer with a correct checksum.
inline std::vector<uint8_t> Cdp(uint16_t sequence, const std::vector<uint8_t>& sections, uint16_t footerSeq) {
  std::vector<uint8_t> cdp = {0x96, 0x69, 0, 0x7F, 0x43, uint8_t(sequence >> 8), uint8_t(sequence)};
  cdp.insert(cdp.end(), sections.begin(), sections.end());
  cdp.push_back(0x74);
  cdp.push_back(uint8_t(footerSeq >> 8));
  cdp.push_back(uint8_t(footerSeq));
  cdp.push_back(0);
  cdp[2] = uint8_t(cdp.size());
  unsigned sum = 0;
  for (uint8_t b : cdp) sum += b;
  cdp.back() = uint8_t((256 - sum % 256) % 256);
  return cdp;
}
inline std::vector<uint8_t> Cdp(uint16_t sequence, const std::vector<uint8_t>& sections) {
  return Cdp(sequence, sections, sequence);
}

// A cc_data section of triplets.
inline std::vector<uint8_t> CcData(const std::vector<std::vector<uint8_t>>& triplets) {
  std::vector<uint8_t> s = {0x72, uint8_t(0xE0 | triplets.size())};
  for (const auto& t : triplets) s.insert(s.end(), t.begin(), t.end());
  return s;
}

inline std::vector<uint8_t> Concat2(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace cc708test
