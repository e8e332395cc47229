// Per-channel (and per-mixer) register numbers, masks and shifts of the card,
// indexed by KDR7Channel (0 = channel 1) or by mixer index. One set of tables
// serves every card operation that addresses these registers.
#ifndef KDR7CARDREGTABLES_H
#define KDR7CARDREGTABLES_H

#include <cstdint>

// Channel control (kRegCh1Control ... kRegCh8Control).
inline constexpr uint32_t gChannelToControlRegNum[8] = {1, 5, 257, 260, 384, 388, 392, 396};
// Global control (kRegGlobalControl, kRegGlobalControlCh2 ... Ch8).
inline constexpr uint32_t gChannelToGlobalControlRegNum[8] = {0, 377, 378, 379, 380, 381, 382, 383};
// Frame the host accesses, frame played out, frame recorded into.
inline constexpr uint32_t gChannelToPCIAccessFrameRegNum[8] = {2, 6, 289, 290, 387, 391, 395, 399};
inline constexpr uint32_t gChannelToOutputFrameRegNum[8] = {3, 7, 258, 261, 385, 389, 393, 397};
inline constexpr uint32_t gChannelToInputFrameRegNum[8] = {4, 8, 259, 262, 386, 390, 394, 398};
// SMPTE 372 (dual link) enable.
inline constexpr uint32_t gChannelToSmpte372RegisterNum[8] = {0, 0, 267, 267, 267, 267, 267, 267};
inline constexpr uint32_t gChannelToSmpte372Masks[8] = {0x8000, 0x8000, 0x2000, 0x2000, 0x4000, 0x4000, 0x8000, 0x8000};
inline constexpr uint32_t gChannelToSmpte372Shifts[8] = {15, 15, 13, 13, 14, 14, 15, 15};
// Output timing (kRegOutputTimingControl, kRegOutputTimingControlch2 ... ch8).
inline constexpr uint32_t gChannelToOutputTimingCtrlRegNum[8] = {14, 478, 479, 480, 481, 482, 483, 484};
// SDI output control (kRegSDIOut1Control ... kRegSDIOut8Control).
inline constexpr uint32_t gChannelToSDIOutControlRegNum[8] = {129, 130, 169, 170, 337, 475, 476, 477};
// Transmitter enables in kRegSDITransmitControl.
inline constexpr uint32_t sSDIXmitEnableMasks[8] = {1u << 28, 1u << 29, 1u << 30, 1u << 31,
                                                    1u << 24, 1u << 25, 1u << 26, 1u << 27};
inline constexpr uint32_t sSDIXmitEnableShifts[8] = {28, 29, 30, 31, 24, 25, 26, 27};
// SDI input status and link speed.
inline constexpr uint32_t gChannelToSDIInputStatusRegNum[8] = {22, 22, 288, 288, 458, 458, 459, 459};
inline constexpr uint32_t gChannelToSDIInput3GStatusRegNum[8] = {232, 232, 287, 287, 457, 457, 457, 457};
// SDI input status fields (in gChannelToSDIInputStatusRegNum): rate code low
// three bits and high bit, geometry code low three bits and high bit, and the
// progressive bit; odd and even inputs share a register.
inline constexpr uint32_t gChannelToSDIInputRateMask[8] = {0x7, 0x700, 0x7, 0x700, 0x7, 0x700, 0x7, 0x700};
inline constexpr uint32_t gChannelToSDIInputRateShift[8] = {0, 8, 0, 8, 0, 8, 0, 8};
inline constexpr uint32_t gChannelToSDIInputRateHighMask[8] = {1u << 28, 1u << 29, 1u << 28, 1u << 29,
                                                               1u << 28, 1u << 29, 1u << 28, 1u << 29};
inline constexpr uint32_t gChannelToSDIInputRateHighShift[8] = {28, 29, 28, 29, 28, 29, 28, 29};
inline constexpr uint32_t gChannelToSDIInputGeometryMask[8] = {0x70, 0x7000, 0x70, 0x7000,
                                                               0x70, 0x7000, 0x70, 0x7000};
inline constexpr uint32_t gChannelToSDIInputGeometryShift[8] = {4, 12, 4, 12, 4, 12, 4, 12};
inline constexpr uint32_t gChannelToSDIInputGeometryHighMask[8] = {1u << 30, 1u << 31, 1u << 30, 1u << 31,
                                                                   1u << 30, 1u << 31, 1u << 30, 1u << 31};
