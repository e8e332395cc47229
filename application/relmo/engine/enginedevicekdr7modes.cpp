// DeviceKdr7: video-plus-key and UHD/4K set-up and routing, and the UHD
// VireRoroveruz ring.
#include <cstdio>
#include <utility>

#include "enginedevicekdr7.h"
#include "kdr7devicefeatures.h"
#include "kdr7signalrouter.h"
#include "kdr7utils.h"
#include "videoformatkdr7.h"

// Some names, such as 425Mux1AInput, begin with a digit and are no identifiers on their own.
// Pasted behind the prefix they become valid ones, so the tables below can stay short.
#define X(name) KDR7_Xpt##name

namespace {

// Goes by format number alone: 1 to 30 and 110 to 121 pass. validUHDInput takes such a format as
// one of four equal links that together make a larger picture.
bool isHdOr2K(uint32_t f)
{
    return (f >= 1 && f <= 30) || (f >= 110 && f <= 121);
}

// 4K rasters carried at high rates (two-sample interleave over four links).
bool isHighRate(uint32_t f)
{
    // Within interleave this decides between four links and two: 109 counts as high rate, 110 does
    // not. A format number missing from these ranges is routed as two dual-stream links when the
    // frame store is YCbCr.
    return (f >= 100 && f <= 109) || (f >= 210 && f <= 212) || (f >= 262 && f <= 266);
}

// 4096-wide 4K formats.
bool is4096Wide(uint32_t f)
{
    // Used for the audio channel count only, where 91 gives 8 channels and 92 gives 16. The ranges
    // overlap those of isHighRate (103 to 109 are in both), so the two tests are independent of
    // each other.
    return (f >= 86 && f <= 91) || (f >= 96 && f <= 99) || (f >= 103 && f <= 109) || (f >= 250 && f <= 271) ||
           (f >= 303 && f <= 307);
}

using Route = std::pair<KDR7InputCrosspointID, KDR7OutputCrosspointID>;

// The four SMPTE 425 two-sample-interleave muxes: their A and B inputs, and
// their A and B outputs in YCbCr and in RGB. Capture and playout of UHD use
// the same muxes.
const KDR7InputCrosspointID kMuxIn[4][2] = {{X(425Mux1AInput), X(425Mux1BInput)},
                                            {X(425Mux2AInput), X(425Mux2BInput)},
                                            {X(425Mux3AInput), X(425Mux3BInput)},
                                            {X(425Mux4AInput), X(425Mux4BInput)}};
// Indexed by pixel kind (0 YCbCr, 1 RGB), then mux, then link (0 A, 1 B), so [1][2][0] is the RGB
// A output of mux 3. The mux order must stay that of kMuxIn, because the routing code uses one mux
// number for both tables.
const KDR7OutputCrosspointID kMuxOut[2][4][2] = {
    {{X(425Mux1AYUV), X(425Mux1BYUV)}, {X(425Mux2AYUV), X(425Mux2BYUV)}, {X(425Mux3AYUV), X(425Mux3BYUV)},
     {X(425Mux4AYUV), X(425Mux4BYUV)}},
    {{X(425Mux1ARGB), X(425Mux1BRGB)}, {X(425Mux2ARGB), X(425Mux2BRGB)}, {X(425Mux3ARGB), X(425Mux3BRGB)},
     {X(425Mux4ARGB), X(425Mux4BRGB)}}};

}  // namespace

// The receiving end comes first and the source second, so the calls in the routing methods read
// against the flow of the picture.
void DeviceKdr7::connect(KDR7InputCrosspointID input, KDR7OutputCrosspointID output)
{
    mCard->Connect(input, output, false);
}

// The channel's converter makes RGB with alpha from fill and key (capture)
// or fill and key from RGB with alpha (playout): Rec. 709 matrix, full-range
// RGB, alpha from the key input. Failures are not fatal to the set-up.
void DeviceKdr7::setupColorSpaceForKey()
{
    mCard->SetColorSpaceMatrixSelect(KDR7_Rec709Matrix, mChannel);
    mCard->SetColorSpaceRGBBlackRange(KDR7_CSC_RGB_RANGE_FULL, mChannel);
    mCard->SetColorSpaceMakeAlphaFromKey(true, mChannel);
}

// ------------------------------------------------------------- input checks

