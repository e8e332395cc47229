// Small SDK utilities: version, board serial numbers, percent encoding,
// register-dump comparison, VireRoroveruz frame ranges, HDR mastering
// metadata, and the frame geometry / standard / VANC conversions.
// Pure functions unless noted; none throws.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7types.h"

struct KDR7FrameDimensions;
struct KDR7RegInfo;

// ---------------------------------------------------------------------------
// SDK version
// ---------------------------------------------------------------------------

// 0 major, 1 minor, 2 point, 3 build; 0 for any other index.
uint16_t KDR7GetSDKVersionComponent(int index);
// "17.0.0 d0", with detailed " built on <date and time>" appended.
std::string KDR7GetVersionString(bool detailed = false);

// ---------------------------------------------------------------------------
// Serial numbers: eight characters (A-Z, a-z, 0-9, space, hyphen), the first
// in the lowest byte of the 64-bit value the card stores.
// ---------------------------------------------------------------------------

// Accepts 8 characters, or 9 of which the first is dropped.
bool StringToSerialNum64(const std::string& text, uint64_t& value);
// Empty when the value holds no serial text.
std::string SerialNum64ToString(const uint64_t& value);

// ---------------------------------------------------------------------------
// Percent encoding (unreserved characters: letters, digits, "-._~")
// ---------------------------------------------------------------------------

std::string PercentEncode(const std::string& text);
std::string PercentDecode(const std::string& text);

// ---------------------------------------------------------------------------
// Register dumps
// ---------------------------------------------------------------------------

std::set<uint32_t> ToRegNumSet(const std::vector<KDR7RegInfo>& regs);
// One record per number, ascending, value 0, full mask, no shift.
std::vector<KDR7RegInfo> FromRegNumSet(const std::set<uint32_t>& regNums);
bool GetRegNumChanges(const std::set<uint32_t>& before, const std::set<uint32_t>& after, std::set<uint32_t>& gone,
                      std::set<uint32_t>& kept, std::set<uint32_t>& added);
// Register numbers whose values differ between two dumps; true when any does.
bool GetChangedRegisters(const std::vector<KDR7RegInfo>& before, const std::vector<KDR7RegInfo>& after,
                         std::set<uint32_t>& changed);

// ---------------------------------------------------------------------------
// VireRoroveruz frame range: a frame count ("5") or an explicit range
// ("10@3": ten frames from 3; "3-12": frames 3 to 12).
// ---------------------------------------------------------------------------

class KDR7ACFrameRange {
public:
    explicit KDR7ACFrameRange(uint16_t frameCount = 0) : mIsCountOnly(true), mCount(frameCount) {}
    KDR7ACFrameRange(uint16_t firstFrame, uint16_t lastFrame)
        : mIsCountOnly(false), mFirst(firstFrame), mLast(lastFrame) {}

    bool isCountOnly() const { return mIsCountOnly; }
    bool isFrameRange() const { return !mIsCountOnly; }
    bool valid() const { return mIsCountOnly ? mCount > 0 : mFirst <= mLast; }
    uint16_t count() const { return mIsCountOnly ? mCount : static_cast<uint16_t>(mLast - mFirst + 1); }
    uint16_t firstFrame() const { return mFirst; }
    uint16_t lastFrame() const { return mLast; }

    void makeInvalid() { *this = KDR7ACFrameRange(); }
    void setCountOnly(uint16_t frameCount) { *this = KDR7ACFrameRange(frameCount); }
    void setExactRange(uint16_t firstFrame, uint16_t lastFrame) { *this = KDR7ACFrameRange(firstFrame, lastFrame); }

    std::string toString(bool compact = false) const;
    // Parses a count or range; returns "" on success, else the error text.
    std::string setFromString(const std::string& text);

private:
    bool mIsCountOnly = true;
    uint16_t mCount = 0;
    uint16_t mFirst = 0;
    uint16_t mLast = 0;
};

// ---------------------------------------------------------------------------
// HDR mastering metadata (SMPTE ST 2086 / CTA-861.3)
// ---------------------------------------------------------------------------

