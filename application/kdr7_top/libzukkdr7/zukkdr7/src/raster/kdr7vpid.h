// CKDR7VPID: one SMPTE ST 352 video payload identifier as the 32-bit word of
// the card's SDI VPID registers (payload byte 1 in bits 31-24), with typed
// access to every field, the video format it describes, the builder from a
// format specification and its text forms.
//
// Word layout: 31 version; 31-24 standard (byte 1, version included); 23
// progressive transport; 22 progressive picture; 21-20 transfer
// characteristics; 19-16 picture rate; 15/13 aspect 16:9 and 13-12/15+12
// colorimetry (the two bits swap roles for the standards 0x85, 0x87, 0x8A,
// 0x96, 0x98); 14 horizontal size 2048; 11-8 sampling; 7-6 channel (7-5 for
// dual-link payloads); 4 luminance; 1-0 bit depth.
#pragma once

#include "kdr7types.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// What an SDI output signal carries, for building its payload identifier.
struct VPIDSpec {
    KDR7VideoFormat videoFormat = KDR7_FORMAT_UNKNOWN;
    KDR7FrameBufferFormat pixelFormat = KDR7_FBF_INVALID;
    bool rgbSampling = false;
    bool level3GA = false;
    bool level3GB = false;
    bool dualLink = false;
    bool twoSampleInterleave = false;
    bool useChannel = false;
    VPIDChannel channel = VPIDChannel_1;
    bool stereoscopic = false;
    bool rightEye = false;
    VPIDAudio audio = VPIDAudio_Unknown;
    bool output6G = false;
    bool output12G = false;
    KDR7VPIDTransferCharacteristics transferCharacteristics = KDR7VPIDTransfer_SDR;
    KDR7VPIDColorimetry colorimetry = KDR7VPIDColorimetry_Rec709;
    KDR7VPIDLuminance luminance = KDR7VPIDLuminance_YCbCr;
    KDR7VPIDRGBRange rgbRange = KDR7VPIDRGBRange_Narrow;
    bool quadLinkOutput = false;
};

// Builds the word for a specification: false (target untouched) only for null
// pointers; a specification without a payload yields the word 0.
bool SetVPIDFromSpec(uint32_t * outVPID, const VPIDSpec * spec);

class CKDR7VPID {
public:
    explicit CKDR7VPID(uint32_t word = 0) : m_uVPID(word) {}
    CKDR7VPID(const CKDR7VPID & other) : m_uVPID(other.m_uVPID) {}
    virtual CKDR7VPID & operator=(const CKDR7VPID & other);
    virtual ~CKDR7VPID() {}

    // ---- reading
    virtual uint32_t GetVPID() const { return m_uVPID; }
    virtual VPIDVersion GetVersion() const;
    virtual KDR7VideoFormat GetVideoFormat() const;
    virtual bool IsStandard3Ga() const;
    virtual bool IsStandardMultiLink4320() const;
    virtual bool IsStandardTwoSampleInterleave() const;
    virtual VPIDStandard GetStandard() const;
    virtual bool GetProgressiveTransport() const;
    virtual bool GetProgressivePicture() const;
    virtual VPIDPictureRate GetPictureRate() const;
    virtual bool GetImageAspect16x9() const;
    virtual VPIDSampling GetSampling() const;
    virtual bool IsRGBSampling() const;
    virtual VPIDChannel GetChannel() const;
    virtual VPIDChannel GetDualLinkChannel() const;
    virtual VPIDBitDepth GetBitDepth() const;
    virtual bool IsValid() const;
    // Appends (label, value) pairs describing the payload; returns the list.
    virtual std::vector<std::pair<std::string, std::string>> &
    GetInfo(std::vector<std::pair<std::string, std::string>> & info) const;
    virtual KDR7VPIDTransferCharacteristics GetTransferCharacteristics() const;
    virtual KDR7VPIDColorimetry GetColorimetry() const;
    virtual KDR7VPIDLuminance GetLuminance() const;
    virtual KDR7VPIDRGBRange GetRGBRange() const;
    // One line, no line end.
    virtual std::ostream & Print(std::ostream & os) const;
    // One line per field.
    virtual std::ostream & PrintPretty(std::ostream & os) const;
    // Long form: the GetInfo pairs as an aligned label/value text.
    virtual std::string AsString(bool inLongForm = false) const;

