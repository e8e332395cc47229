// KDR7 register value decoders.
//
// One class per register layout, nested in RegisterExpert and derived from
// RegisterExpert::Decoder. A decoder turns the value of one register into
// text, one field per line ("Label: value"), lines separated by a single line
// feed and none after the last. It never touches a card: it works on the
// value, the number of the register it came from (which tells channel, input
// pair, block position ...) and the model's device ID, through which it asks
// the capability tables.
//
// Every value of the three arguments is accepted: fields are masked to their
// width, every table index is bounded and values a table does not hold print
// a fallback text. Decoders hold no data and build their text without a
// shared stream, so one instance may run on any number of threads at once.
// DecodeXptGroupReg asks the register database for the crosspoint of each
// byte; it runs inside the database's recursive guard on the same thread.
//
// The database uses these decoders unless a test installs another object
// for a kind (RegisterExpert::InstallDecoder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kdr7registerexpert.h"
#include "kdr7sdiwatchdog.h"

// The built-in decoder of a kind; the base decoder (empty text) for Default
// and for values out of range. The objects live for the whole process.
const RegisterExpert::Decoder& KDR7BuiltInRegisterDecoder(KDR7RegDecoder kind);

#define KDR7_REGDECODER_CLASS(name)                                                                          \
    class RegisterExpert::Decode##name : public RegisterExpert::Decoder {                                    \
    public:                                                                                                  \
        std::string operator()(uint32_t registerNumber, uint32_t registerValue,                              \
                               KDR7DeviceID deviceID) const override;                                        \
    };

