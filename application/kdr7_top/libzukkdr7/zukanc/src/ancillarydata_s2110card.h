// SMPTE 2110-40 anc conversion for the card class.
//
// The card (CKDR7Card::S2110DeviceAnc*) cannot reach the packet model of this
// library on its own: opening a card of a 2110 model installs this library's
// converter (ZUKAncS2110CardConverter, kdr7cardanc2110.h) when no converter is
// installed. A program may also install or remove it itself.
#ifndef ZUKANC_ANCILLARYDATA_S2110CARD_H
#define ZUKANC_ANCILLARYDATA_S2110CARD_H

// Installs the converter built on ZUKAncillaryList as the card's process-wide
// SMPTE 2110 anc converter. Returns true when it is installed.
bool ZUKAncInstallS2110Converter();
// Removes it again (the card's 2110 anc operations then refuse).
void ZUKAncRemoveS2110Converter();

#endif  // ZUKANC_ANCILLARYDATA_S2110CARD_H
