// A frame's packets to and from the card's field anc buffers (runs of VURU packets).
#include <cstring>

#include "ancillarydatafactory.h"
#include "ancillarylist.h"
#include "kdr7publicinterface.h"

namespace {
// Where the VURU reader starts every packet from; the packet header then overrides it.
const ZUKAncDataLoc kVuruStartLocation(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 9, 0, ZUKAncDataStream_1);

// Address and byte count of a card buffer (empty: null and 0).
void BufferSpan(const KDR7Buffer& buffer, u8*& address, u32& byteCount) {
  if (buffer.IsNULL()) {
    address = nullptr;
    byteCount = 0;
    return;
  }
  address = static_cast<u8*>(buffer.GetHostPointer());
  byteCount = buffer.GetByteCount();
}

// Both packets must be raw and agree in line, offset, link, stream and channel. Digital packets
// never match, even at the same location.
bool SameRawLine(const ZUKAncillaryData& a, const ZUKAncillaryData& b) {
  return a.IsRaw() && b.IsRaw() && a.GetLocationLineNumber() == b.GetLocationLineNumber() &&
         a.GetLocationHorizOffset() == b.GetLocationHorizOffset() &&
         a.GetLocationVideoLink() == b.GetLocationVideoLink() &&
         a.GetLocationDataStream() == b.GetLocationDataStream() &&
         a.GetLocationDataChannel() == b.GetLocationDataChannel();
}
}  // namespace

ZUKStatus ZUKAncillaryList::AddReceivedAncillaryData(const u8* data, u32 size, u32 frameID) {
  if (!data || !size) return ZUK_STATUS_NULL;
  ZUKAncillaryData scratch;
  const u8* position = data;
  // Signed and 64 bits wide, so a consumed count larger than the rest ends the loop with a
  // negative value instead of wrapping to a huge one.
  int64 bytesLeft = size;
  ZUKStatus status = ZUK_STATUS_SUCCESS;
  while (bytesLeft > 0) {
    u32 consumed = 0;
    // The scratch packet is reused, so leftovers of the previous packet must go before the next is
    // decoded.
    scratch.Clear();
    status = scratch.InitWithReceivedData(position, size_t(bytesLeft), kVuruStartLocation, consumed);
    // A consumed count of 0 would leave position in place and loop forever, so it ends the run
    // even with a good status.
    if (status < 0 || consumed == 0) break;

    ZUKAncillaryData* made = nullptr;
    bool madeNew = false;
    if (scratch.IsDigital()) {
      made = ZUKAncillaryDataFactory::Create(ZUKAncillaryDataFactory::GuessAncillaryDataType(scratch), scratch);
      madeNew = true;
    } else if (scratch.IsRaw()) {
      // Only the last packet in the list is compared, so pieces of an analog line merge when
      // nothing else was added between them.
      ZUKAncillaryData* last = m_ancList.empty() ? nullptr : m_ancList.back();
      if (last && SameRawLine(*last, scratch)) {
        // Consecutive pieces of one analog line form one packet.
        const ZUKStatus appendStatus = last->AppendPayload(scratch);
        if (appendStatus < 0) status = appendStatus;
      } else {
        made = ZUKAncillaryDataFactory::Create(GetAnalogAncillaryDataType(scratch), scratch);
        madeNew = true;
      }
    }
    // madeNew separates a failed Create from an appended piece, since made is null in both cases.
    if (madeNew) {
      if (!made) {
        status = ZUK_STATUS_FAIL;  // no typed copy: the packet is left out
      } else {
        made->SetBufferFormat(ZUKAncBufferFormat_SDI);
        if (made->GetDC() == 0) {
          delete made;
        } else {
          if (!Adopt(made)) return ZUK_STATUS_MEMORY;
          // A frame ID the packet already has is kept, and a frameID of 0 means none was given.
          if (frameID && made->GetFrameID() == 0) made->SetFrameID(frameID);
        }
      }
    }
    // The position advances for discarded and appended packets too, so a packet left out does not
    // hold up those behind it.
    bytesLeft -= consumed;
    position += consumed;
  }
  return status;
}