KDR7_REGDECODER_CLASS(GlobalControlReg)
KDR7_REGDECODER_CLASS(GlobalControl2)
KDR7_REGDECODER_CLASS(GlobalControl3)
KDR7_REGDECODER_CLASS(GlobalControlChanReg)
KDR7_REGDECODER_CLASS(ChannelControlReg)
KDR7_REGDECODER_CLASS(FBControlReg)
KDR7_REGDECODER_CLASS(ChannelControlExtReg)
KDR7_REGDECODER_CLASS(SysmonVccIntDieTemp)
KDR7_REGDECODER_CLASS(SDITransmitCtrl)
KDR7_REGDECODER_CLASS(ConversionCtrl)
KDR7_REGDECODER_CLASS(RelayCtrlStat)
KDR7_REGDECODER_CLASS(WatchdogTimeout)
KDR7_REGDECODER_CLASS(WatchdogKick)
KDR7_REGDECODER_CLASS(InputVPID)
KDR7_REGDECODER_CLASS(OutputVPID)
KDR7_REGDECODER_CLASS(BitfileDateTime)
KDR7_REGDECODER_CLASS(BoardID)
KDR7_REGDECODER_CLASS(DynFWUpdateCounts)
KDR7_REGDECODER_CLASS(FWUserID)
KDR7_REGDECODER_CLASS(CanDoStatus)
KDR7_REGDECODER_CLASS(VidControlReg)
KDR7_REGDECODER_CLASS(VidIntControl)
KDR7_REGDECODER_CLASS(VidIntControl2)
KDR7_REGDECODER_CLASS(StatusReg)
KDR7_REGDECODER_CLASS(CPLDVersion)
KDR7_REGDECODER_CLASS(Status2Reg)
KDR7_REGDECODER_CLASS(InputStatusReg)
KDR7_REGDECODER_CLASS(SDIInputStatusReg)
KDR7_REGDECODER_CLASS(SDIInputStatus2Reg)
KDR7_REGDECODER_CLASS(FS1RefSelectReg)
KDR7_REGDECODER_CLASS(LTCStatusControlReg)
KDR7_REGDECODER_CLASS(AudDetectReg)
KDR7_REGDECODER_CLASS(AudControlReg)
KDR7_REGDECODER_CLASS(AudSourceSelectReg)
KDR7_REGDECODER_CLASS(AudOutputSrcMap)
KDR7_REGDECODER_CLASS(PCMControlReg)
KDR7_REGDECODER_CLASS(AudioMixerInputSelectReg)
KDR7_REGDECODER_CLASS(AudioMixerGainRegs)
KDR7_REGDECODER_CLASS(AudioMixerChannelSelectReg)
KDR7_REGDECODER_CLASS(AudioMixerLevelsReg)
KDR7_REGDECODER_CLASS(AncExtControlReg)
KDR7_REGDECODER_CLASS(AncExtFieldLinesReg)
KDR7_REGDECODER_CLASS(AncExtStatusReg)
KDR7_REGDECODER_CLASS(AncExtIgnoreDIDReg)
KDR7_REGDECODER_CLASS(AncExtAnalogFilterReg)
KDR7_REGDECODER_CLASS(AncInsValuePairReg)
KDR7_REGDECODER_CLASS(AncInsControlReg)
KDR7_REGDECODER_CLASS(AncInsChromaBlankReg)
KDR7_REGDECODER_CLASS(XptGroupReg)
KDR7_REGDECODER_CLASS(XptValidReg)
KDR7_REGDECODER_CLASS(HDMIOutputControl)
KDR7_REGDECODER_CLASS(HDMIInputStatus)
KDR7_REGDECODER_CLASS(HDMIInputControl)
KDR7_REGDECODER_CLASS(HDMIOutputStatus)
KDR7_REGDECODER_CLASS(HDMIOutHDRPrimary)
KDR7_REGDECODER_CLASS(HDMIOutHDRControl)
KDR7_REGDECODER_CLASS(HDMIOutMRControl)
KDR7_REGDECODER_CLASS(SDIOutputControl)
KDR7_REGDECODER_CLASS(DMAControl)
KDR7_REGDECODER_CLASS(DMAIntControl)
KDR7_REGDECODER_CLASS(DMAXferRate)
KDR7_REGDECODER_CLASS(RP188InOutDBB)
KDR7_REGDECODER_CLASS(VidProcControl)
KDR7_REGDECODER_CLASS(SplitControl)
KDR7_REGDECODER_CLASS(FlatMatteValue)
KDR7_REGDECODER_CLASS(EnhancedCSCMode)
KDR7_REGDECODER_CLASS(EnhancedCSCKeyMode)
KDR7_REGDECODER_CLASS(EnhancedCSCCoefficient)
KDR7_REGDECODER_CLASS(CSCoeff1234)
KDR7_REGDECODER_CLASS(CSCoeff567890)
KDR7_REGDECODER_CLASS(LUTV1ControlReg)
KDR7_REGDECODER_CLASS(LUTV2ControlReg)
KDR7_REGDECODER_CLASS(LUT)
KDR7_REGDECODER_CLASS(SDIErrorStatus)
KDR7_REGDECODER_CLASS(SDIErrorCount)
KDR7_REGDECODER_CLASS(DriverVersion)
KDR7_REGDECODER_CLASS(FourCC)
KDR7_REGDECODER_CLASS(DriverType)

#undef KDR7_REGDECODER_CLASS

// The mutes of the audio mixer: one line of muted and one of unmuted channels
// per input and for the main output.
class RegisterExpert::DecodeAudioMixerMutesReg : public RegisterExpert::Decoder {
public:
    std::string operator()(uint32_t registerNumber, uint32_t registerValue, KDR7DeviceID deviceID) const override;
    // Empties both lists, then puts "L" (bit 0) and "R" (bit 1) into `set` or
    // `clear`; a list left empty gets "<none>".
    static void SplitAudioChannelSet2(uint32_t twoBits, std::vector<std::string>& set,
                                      std::vector<std::string>& clear);
};

// Offsets of the enhanced colour-space converters.
class RegisterExpert::DecodeEnhancedCSCOffset : public RegisterExpert::Decoder {
public:
    std::string operator()(uint32_t registerNumber, uint32_t registerValue, KDR7DeviceID deviceID) const override;
    // The low 16 bits as an unsigned 12.4 offset, fixed with 4 decimals.
    static std::string U12Dot4ToFloat(uint32_t value);
    // The low 16 bits as an unsigned 10.6 offset, fixed with 5 decimals.
    static std::string U10Dot6ToFloat(uint32_t value);
};
