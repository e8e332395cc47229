// Display labels of the SMPTE ST 352 payload-identifier fields.
#include "kdr7vpidtables.h"

#include <cstddef>

// Turns raw payload-identifier field values into display text. A value's position in its table is
// the field value itself, so inserting or reordering entries changes what existing values show:
// picture rate 6 reads "29.97". Each lookup function hands its table to one shared template, which
// takes the limit from the array's own length, so table and bound cannot disagree.
const char* const sVPIDPictureRate[16] = {"None",  "Reserved1", "23.98",     "24.00",     "47.95",     "25.00",
                                          "29.97", "30.00",     "48.00",     "50.00",     "59.94",     "60.00",
                                          "ReservedC", "ReservedD", "ReservedE", "ReservedF"};
const char* const sVPIDSampling[16] = {"YCbCr 4:2:2",    "YCbCr 4:4:4",    "GBR 4:4:4",      "YCbCr 4:2:0",
                                       "YCbCrA 4:2:2:4", "YCbCrA 4:4:4:4", "GBRA 4:4:4:4",   "Reserved7",
                                       "YCbCrD 4:2:2:4", "YCbCrD 4:4:4:4", "GBRD 4:4:4:4",   "ReservedB",
                                       "ReservedC",      "ReservedD",      "ReservedE",      "XYZ 4:4:4"};
// The raw field counts from 0 but the text from 1: value 0 shows "1" and value 7 shows "8".
const char* const sVPIDChannel[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char* const sVPIDDynamicRange[4] = {"100", "200", "400", "Reserved3"};
// The full-range depths sit at both ends, values 0 and 3, so the order is not by bit count.
const char* const sVPIDBitDepth[4] = {"10 Full", "10", "12", "12 Full"};
const char* const sVPIDLink[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char* const sVPIDAudio[4] = {"Unknown", "Copied", "Additional", "Reserved"};
const char* const sVPIDTransfer[4] = {"SDR", "HLG", "PQ", "Unspecified"};
const char* const sVPIDColorimetry[4] = {"Rec709", "Reserved", "UHDTV", "Unknown"};
const char* const sVPIDLuminance[2] = {"YCbCr", "ICtCp"};
const char* const sVPIDRGBRange[2] = {"Narrow", "Full"};

namespace {

// N is deduced from the array reference; a plain pointer would not compile here, which keeps the
// bound tied to the real table.
template <size_t N>
const char* Label(const char* const (&table)[N], uint32_t value) {
    // The value is unsigned, so the upper check is enough. The result points to a string literal:
    // it stays valid for the whole run and must not be freed.
    return value < N ? table[value] : "";
}

}  // namespace

const char* KDR7VPIDPictureRateLabel(uint32_t v) { return Label(sVPIDPictureRate, v); }
const char* KDR7VPIDSamplingLabel(uint32_t v) { return Label(sVPIDSampling, v); }
const char* KDR7VPIDChannelLabel(uint32_t v) { return Label(sVPIDChannel, v); }
const char* KDR7VPIDDynamicRangeLabel(uint32_t v) { return Label(sVPIDDynamicRange, v); }
const char* KDR7VPIDBitDepthLabel(uint32_t v) { return Label(sVPIDBitDepth, v); }
const char* KDR7VPIDLinkLabel(uint32_t v) { return Label(sVPIDLink, v); }
const char* KDR7VPIDAudioLabel(uint32_t v) { return Label(sVPIDAudio, v); }
const char* KDR7VPIDTransferLabel(uint32_t v) { return Label(sVPIDTransfer, v); }
const char* KDR7VPIDColorimetryLabel(uint32_t v) { return Label(sVPIDColorimetry, v); }
const char* KDR7VPIDLuminanceLabel(uint32_t v) { return Label(sVPIDLuminance, v); }
const char* KDR7VPIDRGBRangeLabel(uint32_t v) { return Label(sVPIDRGBRange, v); }
