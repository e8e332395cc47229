// Test switches of the simulated cards' capture signals (stage 3). Reached
// through the device-node seam's symbol lookup; null when no simulator runs.
#ifndef KDR7SIMSTAGE3API_H
#define KDR7SIMSTAGE3API_H

#include <cstddef>
#include <cstdint>

#include "lin/kdr7deviceport.h"

// Timecodes an SDI input carries: embedded LTC and VITC (the default), one of
// them alone, or none.
enum : unsigned {
    KDR7_SIM_TC_LTC_AND_VITC = 0,
    KDR7_SIM_TC_LTC_ONLY = 1,
    KDR7_SIM_TC_VITC_ONLY = 2,
    KDR7_SIM_TC_NONE = 3,
};

#define KDR7_SIM_SET_INPUT_TIMECODES_NAME "ZukKdr7SimSetInputTimecodes"
// card: device index; input: 1-8; mode: one of the values above.
typedef void (*KDR7SimSetInputTimecodesEntry)(unsigned card, unsigned input, unsigned mode);

inline KDR7SimSetInputTimecodesEntry KDR7SimGetSetInputTimecodes()
{
    return reinterpret_cast<KDR7SimSetInputTimecodesEntry>(
        KDR7DevicePortSimulatorSymbol(KDR7_SIM_SET_INPUT_TIMECODES_NAME));
}

#define KDR7_SIM_CONNECT_CABLE_NAME "ZukKdr7SimConnectCable"
#define KDR7_SIM_DISCONNECT_CABLE_NAME "ZukKdr7SimDisconnectCable"
// A cable from SDI output srcOutput (1-8) of card srcCard to SDI input
// dstInput (1-8) of card dstCard (which may be the same card). The input then
// captures what the output carries (picture, audio, output timecode seen as
// VITC and LTC, field-1 anc) instead of its generated signal; set the input's
// signal format to the output's. 0 on success, -1 for a bad connector.
typedef int (*KDR7SimConnectCableEntry)(unsigned srcCard, unsigned srcOutput, unsigned dstCard, unsigned dstInput);
typedef void (*KDR7SimDisconnectCableEntry)(unsigned dstCard, unsigned dstInput);

inline KDR7SimConnectCableEntry KDR7SimGetConnectCable()
{
    return reinterpret_cast<KDR7SimConnectCableEntry>(KDR7DevicePortSimulatorSymbol(KDR7_SIM_CONNECT_CABLE_NAME));
}
inline KDR7SimDisconnectCableEntry KDR7SimGetDisconnectCable()
{
    return reinterpret_cast<KDR7SimDisconnectCableEntry>(
        KDR7DevicePortSimulatorSymbol(KDR7_SIM_DISCONNECT_CABLE_NAME));
}

// Frame times for latency figures. While switched on (which also forgets
// what was kept), the cards keep per channel (1-8) and direction the last 4096
// frames: for a capture the frame's number and the RP 188 words it carries,
// with the wall time (ns since the epoch, the system clock) of the vertical at
// which the frame is complete; for playout the frame's count on air, the RP 188
// words of the transfer's default output timecode (all ones: none), with the
// wall time it went on air. Repeats are not kept.
struct KDR7SimFrameTime {
    uint64_t frame;
    uint32_t tcDBB, tcLo, tcHi;
    int64_t wallNs;
};

#define KDR7_SIM_KEEP_FRAME_TIMES_NAME "ZukKdr7SimKeepFrameTimes"
#define KDR7_SIM_FRAME_TIMES_NAME "ZukKdr7SimFrameTimes"
typedef void (*KDR7SimKeepFrameTimesEntry)(int on);
// Copies up to capacity of the newest kept frames (oldest first); returns how many.
typedef size_t (*KDR7SimFrameTimesEntry)(unsigned card, unsigned channel, int output, KDR7SimFrameTime* times,
                                         size_t capacity);

inline KDR7SimKeepFrameTimesEntry KDR7SimGetKeepFrameTimes()
{
    return reinterpret_cast<KDR7SimKeepFrameTimesEntry>(KDR7DevicePortSimulatorSymbol(KDR7_SIM_KEEP_FRAME_TIMES_NAME));
}
inline KDR7SimFrameTimesEntry KDR7SimGetFrameTimes()
{
    return reinterpret_cast<KDR7SimFrameTimesEntry>(KDR7DevicePortSimulatorSymbol(KDR7_SIM_FRAME_TIMES_NAME));
}

#endif  // KDR7SIMSTAGE3API_H
