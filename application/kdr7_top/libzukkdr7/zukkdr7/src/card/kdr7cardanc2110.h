// SMPTE 2110-40 anc conversion of the card class.
//
// The packet model (ZUKAncillaryList and its RTP and card-buffer writers)
// lives in the ancillary data library, which itself builds on this SDK. The
// card therefore reaches it through one process-wide converter. Opening a card
// of a 2110 model (KDR7DeviceCanDo2110) installs the anc library's converter
// when none is installed: the library offers it as ZUKAncS2110CardConverter,
// which the card class references weakly, and every program that links the
// library keeps that function (its link interface asks for it). A program
// may also install its own converter. Without a converter the four
// S2110DeviceAnc* operations of CKDR7Card refuse (return false) and the anc
// DMA moves the card's bytes unconverted.
#ifndef KDR7CARDANC2110_H
#define KDR7CARDANC2110_H

#include "kdr7messages.h"
#include "kdr7types.h"

class CKDR7Card;

struct KDR7S2110AncConverter {
    // Before a playout transfer: packs the transfer's anc (adding VPID and
    // ATC packets) into RTP payloads.
    bool (*toXferBuffers)(CKDR7Card& card, KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer);
    // Before an anc DMA write: the same on two plain buffers.
    bool (*toBuffers)(CKDR7Card& card, KDR7Channel channel, KDR7Buffer& field1, KDR7Buffer& field2);
    // After a capture transfer: RTP payloads back to the card's anc format,
    // VPIDs to the input VPID registers, ATC timecodes to the frame stamp.
    bool (*fromXferBuffers)(CKDR7Card& card, KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer);
    // After an anc DMA read: as above on copies of two plain buffers, with
    // the timecodes written to the channel's RP 188 registers.
    bool (*fromBuffers)(CKDR7Card& card, KDR7Channel channel, KDR7Buffer& field1, KDR7Buffer& field2);
};

// Installs (or, with null, removes) the process-wide converter.
void KDR7SetS2110AncConverter(const KDR7S2110AncConverter* converter);
const KDR7S2110AncConverter* KDR7GetS2110AncConverter();
// For a model that does SMPTE 2110, installs the anc library's converter when
// no converter is installed and the program links the library. True when a
// converter is installed afterwards.
bool KDR7InstallS2110AncConverterFor(KDR7DeviceID id);

// The anc library's converter (defined there, not in this SDK).
extern "C" const KDR7S2110AncConverter* ZUKAncS2110CardConverter();

#endif  // KDR7CARDANC2110_H