ZUKStatus ZUKAncillaryList::WriteFieldBuffers(u8* f1Data, u32 f1Size, u8* f2Data, u32 f2Size, bool progressive,
                                              u32 f2StartLine) {
  // Zero whole 8-byte groups of each buffer.
  if (f1Data && f1Size >= 8) std::memset(f1Data, 0, f1Size & ~7u);
  if (f2Data && f2Size >= 8) std::memset(f2Data, 0, f2Size & ~7u);
  // Packets are written back to back in list order, so sorting fixes their order in the buffers
  // and decides which ones lose out when space ends.
  SortListByLocation();
  u32 f1Used = 0, f2Used = 0;
  ZUKStatus status = ZUK_STATUS_SUCCESS;
  for (ZUKAncillaryData* packet : m_ancList) {
    if (!packet) return ZUK_STATUS_NULL;
    const bool toField2 = !progressive && packet->GetLocationLineNumber() >= f2StartLine;
    u8* base = toField2 ? f2Data : f1Data;
    const u32 size = toField2 ? f2Size : f1Size;
    // A reference, so that adding the written bytes below advances the fill level of the field
    // this packet went to.
    u32& used = toField2 ? f2Used : f1Used;
    // The packet is passed over without changing the status, and the loop goes on because the
    // other field may still have room.
    if (!base || used >= size) continue;  // no room in that field: dropped
    u32 written = 0;
    status = packet->GenerateTransmitData(base + used, size - used, written);
    // Packets written before the failure remain in the buffers.
    if (status < 0) return status;
    used += written;
  }
  return status;
}

ZUKStatus ZUKAncillaryList::GetTransmitData(KDR7Buffer& f1Buffer, KDR7Buffer& f2Buffer, bool progressive,
                                            u32 f2StartLine) {
  u8 *f1Data = nullptr, *f2Data = nullptr;
  // Zero sizes with null addresses stand for a missing buffer; WriteFieldBuffers then drops the
  // packets of that field.
  u32 f1Size = 0, f2Size = 0;
  BufferSpan(f1Buffer, f1Data, f1Size);
  BufferSpan(f2Buffer, f2Data, f2Size);
  return WriteFieldBuffers(f1Data, f1Size, f2Data, f2Size, progressive, f2StartLine);
}

ZUKStatus ZUKAncillaryList::GetSDITransmitData(KDR7Buffer& f1Buffer, KDR7Buffer& f2Buffer, bool progressive,
                                               u32 f2StartLine) {
  return GetTransmitData(f1Buffer, f2Buffer, progressive, f2StartLine);
}

ZUKStatus ZUKAncillaryList::GetAncillaryDataTransmitData(bool progressive, u32 f2StartLine, u8* f1Data, u32 f1Size,
                                                         u8* f2Data, u32 f2Size) {
  KDR7Buffer f1Buffer(f1Data, f1Size);
  KDR7Buffer f2Buffer(f2Data, f2Size);
  return GetTransmitData(f1Buffer, f2Buffer, progressive, f2StartLine);
}

ZUKStatus ZUKAncillaryList::GetAncillaryDataTransmitSize(bool progressive, u32 f2StartLine, u32& f1Size,
                                                         u32& f2Size) {
  f1Size = 0;
  f2Size = 0;
  for (const ZUKAncillaryData* packet : m_ancList) {
    if (!packet) continue;
    u32 size = 0;
    const ZUKStatus status = packet->GetRawPacketSize(size);
    if (status != ZUK_STATUS_SUCCESS) return status;
    // The same line test as in WriteFieldBuffers, so each packet's size is added to the field it
    // would be written to. Raw packets count as well, and no padding is added between packets.
    if (!progressive && packet->GetLocationLineNumber() >= f2StartLine)
      f2Size += size;
    else
      f1Size += size;
  }
  return ZUK_STATUS_SUCCESS;
}
