// SMPTE 2110-40 anc conversion of the card class.
//
// The packet model (ZUKAncillaryList and its RTP and card-buffer writers)
// lives in the ancillary data library, which itself builds on this SDK. The
// card therefore reaches it through one process-wide converter that the anc
// library (or the program) installs; without a converter the four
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

#endif  // KDR7CARDANC2110_H
