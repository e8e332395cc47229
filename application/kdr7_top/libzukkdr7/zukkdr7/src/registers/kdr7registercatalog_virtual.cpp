// Register catalogue, part 3: the driver's virtual registers 10000 to 11023.
#include <string>

#include "kdr7registerexpert.h"

namespace {

using D = KDR7RegDecoder;
// Used only for the DMA rate registers 10608 to 10623; every other virtual register is entered as
// read-write.
constexpr int RO = KDR7_REG_READONLY;
constexpr int RW = KDR7_REG_READWRITE;

// Named virtual registers: runs of consecutive numbers.
struct VRegRun {
    // Register number of the run's first name; name i of the run belongs to first + i.
    uint32_t first;
    // Also the number of entries the run takes from kVRegNames. A count that is off by one shifts
    // the names of all later runs, not just of this one.
    uint32_t count;
};

// Numbers between runs, such as 10006 to 10009 or 10381 to 10386, get no name from kVRegNames and
// end up with the generic one. The counts must add up to the number of names, 496. To name a
// further register, extend or add a run and insert the name at the matching place in kVRegNames;
// for example, a name for 10501 would go between "kVRegUseHDMI420Mode" and "kVRegUserDefinedDBB".
const VRegRun kVRegRuns[] = {
    {10000, 6},
    {10010, 1},
    {10020, 8},
    {10040, 8},
    {10050, 7},
    {10060, 7},
    {10070, 29},
    {10100, 3},
    {10120, 9},
    {10130, 64},
    {10200, 8},
    {10220, 9},
    {10240, 4},
    {10260, 16},
    {10300, 5},
    {10306, 8},
    {10320, 8},
    {10340, 41},
    {10387, 1},
    {10389, 6},
    {10396, 105},
    {10502, 2},
    {10505, 141},
};

// The names of the runs above, in order.
const char* const kVRegNames[] = {
    // 10000 to 10005
    "kVRegDriverVersion", "kVRegAudioRecordPinDelay", "kVRegRelativeVideoPlaybackDelay",
    "kVRegGlobalAudioPlaybackMode", "kVRegFlashProgramKey", "kVRegStrictTiming",
    // 10010
    "kVRegDriverType",
    // 10020 to 10027
    "kVRegInputSelect", "kVRegSecondaryFormatSelect", "kVRegDigitalOutput1Select", "kVRegDigitalOutput2Select",
    "kVRegAnalogOutputSelect", "kVRegAnalogOutputType", "kVRegAnalogOutBlackLevel", "kVRegInputSelectUser",
    // 10040 to 10047
    "kVRegVideoOutPauseMode", "kVRegPulldownPattern", "kVRegColorSpaceMode", "kVRegGammaMode", "kVRegLUTType",
    "kVRegRGB10Range", "kVRegRGB10Endian", "kVRegFanControl",
    // 10050 to 10056
    "kVRegBitFileDownload", "kVRegSaveRegistersToRegistry", "kVRegRecallRegistersFromRegistry",
    "kVRegClearAllSubscriptions", "kVRegRestoreHardwareProcampRegisters", "kVRegAcquireReferenceCount",
    "kVRegReleaseReferenceCount",
    // 10060 to 10066
    "kVRegDTAudioMux0", "kVRegDTAudioMux1", "kVRegDTAudioMux2", "kVRegDTFirmware", "kVRegDTVersionZuk",
    "kVRegDTVersionPomvel", "kVRegDTAudioCapturePinConnected",
    // 10070 to 10098
    "kVRegTimeStampMode", "kVRegTimeStampLastOutputVerticalLo", "kVRegTimeStampLastOutputVerticalHi",
    "kVRegTimeStampLastInput1VerticalLo", "kVRegTimeStampLastInput1VerticalHi",
    "kVRegTimeStampLastInput2VerticalLo", "kVRegTimeStampLastInput2VerticalHi", "kVRegNumberVideoMappingRegisters",
    "kVRegNumberAudioMappingRegisters", "kVRegAudioSyncTolerance", "kVRegDmaSerialize", "kVRegSyncChannel",
    "kVRegSoftwareUartFifo", "kVRegTimeCodeCh1Delay", "kVRegTimeCodeCh2Delay", "kVRegTimeCodeIn1Delay",
    "kVRegTimeCodeIn2Delay", "kVRegTimeCodeCh3Delay", "kVRegTimeCodeCh4Delay", "kVRegTimeCodeIn3Delay",
    "kVRegTimeCodeIn4Delay", "kVRegTimeCodeCh5Delay", "kVRegTimeCodeIn5Delay", "kVRegTimeCodeCh6Delay",
    "kVRegTimeCodeIn6Delay", "kVRegTimeCodeCh7Delay", "kVRegTimeCodeIn7Delay", "kVRegTimeCodeCh8Delay",
    "kVRegTimeCodeIn8Delay",
    // 10100 to 10102
    "kVRegDebug1", "kVRegDebugLastFormat", "kVRegDebugIPConfigTimeMS",
    // 10120 to 10128
    "kVRegDisplayReferenceSelect", "kVRegVANCMode", "kVRegDualStreamTransportType", "kVRegDSKMode",
    "kVRegIsoConvertEnable", "kVRegDSKAudioMode", "kVRegDSKForegroundMode", "kVRegDSKForegroundFade",
    "kVRegCaptureReferenceSelect",
    // 10130 to 10193
    "kVReg2XTransferMode", "kVRegSDIOutput1RGBRange", "kVRegSDIInput1FormatSelect", "kVRegSDIInput2FormatSelect",
    "kVRegSDIInput1RGBRange", "kVRegSDIInput2RGBRange", "kVRegSDIInput1Stereo3DMode", "kVRegSDIInput2Stereo3DMode",
    "kVRegFrameBuffer1RGBRange", "kVRegFrameBuffer1Stereo3DMode", "kVRegHDMIInRgbRange", "kVRegHDMIOutRgbRange",
    "kVRegAnalogInBlackLevel", "kVRegAnalogInputType", "kVRegHDMIOutColorSpaceModeCtrl", "kVRegHDMIOutProtocolMode",
    "kVRegHDMIOutStereoSelect", "kVRegHDMIOutStereoCodecSelect", "kVRegHdmiOutSubSample",
    "kVRegSDIInput1ColorSpaceMode", "kVRegSDIInput2ColorSpaceMode", "kVRegSDIOutput2RGBRange",
    "kVRegSDIOutput1Stereo3DMode", "kVRegSDIOutput2Stereo3DMode", "kVRegFrameBuffer2RGBRange",
    "kVRegFrameBuffer2Stereo3DMode", "kVRegAudioGainDisable", "kVRegLTCOnRefInSelect", "kVRegActiveVideoOutFilter",
    "kVRegAudioInputMapSelect", "kVRegAudioInputDelay", "kVRegDSKGraphicFileIndex", "kVRegTimecodeBurnInMode",
    "kVRegUseQTTimecode", "kVRegAvailable164", "kVRegRP188SourceSelect", "kVRegQTCodecModeDebug",
    "kVRegHDMIOutColorSpaceModeStatus", "kVRegDeviceOnline", "kVRegIsDefaultDevice",
    "kVRegDesktopFrameBufferStatus", "kVRegSDIOutput1ColorSpaceMode", "kVRegSDIOutput2ColorSpaceMode",
    "kVRegAudioOutputDelay", "kVRegTimelapseEnable", "kVRegTimelapseCaptureValue", "kVRegTimelapseCaptureUnits",
    "kVRegTimelapseIntervalValue", "kVRegTimelapseIntervalUnits", "kVRegSDIOutConfig", "kVRegAnalogInStandard",
    "kVRegOutputTimecodeOffset", "kVRegOutputTimecodeType", "kVRegQuicktimeUsingBoard", "kVRegApplicationPID",
    "kVRegApplicationCode", "kVRegReleaseApplication", "kVRegForceApplicationPID", "kVRegForceApplicationCode",
    "kVRegIpConfigStreamRefresh", "kVRegSDIInConfig", "kVRegInputChangedCount", "kVReg8kOutputTransportSelection",
    "kVRegAnalogIoSelect",
    // 10200 to 10207
    "kVRegProcAmpSDRegsInitialized", "kVRegProcAmpStandardDefBrightness", "kVRegProcAmpStandardDefContrast",
    "kVRegProcAmpStandardDefSaturation", "kVRegProcAmpStandardDefHue", "kVRegProcAmpStandardDefCbOffset",
    "kVRegProcAmpStandardDefCrOffset", "kVRegProcAmpEndStandardDefRange",
    // 10220 to 10228
    "kVRegProcAmpHDRegsInitialized", "kVRegProcAmpHighDefBrightness", "kVRegProcAmpHighDefContrast",
    "kVRegProcAmpHighDefSaturationCb", "kVRegProcAmpHighDefSaturationCr", "kVRegProcAmpHighDefHue",
    "kVRegProcAmpHighDefCbOffset", "kVRegProcAmpHighDefCrOffset", "kVRegProcAmpEndHighDefRange",
    // 10240 to 10243
    "kVRegChannel1UserBufferLevel", "kVRegChannel2UserBufferLevel", "kVRegInput1UserBufferLevel",
    "kVRegInput2UserBufferLevel",
    // 10260 to 10275
    "kVRegProgressivePicture", "kVRegLUT2Type", "kVRegLUT3Type", "kVRegLUT4Type", "kVRegDigitalOutput3Select",
    "kVRegDigitalOutput4Select", "kVRegHDMIOutputSelect", "kVRegRGBRangeConverterLUTType", "kVRegTestPatternChoice",
    "kVRegTestPatternFormat", "kVRegEveryFrameTaskFilter", "kVRegDefaultInput", "kVRegDefaultVideoOutMode",
    "kVRegDefaultVideoFormat", "kVRegDigitalOutput5Select", "kVRegLUT5Type",
    // 10300 to 10304
    "kVRegMacUserModeDebugLevel", "kVRegMacKernelModeDebugLevel", "kVRegMacUserModePingLevel",
    "kVRegMacKernelModePingLevel", "kVRegLatencyTimerValue",
    // 10306 to 10313
    "kVRegAudioInputSelect", "kVRegSerialSuspended", "kVRegXilinxProgramming", "kVRegETTDiagLastSerialTimestamp",
    "kVRegETTDiagLastSerialTimecode", "kVRegStartupStatusFlags", "kVRegRGBRangeMode", "kVRegEnableQueuedDMAs",
    // 10320 to 10327
    "kVRegBA0MemorySize", "kVRegBA1MemorySize", "kVRegBA4MemorySize", "kVRegNumDmaDriverBuffers",
    "kVRegDMADriverBufferPhysicalAddress", "kVRegBA2MemorySize", "kVRegAcquireLinuxReferenceCount",
    "kVRegReleaseLinuxReferenceCount",
    // 10340 to 10380
    "kVRegAdvancedIndexing", "kVRegTimeStampLastInput3VerticalLo", "kVRegTimeStampLastInput3VerticalHi",
    "kVRegTimeStampLastInput4VerticalLo", "kVRegTimeStampLastInput4VerticalHi",
    "kVRegTimeStampLastInput5VerticalLo", "kVRegTimeStampLastInput5VerticalHi",
    "kVRegTimeStampLastInput6VerticalLo", "kVRegTimeStampLastInput6VerticalHi",
    "kVRegTimeStampLastInput7VerticalLo", "kVRegTimeStampLastInput7VerticalHi",
    "kVRegTimeStampLastInput8VerticalLo", "kVRegTimeStampLastInput8VerticalHi",
    "kVRegTimeStampLastOutput2VerticalLo", "kVRegTimeStampLastOutput2VerticalHi",
    "kVRegTimeStampLastOutput3VerticalLo", "kVRegTimeStampLastOutput3VerticalHi",
    "kVRegTimeStampLastOutput4VerticalLo", "kVRegTimeStampLastOutput4VerticalHi",
    "kVRegTimeStampLastOutput5VerticalLo", "kVRegTimeStampLastOutput5VerticalHi",
    "kVRegTimeStampLastOutput6VerticalLo", "kVRegTimeStampLastOutput6VerticalHi",
    "kVRegTimeStampLastOutput7VerticalLo", "kVRegTimeStampLastOutput7VerticalHi",
    "kVRegTimeStampLastOutput8VerticalLo", "kVRegResetCycleCount", "kVRegUseProgressive", "kVRegFlashSize",
    "kVRegFlashStatus", "kVRegFlashState", "kVRegPCIDeviceID", "kVRegUartRxFifoSize", "kVRegEFTNeedsUpdating",
    "kVRegSuspendSystemAudio", "kVRegAcquireReferenceCounter", "kVRegTimeStampLastOutput8VerticalHi",
    "kVRegFramesPerVertical", "kVRegServicesInitialized", "kVRegFrameBufferGangCount",
    "kVRegChannelCrosspointFirst",
    // 10387
    "kVRegChannelCrosspointLast",
    // 10389 to 10394
    "kVRegMonAncField1Offset", "kVRegMonAncField2Offset", "kVRegFollowInputFormat", "kVRegAncField1Offset",
    "kVRegAncField2Offset", "kVRegAgentCheck",
    // 10396 to 10500
    "kVReg4kOutputTransportSelection", "kVRegCustomAncInputSelect", "kVRegUseThermostat",
    "kVRegThermalSamplingRate", "kVRegFanSpeed", "kVRegVideoFormatCh1", "kVRegVideoFormatCh2",
    "kVRegVideoFormatCh3", "kVRegVideoFormatCh4", "kVRegVideoFormatCh5", "kVRegVideoFormatCh6",
    "kVRegVideoFormatCh7", "kVRegVideoFormatCh8", "kVRegIPAddrEth0", "kVRegSubnetEth0", "kVRegGatewayEth0",
    "kVRegIPAddrEth1", "kVRegSubnetEth1", "kVRegGatewayEth1", "kVRegRxcEnable1", "kVRegRxcSfp1RxMatch1",
    "kVRegRxcSfp1SourceIp1", "kVRegRxcSfp1DestIp1", "kVRegRxcSfp1SourcePort1", "kVRegRxcSfp1DestPort1",
    "kVRegRxcSfp1Vlan1", "kVRegRxcSfp2RxMatch1", "kVRegRxcSfp2SourceIp1", "kVRegRxcSfp2DestIp1",
    "kVRegRxcSfp2SourcePort1", "kVRegRxcSfp2DestPort1", "kVRegRxcSfp2Vlan1", "kVRegRxcSsrc1",
    "kVRegRxcPlayoutDelay1", "kVRegRxcEnable2", "kVRegRxcSfp1RxMatch2", "kVRegRxcSfp1SourceIp2",
    "kVRegRxcSfp1DestIp2", "kVRegRxcSfp1SourcePort2", "kVRegRxcSfp1DestPort2", "kVRegRxcSfp1Vlan2",
    "kVRegRxcSfp2RxMatch2", "kVRegRxcSfp2SourceIp2", "kVRegRxcSfp2DestIp2", "kVRegRxcSfp2SourcePort2",
    "kVRegRxcSfp2DestPort2", "kVRegRxcSfp2Vlan2", "kVRegRxcSsrc2", "kVRegRxcPlayoutDelay2", "kVRegTxcEnable3",
    "kVRegTxcSfp1LocalPort3", "kVRegTxcSfp1RemoteIp3", "kVRegTxcSfp1RemotePort3", "kVRegTxcSfp2LocalPort3",
    "kVRegTxcSfp2RemoteIp3", "kVRegTxcSfp2RemotePort3", "kVRegTxcEnable4", "kVRegTxcSfp1LocalPort4",
    "kVRegTxcSfp1RemoteIp4", "kVRegTxcSfp1RemotePort4", "kVRegTxcSfp2LocalPort4", "kVRegTxcSfp2RemoteIp4",
    "kVRegTxcSfp2RemotePort4", "kVRegMailBoxAcquire", "kVRegMailBoxRelease", "kVRegMailBoxAbort",
    "kVRegMailBoxTimeoutNS", "kVRegRxc_2DecodeSelectionMode1", "kVRegRxc_2DecodeProgramNumber1",
    "kVRegRxc_2DecodeProgramPID1", "kVRegRxc_2DecodeAudioNumber1", "kVRegRxc_2DecodeSelectionMode2",
    "kVRegRxc_2DecodeProgramNumber2", "kVRegRxc_2DecodeProgramPID2", "kVRegRxc_2DecodeAudioNumber2",
    "kVRegTxc_2EncodeVideoFormat1", "kVRegTxc_2EncodeUllMode1", "kVRegTxc_2EncodeBitDepth1",
    "kVRegTxc_2EncodeChromaSubSamp1", "kVRegTxc_2EncodeMbps1", "kVRegTxc_2EncodeAudioChannels1",
    "kVRegTxc_2EncodeStreamType1", "kVRegTxc_2EncodeProgramPid1", "kVRegTxc_2EncodeVideoPid1",
    "kVRegTxc_2EncodePcrPid1", "kVRegTxc_2EncodeAudio1Pid1", "kVRegTxc_2EncodeVideoFormat2",
    "kVRegTxc_2EncodeUllMode2", "kVRegTxc_2EncodeBitDepth2", "kVRegTxc_2EncodeChromaSubSamp2",
    "kVRegTxc_2EncodeMbps2", "kVRegTxc_2EncodeAudioChannels2", "kVRegTxc_2EncodeStreamType2",
    "kVRegTxc_2EncodeProgramPid2", "kVRegTxc_2EncodeVideoPid2", "kVRegTxc_2EncodePcrPid2",
    "kVRegTxc_2EncodeAudio1Pid2", "kVReg2022_7Enable", "kVReg2022_7NetworkPathDiff", "kVRegMVIPRxCfgError",
    "kVRegMVIPTxCfgError", "kVRegMVIPEncCfgError", "kVRegMVIPDecCfgError", "kVRegMVIPNetCfgError",
    "kVRegUseHDMI420Mode",
    // 10502 to 10503
    "kVRegUserDefinedDBB", "kVRegHDMIOutAudioChannels",
    // 10505 to 10645
    "kVRegZeroHostAncPostCapture", "kVRegZeroDeviceAncPostCapture", "kVRegAudioMonitorChannelSelect",
    "kVRegAudioMixerOverrideState", "kVRegAudioMixerSourceMainEnable", "kVRegAudioMixerSourceAux1Enable",
    "kVRegAudioMixerSourceAux2Enable", "kVRegAudioMixerSourceMainGain", "kVRegAudioMixerSourceAux1Gain",
    "kVRegAudioMixerSourceAux2Gain", "kVRegAudioCapMixerSourceMainEnable", "kVRegAudioCapMixerSourceAux1Enable",
    "kVRegAudioCapMixerSourceAux2Enable", "kVRegAudioCapMixerSourceMainGain", "kVRegAudioCapMixerSourceAux1Gain",
    "kVRegAudioCapMixerSourceAux2Gain", "kVRegSwizzle4kInput", "kVRegSwizzle4kOutput",
    "kVRegAnalogAudioIOConfiguration", "kVRegHdmiHdrOutChanged", "kVRegDisableAutoVPID", "kVRegEnableBT2020",
    "kVRegHdmiHdrOutMode", "kVRegServicesForceInit", "kVRegServicesModeFinal",
    "kVRegKDR7VPIDTransferCharacteristics1", "kVRegKDR7VPIDColorimetry1", "kVRegKDR7VPIDLuminance1",
    "kVRegKDR7VPIDTransferCharacteristics2", "kVRegKDR7VPIDColorimetry2", "kVRegKDR7VPIDLuminance2",
    "kVRegKDR7VPIDTransferCharacteristics3", "kVRegKDR7VPIDColorimetry3", "kVRegKDR7VPIDLuminance3",
    "kVRegKDR7VPIDTransferCharacteristics4", "kVRegKDR7VPIDColorimetry4", "kVRegKDR7VPIDLuminance4",
    "kVRegKDR7VPIDTransferCharacteristics5", "kVRegKDR7VPIDColorimetry5", "kVRegKDR7VPIDLuminance5",
    "kVRegKDR7VPIDTransferCharacteristics6", "kVRegKDR7VPIDColorimetry6", "kVRegKDR7VPIDLuminance6",
    "kVRegKDR7VPIDTransferCharacteristics7", "kVRegKDR7VPIDColorimetry7", "kVRegKDR7VPIDLuminance7",
    "kVRegKDR7VPIDTransferCharacteristics8", "kVRegKDR7VPIDColorimetry8", "kVRegKDR7VPIDLuminance8",
    "kVRegUserColorimetry", "kVRegUserTransfer", "kVRegUserLuminance", "kVRegHdrColorimetryCh1",
    "kVRegHdrTransferCh1", "kVRegHdrLuminanceCh1", "kVRegHdrGreenXCh1", "kVRegHdrGreenYCh1", "kVRegHdrBlueXCh1",
    "kVRegHdrBlueYCh1", "kVRegHdrRedXCh1", "kVRegHdrRedYCh1", "kVRegHdrWhiteXCh1", "kVRegHdrWhiteYCh1",
    "kVRegHdrMasterLumMaxCh1", "kVRegHdrMasterLumMinCh1", "kVRegHdrMaxCLLCh1", "kVRegHdrMaxFALLCh1",
    "kVRegHDROverrideState", "kVRegPCIMaxReadRequestSize", "kVRegUserInColorimetry", "kVRegUserInTransfer",
    "kVRegUserInLuminance", "kVRegHdrInColorimetryCh1", "kVRegHdrInTransferCh1", "kVRegHdrInLuminanceCh1",
    "kVRegHdrInGreenXCh1", "kVRegHdrInGreenYCh1", "kVRegHdrInBlueXCh1", "kVRegHdrInBlueYCh1", "kVRegHdrInRedXCh1",
    "kVRegHdrInRedYCh1", "kVRegHdrInWhiteXCh1", "kVRegHdrInWhiteYCh1", "kVRegHdrInMasterLumMaxCh1",
    "kVRegHdrInMasterLumMinCh1", "kVRegHdrInMaxCLLCh1", "kVRegHdrInMaxFALLCh1", "kVRegHDRInOverrideState",
    "kVRegKDR7VPIDRGBRange1", "kVRegKDR7VPIDRGBRange2", "kVRegKDR7VPIDRGBRange3", "kVRegKDR7VPIDRGBRange4",
    "kVRegKDR7VPIDRGBRange5", "kVRegKDR7VPIDRGBRange6", "kVRegKDR7VPIDRGBRange7", "kVRegKDR7VPIDRGBRange8",
    "kVRegRotaryGainOverrideEnable", "kVRegAudioMixerOutputGain", "kVRegAudioHeadphoneGain",
    "kVRegAudioMixerOutputEnable", "kVRegAudioHeadphoneEnable", "kVRegAudioEncoderOutputEnable",
    "kVRegAudioEncoderHeadphoneEnable", "kVRegDmaTransferRateC2H1", "kVRegDmaHardwareRateC2H1",
    "kVRegDmaTransferRateH2C1", "kVRegDmaHardwareRateH2C1", "kVRegDmaTransferRateC2H2", "kVRegDmaHardwareRateC2H2",
    "kVRegDmaTransferRateH2C2", "kVRegDmaHardwareRateH2C2", "kVRegDmaTransferRateC2H3", "kVRegDmaHardwareRateC2H3",
    "kVRegDmaTransferRateH2C3", "kVRegDmaHardwareRateH2C3", "kVRegDmaTransferRateC2H4", "kVRegDmaHardwareRateC2H4",
    "kVRegDmaTransferRateH2C4", "kVRegDmaHardwareRateH2C4", "kVRegHDMIInAviInfo1", "kVRegHDMIInDrmInfo1",
    "kVRegHDMIInDrmGreenPrimary1", "kVRegHDMIInDrmBluePrimary1", "kVRegHDMIInDrmRedPrimary1",
    "kVRegHDMIInDrmWhitePoint1", "kVRegHDMIInDrmMasteringLuminence1", "kVRegHDMIInDrmLightLevel1",
    "kVRegHDMIInAviInfo2", "kVRegHDMIInDrmInfo2", "kVRegHDMIInDrmGreenPrimary2", "kVRegHDMIInDrmBluePrimary2",
    "kVRegHDMIInDrmRedPrimary2", "kVRegHDMIInDrmWhitePoint2", "kVRegHDMIInDrmMasteringLuminence2",
    "kVRegHDMIInDrmLightLevel2", "kVRegBaseFirmwareDeviceID", "kVRegHDMIOutStatus1", "kVRegAudioOutputToneSelect",
    "kVRegDynFirmwareUpdateCounts", "kVRegLastZUK", "kVRegFirstOEM",
};

// Checks the length of the name list only. It does not add up the counts in kVRegRuns, so a run
// changed without its names still compiles, and SetupVRegs would then pair names with wrong
// numbers or read past the end of the list.
static_assert(sizeof kVRegNames / sizeof kVRegNames[0] == 496, "496 named virtual registers");
// Virtual registers that differ from the plain entry (default decoder,
// read-write, class "kRegClass_Virtual" only). Classes without the
// "kRegClass_" prefix; "ChannelN" is the channel of a per-channel VPID triple.
struct VRegSpecial {
    // The range is inclusive at both ends, so a single register has first equal to last.
    uint32_t first;
    uint32_t last;
    // Applied to every register in the range, so registers that need different decoders need
    // separate rows even when their classes are the same.
    KDR7RegDecoder decoder;
    int mode;
    // A null pointer marks an unused slot. "Virtual" need not be listed, since SetupVRegs adds
    // that class to every number after 10000; a row with three nulls therefore still ends up in
    // that class.
    const char* classes[3];
};

// Rows are in ascending order and do not overlap, so no register is entered twice from this table.
// Every number covered also lies inside a run of kVRegRuns and so has received its name before
// this table is read, which is why SetupVRegs supplies no name with these rows. A row for a number
// outside the runs would break that pairing. The first row has to list "Virtual" itself, because
// the later loop starts at 10001.
const VRegSpecial kVRegSpecials[] = {
    {10000, 10000, D::DriverVersion, RW, {"Virtual", nullptr, nullptr}},
    {10010, 10010, D::DriverType, RW, {nullptr, nullptr, nullptr}},
    {10185, 10185, D::FourCC, RW, {nullptr, nullptr, nullptr}},
    {10389, 10390, D::Default, RW, {"Anc", nullptr, nullptr}},
    {10392, 10393, D::Default, RW, {"Anc", nullptr, nullptr}},
    {10397, 10397, D::Default, RW, {"Anc", nullptr, nullptr}},
    {10409, 10414, D::Default, RW, {"IP", nullptr, nullptr}},
    {10415, 10444, D::Default, RW, {"IP", "Input", nullptr}},
    {10445, 10458, D::Default, RW, {"IP", "Output", nullptr}},
    {10459, 10462, D::Default, RW, {"IP", nullptr, nullptr}},
    {10463, 10470, D::Default, RW, {"IP", "Input", nullptr}},
    {10471, 10492, D::Default, RW, {"IP", "Output", nullptr}},
    {10493, 10494, D::Default, RW, {"IP", nullptr, nullptr}},
    {10500, 10500, D::Default, RW, {"HDMI", nullptr, nullptr}},
    {10503, 10503, D::Default, RW, {"Audio", "HDMI", nullptr}},
    {10505, 10506, D::Default, RW, {"Anc", nullptr, nullptr}},
    {10507, 10520, D::Default, RW, {"Audio", nullptr, nullptr}},
    {10523, 10523, D::Default, RW, {"Audio", nullptr, nullptr}},
    {10530, 10553, D::Default, RW, {"HDR", "VPID", "ChannelN"}},
    {10554, 10572, D::Default, RW, {"HDR", nullptr, nullptr}},
    {10573, 10573, D::Default, RW, {"DMA", nullptr, nullptr}},
    {10574, 10592, D::Default, RW, {"HDR", "Input", nullptr}},
    {10593, 10600, D::Default, RW, {"VPID", nullptr, nullptr}},
    {10601, 10601, D::Default, RW, {"Audio", nullptr, nullptr}},
    {10602, 10602, D::Default, RW, {"Audio", "Output", nullptr}},
    {10603, 10603, D::Default, RW, {"Audio", nullptr, nullptr}},
    {10604, 10604, D::Default, RW, {"Audio", "Output", nullptr}},
    {10605, 10605, D::Default, RW, {"Audio", nullptr, nullptr}},
    {10606, 10606, D::Default, RW, {"Audio", "Output", nullptr}},
    {10607, 10607, D::Default, RW, {"Audio", nullptr, nullptr}},
    {10608, 10623, D::DMAXferRate, RO, {"DMA", nullptr, nullptr}},
    {10624, 10625, D::Default, RW, {"HDMI", "Input", nullptr}},
    {10626, 10631, D::Default, RW, {"HDMI", "Input", "HDR"}},
    {10632, 10632, D::Default, RW, {"HDMI", "Input", nullptr}},
    {10633, 10639, D::Default, RW, {"HDMI", "Input", "HDR"}},
    {10640, 10640, D::BoardID, RW, {nullptr, nullptr, nullptr}},
    {10641, 10641, D::HDMIOutputStatus, RW, {"HDMI", "Output", nullptr}},
    {10642, 10642, D::Default, RW, {"Audio", "Output", nullptr}},
    {10643, 10643, D::DynFWUpdateCounts, RW, {nullptr, nullptr, nullptr}},
};

// Also the zero point of the generic names, which count from it: 11023 becomes
// "VIRTUALREG_START+1023". Register 10000 itself is left out of the generic loop.
constexpr uint32_t kVirtualFirst = 10000;
// Inclusive, so the range holds 1024 numbers, of which 496 have names of their own.
constexpr uint32_t kVirtualLast = 11023;

// Turns a short class name from kVRegSpecials into the full class text for one register. It needs
// the register number only for "ChannelN", where the result differs within a row; for other names,
// every register of the row gets the same text.
std::string ClassText(const char* shortName, uint32_t reg)
{
    // Must come first: building a std::string from a null pointer, as the lines below would do, is
    // undefined. Unused slots come back as empty text, so SetupVRegs can pass three class
    // arguments for every row, however many are filled.
    if (!shortName)
        return std::string();
    // Compares the text, not the pointer, so it does not depend on the compiler merging equal
    // literals. The number comes from integer division over triples starting at 10530: 10530 to
    // 10532 give channel 1, 10533 gives 3 / 3 + 1 = 2, and 10553 gives 23 / 3 + 1 = 8. The marker
    // fits only the row 10530 to 10553; a lower number would wrap around in the unsigned
    // subtraction, and a higher one would give a channel above 8.
    if (std::string(shortName) == "ChannelN")
        return "kRegClass_Channel" + std::to_string((reg - 10530) / 3 + 1);
    // The leading std::string is needed for the + to join texts, since two plain char pointers
    // cannot be added.
    return std::string("kRegClass_") + shortName;
}

}  // namespace

