// Value types of the card's audio operations that the SDK's common types do
// not carry: mixer inputs and channels, analog levels and I/O configurations,
// encoded-audio mode and the sets the audio getters fill.
#ifndef KDR7CARDAUDIO_H
#define KDR7CARDAUDIO_H

#include <bitset>
#include <cstdint>
#include <set>

#include "kdr7types.h"

// Input of the on-board audio mixer.
typedef enum _KDR7AudioMixerInput : uint32_t {
    KDR7_AudioMixerInputMain = 0,
    KDR7_AudioMixerInputAux1 = 1,
    KDR7_AudioMixerInputAux2 = 2,
    KDR7_AudioMixerInputInvalid = 3,
} KDR7AudioMixerInput;

// Channel of a mixer input's stereo pair.
typedef enum _KDR7AudioMixerChannel : uint32_t {
    KDR7_AudioMixerChannel1 = 0,
    KDR7_AudioMixerChannel2 = 1,
    KDR7_AudioMixerChannelInvalid = 2,
} KDR7AudioMixerChannel;

// Analog audio level (two-bit field of the audio control register).
typedef enum _KDR7AudioLevel : uint32_t {
    KDR7_AUDIOLEVEL_24dBu = 0,
    KDR7_AUDIOLEVEL_18dBu = 1,
    KDR7_AUDIOLEVEL_12dBu = 2,
    KDR7_AUDIOLEVEL_15dBu = 3,
} KDR7AudioLevel;

// Direction of the two groups of four bidirectional analog channels.
typedef enum _KDR7AnalogAudioIO : uint32_t {
    KDR7_AnalogAudioIO_8Out = 0,     // channels 1-8 transmit
    KDR7_AnalogAudioIO_4In_4Out = 1,  // 1-4 receive, 5-8 transmit
    KDR7_AnalogAudioIO_4Out_4In = 2,  // 1-4 transmit, 5-8 receive
    KDR7_AnalogAudioIO_8In = 3,      // all receive
} KDR7AnalogAudioIO;

// Encoded (non-PCM) audio mode: written unchanged into a one-bit field.
typedef enum _KDR7EncodedAudioMode : uint32_t {
    KDR7_ENCODED_AUDIO_OFF = 0,
    KDR7_ENCODED_AUDIO_ON = 1,
} KDR7EncodedAudioMode;

typedef std::set<KDR7AudioChannelPair> KDR7AudioChannelPairs;
typedef std::bitset<16> KDR7AudioChannelsMute16;

#endif  // KDR7CARDAUDIO_H
