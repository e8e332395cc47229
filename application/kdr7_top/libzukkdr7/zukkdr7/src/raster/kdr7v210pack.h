// The forms of the v210 line packer behind PackLine_16BitYUVto10BitYUV and its
// kin (kdr7lineconvert.h): the portable loop, the SSE4.1 form and the AVX2 form,
// the same words for every input. The packer runs the widest the processor has,
// chosen once; the tests and benchmarks call each form by name.
#pragma once

#include <cstdint>

enum class KDR7V210PackForm { kPortable, kSse41, kAvx2 };

// The form the packer runs on this processor.
KDR7V210PackForm KDR7V210PackFormOfProcessor();

// Packs 2n components into ceil(2n / 3) words with the given form (kAvx2 only
// where the processor has AVX2).
void KDR7PackV210Words(KDR7V210PackForm form, const uint16_t * components, uint32_t * words, uint32_t pixels);

// The AVX2 steps (kdr7v210pack_avx2.cpp): whole steps of 24 components into 8
// words while `total` components last; returns the components packed, or 0 when
// one of them is 0x8000 or more (the vector multiply is signed), and the caller
// then packs the line again by the portable loop.
uint32_t KDR7PackV210StepsAvx2(const uint16_t * components, uint32_t * words, uint32_t total);
