// Display labels of the SMPTE ST 352 payload-identifier fields, indexed by the
// raw field value. The tables are constant data (no start-up code), so they
// can be read from any thread and from other static initialisers.
#pragma once

#include <cstdint>

extern const char* const sVPIDPictureRate[16];
extern const char* const sVPIDSampling[16];
extern const char* const sVPIDChannel[8];
extern const char* const sVPIDDynamicRange[4];
extern const char* const sVPIDBitDepth[4];
extern const char* const sVPIDLink[8];
extern const char* const sVPIDAudio[4];
extern const char* const sVPIDTransfer[4];
extern const char* const sVPIDColorimetry[4];
extern const char* const sVPIDLuminance[2];
extern const char* const sVPIDRGBRange[2];

// Bounded lookups: "" for a value beyond the table.
const char* KDR7VPIDPictureRateLabel(uint32_t value);
const char* KDR7VPIDSamplingLabel(uint32_t value);
const char* KDR7VPIDChannelLabel(uint32_t value);
const char* KDR7VPIDDynamicRangeLabel(uint32_t value);
const char* KDR7VPIDBitDepthLabel(uint32_t value);
const char* KDR7VPIDLinkLabel(uint32_t value);
const char* KDR7VPIDAudioLabel(uint32_t value);
const char* KDR7VPIDTransferLabel(uint32_t value);
const char* KDR7VPIDColorimetryLabel(uint32_t value);
const char* KDR7VPIDLuminanceLabel(uint32_t value);
const char* KDR7VPIDRGBRangeLabel(uint32_t value);