KDR7VideoFormat DeviceKdr7::validVideoKeyInput(KDR7VideoFormat format)
{
    if (mCard == nullptr)
        return KDR7_FORMAT_UNKNOWN;
    // The key is expected on the SDI input right after the channel's own, and its format is read
    // afresh from the card.
    const KDR7VideoFormat key =
        mCard->GetInputVideoFormat(KDR7ChannelToInputSource(KDR7Channel(mChannel + 1), KDR7_INPUTSOURCES_SDI), false);
    // Fill and key have to agree exactly. A key input showing another format turns the whole pair
    // into an unknown format, not into fill without key.
    return key == format ? format : KDR7_FORMAT_UNKNOWN;
}

// Works out the format of the whole picture from the format of one link, and reports through
// `transport` how the links carry it: 0 for four quarter pictures, 1 for two-sample interleave.
// The other links are counted from mChannel, so that must be the first channel of its group.
KDR7VideoFormat DeviceKdr7::validUHDInput(KDR7VideoFormat format, SDI4KTransport& transport)
{
    // Set ahead of the card check, so the caller gets a defined value on each way out.
    transport = 0;
    if (mCard == nullptr)
        return KDR7_FORMAT_UNKNOWN;
    auto inputFormat = [&](unsigned offset) {
        return mCard->GetInputVideoFormat(
            KDR7ChannelToInputSource(KDR7Channel(uint32_t(mChannel) + offset), KDR7_INPUTSOURCES_SDI), false);
    };
    if (isHdOr2K(uint32_t(format))) {
        // The given format stands for the first link, so only the three inputs after it are read.
        // One that differs is enough to refuse the group.
        for (unsigned i = 1; i <= 3; ++i)
            if (inputFormat(i) != format)
                return KDR7_FORMAT_UNKNOWN;
        // Four equal links become the format of the picture they form together. The transport
        // stays 0, which later selects squares.
        return GetQuadSizedVideoFormat(format, true);
    }
    if (Is4KFormat(format)) {
        printf("DeviceKdr7::validUHDInput detected 4K format\n");
        transport = 1;
        const KDR7FrameRate rate = GetKDR7FrameRateFromVideoFormat(format);
        // Rate codes 1, 2 and 8 to 12 are accepted on the strength of this link alone. With
        // another code, such as 5, the next input must show the same format too.
        if ((rate >= 8 && rate <= 12) || rate == 1 || rate == 2)
            return format;
        return inputFormat(1) == format ? format : KDR7_FORMAT_UNKNOWN;
    }
    return KDR7_FORMAT_UNKNOWN;
}

// ------------------------------------------------------------- video plus key

void DeviceKdr7::routeInputSignalVK()
{
    if (!IsRGBFormat(mFrameBufferFormat))
        return;  // fill and key only meet in the converter, which needs an RGB frame
                 // store
    const KDR7Channel key = KDR7Channel(mChannel + 1);
    // Read backwards: the frame store takes the converter's RGB output, and the converter takes
    // fill from the channel's own SDI input and key from the next channel's.
    connect(GetFrameBufferInputXptFromChannel(mChannel, false), GetCSCOutputXptFromChannel(mChannel, false, true));
    connect(GetCSCInputXptFromChannel(mChannel, false),
            GetInputSourceOutputXpt(KDR7ChannelToInputSource(mChannel, KDR7_INPUTSOURCES_SDI), false, false, 0));
    connect(GetCSCInputXptFromChannel(mChannel, true),
            GetInputSourceOutputXpt(KDR7ChannelToInputSource(key, KDR7_INPUTSOURCES_SDI), false, false, 0));
}

void DeviceKdr7::routeOutputSignalVK()
{
    // The converter splits the RGB frame again: fill leaves on the channel's own SDI output and
    // key on the next one. A YCbCr frame store gets no connection here.
    if (IsRGBFormat(mFrameBufferFormat)) {
        connect(GetCSCInputXptFromChannel(mChannel, false), GetFrameBufferOutputXptFromChannel(mChannel, true, false));
        connect(GetSDIOutputInputXpt(mChannel, false), GetCSCOutputXptFromChannel(mChannel, false, false));
        connect(GetSDIOutputInputXpt(KDR7Channel(mChannel + 1), false),
                GetCSCOutputXptFromChannel(mChannel, true, false));
    }
    // Stands outside the test, so the output standard follows the video format for a YCbCr frame
    // store as well.
    mCard->SetSDIOutputStandard(uint16_t(mChannel), GetKDR7StandardFromVideoFormat(mVideoFormat));
}

int DeviceKdr7::initForStreamingVK()
{
    return initForStreamingOneRaster(true);
}

// ------------------------------------------------------------------- UHD / 4K