// Fills the virtual range in three passes whose order matters: names from the runs, then decoders,
// modes and classes from the special rows, then generic values for the whole range. The last pass
// does not skip registers handled before, so it relies on DefineRegister keeping the name, decoder
// and mode already entered for a number. Moving the generic loop to the front would let its values
// take the place meant for the specific ones.
void RegisterExpert::SetupVRegs()
{
    // Names first: every named register, in number order.
    size_t nameIndex = 0;
    // nameIndex runs on across the runs and is not reset, which is what ties the flat name list to
    // the scattered numbers. The first run takes names 0 to 5 for 10000 to 10005, the second takes
    // name 6, "kVRegDriverType", for 10010, and the third starts with name 7 at 10020. There is no
    // bounds check, so the run counts must not add up to more than the list holds.
    for (const VRegRun& run : kVRegRuns)
        for (uint32_t i = 0; i < run.count; ++i)
            DefineRegName(run.first + i, kVRegNames[nameIndex++]);

    // Decoders, modes and further classes.
    const std::string noName;
    // ClassText is called again for each register, not once per row, because the channel class
    // changes inside the VPID row. Register 10537, for example, gets "kRegClass_HDR",
    // "kRegClass_VPID" and "kRegClass_Channel3", since (10537 - 10530) / 3 + 1 = 3.
    for (const VRegSpecial& entry : kVRegSpecials)
        for (uint32_t reg = entry.first; reg <= entry.last; ++reg)
            DefineRegister(reg, noName, entry.decoder, entry.mode, ClassText(entry.classes[0], reg),
                           ClassText(entry.classes[1], reg), ClassText(entry.classes[2], reg));

    // Every other number gets the generic name and the default decoder; all
    // of 10001 to 11023 join "kRegClass_Virtual" (10000 joined above).
    const std::string virtualClass = "kRegClass_Virtual";
    // Starts one past kVirtualFirst because the first special row has already given 10000 its
    // decoder, mode and "kRegClass_Virtual". The upper bound is included, so 1023 registers pass
    // through here.
    for (uint32_t reg = kVirtualFirst + 1; reg <= kVirtualLast; ++reg) {
        // For an unnamed number such as 10007 this is the first entry and yields
        // "VIRTUALREG_START+7", read-write, with the default decoder. For 10608 the same call
        // arrives after its name and its read-only DMA rate entry, and those have to survive it.
        DefineRegister(reg, "VIRTUALREG_START+" + std::to_string(reg - kVirtualFirst), KDR7RegDecoder::Default,
                       KDR7_REG_READWRITE);
        // Runs for named, special and unnamed numbers alike, so the special classes add to this
        // one and do not replace it: 10500 ends up in both "kRegClass_HDMI" and
        // "kRegClass_Virtual". A search for the virtual class thus covers the whole range from
        // 10000 to 11023.
        DefineRegClass(reg, virtualClass);
    }
    DefineRegClass(10389, "kRegClass_Anc");
    DefineRegClass(10390, "kRegClass_Anc");
}
