// Value types of the card's picture-processing operations: mixers and
// keyers, HDMI input and output, codec messages, the format converter,
// analog DAC and ADC, stereo compressor and colour-space converters
// (see kdr7card.h).
#ifndef KDR7CARDPICTURETYPES_H
#define KDR7CARDPICTURETYPES_H

#include <cstdint>

#include "kdr7messages.h"
#include "kdr7sdkutils.h"
#include "kdr7types.h"

// A mixer matte colour (kdr7lineconvert.h).
struct YCbCr10BitPixel;

// Mixer RGB range bit of a mixer control register.
typedef enum _KDR7MixerRGBRange : uint32_t {
    KDR7MIXERRGBRANGE_FULL = 0,
    KDR7MIXERRGBRANGE_SMPTE = 1,
    KDR7MIXERRGBRANGE_INVALID = 2,
} KDR7MixerRGBRange;

// Values the HDMI getters report when a field could not be read.
constexpr KDR7HDMIBitDepth KDR7_HDMIBitDepthInvalid = static_cast<KDR7HDMIBitDepth>(3);
constexpr KDR7HDMIProtocol KDR7_HDMIProtocolInvalid = static_cast<KDR7HDMIProtocol>(2);
constexpr KDR7HDMIAudioChannels KDR7_HDMIAudioChannelsInvalid = static_cast<KDR7HDMIAudioChannels>(2);

// One-bit colour space of the older HDMI hardware (register field value).
typedef enum _KDR7ULQHDMIColorSpace : uint32_t {
    KDR7_ULQHDMIColorSpaceYCbCr = 0,
    KDR7_ULQHDMIColorSpaceRGB = 1,
} KDR7ULQHDMIColorSpace;

// HDMI output 3D packing (four-bit register field, stored raw).
typedef enum _KDR7HDMIOut3DMode : uint32_t {
    KDR7_HDMI3DFramePacking = 0,
    KDR7_HDMI3DSideBySide = 1,
    KDR7_HDMI3DTopBottom = 2,
} KDR7HDMIOut3DMode;

// HDMI output sample structure (two-bit register field).
typedef enum _KDR7HDMISampleStructure : uint32_t {
    KDR7_HDMI_SampleStructure_YC422 = 0,
    KDR7_HDMI_SampleStructure_RGB444 = 1,
    KDR7_HDMI_SampleStructure_YC444 = 2,
} KDR7HDMISampleStructure;

// Rasterizer mode of the HDMI V2 transmitter (two-bit register field).
typedef enum _KDR7HDMIV2Mode : uint32_t {
    KDR7_HDMI_V2_HDSD_BIDIRECTIONAL = 0,
    KDR7_HDMI_V2_4K_CAPTURE = 1,
    KDR7_HDMI_V2_4K_PLAYBACK = 2,
    KDR7_HDMI_V2_MODE_3 = 3,
} KDR7HDMIV2Mode;

// Colorimetry an HDMI input's AVI infoframe announces (four-bit field).
typedef enum _KDR7HDMIColorimetry : uint32_t {
    KDR7_HDMIColorimetryNoData = 0,
    KDR7_HDMIColorimetry601 = 1,
    KDR7_HDMIColorimetry709 = 2,
    KDR7_HDMIColorimetry2020 = 3,
    KDR7_HDMIColorimetry2020CL = 4,
    KDR7_HDMIColorimetryDCI = 5,
} KDR7HDMIColorimetry;

// Analog video DAC mode code (four-bit field of register 128, stored raw).
typedef enum _KDR7ULQVideoDACMode : uint32_t {
    KDR7_ULQ_VideoDACMode_Code0 = 0,
} KDR7ULQVideoDACMode;

// Analog video ADC mode (five-bit field of register 82, stored raw).
typedef enum _KDR7LSVideoADCMode : uint32_t {
    KDR7_LSVideoADCMode_Code0 = 0,
} KDR7LSVideoADCMode;

// Stereo compressor output mode (four-bit field of register 192, stored raw).
typedef enum _KDR7StereoCompressorOutputMode : uint32_t {
    KDR7_STEREOCOMPRESSOR_PASS_LEFT = 0,
    KDR7_STEREOCOMPRESSOR_PASS_RIGHT = 1,
    KDR7_STEREOCOMPRESSOR_SIDExSIDE = 2,
    KDR7_STEREOCOMPRESSOR_TOP_DOWN = 3,
} KDR7StereoCompressorOutputMode;

// Custom coefficients of one colour-space converter, raw register codes;
// Coefficient1/2 live in the coefficients 1-2 register, and so on.
struct ColorSpaceConverterCustomCoefficients {
    uint32_t Coefficient1 = 0;
    uint32_t Coefficient2 = 0;
    uint32_t Coefficient3 = 0;
    uint32_t Coefficient4 = 0;
    uint32_t Coefficient5 = 0;
    uint32_t Coefficient6 = 0;
    uint32_t Coefficient7 = 0;
    uint32_t Coefficient8 = 0;
    uint32_t Coefficient9 = 0;
    uint32_t Coefficient10 = 0;
};

// Payloads of the codec messages: the codec's own layouts, carried unchanged.
struct HevcDeviceInfo {
    uint32_t words[95];
};
struct HevcDeviceCommand {
    uint32_t words[44];
};
struct HevcDeviceTransfer {
    uint32_t words[18];
};
struct HevcDeviceStatus {
    uint32_t words[282];
};
struct HevcDeviceDebug {
    uint32_t words[650];
};
static_assert(sizeof(HevcDeviceInfo) == 380, "codec record size");
static_assert(sizeof(HevcDeviceCommand) == 176, "codec record size");
static_assert(sizeof(HevcDeviceTransfer) == 72, "codec record size");
static_assert(sizeof(HevcDeviceStatus) == 1128, "codec record size");
static_assert(sizeof(HevcDeviceDebug) == 2600, "codec record size");

// Codec message types and whole-message sizes (24-byte header included).
enum : uint32_t {
    KDR7_HEVC_MSG_DEVICE_INFO = 1,
    KDR7_HEVC_MSG_REGISTER = 2,
    KDR7_HEVC_MSG_COMMAND = 3,
    KDR7_HEVC_MSG_TRANSFER = 4,
    KDR7_HEVC_MSG_STATUS = 5,
    KDR7_HEVC_MSG_DEBUG = 6,
    KDR7_HEVC_MSG_HEADER_BYTES = 24,
    KDR7_HEVC_MSG_REGISTER_BYTES = 48,
};

#endif  // KDR7CARDPICTURETYPES_H