int DeviceKdr7::setupInputVideoUHD()
{
    mCard->EnableInputInterrupt(mChannel);
    mCard->SubscribeInputVerticalEvent(mChannel);
    mCard->SubscribeOutputVerticalEvent(mChannel);
    const bool twelveG = KDR7DeviceCanDo12gRouting(mDeviceID);
    if (KDR7DeviceHasBiDirectionalSDI(mDeviceID)) {
        if (twelveG) {
            mCard->SetSDITransmitEnable(mChannel, false);
        } else if (mChannel == 0 || mChannel == 2 || mChannel == 4 || mChannel == 6) {
            // Any of the listed channels turns its whole group of four to receiving: channel 0 or
            // 2 gives top 3 and the loop runs 3, 2, 1, 0, while channel 4 or 6 gives 7 down to 4.
            // A connector left transmitting could not take in its link.
            const int top = mChannel < 4 ? 3 : 7;
            for (int i = top; i > top - 4; --i)
                mCard->SetSDITransmitEnable(KDR7Channel(i), false);
        }
    }
    // Leaves 15 output verticals between turning the connectors round and reading the input
    // format, so that the inputs have time to settle on their signal.
    mCard->WaitForOutputVerticalInterrupt(KDR7_CHANNEL1, 15);
    SDI4KTransport transport = 0;
    const ZUK_VideoFormat format = inputVideoFormat(transport);
    // Leaves with 11 before setVideoFormat and before the transport is stored, so a missing signal
    // does not overwrite either member.
    if (ZUKVideoFormatKdr7::QueryKdr7(format) == KDR7_FORMAT_UNKNOWN)
        return 11;
    setVideoFormat(format);
    // Kept for later steps: routeInputSignalUHD picks its route by it, and setupVireRoroveruzUHD
    // the channels to stop and the first frame.
    input4KTransport = transport;
    if (twelveG || transport == 1)
        mCard->SetTsiFrameEnable(true, mChannel);
    else
        mCard->Set4kSquaresEnable(true, mChannel);
    // Has to come before the frame stores are set up, since `store` reads mFrameBufferFormat when
    // it is called. The routing also looks at it to decide whether converters are needed.
    setPixelFormat(defaultPixelFormat());
    auto store = [&](uint32_t ch) {
        mCard->SetFrameBufferFormat(KDR7Channel(ch), mFrameBufferFormat, false, KDR7VPIDTransferCharacteristics(0),
                                    KDR7VPIDColorimetry(0), KDR7VPIDLuminance(0));
        mCard->SetEnableVANCData(false, false, KDR7Channel(ch));
    };
    const uint32_t ch = uint32_t(mChannel);
    if (twelveG) {
        store(ch);
    } else if (transport == 1) {
        // An interleaved picture lies in two frame stores, so the channel is rounded down to an
        // even one: channel 5 gives first 4 and sets up 4 and 5. Squares below need four stores,
        // one for each quarter.
        const uint32_t first = ch <= 1 ? 0 : ch <= 3 ? 2 : ch <= 5 ? 4 : 6;
        store(first);
        store(first + 1);
    } else {
        const uint32_t first = ch == 0 ? 0 : 4;
        for (uint32_t i = first; i < first + 4; ++i)
            store(i);
    }
    return 0;
}

