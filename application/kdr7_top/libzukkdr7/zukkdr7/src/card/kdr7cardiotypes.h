// Value types of the card's SDI connectors, detection, timecode, DMA and
// card-wide register operations (see kdr7card.h).
#ifndef KDR7CARDIOTYPES_H
#define KDR7CARDIOTYPES_H

#include <cstdint>

// VANC data shift of a frame store: 0 off, any other value on.
typedef enum _KDR7VANCDataShiftMode : uint32_t {
    KDR7_VANCDATA_NORMAL = 0,
    KDR7_VANCDATA_8BITSHIFT_ENABLE = 1,
    KDR7_VANCDATA_INVALID = 2,
} KDR7VANCDataShiftMode;

// Direction of a channel's RP 188 unit.
typedef enum _KDR7_RP188Mode : uint32_t {
    KDR7_RP188_INPUT = 0,
    KDR7_RP188_OUTPUT = 1,
    KDR7_RP188_INVALID = 2,  // not read
} KDR7_RP188Mode;

// State bit of an SDI bypass relay or its watchdog; 2 when not read.
typedef enum _KDR7RelayState : uint32_t {
    KDR7_RELAY_STATE_0 = 0,
    KDR7_RELAY_STATE_1 = 1,
    KDR7_RELAY_STATE_INVALID = 2,
} KDR7RelayState;

// Temperature scale of GetDieTemperature.
typedef enum _KDR7DieTempScale : uint32_t {
    KDR7DieTempScale_Celsius = 0,
    KDR7DieTempScale_Fahrenheit = 1,
    KDR7DieTempScale_Kelvin = 2,
    KDR7DieTempScale_Rankine = 3,
} KDR7DieTempScale;

// RS-422 port settings.
typedef enum _KDR7_RS422_PARITY : uint32_t {
    KDR7_RS422_NO_PARITY = 0,
    KDR7_RS422_ODD_PARITY = 1,
    KDR7_RS422_EVEN_PARITY = 2,
    KDR7_RS422_PARITY_INVALID = 255,
} KDR7_RS422_PARITY;

typedef enum _KDR7_RS422_BAUD_RATE : uint32_t {
    KDR7_RS422_BAUD_RATE_INVALID = 0,
    KDR7_RS422_BAUD_RATE_9600 = 9600,
    KDR7_RS422_BAUD_RATE_19200 = 19200,
    KDR7_RS422_BAUD_RATE_38400 = 38400,
} KDR7_RS422_BAUD_RATE;

// Input video select value kept by the driver; passed through unchanged.
typedef uint32_t KDR7InputVideoSelect;

// Analog video DAC mode (five-bit field); passed through unchanged.
typedef uint32_t KDR7VideoDACMode;

// Progress of a flash programming run, as the driver publishes it.
struct SSC_GET_FIRMWARE_PROGRESS_STRUCT {
    uint32_t programTotalSize;
    uint32_t programProgress;
    uint32_t programState;
};

#endif  // KDR7CARDIOTYPES_H
