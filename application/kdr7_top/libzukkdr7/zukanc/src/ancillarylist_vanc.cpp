// A frame's packets to and from the VANC lines of a host frame buffer, in 8-bit YCbCr
// ('2vuy') or 10-bit YCbCr ('v210'). In an SD line chroma and luma samples form one
// interleaved stream of packet words; in an HD line the luma (Y) and chroma (C) samples
// are two separate streams.
#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "ancillarydatafactory.h"
#include "ancillarylist.h"
#include "kdr7enumstrings.h"
#include "kdr7formatdescriptor.h"
#include "kdr7lineconvert.h"
#include "kdr7publicinterface.h"

namespace {
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarylist";
const u16 kBlankLuma10 = 0x040;
const u16 kBlankChroma10 = 0x200;

void ListLog(int severity, int line, const char* name, const std::string& text) {
  AncReport(ZUK_DebugUnit_ZUKAncList, severity, kSrcFile, line, std::string(name) + ": " + text);
}

bool IsValidDescriptor(const KDR7FormatDescriptor& fd) {
  return fd.GetRasterHeight() && fd.GetRasterWidth() && fd.GetNumPlanes() && fd.GetBytesPerRow(0);
}

bool IsSDStandard(const KDR7FormatDescriptor& fd) {
  return fd.GetStandard() == KDR7_STANDARD_525 || fd.GetStandard() == KDR7_STANDARD_625;
}

bool IsSDFormat(KDR7VideoFormat format) {
  return format == KDR7_FORMAT_525_5994 || format == KDR7_FORMAT_625_5000 || format == KDR7_FORMAT_525_2398 ||
         format == KDR7_FORMAT_525_2400 || format == KDR7_FORMAT_525psf_2997 || format == KDR7_FORMAT_625psf_2500;
}

// Pads a component line up to the next whole 12-component group (at least one group); a line
// already of whole groups gains nothing, so no pixel past its last packet is blanked.
void PadTo12(std::vector<u16>& components, u16 fill) {
  while (components.size() < 12 || components.size() % 12) components.push_back(fill);
}

// Whether any 10-bit sample of a v210 row (`count` 32-bit words) is 0x3FF.
bool HasAllOnesWord(const void* row, u32 count) {
  const u8* bytes = static_cast<const u8*>(row);
  for (u32 i = 0; i < count; ++i) {
    u32 w;
    std::memcpy(&w, bytes + size_t(i) * 4, 4);
    if ((w & 0x3FF) == 0x3FF || ((w >> 10) & 0x3FF) == 0x3FF || ((w >> 20) & 0x3FF) == 0x3FF) return true;
  }
  return false;
}

bool RowInBuffer(const KDR7Buffer& buffer, const KDR7FormatDescriptor& fd, u32 row) {
  return u64(row + 1) * fd.GetBytesPerRow(0) <= buffer.GetByteCount();
}
}  // namespace

//---------------------------------------------------------------------------------------------
// Reading