void DeviceKdr7::routeInputSignalUHD()
{
    // With 12G routing one link holds the whole picture and goes straight to the frame store. This
    // path leaves before the pixel format is looked at, so no converter or mux is connected.
    if (KDR7DeviceCanDo12gRouting(mDeviceID)) {
        connect(GetFrameBufferInputXptFromChannel(mChannel, false),
                GetInputSourceOutputXpt(KDR7ChannelToInputSource(mChannel, KDR7_INPUTSOURCES_SDI), false, false, 0));
        return;
    }
    const bool rgb = IsRGBFormat(mFrameBufferFormat);
    const bool interleave = input4KTransport == 1;
    const bool high = isHighRate(uint32_t(mVideoFormat));
    // Elements by channel (SDI inputs, converters, frame stores) or by mux
    // and link. The group of channel 1 takes channels 1-4 and muxes 1-2; any
    // other channel means the group of channel 5, with muxes 3-4.
    static const KDR7OutputCrosspointID kSdi[8] = {X(SDIIn1), X(SDIIn2), X(SDIIn3), X(SDIIn4),
                                                   X(SDIIn5), X(SDIIn6), X(SDIIn7), X(SDIIn8)};
    static const KDR7OutputCrosspointID kSdiDS2[8] = {X(SDIIn1DS2), X(SDIIn2DS2), X(SDIIn3DS2), X(SDIIn4DS2),
                                                      X(SDIIn5DS2), X(SDIIn6DS2), X(SDIIn7DS2), X(SDIIn8DS2)};
    static const KDR7InputCrosspointID kCscIn[8] = {X(CSC1VidInput), X(CSC2VidInput), X(CSC3VidInput),
                                                    X(CSC4VidInput), X(CSC5VidInput), X(CSC6VidInput),
                                                    X(CSC7VidInput), X(CSC8VidInput)};
    static const KDR7OutputCrosspointID kCscRGB[8] = {X(CSC1VidRGB), X(CSC2VidRGB), X(CSC3VidRGB), X(CSC4VidRGB),
                                                      X(CSC5VidRGB), X(CSC6VidRGB), X(CSC7VidRGB), X(CSC8VidRGB)};
    static const KDR7InputCrosspointID kStore[8] = {X(FrameBuffer1Input), X(FrameBuffer2Input), X(FrameBuffer3Input),
                                                    X(FrameBuffer4Input), X(FrameBuffer5Input), X(FrameBuffer6Input),
                                                    X(FrameBuffer7Input), X(FrameBuffer8Input)};
    static const KDR7InputCrosspointID kStoreDS2[8] = {
        X(FrameBuffer1DS2Input), X(FrameBuffer2DS2Input), X(FrameBuffer3DS2Input), X(FrameBuffer4DS2Input),
        X(FrameBuffer5DS2Input), X(FrameBuffer6DS2Input), X(FrameBuffer7DS2Input), X(FrameBuffer8DS2Input)};
    const uint32_t base = mChannel == 0 ? 0 : 4;
    const uint32_t mux = mChannel == 0 ? 0 : 2;
    const int pix = rgb ? 1 : 0;

    // Done ahead of the transport test, because RGB needs the converters in both cases. What
    // differs is where their outputs go: to the frame stores for squares, to the muxes for
    // interleave.
    if (rgb)
        for (uint32_t i = 0; i < 4; ++i)
            connect(kCscIn[base + i], kSdi[base + i]);
    if (!interleave) {
        // Squares: each input (or its converter) to its own frame store.
        for (uint32_t i = 0; i < 4; ++i)
            connect(kStore[base + i], rgb ? kCscRGB[base + i] : kSdi[base + i]);
        return;
    }
    // Two-sample interleave: the converters, or the four links at high
    // rates, or two dual-stream links, into the two muxes.
    for (uint32_t i = 0; i < 4; ++i) {
        // For YCbCr with base 0, high rates take SDI inputs 1, 2, 3 and 4. Other rates take input
        // 1, its second stream, input 2 and its second stream. For RGB the four converters take
        // the place of either set.
        const KDR7OutputCrosspointID from = rgb    ? kCscRGB[base + i]
                                            : high ? kSdi[base + i]
                                            : i % 2 == 0 ? kSdi[base + i / 2]
                                                         : kSdiDS2[base + i / 2];
        // i / 2 picks the mux and i % 2 its A or B input: with mux 0, the sources 0 to 3 land on
        // 1A, 1B, 2A and 2B.
        connect(kMuxIn[mux + i / 2][i % 2], from);
    }
    for (uint32_t m = 0; m < 2; ++m) {
        // Each mux fills one frame store through two inputs, A on the normal one and B on the
        // second stream. These are the same two stores that setupInputVideoUHD prepared for
        // interleave.
        connect(kStore[base + m], kMuxOut[pix][mux + m][0]);
        connect(kStoreDS2[base + m], kMuxOut[pix][mux + m][1]);
    }
}