    // ---- writing (setters cut their argument to the field width and chain)
    virtual CKDR7VPID & SetVPID(uint32_t word);
    virtual bool SetVPID(KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat, bool flag1, bool flag2,
                         VPIDChannel channel);
    virtual bool SetVPID(KDR7VideoFormat format, bool isRGB, bool isRGB48Bit, bool isLevelB,
                         bool isTwoSampleInterleave, VPIDChannel channel);
    virtual CKDR7VPID & SetVersion(VPIDVersion version);
    virtual CKDR7VPID & SetStandard(VPIDStandard standard);
    virtual CKDR7VPID & SetProgressiveTransport(bool set);
    virtual CKDR7VPID & SetProgressivePicture(bool set);
    virtual CKDR7VPID & SetPictureRate(VPIDPictureRate rate);
    virtual CKDR7VPID & SetImageAspect16x9(bool set);
    virtual CKDR7VPID & SetSampling(VPIDSampling sampling);
    virtual CKDR7VPID & SetChannel(VPIDChannel channel);
    virtual CKDR7VPID & SetDualLinkChannel(VPIDChannel channel);
    virtual CKDR7VPID & SetBitDepth(VPIDBitDepth depth);
    virtual CKDR7VPID & SetTransferCharacteristics(KDR7VPIDTransferCharacteristics value);
    virtual CKDR7VPID & SetColorimetry(KDR7VPIDColorimetry value);
    virtual CKDR7VPID & SetLuminance(KDR7VPIDLuminance value);
    virtual CKDR7VPID & SetRGBRange(KDR7VPIDRGBRange range);
    virtual CKDR7VPID & MakeInvalid();

    // ---- builders from plain arguments
    static bool SetVPIDData(uint32_t & outVPID, KDR7VideoFormat format, bool isRGB, bool isRGB48Bit, bool isLevelB,
                            bool isTwoSampleInterleave, VPIDChannel channel, bool useChannel, bool is6G, bool is12G,
                            KDR7VPIDTransferCharacteristics transfer, KDR7VPIDColorimetry colorimetry,
                            KDR7VPIDLuminance luminance, KDR7VPIDRGBRange rgbRange);
    static bool SetVPIDData(uint32_t & outVPID, KDR7VideoFormat format, KDR7FrameBufferFormat pixelFormat, bool flag1,
                            bool flag2, VPIDChannel channel, bool useChannel);

    // ---- standards
    static bool VPIDStandardIsSingleLink(VPIDStandard standard);
    static bool VPIDStandardIsDualLink(VPIDStandard standard);
    static bool VPIDStandardIsQuadLink(VPIDStandard standard);
    static bool VPIDStandardIsOctLink(VPIDStandard standard);

    // ---- enumeration texts ("" for a value outside the enumeration)
    static std::string VersionString(VPIDVersion value);
    static std::string StandardString(VPIDStandard value);
    static std::string PictureRateString(VPIDPictureRate value);
    static std::string SamplingString(VPIDSampling value);
    static std::string ChannelString(VPIDChannel value);
    static std::string DynamicRangeString(VPIDDynamicRange value);
    static std::string BitDepthString(VPIDBitDepth value);
    static std::string LinkString(VPIDLink value);
    static std::string AudioString(VPIDAudio value);
    static std::string VPIDVersionToString(VPIDVersion value);
    static std::string VPIDStandardToString(VPIDStandard value);

private:
    bool UsesAlternateByte3() const;

    uint32_t m_uVPID;
};

std::ostream & operator<<(std::ostream & os, const CKDR7VPID & vpid);