struct HDRFloatValues {
    float greenPrimaryX = 0, greenPrimaryY = 0;
    float bluePrimaryX = 0, bluePrimaryY = 0;
    float redPrimaryX = 0, redPrimaryY = 0;
    float whitePointX = 0, whitePointY = 0;
    uint16_t maxMasteringLuminance = 0;  // cd/m2
    float minMasteringLuminance = 0;     // cd/m2, 0 .. 6.5535
    uint16_t maxContentLightLevel = 0;
    uint16_t maxFrameAverageLightLevel = 0;
    uint8_t electroOpticalTransferFunction = 0;
    uint8_t staticMetadataDescriptorID = 0;
};

struct HDRRegValues {
    uint16_t greenPrimaryX = 0, greenPrimaryY = 0;  // counts of 0.00002
    uint16_t bluePrimaryX = 0, bluePrimaryY = 0;
    uint16_t redPrimaryX = 0, redPrimaryY = 0;
    uint16_t whitePointX = 0, whitePointY = 0;
    uint16_t maxMasteringLuminance = 0;
    uint16_t minMasteringLuminance = 0;  // counts of 0.0001 cd/m2
    uint16_t maxContentLightLevel = 0;
    uint16_t maxFrameAverageLightLevel = 0;
    uint8_t electroOpticalTransferFunction = 0;
    uint8_t staticMetadataDescriptorID = 0;
};

// False, output untouched, for a chromaticity outside 0..1 or a minimum
// luminance outside 0..6.5535.
bool convertHDRFloatToRegisterValues(const HDRFloatValues& in, HDRRegValues& out);
// False, output untouched, for a chromaticity count above 50000.
bool convertHDRRegisterToFloatValues(const HDRRegValues& in, HDRFloatValues& out);
void setHDRDefaultsForBT2020(HDRRegValues& out);
void setHDRDefaultsForDCIP3(HDRRegValues& out);

// ---------------------------------------------------------------------------
// Frame geometry, standard and VANC
// ---------------------------------------------------------------------------

KDR7Standard GetStandardFromGeometry(KDR7FrameGeometry geometry, bool isProgressive = true);
// The VANC-off geometry of a standard.
KDR7FrameGeometry GetGeometryFromStandard(KDR7Standard standard);
// Standard from the scan-geometry code of an input status register.
KDR7Standard GetKDR7StandardFromScanGeometry(uint8_t scanGeometry, bool isProgressive);

KDR7FrameGeometry GetNormalizedFrameGeometry(KDR7FrameGeometry geometry);
KDR7FrameGeometry GetVANCFrameGeometry(KDR7FrameGeometry geometry, KDR7VANCMode vancMode);
bool HasVANCGeometries(KDR7FrameGeometry geometry);
KDR7VANCMode GetVANCModeForGeometry(KDR7FrameGeometry geometry);
// The geometry's whole VANC family; a quad geometry alone; empty from 20 up.
std::set<KDR7FrameGeometry> GetRelatedGeometries(KDR7FrameGeometry geometry);

KDR7FrameGeometry Get4xSizedGeometry(KDR7FrameGeometry geometry);
KDR7FrameGeometry GetQuarterSizedGeometry(KDR7FrameGeometry geometry);
KDR7Standard Get4xSizedStandard(KDR7Standard standard, bool is4K = false);
KDR7Standard GetQuarterSizedStandard(KDR7Standard standard);

uint32_t GetKDR7FrameGeometryWidth(KDR7FrameGeometry geometry);
uint32_t GetKDR7FrameGeometryHeight(KDR7FrameGeometry geometry);
KDR7FrameGeometry GetGeometryFromFrameDimensions(const KDR7FrameDimensions& dims);
uint32_t GetDisplayWidth(KDR7VideoFormat format);
uint32_t GetDisplayHeight(KDR7VideoFormat format);
uint32_t GetVideoActiveSize(KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat = KDR7_FBF_8BIT_YCBCR,
                            KDR7VANCMode vancMode = KDR7_VANCMODE_OFF);
// The active size rounded up to a multiple of 4096.
uint32_t GetVideoWriteSize(KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat = KDR7_FBF_8BIT_YCBCR,
                           KDR7VANCMode vancMode = KDR7_VANCMODE_OFF);
uint32_t KDR7FramesizeToByteCount(KDR7Framesize framesize);
uint32_t KDR7AudioBufferSizeToByteCount(KDR7AudioBufferSize size);