int DeviceKdr7::setupOutputVideoUHD()
{
    // Both checks come before the first write to the card, so a refused format leaves its settings
    // as they were.
    if (mVideoFormat == KDR7_FORMAT_UNKNOWN)
        return 19;
    if (!KDR7DeviceCanDoVideoFormat(mDeviceID, mVideoFormat))
        return 3;
    const bool twelveG = KDR7DeviceCanDo12gRouting(mDeviceID);
    auto format = [&](uint32_t ch) {
        mCard->SetVideoFormat(mVideoFormat, false, false, KDR7Channel(ch));
        mCard->SetEnableVANCData(false, false, KDR7Channel(ch));
        // Both level conversions are switched off explicitly, so that a setting left by an earlier
        // use of the output does not alter the links routed later.
        mCard->SetSDIOutLevelAtoLevelBConversion(uint16_t(ch), false);
        mCard->SetSDIOutRGBLevelAConversion(uint16_t(ch), false);
    };
    const uint32_t ch = uint32_t(mChannel);
    if (twelveG) {
        format(ch);
    } else {
        const uint32_t first = ch == 0 ? 0 : ch;
        const uint32_t last = ch == 0 ? 3 : 7;
        for (uint32_t i = first; i <= last; ++i)
            format(i);
    }
    // An unsupported pixel format is replaced, not refused. The member itself changes, so this
    // must precede both `store` and routeOutputSignalUHD, which then takes its YCbCr branch.
    if (!KDR7DeviceCanDoFrameBufferFormat(mDeviceID, mFrameBufferFormat))
        mFrameBufferFormat = KDR7_FBF_8BIT_YCBCR;
    auto store = [&](uint32_t c) {
        mCard->SetFrameBufferFormat(KDR7Channel(c), mFrameBufferFormat, false, KDR7VPIDTransferCharacteristics(0),
                                    KDR7VPIDColorimetry(0), KDR7VPIDLuminance(0));
        mCard->EnableChannel(KDR7Channel(c));
    };
    if (twelveG) {
        store(ch);
        mCard->SubscribeOutputVerticalEvent(mChannel);
    } else if (output4KTransport == 1) {
        const uint32_t first = ch == 0 ? 0 : ch == 2 ? 2 : ch == 4 ? 4 : 6;
        store(first);
        store(first + 1);
        // The two stores work as one picture, so only the first channel's vertical event is
        // subscribed. Squares do the same for their group of four.
        mCard->SubscribeOutputVerticalEvent(KDR7Channel(first));
    } else {
        const uint32_t first = ch == 0 ? 0 : 4;
        for (uint32_t i = first; i < first + 4; ++i)
            store(i);
        mCard->SubscribeOutputVerticalEvent(KDR7Channel(first));
    }
    return 0;
}

int DeviceKdr7::setupOutputAudioUHD()
{
    // Marked invalid first, so that no audio system from an earlier set-up remains when the check
    // below fails.
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    const uint16_t systems = KDR7DeviceGetNumAudioSystems(mDeviceID);
    // The device needs more than one audio system and one numbered like the channel: channel 4 is
    // refused with 4 systems and accepted with 8. The 3 ends the whole playout set-up, even though
    // only audio failed.
    if (systems <= 1 || uint16_t(mChannel) >= systems)
        return 3;
    mAudioSystem = KDR7ChannelToAudioSystem(mChannel);
    audioChannelCount = is4096Wide(uint32_t(mVideoFormat)) ? 8 : 16;
    mCard->SetNumberAudioChannels(audioChannelCount, mAudioSystem);
    mCard->SetAudioRate(KDR7_AUDIO_48K, mAudioSystem);
    mCard->SetAudioBufferSize(KDR7_AUDIO_BUFFER_BIG, mAudioSystem);
    if (KDR7DeviceCanDo12gRouting(mDeviceID)) {
        mCard->SetSDIOutputAudioSystem(mChannel, mAudioSystem);
    } else {
        // Each of the four outputs of a group gets the same audio system: systems 0 and 2 feed
        // outputs 0 to 3, others feed 4 to 7.
        const uint32_t first = (mAudioSystem == 0 || mAudioSystem == 2) ? 0 : 4;
        for (uint32_t i = first; i < first + 4; ++i)
            mCard->SetSDIOutputAudioSystem(KDR7Channel(i), mAudioSystem);
    }
    mCard->SetAudioLoopBack(KDR7_AUDIO_LOOPBACK_OFF, mAudioSystem);
    return 0;
}

void DeviceKdr7::setupSDITransmitters(KDR7Channel first, unsigned count)
{
    // Where the connectors have a fixed direction there is nothing to switch.
    if (mCard == nullptr || !KDR7DeviceHasBiDirectionalSDI(mDeviceID))
        return;
    if (KDR7DeviceCanDo12gRouting(mDeviceID)) {
        mCard->SetSDITransmitEnable(first, true);
        return;
    }
    // Stops at channel index 7, the last one: first 6 with a count of 4 enables only 6 and 7.
    for (unsigned i = 0; i < count && uint32_t(first) + i <= 7; ++i)
        mCard->SetSDITransmitEnable(KDR7Channel(uint32_t(first) + i), true);
}

