// SSE4.1 row kernels of the pixel-format conversion library.
//
// Every kernel converts one row. Packed kernels take (destination row, source
// row, pixel count); planar kernels take (destination frame, source frame,
// width, height, row) and address both frames from their first byte. Kernels
// keep no state, take no lock, need no alignment of the rows and never read or
// write outside the bytes their arguments cover; a count or width below 1
// touches nothing. Kernels that use the colour tables need AMD64_Init() to
// have run once (the library's initialisation calls it).
//
// Sample ranges: RGB is full range; YCbCr is studio range (8-bit Y 16..235,
// Cb/Cr 16..240; 10-bit Y 64..940, Cb/Cr 64..960). In every 4:2:2 layout the
// chroma of pixels 2k, 2k+1 is sited on pixel 2k.
#ifndef ZUKCONV_SSE_ZUKCONV_SSE_H
#define ZUKCONV_SSE_ZUKCONV_SSE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Fills every colour table below (same values on every call). Returns 1.
int AMD64_Init(void);

// Colour tables: entries of four floats, lanes 0..3, 16-byte aligned.
// YCbCr to RGB tables: lanes (alpha = 0, blue, green, red).
// RGB to YCbCr pair tables: cby0crx lanes (0, Cr, Y, Cb) of a pair's first
// pixel; xxxy1 lanes (Y, 0, 0, 0) of its second pixel; no offsets included.

extern float y_0_255_To_rgba8_601_Table[256][4];
// The range in a table's name is the range of its index, so a 10-bit sample must be cut down to
// 0..1023 before the lookup; 1024 already reads past the end. An entry is 16 bytes, which puts
// sample 64 at byte offset 1024 and makes this table 16 KiB, against 4 KiB for a 256-entry one.
extern float y_0_1023_To_rgba8_601_Table[1024][4];
// Takes the same index as the rgba8 table above but yields values on the 10-bit scale: nominal
// white, Y 940, belongs at 1023 here and at 255 there. The Y, Cb and Cr entries of one pixel
// therefore have to come from tables of the same output depth, or terms on different scales get
// added.
extern float y_0_1023_To_rgba10_601_Table[1024][4];
// A pixel is the lane-by-lane sum of one Y, one Cb and one Cr entry. The lanes are in the same
// order in the three tables, so two vector additions finish blue, green and red together. The
// alpha lane stays 0 + 0 + 0 = 0, so an opaque alpha has to be put in after the sum.
extern float cb_0_255_To_rgba8_601_Table[256][4];
extern float cb_0_1023_To_rgba8_601_Table[1024][4];
extern float cb_0_1023_To_rgba10_601_Table[1024][4];
// In the 601 and 709 equations Cb has no part in red and Cr has none in blue; green takes from
// both. Swapping the two chroma lookups keeps the indices in range and raises no error, it just
// gives wrong colours.
extern float cr_0_255_To_rgba8_601_Table[256][4];
extern float cr_0_1023_To_rgba8_601_Table[1024][4];
extern float cr_0_1023_To_rgba10_601_Table[1024][4];
// The r, g and b entries of a pair's first pixel add up to Cr, Y and Cb in one go. The offsets
// stay out because three entries are summed: a luma offset of 16 stored in each would count as 48.
// They are added once after the sum, 16 and 128 for 8-bit output, 64 and 512 for 10-bit.
extern float r_0_255_To_cby0crx_601_Table[256][4];
// The second pixel gives luma alone, as the pair's chroma is sited on the first. Its Y sits in
// lane 0, which the cby0crx entries leave at 0, so the sums of both pixels can be added without
// disturbing each other. The result is (Y1, Cr, Y0, Cb), which read from lane 3 down to lane 0 is
// the order Cb, Y0, Cr, Y1.
extern float r_0_255_To_xxxy1_601_Table[256][4];
// Green pulls both Cb and Cr down, so the chroma lanes here are negative for a nonzero g. The sums
// have to stay signed until the chroma offset is added; clamping to 0 before that would flatten
// the chroma values below neutral.
extern float g_0_255_To_cby0crx_601_Table[256][4];
extern float g_0_255_To_xxxy1_601_Table[256][4];
extern float b_0_255_To_cby0crx_601_Table[256][4];
extern float b_0_255_To_xxxy1_601_Table[256][4];
// These tables are indexed by 10-bit samples. A 16-bit channel value cannot be used as it is:
// 65535 has to come down to 1023, which a right shift by 6 does.
extern float r_0_1023_To_cby0crx_601_Table[1024][4];
extern float r_0_1023_To_xxxy1_601_Table[1024][4];
extern float g_0_1023_To_cby0crx_601_Table[1024][4];
extern float g_0_1023_To_xxxy1_601_Table[1024][4];
extern float b_0_1023_To_cby0crx_601_Table[1024][4];
extern float b_0_1023_To_xxxy1_601_Table[1024][4];
// Luma expansion does not depend on the matrix: Y 235 becomes 255 under 601 and 709 alike. The two
// standards differ in what chroma adds, so a grey test picture does not reveal that the wrong set
// was used; saturated colours do.
extern float y_0_255_To_rgba8_709_Table[256][4];
extern float y_0_1023_To_rgba8_709_Table[1024][4];
extern float y_0_1023_To_rgba10_709_Table[1024][4];
extern float cb_0_255_To_rgba8_709_Table[256][4];
extern float cb_0_1023_To_rgba8_709_Table[1024][4];
extern float cb_0_1023_To_rgba10_709_Table[1024][4];
extern float cr_0_255_To_rgba8_709_Table[256][4];
extern float cr_0_1023_To_rgba8_709_Table[1024][4];
extern float cr_0_1023_To_rgba10_709_Table[1024][4];
// This set has the same shapes as the 601 one, so mixing them compiles and runs. The difference is
// in the weights: full red, r = 255, reaches a luma of about 16 + 219 * 0.299 = 81 with 601 and
// about 16 + 219 * 0.2126 = 63 with 709.
extern float r_0_255_To_cby0crx_709_Table[256][4];
extern float r_0_255_To_xxxy1_709_Table[256][4];
extern float g_0_255_To_cby0crx_709_Table[256][4];
extern float g_0_255_To_xxxy1_709_Table[256][4];
extern float b_0_255_To_cby0crx_709_Table[256][4];
extern float b_0_255_To_xxxy1_709_Table[256][4];
// The three luma weights of a standard add up to 1, and its chroma weights to 0. White, 1023 in
// the three channels, therefore lands on 64 + 876 = 940 in 10-bit luma with neutral chroma 512,
// which is a quick check after a change to the table maths.
extern float r_0_1023_To_cby0crx_709_Table[1024][4];
extern float r_0_1023_To_xxxy1_709_Table[1024][4];
extern float g_0_1023_To_cby0crx_709_Table[1024][4];
extern float g_0_1023_To_xxxy1_709_Table[1024][4];
extern float b_0_1023_To_cby0crx_709_Table[1024][4];
extern float b_0_1023_To_xxxy1_709_Table[1024][4];

