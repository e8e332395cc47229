// Test switches of the simulated cards' picture-processing units: the
// signal on a simulated HDMI input and the codec messages the card answered.
// Reached through the device-node seam's symbol lookup; null when no
// simulator runs.
#ifndef KDR7SIMPICTUREAPI_H
#define KDR7SIMPICTUREAPI_H

#include <cstddef>
#include <cstdint>

#include "lin/kdr7deviceport.h"

// What a simulated HDMI input receives. Its status and control registers
// report it on models that have that input.
struct KDR7SimHdmiSignal {
    int locked = 1;
    int rgb = 0;              // received colour space: 1 RGB, 0 YCbCr
    uint32_t bitDepth = 1;    // 0 8-bit, 1 10-bit, 2 12-bit
    int dvi = 0;              // protocol: 1 DVI, 0 HDMI
    int twoChannelAudio = 0;  // first input only: 1 two channels, 0 eight
    int fullRange = 0;        // received video range: 1 full, 0 SMPTE
    uint32_t videoFormat = 0; // KDR7VideoFormat reported in the status word (0: none)
};

#define KDR7_SIM_SET_HDMI_INPUT_NAME "ZukKdr7SimSetHdmiInput"
// card: device index; input: 1-4; signal: null unplugs the input (its
// registers then read as stored). 0 on success, -1 for a bad card or input.
typedef int (*KDR7SimSetHdmiInputEntry)(unsigned card, unsigned input, const KDR7SimHdmiSignal* signal);

inline KDR7SimSetHdmiInputEntry KDR7SimGetSetHdmiInput()
{
    return reinterpret_cast<KDR7SimSetHdmiInputEntry>(KDR7DevicePortSimulatorSymbol(KDR7_SIM_SET_HDMI_INPUT_NAME));
}

#define KDR7_SIM_LAST_CODEC_MESSAGE_NAME "ZukKdr7SimLastCodecMessage"
// Copies the last codec message the card received (as sent, before its
// answer) into `out`, at most `capacity` bytes; returns its size (0: none).
typedef size_t (*KDR7SimLastCodecMessageEntry)(unsigned card, uint8_t* out, size_t capacity);

inline KDR7SimLastCodecMessageEntry KDR7SimGetLastCodecMessage()
{
    return reinterpret_cast<KDR7SimLastCodecMessageEntry>(
        KDR7DevicePortSimulatorSymbol(KDR7_SIM_LAST_CODEC_MESSAGE_NAME));
}

#endif  // KDR7SIMPICTUREAPI_H