// Chooses a chain of stages by transport, pixel kind and rate, then turns the transmitters on. The
// stages are the lambdas below, each connecting one set of elements to the next. mChannel must
// already be rounded to the start of its group, and both output4KTransport and mFrameBufferFormat
// must be final.
void DeviceKdr7::routeOutputSignalUHD()
{
    // The picture is spread over several links on such a card, so the single-link 6G and 12G modes
    // of channel 3's output are switched off before routing.
    if (KDR7DeviceCanDo12GSDI(mDeviceID) && !KDR7DeviceCanDo12gRouting(mDeviceID)) {
        mCard->SetSDIOut6GEnable(KDR7_CHANNEL3, false);
        mCard->SetSDIOut12GEnable(KDR7_CHANNEL3, false);
    }
    const bool twelveG = KDR7DeviceCanDo12gRouting(mDeviceID);
    const bool rgb = IsRGBFormat(mFrameBufferFormat);
    const bool high = isHighRate(uint32_t(mVideoFormat));
    const bool interleave = output4KTransport == 1;
    const uint32_t base = uint32_t(mChannel);
    // Each element by channel (frame stores, converters, SDI outputs) or by
    // mux and link; a group of four channels starts at `base`.
    static const KDR7InputCrosspointID kSdiIn[8] = {X(SDIOut1Input), X(SDIOut2Input), X(SDIOut3Input),
                                                    X(SDIOut4Input), X(SDIOut5Input), X(SDIOut6Input),
                                                    X(SDIOut7Input), X(SDIOut8Input)};
    // Six entries are enough: the second-stream tables are indexed by base plus 0 or 1, and the
    // highest base let through is 4, which reaches entry 5.
    static const KDR7InputCrosspointID kSdiInDS2[6] = {X(SDIOut1InputDS2), X(SDIOut2InputDS2), X(SDIOut3InputDS2),
                                                       X(SDIOut4InputDS2), X(SDIOut5InputDS2), X(SDIOut6InputDS2)};
    static const KDR7InputCrosspointID kCscIn[8] = {X(CSC1VidInput), X(CSC2VidInput), X(CSC3VidInput),
                                                    X(CSC4VidInput), X(CSC5VidInput), X(CSC6VidInput),
                                                    X(CSC7VidInput), X(CSC8VidInput)};
    static const KDR7OutputCrosspointID kCscYUV[8] = {X(CSC1VidYUV), X(CSC2VidYUV), X(CSC3VidYUV), X(CSC4VidYUV),
                                                      X(CSC5VidYUV), X(CSC6VidYUV), X(CSC7VidYUV), X(CSC8VidYUV)};
    static const KDR7OutputCrosspointID kStore[2][8] = {
        {X(FrameBuffer1YUV), X(FrameBuffer2YUV), X(FrameBuffer3YUV), X(FrameBuffer4YUV), X(FrameBuffer5YUV),
         X(FrameBuffer6YUV), X(FrameBuffer7YUV), X(FrameBuffer8YUV)},
        {X(FrameBuffer1RGB), X(FrameBuffer2RGB), X(FrameBuffer3RGB), X(FrameBuffer4RGB), X(FrameBuffer5RGB),
         X(FrameBuffer6RGB), X(FrameBuffer7RGB), X(FrameBuffer8RGB)}};
    static const KDR7OutputCrosspointID kStoreDS2[2][6] = {
        {X(FrameBuffer1_DS2YUV), X(FrameBuffer2_DS2YUV), X(FrameBuffer3_DS2YUV), X(FrameBuffer4_DS2YUV),
         X(FrameBuffer5_DS2YUV), X(FrameBuffer6_DS2YUV)},
        {X(FrameBuffer1_DS2RGB), X(FrameBuffer2_DS2RGB), X(FrameBuffer3_DS2RGB), X(FrameBuffer4_DS2RGB),
         X(FrameBuffer5_DS2RGB), X(FrameBuffer6_DS2RGB)}};
    const int pix = rgb ? 1 : 0;
    // The group's four channels of frame stores and converters (base 0 or
    // 4; the group of channel 3 has none of its own), its two muxes (1-2 for
    // the group of channel 1, else 3-4) and its first converter or output
    // behind the muxes.
    const bool ownFour = base == 0 || base == 4;
    // Also guards the six-entry tables, because a base of 6 would index entries 6 and 7. The
    // groups of channel 3 and channel 5 both use muxes 3 and 4, so routing one takes the mux
    // inputs away from the other.
    const bool muxGroup = ownFour || base == 2;
    const uint32_t mux = base == 0 ? 0 : 2;
    const uint32_t quad = base == 4 ? 4 : 0;
    auto storeToSdi = [&] {
        // initForStreamingUHD sets the transport to 0 for 12G routing, so the single link comes
        // through this squares stage and not through the muxes.
        if (twelveG)
            connect(GetSDIOutputInputXpt(mChannel, false), GetFrameBufferOutputXptFromChannel(mChannel, false, false));
        else if (ownFour)
            for (uint32_t i = 0; i < 4; ++i)
                connect(kSdiIn[base + i], kStore[0][base + i]);
    };
    auto storeToConverter = [&] {
        if (ownFour)
            for (uint32_t i = 0; i < 4; ++i)
                connect(kCscIn[base + i], kStore[pix][base + i]);
    };
    auto converterToFourSdi = [&] {
        if (ownFour)
            for (uint32_t i = 0; i < 4; ++i)
                connect(kSdiIn[base + i], kCscYUV[base + i]);
    };
    auto converterToTwoSdi = [&] {
        if (ownFour)
            for (uint32_t link = 0; link < 2; ++link) {
                // Packs four converters into two outputs. With base 0, output 1 carries converters
                // 1 and 2 on its two streams, and output 2 carries converters 3 and 4.
                connect(kSdiIn[base + link], kCscYUV[base + 2 * link]);
                connect(kSdiInDS2[base + link], kCscYUV[base + 2 * link + 1]);
            }
    };
    auto storeToMux = [&] {
        if (!muxGroup)
            return;
        for (uint32_t m = 0; m < 2; ++m) {
            // A frame store hands its picture data to one mux in two parts: the normal output to
            // A, the second stream to B. With base 4, stores 5 and 6 feed muxes 3 and 4.
            connect(kMuxIn[mux + m][0], kStore[pix][base + m]);
            connect(kMuxIn[mux + m][1], kStoreDS2[pix][base + m]);
        }
    };
    auto muxToTwoSdi = [&] {
        if (!muxGroup)
            return;
        for (uint32_t m = 0; m < 2; ++m) {
            // Index 0 is enough here, since this stage and muxToFourSdi run only for YCbCr frame
            // stores. RGB goes from the muxes to the converters instead.
            connect(kSdiIn[base + m], kMuxOut[0][mux + m][0]);
            connect(kSdiInDS2[base + m], kMuxOut[0][mux + m][1]);
        }
    };
    auto muxToConverter = [&] {
        if (!muxGroup)
            return;
        for (uint32_t i = 0; i < 4; ++i)
            connect(kCscIn[quad + i], kMuxOut[pix][mux + i / 2][i % 2]);
    };
    auto muxToFourSdi = [&] {
        if (!muxGroup)
            return;
        for (uint32_t i = 0; i < 4; ++i)
            connect(kSdiIn[quad + i], kMuxOut[0][mux + i / 2][i % 2]);
    };

    unsigned transmitters = 4;
    // Squares skip the muxes. Interleave passes through them and ends on two dual-stream outputs,
    // or on four outputs at high rates. RGB adds the converters as the last stage before the
    // outputs.
    if (!interleave) {
        if (rgb) {
            storeToConverter();
            converterToFourSdi();
        } else {
            storeToSdi();
        }
    } else if (!high) {
        storeToMux();
        if (rgb) {
            muxToConverter();
            converterToTwoSdi();
        } else {
            muxToTwoSdi();
        }
        // Only two connectors carry the picture here, so the others of the group are not switched
        // to transmitting.
        transmitters = 2;
    } else {
        storeToMux();
        if (rgb) {
            muxToConverter();
            converterToFourSdi();
        } else {
            muxToFourSdi();
        }
    }
    // Comes after the connections, so an output turned on here already has its new source.
    setupSDITransmitters(mChannel, transmitters);
    if (twelveG || interleave)
        mCard->SetTsiFrameEnable(true, mChannel);
    else
        mCard->Set4kSquaresEnable(true, mChannel);
}

