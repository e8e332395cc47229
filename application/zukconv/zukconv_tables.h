// Colour lookup tables, the 12-bit to 10-bit reduction table and the SSE byte-shuffle masks of the
// conversion library. The portable kernels read the colour tables; the SIMD kernels read the masks and
// rgb_12bit_To_10bit_Table. C_Init fills every table (ZUKCONV_Initialize calls it); the masks are
// constants.
#pragma once

#include <cstdint>

// One table entry: the contributions of one component value to red, green and blue (YCbCr to RGB
// tables), or to one output sample when the value is the red, green or blue input (RGB to YCbCr tables).
struct ZukConvColourEntry {
  float r;
  float g;
  float b;
};
static_assert(sizeof(ZukConvColourEntry) == 12, "colour table entries are three packed floats");

extern "C" {

// YCbCr to RGB, 8-bit input, 8-bit scale.
extern ZukConvColourEntry y_0_255_To_rgb8_601_Table[256];
extern ZukConvColourEntry cb_0_255_To_rgb8_601_Table[256];
extern ZukConvColourEntry cr_0_255_To_rgb8_601_Table[256];
extern ZukConvColourEntry y_0_255_To_rgb8_709_Table[256];
extern ZukConvColourEntry cb_0_255_To_rgb8_709_Table[256];
extern ZukConvColourEntry cr_0_255_To_rgb8_709_Table[256];
// YCbCr to RGB, 10-bit input, 8-bit scale.
extern ZukConvColourEntry y_0_1023_To_rgb8_601_Table[1024];
extern ZukConvColourEntry cb_0_1023_To_rgb8_601_Table[1024];
extern ZukConvColourEntry cr_0_1023_To_rgb8_601_Table[1024];
extern ZukConvColourEntry y_0_1023_To_rgb8_709_Table[1024];
extern ZukConvColourEntry cb_0_1023_To_rgb8_709_Table[1024];
extern ZukConvColourEntry cr_0_1023_To_rgb8_709_Table[1024];
// YCbCr to RGB, 10-bit input, 10-bit scale.
extern ZukConvColourEntry y_0_1023_To_rgb10_601_Table[1024];
extern ZukConvColourEntry cb_0_1023_To_rgb10_601_Table[1024];
extern ZukConvColourEntry cr_0_1023_To_rgb10_601_Table[1024];
extern ZukConvColourEntry y_0_1023_To_rgb10_709_Table[1024];
extern ZukConvColourEntry cb_0_1023_To_rgb10_709_Table[1024];
extern ZukConvColourEntry cr_0_1023_To_rgb10_709_Table[1024];
// RGB to YCbCr, 8-bit.
extern ZukConvColourEntry rgb_0_255_To_Y8_601_Table[256];
extern ZukConvColourEntry rgb_0_255_To_Cb8_601_Table[256];
extern ZukConvColourEntry rgb_0_255_To_Cr8_601_Table[256];
extern ZukConvColourEntry rgb_0_255_To_Y8_709_Table[256];
extern ZukConvColourEntry rgb_0_255_To_Cb8_709_Table[256];
extern ZukConvColourEntry rgb_0_255_To_Cr8_709_Table[256];
// RGB to YCbCr, 10-bit.
extern ZukConvColourEntry rgb_0_1023_To_Y10_601_Table[1024];
extern ZukConvColourEntry rgb_0_1023_To_Cb10_601_Table[1024];
extern ZukConvColourEntry rgb_0_1023_To_Cr10_601_Table[1024];
extern ZukConvColourEntry rgb_0_1023_To_Y10_709_Table[1024];
extern ZukConvColourEntry rgb_0_1023_To_Cb10_709_Table[1024];
extern ZukConvColourEntry rgb_0_1023_To_Cr10_709_Table[1024];

// Entry j = j >> 2 (a 12-bit value reduced to 10 bits).
extern uint16_t rgb_12bit_To_10bit_Table[4096];

// SSE byte-shuffle masks (16 bytes each, 16-byte aligned; a control byte 0xFF yields a zero byte).
extern const uint8_t putRGBAShuffleMask[16];
extern const uint8_t putBGRAShuffleMask[16];
extern const uint8_t putARGBShuffleMask[16];
extern const uint8_t putBGRAShuffleMaskFloat[16];
extern const uint8_t getBGRAShuffleMaskFloat[16];

// Fills every table above with its fixed values; returns 1. Repeated calls store identical bytes.
int C_Init(void);

}  // extern "C"