inline constexpr uint32_t gChannelToSDIInputGeometryHighShift[8] = {30, 31, 30, 31, 30, 31, 30, 31};
inline constexpr uint32_t gChannelToSDIInputProgressiveMask[8] = {1u << 7, 1u << 15, 1u << 7, 1u << 15,
                                                                  1u << 7, 1u << 15, 1u << 7, 1u << 15};
inline constexpr uint32_t gChannelToSDIInputProgressiveShift[8] = {7, 15, 7, 15, 7, 15, 7, 15};
// Link-speed bits (in gChannelToSDIInput3GStatusRegNum): 3G, 3G level B, 6G, 12G.
inline constexpr uint32_t gChannelToSDIIn3GModeShift[8] = {0, 8, 0, 8, 0, 8, 16, 24};
inline constexpr uint32_t gChannelToSDIIn3GModeMask[8] = {1u << 0, 1u << 8, 1u << 0, 1u << 8,
                                                          1u << 0, 1u << 8, 1u << 16, 1u << 24};
inline constexpr uint32_t gChannelToSDIIn3GbModeShift[8] = {1, 9, 1, 9, 1, 9, 17, 25};
inline constexpr uint32_t gChannelToSDIIn3GbModeMask[8] = {1u << 1, 1u << 9, 1u << 1, 1u << 9,
                                                           1u << 1, 1u << 9, 1u << 17, 1u << 25};
inline constexpr uint32_t gChannelToSDIIn6GModeShift[8] = {6, 14, 6, 14, 6, 14, 22, 30};
inline constexpr uint32_t gChannelToSDIIn6GModeMask[8] = {1u << 6, 1u << 14, 1u << 6, 1u << 14,
                                                          1u << 6, 1u << 14, 1u << 22, 1u << 30};
inline constexpr uint32_t gChannelToSDIIn12GModeShift[8] = {7, 15, 7, 15, 7, 15, 23, 31};
inline constexpr uint32_t gChannelToSDIIn12GModeMask[8] = {1u << 7, 1u << 15, 1u << 7, 1u << 15,
                                                           1u << 7, 1u << 15, 1u << 23, 1u << 31};
// SDI receiver status and CRC error count registers (2048 + 8n, 2049 + 8n).
inline constexpr uint32_t gChannelToRXSDIStatusRegs[8] = {2048, 2056, 2064, 2072, 2080, 2088, 2096, 2104};
inline constexpr uint32_t gChannelToRXSDICRCErrorCountRegs[8] = {2049, 2057, 2065, 2073, 2081, 2089, 2097, 2105};
// RP 188 DBB, bits 0-31 and bits 32-63 (channel 5's DBB register follows its data).
inline constexpr uint32_t gChlToRP188DBBRegNum[8] = {29, 64, 268, 273, 342, 418, 427, 436};
inline constexpr uint32_t gChlToRP188Bits031RegNum[8] = {30, 65, 269, 274, 340, 416, 425, 434};
inline constexpr uint32_t gChlToRP188Bits3263RegNum[8] = {31, 66, 270, 275, 341, 417, 426, 435};
// RP 188 direction bit of each channel.
inline constexpr uint32_t gChannelToRP188ModeGCRegisterNum[8] = {0, 0, 267, 267, 267, 267, 267, 267};
inline constexpr uint32_t gChannelToRP188ModeShifts[8] = {28, 29, 28, 29, 30, 31, 26, 27};
inline constexpr uint32_t gChannelToRP188ModeMasks[8] = {1u << 28, 1u << 29, 1u << 28, 1u << 29,
                                                         1u << 30, 1u << 31, 1u << 26, 1u << 27};
// Bypass-source code written for SDI input n.
inline constexpr uint32_t gSDIOutToRP188Input[8] = {0, 2, 1, 3, 0, 2, 1, 3};
// RS-422 port control (kRegRS422Control, kRegRS4222Control), by port.
inline constexpr uint32_t gChannelToRS422ControlRegNum[2] = {72, 246};
// Mixers: control, mix coefficient, flat matte colour.
inline constexpr uint32_t gIndexToVidProcControlRegNum[4] = {9, 247, 485, 488};
inline constexpr uint32_t gIndexToVidProcMixCoeffRegNum[4] = {11, 248, 486, 489};
inline constexpr uint32_t gMatteColorRegs[4] = {13, 249, 487, 490};

#endif  // KDR7CARDREGTABLES_H