// Runs the UHD set-up in a fixed order: round mChannel, clear old routes, set up video, then
// audio, then routing, then the ring. The first video or audio step that returns other than 0 ends
// it with that code, and earlier settings stay on the card.
int DeviceKdr7::initForStreamingUHD()
{
    const StreamsDataDeviceMediaDirection dir = direction();
    if (dir == kDirectionNone)
        return 3;
    const bool twelveG = KDR7DeviceCanDo12gRouting(mDeviceID);
    // Reads mChannel when it is called, so it must run after the rounding. Group 6 ends early at
    // channel 7.
    auto clearGroup = [&] {
        for (uint32_t i = uint32_t(mChannel); i < uint32_t(mChannel) + 4 && i <= 7; ++i)
            clearRouting(KDR7Channel(i));
    };
    int status = 0;
    if (dir == kDirectionCapture) {
        // Capture works on a whole group of four, so the member itself is moved to the group's
        // start: channel 2 becomes 0 and channel 6 becomes 4. The later steps rely on this value.
        mChannel = mChannel < 4 ? KDR7_CHANNEL1 : KDR7_CHANNEL5;
        clearGroup();
        for (uint32_t i = uint32_t(mChannel); i < uint32_t(mChannel) + 4; ++i)
            mCard->EnableChannel(KDR7Channel(i));
        if ((status = setupInputVideoUHD()) != 0)
            return status;
        if ((status = setupInputAudio()) != 0)
            return status;
        // Needs the pixel format and transport found by setupInputVideoUHD. The ring set-up comes
        // last, as it also uses the audio system.
        routeInputSignalUHD();
        return setupVireRoroveruzUHD(true);
    }
    if (twelveG) {
        // One link needs neither interleave nor squares grouping, so the channel keeps its own
        // number for playout.
        output4KTransport = 0;
    } else {
        const uint32_t ch = uint32_t(mChannel);
        // Interleave rounds down to a pair, so channel 3 becomes 2. Squares round to a group of
        // four, so channel 3 becomes 0.
        if (output4KTransport == 1)
            mChannel = KDR7Channel(ch <= 1 ? 0 : ch <= 3 ? 2 : ch <= 5 ? 4 : ch <= 7 ? 6 : 0);
        else
            mChannel = ch <= 3 ? KDR7_CHANNEL1 : KDR7_CHANNEL5;
    }
    clearGroup();
    if ((status = setupOutputVideoUHD()) != 0)
        return status;
    if ((status = setupOutputAudioUHD()) != 0)
        return status;
    routeOutputSignalUHD();
    return setupVireRoroveruzUHD(false);
}