// 8-bit 4:2:2 YCbCr to 8-bit RGB (ceil rounding; odd count: last pixel from the pair's Y0).
void AMD64_CbYCrY8_601_To_RGBA8(void* dst, const void* src, int32_t count);
// Rounding up moves a fractional result to the next step: grey Y 126 with Cb and Cr 128 comes to
// 110 * 255 / 219 = 128.08 and is stored as 129. The v210 kernels truncate, so the same grey as
// 10-bit Y 504 gives 128 there. Results of the two paths can differ by one step.
void AMD64_CbYCrY8_601_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_601_To_ARGB8(void* dst, const void* src, int32_t count);
// Pixels are 3 bytes here, so the row ends after 3 * count bytes and rarely on a vector boundary.
// With count 5 it ends after byte 14, and one 16-byte store from the row start would already write
// a byte too many. The tail needs narrower stores.
void AMD64_CbYCrY8_601_To_RGB8(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_601_To_BGR8(void* dst, const void* src, int32_t count);
// The samples do not record which matrix produced them, so the caller has to know whether the
// source is 601 or 709 and choose the kernel by it.
void AMD64_CbYCrY8_709_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_709_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_709_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_709_To_RGB8(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_709_To_BGR8(void* dst, const void* src, int32_t count);
// Luma comes first in this layout: Y0, Cb, Y1, Cr. Data in the Cb-first order has the same size,
// but would have luma and chroma exchanged in every byte pair. A pair takes 4 bytes, with pixel 2k
// starting at byte 4k, so a row can be split for separate calls at even pixels only.
void AMD64_YCbYCr8_601_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_601_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_601_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_601_To_RGB8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_601_To_BGR8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_RGB8(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_BGR8(void* dst, const void* src, int32_t count);

// RGB to 8-bit 4:2:2 YCbCr (chroma from the first pixel of a pair; floor(n/2) pairs).
void AMD64_RGB8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
// An odd count loses its last pixel: count 5 writes 2 pairs, which is 8 bytes, and the fifth pixel
// leaves no trace; count 1 writes nothing. The bytes after the last whole pair keep their old
// content, so a caller that shows them has to fill them itself.
void AMD64_RGB8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
// Chroma is taken, not averaged. In a pair of red then white, both pixels carry red's Cb and Cr,
// and white keeps just its own luma of 235. Moving a picture sideways by one pixel therefore
// changes its chroma.
void AMD64_RGB8_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_RGB8_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_BGR8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_BGR8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_BGR8_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_BGR8_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
// The 4:2:2 output has no field for alpha, so transparency is lost here and a later conversion
// back to RGBA8 cannot restore it.
void AMD64_RGBA8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
// A pixel is three 16-bit samples, 6 bytes, so count 4 covers 24 source bytes and gives 2 pairs, 8
// destination bytes. The count is in pixels on both sides, never in bytes or samples.
void AMD64_RGB48_LE_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_RGB48_LE_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_RGB48_LE_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_RGB48_LE_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
// A DPX pixel is three 10-bit samples in one 32-bit word, with 2 bits to spare. LE and BE differ
// in the byte order of that word. Choosing the wrong one does more than exchange colours, because
// the samples straddle byte borders and their bits get mixed.
void AMD64_DPX_LE_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
void AMD64_RGB12Packed_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_RGB12Packed_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_RGB12Packed_To_YCbYCr8_601(void* dst, const void* src, int32_t count);
void AMD64_RGB12Packed_To_YCbYCr8_709(void* dst, const void* src, int32_t count);
// BGRF and FRGB sources are paired with the Cb-first order only. A caller that needs Y first can
// exchange the two bytes of each byte pair in the result, turning Cb, Y0, Cr, Y1 into Y0, Cb, Y1,
// Cr.
void AMD64_BGRF_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_CbYCrY8_709(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_CbYCrY8_601(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_CbYCrY8_709(void* dst, const void* src, int32_t count);

// RGB reorders, RGB to DPX and to 8-bit RGB (no colour matrix).
void AMD64_BGRA8_To_ARGB8(void* dst, const void* src, int32_t count);
// BGRA8 and ARGB8 are full byte reversals of each other, so this is the same byte permutation as
// the kernel above, and applying it twice gives back the original pixel.
void AMD64_ARGB8_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_RGBA8(void* dst, const void* src, int32_t count);
// Exchanges bytes 0 and 2 and leaves green and alpha in place, which makes it the same permutation
// as BGRA8 to RGBA8.
void AMD64_RGBA8_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_RGBA8(void* dst, const void* src, int32_t count);
// Moves alpha from the last byte to the first, a rotation by one byte. Unlike the reversal and the
// red/blue exchange above, it is not its own inverse: doing it twice turns R, G, B, A into B, A,
// R, G, so the two directions need different shuffles.
void AMD64_RGBA8_To_ARGB8(void* dst, const void* src, int32_t count);
// Source and destination both use 4 bytes per pixel, but the three samples grow from 8 to 10 bits
// and fill 30 of the 32 bits. There is no room left for the source's alpha.
void AMD64_BGRA8_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_DPX_BE(void* dst, const void* src, int32_t count);
// Pixels shrink from 8 bytes to 4, and samples from 16 bits to 10, so 64 neighbouring input values
// share one output value. The 8-bit outputs below are coarser still, with 256 input values to one.
void AMD64_B64A_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_BGRA8(void* dst, const void* src, int32_t count);

// RGB to v210 (any width; partial last group: whole pairs, other fields luma 64 / chroma 512).
void AMD64_BGR8_To_v210_601(void* dst, const void* src, int32_t count);
// v210 stores 6 pixels in 16 bytes. With count 10 the second group holds pixels 6..9 as two pairs,
// and its third pair is filled with luma 64 and chroma 512, which is black. Output comes in whole
// groups, so the destination row needs 16 bytes for each started group: 32 bytes for count 10.
void AMD64_BGR8_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_RGB8_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_RGB8_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_BGRA8_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_RGBA8_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_ARGB8_To_v210_709(void* dst, const void* src, int32_t count);
// Samples are 10-bit on both sides, yet the step is not reversible: the 1024 full-range codes of a
// channel are squeezed into studio range, where luma has 877 codes, 64..940. A round trip from DPX
// through v210 cannot return every value unchanged.
void AMD64_DPX_BE_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_RGB12Packed_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_RGB12Packed_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_RGB48_LE_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_RGB48_LE_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_B64A_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_A64B_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_BGRF_To_v210_709(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_v210_601(void* dst, const void* src, int32_t count);
void AMD64_FRGB_To_v210_709(void* dst, const void* src, int32_t count);

// Planar YCbCr to and from packed 4:2:2 (no tables).
void AMD64_420PL2_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// The studio ranges of the two depths line up by a factor of 4: 16 * 4 = 64, 235 * 4 = 940 and 240
// * 4 = 960. That is why moving between 8 and 10 bits needs no colour table in this group, and
// neither a 601 nor a 709 variant.
void AMD64_420PL2_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// Both pointers stay at the start of their frames for every row; a pointer already moved to the
// row would be offset twice. There is no pitch argument, so plane and row positions can follow
// from width, height and row alone. Height must be the full frame height even when a caller
// converts just a band of rows.
void AMD64_420PL2_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// In 4:2:2 a luma row has a chroma row of its own. In 4:2:0 rows 2k and 2k+1 share one, so luma
// rows 10 and 11 both belong to chroma row 5. The 420 and 422 kernels are therefore not
// interchangeable, even for a single row.
void AMD64_422PL2_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_2vuy_To_420PL2_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// With a 420 destination, rows 2k and 2k+1 belong to the same destination chroma row, while a 422
// destination has one for each row. A change to the way rows are shared out between threads has to
// take this into account.
void AMD64_v210_To_420PL2_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// v210 sources can go to planes of either depth, 2vuy sources to 8-bit planes only. The 8-bit
// planes merge four neighbouring 10-bit codes into one, so this 10-bit variant is the one that
// keeps the precision of the source.
void AMD64_v210_To_420PL2_YCbYCr10(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_2vuy_To_422PL2_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_v210_To_422PL2_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_v210_To_422PL2_YCbYCr10(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_2vuy_To_420PL3_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_v210_To_420PL3_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_v210_To_420PL3_YCbYCr10(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_2vuy_To_422PL3_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_v210_To_422PL3_YCbYCr8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_v210_To_422PL3_YCbYCr10(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);

// Planar YCbCr to 8-bit RGB with alpha (v210 here names 10-bit planar samples).
void AMD64_420PL2_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// Unlike the planar group above, this one applies a colour matrix, so each kernel exists for 601
// and 709 and the choice has to match the source.
void AMD64_420PL2_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// The source is a planar frame in spite of the v210 in the name. A packed v210 frame, as written
// by the kernels ending in To_v210, has another layout and must not be passed here.
void AMD64_420PL2_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL2_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL2_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// Combines 10-bit samples with 8-bit output, the case for which the 0_1023_To_rgba8 tables have
// their shape: an index up to 1023 and results on the 0..255 scale.
void AMD64_420PL3_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_420PL3_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_422PL3_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);

// 8-bit RGB with alpha to planar YCbCr (v210 here names 10-bit planar samples).
void AMD64_RGBA8_To_420PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// The packed RGB frame is also addressed from its first byte and has no pitch argument. Its rows
// must follow one another at a distance given by the width, so an image with other row padding has
// to be repacked before the call.
void AMD64_RGBA8_To_420PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// Ten-bit planes keep 8-bit greys apart: one grey step is 876 / 255 = 3.4 luma codes. In 8-bit
// planes it is 219 / 255 = 0.86 codes, so 256 greys share the 220 codes 16..235 and some of them
// fall together.
void AMD64_RGBA8_To_420PL2_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_420PL2_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL2_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL2_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_420PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_420PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_420PL3_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_420PL3_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL3_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_RGBA8_To_422PL3_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// RGBA8, BGRA8 and ARGB8 pixels have the same size, so nothing detects a wrong choice of kernel.
// Pure blue read in the wrong order gets the red weight, a 601 luma of about 81 in place of 41.
void AMD64_BGRA8_To_420PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL2_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL2_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL2_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL2_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL3_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_420PL3_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL3_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_BGRA8_To_422PL3_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
// Alpha is byte 0 here and the colours follow it. Passing this data to an RGBA8 kernel would take
// an opaque alpha of 255 for full red.
void AMD64_ARGB8_To_420PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL2_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL2_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL2_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL2_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL3_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_420PL3_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL3_v210_601(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);
void AMD64_ARGB8_To_422PL3_v210_709(void* dstFrame, const void* srcFrame, int32_t width, int32_t height, int32_t row);

// 10-bit 4:2:2 (v210, DPX CbYCrY) to RGB (truncating; interpolated odd-pixel chroma).
void AMD64_v210_601_To_RGBA8(void* dst, const void* src, int32_t count);
// The chroma of an odd pixel lies between its own pair's sample and the next pair's. With Cb 400
// on pixel 0 and 600 on pixel 2, pixel 1 gets a value between them, not a repeated 400. Cutting a
// row into separate calls can therefore change the pixel just before the cut, as its right-hand
// neighbour is no longer in the row.
void AMD64_v210_601_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_v210_601_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_v210_601_To_RGB8(void* dst, const void* src, int32_t count);
void AMD64_v210_601_To_BGR8(void* dst, const void* src, int32_t count);
// Luma 64..940 is spread over 0..1023 here. Truncation drops less than one step of 1023, while for
// the 8-bit outputs above it is one step of 255, about four times as coarse.
void AMD64_v210_601_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_v210_601_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_RGB8(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_BGR8(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_v210_709_To_DPX_BE(void* dst, const void* src, int32_t count);
// The 32-bit words carry 10-bit Cb, Y and Cr samples here, whereas DPX_LE_To_BGRA8 expects red,
// green and blue in them. The words look alike, so the caller has to know the content; the wrong
// kernel runs without error and gives wrong colours.
void AMD64_DPX_LE_CbYCrY10_601_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_CbYCrY10_601_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_CbYCrY10_709_To_RGBA8(void* dst, const void* src, int32_t count);
// The HalfRes kernels take DPX sources and write BGRA8 only, and for CbYCrY10 content they exist
// for the 709 matrix alone.
void AMD64_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_601_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_601_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_709_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);
// YCbCr stays YCbCr, so there is no matrix in the name. Whether the samples are 601 or 709 passes
// through unchanged, and the caller has to carry that knowledge along to a later RGB conversion.
void AMD64_DPX_LE_CbYCrY10_To_CbYCrY8(void* dst, const void* src, int32_t count);
// Both formats hold 10-bit 4:2:2 samples, so this is a matter of repacking fields and not of
// changing depth or range.
void AMD64_DPX_LE_CbYCrY10_To_v210(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_To_CbYCrY8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_CbYCrY10_To_v210(void* dst, const void* src, int32_t count);

// 8-bit 4:2:2 to DPX, DPX to 8-bit RGB, 16-bit RGB to B64A/A64B.
void AMD64_CbYCrY8_601_To_DPX_LE(void* dst, const void* src, int32_t count);
// The output has more codes than the input can fill. One 8-bit luma step is 1023 / 219 = 4.67 DPX
// steps, so a smooth grey ramp leaves gaps between the DPX values it uses.
void AMD64_CbYCrY8_601_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_709_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_CbYCrY8_709_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_601_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_601_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_DPX_LE(void* dst, const void* src, int32_t count);
void AMD64_YCbYCr8_709_To_DPX_BE(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_BGRA8(void* dst, const void* src, int32_t count);
// Both sides are full-range RGB, so depth and byte order change but no matrix is applied. Four
// neighbouring 10-bit values share one 8-bit value.
void AMD64_DPX_LE_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_DPX_LE_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_BGRA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_RGBA8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_ARGB8(void* dst, const void* src, int32_t count);
void AMD64_DPX_BE_To_BGRA8_HalfRes(void* dst, const void* src, int32_t count);
// Pixels grow from 6 bytes to 8, so the destination row needs 8 * count bytes. The source has no
// alpha channel, and the fourth sample cannot come from it.
void AMD64_RGB48_LE_To_B64A(void* dst, const void* src, int32_t count);
void AMD64_RGB48_LE_To_A64B(void* dst, const void* src, int32_t count);

// Bilinear resize of 4-byte pixels (bytes treated alike), one destination
// row per call: writes dstW pixels of destination row y. Source columns and
// rows are clamped to the image, so no read leaves it.
void AMD64_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int32_t y, int32_t dstW, int32_t dstH,
                                       const void* src, int32_t srcPitch, int32_t srcW,
                                       int32_t srcH);

// Nearest-pixel resize of 3- and 4-byte pixels, one destination row per
// call, the same bytes as the portable scalers (C_Scale_*_NearestPixel).
void AMD64_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH, const void* src,
                                         int32_t srcPitch, int32_t srcW, int32_t srcH);
// The caller moves dstRow from row to row but leaves src at the start of the image; y and the
// ratio of srcH to dstH select the source row. Shrinking 1080 rows to 540 takes 540 calls, y
// 0..539, each with dstH 540. Passing the height of a band as dstH would change the scale. A
// change to the rounding has to be made in the portable scaler too, or the two stop giving the
// same bytes.
void AMD64_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int32_t y, int32_t dstW, int32_t dstH, const void* src,
                                           int32_t srcPitch, int32_t srcW, int32_t srcH);

#ifdef __cplusplus
}
#endif

#endif  // ZUKCONV_SSE_ZUKCONV_SSE_H