ZUKStatus ZUKAncillaryList::SetFromVANCData(const KDR7Buffer& frameBuffer, const KDR7FormatDescriptor& fd,
                                            ZUKAncillaryList& list, u32 frameID) {
  static const char* const kName = "SetFromVANCData";
  list.Clear();
  if (frameBuffer.IsNULL()) {
    ListLog(kAncSeverityError, __LINE__, kName, "ZUK_STATUS_NULL: NULL frame buffer pointer");
    return ZUK_STATUS_NULL;
  }
  if (!IsValidDescriptor(fd)) {
    ListLog(kAncSeverityError, __LINE__, kName, "ZUK_STATUS_BAD_PARAM: bad KDR7FormatDescriptor");
    return ZUK_STATUS_BAD_PARAM;
  }
  const u32 firstActive = fd.GetFirstActiveLine();
  if (!firstActive) {
    ListLog(kAncSeverityError, __LINE__, kName, "ZUK_STATUS_BAD_PARAM: format descriptor has no VANC lines");
    return ZUK_STATUS_BAD_PARAM;
  }
  const u64 rowBytes = fd.GetBytesPerRow(0);
  // Clamped to the line count: the rows read stop there, and the subtraction in the region's
  // formula would wrap for a first active line past the last line.
  const u64 vancBytes = rowBytes * (firstActive < fd.GetRasterHeight() ? firstActive : fd.GetRasterHeight());
  if (frameBuffer.GetByteCount() < vancBytes) {
    ListLog(kAncSeverityError, __LINE__, kName,
            "ZUK_STATUS_FAIL: " + std::to_string(frameBuffer.GetByteCount()) + "-byte frame buffer smaller than " +
                std::to_string(vancBytes) + "-byte VANC region");
    return ZUK_STATUS_FAIL;
  }
  const KDR7FrameBufferFormat format = fd.GetPixelFormat();
  if (format != KDR7_FBF_10BIT_YCBCR && format != KDR7_FBF_8BIT_YCBCR) {
    ListLog(kAncSeverityError, __LINE__, kName,
            "ZUK_STATUS_UNSUPPORTED: frame buffer format " + KDR7FrameBufferFormatToString(format, false) +
                " not '2vuy' nor 'v210'");
    return ZUK_STATUS_UNSUPPORTED;
  }
  const bool sd = IsSDStandard(fd);
  const u32 pixels = fd.GetRasterWidth();
  std::vector<u16> words;  // one row's words, reused from row to row
  for (u32 row = 0; row < firstActive && row < fd.GetRasterHeight(); ++row) {
    u32 smpteLine = 0;
    bool isField2 = false;
    fd.GetSMPTELineNumber(row, smpteLine, isField2);
    const void* rowAddress = fd.GetRowAddress(frameBuffer.GetHostPointer(), row, 0);
    if (!rowAddress || !RowInBuffer(frameBuffer, fd, row)) continue;
    if (format == KDR7_FBF_10BIT_YCBCR) {
      if (u64(fd.GetLinePitch()) * 4 > rowBytes) continue;
      // Rows without a 0x3FF word hold no ancillary data flag: nothing to unpack or search.
      if (u64(fd.GetLinePitch()) * 3 >= 12 && !HasAllOnesWord(rowAddress, fd.GetLinePitch())) continue;
      if (!UnpackLine_10BitYUVtoUWordSequence(rowAddress, fd, words)) continue;
    } else {
      if (u64(pixels) * 2 > rowBytes) continue;  // the row cannot hold the pixels it claims
      if (!ZUKAncillaryData::VANCLine8BitBeginsWithPacket(rowAddress, pixels, sd)) continue;
      if (!ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(rowAddress, words, pixels, sd)) continue;
    }
    const AncChannelSearchSelect selects[2] = {sd ? AncChannelSearch_Both : AncChannelSearch_Y, AncChannelSearch_C};
    for (int pass = 0; pass < (sd ? 1 : 2); ++pass) {
      std::vector<std::vector<u16>> packets;
      std::vector<u16> offsets;
      ZUKAncillaryData::GetAncPacketsFromVANCLine(words, selects[pass], packets, offsets);
      const ZUKAncDataChannel channel = (!sd && pass == 0) ? ZUKAncDataChannel_Y : ZUKAncDataChannel_C;
      for (size_t k = 0; k < packets.size(); ++k) {
        const ZUKAncDataLoc location(ZUKAncDataLink_A, channel, u16(smpteLine), u16(offsets[k] & 0xFFF),
                                     ZUKAncDataStream_1);
        list.AddVANCData(packets[k], location, frameID);
      }
    }
  }
  if (AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << "returning ";
    list.Print(oss, true);
    ListLog(kAncSeverityDebug, __LINE__, kName, oss.str());
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::AddVANCData(const std::vector<u16>& words, const ZUKAncDataLoc& location, u32 frameID) {
  if (words.size() < 7) return ZUK_STATUS_RANGE;
  if (words[0] != 0x000 || words[1] != 0x3FF || words[2] != 0x3FF) return ZUK_STATUS_FAIL;
  // The packet in card anc-buffer form: 0xFF, two location bytes, DID, SDID, DC, UDW..., CS.
  ZUKAncByteVector bytes;
  // Sturdier: a failed allocation answers ZUK_STATUS_MEMORY, since these operations throw nothing.
  try {
    bytes.reserve(words.size());
    u8 header = u8(0x80 | ((location.lineNum >> 7) & 0x0F));
    if (location.channel == ZUKAncDataChannel_Y) header |= 0x20;
    // The offset is a 12-bit field: bits above it are ignored here as everywhere in the library.
    if ((location.horizOffset & 0xFFF) == ZUKAncHorizOffset_AnyHanc) header |= 0x10;
    bytes.push_back(0xFF);
    bytes.push_back(header);
    bytes.push_back(u8(location.lineNum & 0x7F));
    for (size_t i = 3; i < words.size(); ++i) bytes.push_back(u8(words[i] & 0xFF));
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  ZUKAncillaryData scratch;
  ZUKStatus status = scratch.InitWithReceivedData(bytes, location);
  if (status < 0) return status;
  scratch.SetLocationVideoLink(location.link);
  scratch.SetBufferFormat(ZUKAncBufferFormat_FBVANC);
  ZUKAncillaryData* typed =
      ZUKAncillaryDataFactory::Create(ZUKAncillaryDataFactory::GuessAncillaryDataType(scratch), scratch);
  if (!typed) return ZUK_STATUS_FAIL;
  if (typed->GetDC() == 0) {
    delete typed;
    return ZUK_STATUS_SUCCESS;
  }
  if (!Adopt(typed)) return ZUK_STATUS_MEMORY;
  if (frameID && typed->GetDID()) typed->SetFrameID(frameID);
  return ZUK_STATUS_SUCCESS;
}

//---------------------------------------------------------------------------------------------
// Writing

ZUKStatus ZUKAncillaryList::GetVANCTransmitData(KDR7Buffer& frameBuffer, const KDR7FormatDescriptor& fd) {
  static const char* const kName = "GetVANCTransmitData";
  if (frameBuffer.IsNULL()) {
    ListLog(kAncSeverityError, __LINE__, kName, "ZUK_STATUS_NULL: null frame buffer");
    return ZUK_STATUS_NULL;
  }
  if (!IsValidDescriptor(fd)) {
    ListLog(kAncSeverityError, __LINE__, kName, "ZUK_STATUS_BAD_PARAM: Invalid format descriptor");
    return ZUK_STATUS_BAD_PARAM;
  }
  const u32 firstActive = fd.GetFirstActiveLine();
  if (!firstActive) {
    ListLog(kAncSeverityError, __LINE__, kName, "ZUK_STATUS_BAD_PARAM: Not a VANC geometry");
    return ZUK_STATUS_BAD_PARAM;
  }
  const KDR7FrameBufferFormat format = fd.GetPixelFormat();
  if (format != KDR7_FBF_10BIT_YCBCR && format != KDR7_FBF_8BIT_YCBCR) {
    std::ostringstream oss;
    oss << "ZUK_STATUS_UNSUPPORTED: unsupported pixel format: ";
    fd.Print(oss, true);
    ListLog(kAncSeverityError, __LINE__, kName, oss.str());
    return ZUK_STATUS_UNSUPPORTED;
  }
  if (IsEmpty()) {
    ListLog(kAncSeverityWarning, __LINE__, kName, "List is empty");
    return ZUK_STATUS_SUCCESS;
  }
  SortListByLocation();
  ZUKAncillaryList failures, successes;
  std::set<u32> usedRows;
  const bool sd = IsSDStandard(fd) || IsSDFormat(fd.GetVideoFormat());
  const bool is8Bit = format == KDR7_FBF_8BIT_YCBCR;
  const u32 pixels = fd.GetRasterWidth();
  const u32 rowBytes = fd.GetBytesPerRow(0);
  // Words one stream of a row can hold: SD one interleaved stream, HD one per channel.
  u64 capacity = sd ? 2ull * pixels : pixels;
  if (is8Bit && capacity > rowBytes / (sd ? 1 : 2)) capacity = rowBytes / (sd ? 1 : 2);

  // Digital pass: every VANC-anywhere packet on its line, one after the other per stream.
  // Packets of one line and channel follow each other as SMPTE 291 allows: writing each from
  // the line's start would keep only the last while reporting every one as written.
  for (u32 row = 0; row < firstActive && row < fd.GetRasterHeight(); ++row) {
    u32 smpteLine = 0;
    bool isField2 = false;
    if (!fd.GetSMPTELineNumber(row, smpteLine, isField2)) continue;
    std::vector<u16> streams[2];  // [0]: SD stream or HD chroma, [1]: HD luma
    std::vector<ZUKAncillaryData*> pending;
    for (ZUKAncillaryData* packet : m_ancList) {
      if (!packet) break;
      if (!packet->IsDigital() || packet->GetLocationHorizOffset() != ZUKAncHorizOffset_AnyVanc ||
          packet->GetLocationLineNumber() != smpteLine)
        continue;
      const ZUKAncDataChannel channel = packet->GetLocationDataChannel();
      if (channel != ZUKAncDataChannel_C && channel != ZUKAncDataChannel_Y) {
        ListLog(kAncSeverityWarning, __LINE__, kName,
                "Skipped packet with invalid data channel " + ZUKAncDataLocToString(packet->GetDataLocation()));
        continue;
      }
      std::vector<u16> words;
      if (packet->GenerateTransmitData(words) < 0) {
        failures.AddAncillaryData(packet);
        continue;
      }
      std::vector<u16>& stream = streams[(!sd && channel == ZUKAncDataChannel_Y) ? 1 : 0];
      if (stream.size() + words.size() > capacity) {
        // The line already holds what fits: never overwrite it.
        std::ostringstream oss;
        oss << "No room for packet on line " << smpteLine << " after " << stream.size()
            << " words: " << packet->AsString(16);
        ListLog(kAncSeverityWarning, __LINE__, kName, oss.str());
        failures.AddAncillaryData(packet);
        continue;
      }
      stream.insert(stream.end(), words.begin(), words.end());
      pending.push_back(packet);
    }
    if (pending.empty()) continue;

    bool written = RowInBuffer(frameBuffer, fd, row);
    u8* rowAddress =
        written ? static_cast<u8*>(fd.GetWriteableRowAddress(frameBuffer.GetHostPointer(), row, 0)) : nullptr;
    written = rowAddress != nullptr;
    if (written && is8Bit) {
      if (sd) {
        for (size_t i = 0; i < streams[0].size(); ++i) rowAddress[i] = u8(streams[0][i] & 0xFF);
      } else {
        for (size_t i = 0; i < streams[0].size(); ++i) rowAddress[2 * i] = u8(streams[0][i] & 0xFF);
        for (size_t i = 0; i < streams[1].size(); ++i) rowAddress[2 * i + 1] = u8(streams[1][i] & 0xFF);
      }
    } else if (written && sd) {
      std::vector<u16> components(streams[0]);
      PadTo12(components, kBlankLuma10);
      written = YUVComponentsTo10BitYUVPackedBuffer(components, frameBuffer, fd, u16(row));
    } else if (written) {
      std::vector<u16> components;
      written = UnpackLine_10BitYUVtoU16s(components, frameBuffer, fd, u16(row)) &&
                components.size() >= 2ull * std::max(streams[0].size(), streams[1].size());
      if (written) {
        for (size_t i = 0; i < streams[0].size(); ++i) components[2 * i] = streams[0][i] & 0x3FF;
        for (size_t i = 0; i < streams[1].size(); ++i) components[2 * i + 1] = streams[1][i] & 0x3FF;
        PadTo12(components, kBlankLuma10);
        written = YUVComponentsTo10BitYUVPackedBuffer(components, frameBuffer, fd, u16(row));
      }
    }
    if (written) usedRows.insert(row);
    for (ZUKAncillaryData* packet : pending) (written ? successes : failures).AddAncillaryData(packet);
  }

  // Raw pass: analog samples (the line-21 waveform) as the luma of their SD line, with blank
  // chroma. A raw payload holds one luma sample per pixel: copied byte for byte into a 2vuy row,
  // or packed as 8-bit values into v210 components, half of it would land in the chroma samples
  // at a quarter of its level and the waveform would no longer decode.
  for (ZUKAncillaryData* packet : m_ancList) {
    if (!packet) break;
    if (!packet->IsRaw()) continue;
    // A typed packet renders its samples first (the line-21 waveform of its byte pair).
    if (packet->GeneratePayloadData() < 0) {
      failures.AddAncillaryData(packet);
      continue;
    }
    u32 row = 0;
    bool written = sd && fd.GetLineOffsetFromSMPTELine(packet->GetLocationLineNumber(), row) &&
                   usedRows.find(row) == usedRows.end() && RowInBuffer(frameBuffer, fd, row);
    const u8* samples = packet->GetPayloadData();
    u32 count = samples ? packet->GetDC() : 0;
    if (count > pixels) count = pixels;
    if (written && is8Bit) {
      if (u64(count) * 2 > rowBytes) count = rowBytes / 2;
      u8* rowAddress = static_cast<u8*>(fd.GetWriteableRowAddress(frameBuffer.GetHostPointer(), row, 0));
      written = rowAddress != nullptr;
      for (u32 i = 0; written && i < count; ++i) {
        rowAddress[2 * i] = 0x80;
        rowAddress[2 * i + 1] = samples[i];
      }
    } else if (written) {
      std::vector<u16> components;
      components.reserve(2 * size_t(count) + 12);
      for (u32 i = 0; i < count; ++i) {
        components.push_back(kBlankChroma10);
        components.push_back(u16(u16(samples[i]) << 2));
      }
      while (components.size() < 12 || components.size() % 12) {
        components.push_back(kBlankChroma10);
        components.push_back(kBlankLuma10);
      }
      written = YUVComponentsTo10BitYUVPackedBuffer(components, frameBuffer, fd, u16(row));
    }
    if (written) {
      usedRows.insert(row);
      successes.AddAncillaryData(packet);
    } else {
      failures.AddAncillaryData(packet);
    }
  }

  if (!failures.IsEmpty()) {
    std::ostringstream oss;
    oss << "FAILURES: ";
    failures.Print(oss, true);
    ListLog(kAncSeverityWarning, __LINE__, kName, oss.str());
  }
  if (!successes.IsEmpty() && AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << "SUCCESSES: ";
    successes.Print(oss, true);
    ListLog(kAncSeverityDebug, __LINE__, kName, oss.str());
  }
  if (!successes.IsEmpty()) return ZUK_STATUS_SUCCESS;
  return failures.IsEmpty() ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}