int DeviceKdr7::setupVireRoroveruzUHD(bool input)
{
    if (mCard == nullptr)
        return 7;
    const SDI4KTransport transport = input ? input4KTransport : output4KTransport;
    const uint32_t ch = uint32_t(mChannel);
    // Both ends are included. Each channel that shares the picture is stopped, not just the one
    // the ring will run on.
    auto stop = [&](uint32_t first, uint32_t last) {
        for (uint32_t i = first; i <= last; ++i)
            mCard->VireRoroveruzStop(KDR7Channel(i), false);
    };
    uint16_t first = 0;
    if (KDR7DeviceCanDo12gRouting(mDeviceID)) {
        // First frames by ring number. Channels above 3 fall back to ring 0, and therefore to
        // frame 0.
        static const uint16_t firsts[4] = {0, 7, 64, 71};
        const uint32_t ring = (ch >= 1 && ch <= 3) ? ch : 0;
        stop(ring, ring);
        first = firsts[ring];
    } else if (transport == 1) {
        const uint32_t pair = ch <= 1 ? 0 : ch <= 3 ? 2 : ch <= 5 ? 4 : 6;
        stop(pair, pair + 1);
        // Gives each pair seven frames: pairs 0, 2, 4 and 6 start at 0, 7, 14 and 21. The pair is
        // even, so the division by 2 leaves no remainder.
        first = uint16_t(7 * pair / 2);
    } else {
        const uint32_t group = ch == 0 ? 0 : 4;
        stop(group, group + 3);
        first = ch == 0 ? 0 : 14;
    }
    // The bits are independent: a device with custom anc and a timecode source set gets 0x41.
    uint32_t options = 0;
    if (timecodeSource != 0)
        options |= 0x01;
    if (KDR7DeviceCanDoCustomAnc(mDeviceID))
        options |= 0x40;
    // Gives the stopped channels four output verticals to come to rest before a ring is set up on
    // the same frames.
    mCard->WaitForOutputVerticalInterrupt(mChannel, 4);
    // The last frame is included, hence the minus 1: first 7 with 7 frames ends at 13. A larger
    // count would run into the ring that starts at 14.
    const uint16_t last = uint16_t(first + (input ? inputFrameCount : outputFrameCount) - 1);
    const bool ok = input ? mCard->VireRoroveruzInitForInput(mChannel, 0, mAudioSystem, options, 1, first, last)
                          : mCard->VireRoroveruzInitForOutput(mChannel, 0, mAudioSystem, options, 1, first, last);
    mCard->VireRoroveruzStart(mChannel, 0);
    // The result is that of the ring's initialization. A failure shares the code 7 with a missing
    // card, so the caller cannot tell the two apart.
    return ok ? 0 : 7;
}
