// C interface of the pixel-format conversion library.
//
// Row entry points ZUKCONV_<Source>_To_<Destination> convert one row (packed routines), one row of a
// frame (planar routines, names holding 420PL2, 420PL3, 422PL2 or 422PL3) or one destination row of a
// resized image (ZUKCONV_Scale_...). Each is bound when the library is built to one row kernel of the
// same name: the SSE4.1 kernel AMD64_<name> or the portable kernel C_<name>. Layout tokens: ARGB8,
// BGRA8, RGBA8, RGB8, BGR8 (8-bit RGB), A64B, B64A (16-bit big-endian), RGB48_LE, DPX_BE, DPX_LE, RGB10,
// RGB12Packed, BGRF, FRGB (float), CbYCrY8 = 2vuy, YCbYCr8, v210, the planar layouts, and TARV_RAW10
// (raw camera mosaic). _601 / _709 select BT.601 / BT.709 studio range.
//
// Call ZUKCONV_Initialize once before the first conversion: it fills the lookup tables. Entry points
// keep no state and may run on any number of threads at once; they check nothing but the count (a
// count or width below 1 converts nothing), and the caller passes rows of the right size.
#pragma once

#include <string>

extern "C" {

// The type has no row index and no pitch, so a driver must work out both row addresses before each
// call. The last argument counts pixels, not bytes; ZUKCONV_Get_Conv_Func_Byte_Multipliers gives
// the byte factors.
typedef void (*ZUKCONV_PackedRoutine)(void* dst, const void* src, int pixelCount);
// Both pointers address the start of a frame and stay the same for each row; the routine finds its
// place from width, height and row. A planar row touches two or three planes, and where the later
// planes begin depends on the frame size, so a single row pointer would not be enough. No pitch is
// passed, so a caller cannot describe row padding of its own.
typedef void (*ZUKCONV_PlanarRoutine)(void* dstFrame, const void* srcFrame, int width, int height, int row);
// dstRow is the row to be written, while src is the whole source image, since a scaled row may
// need source rows from anywhere in it. dstRowIndex with the two heights gives the vertical
// position: row 270 of 540 lies half way down, which corresponds to row 540 of a 1080-row source.
// There is no destination pitch because one call fills one row.
typedef void (*ZUKCONV_ScaleRoutine)(void* dstRow, int dstRowIndex, int dstWidth, int dstHeight, const void* src,
                                     int srcPitch, int srcWidth, int srcHeight);

// Fills the portable and SIMD lookup tables (every call stores the same values) and, when dynamicThreads
// is true, switches OpenMP dynamic thread adjustment on for the calling thread (its whole-frame drivers
// then fit their team to the free cores). Returns 1.
int ZUKCONV_Initialize(bool dynamicThreads);
// As ZUKCONV_Initialize, and first sets the calling thread's OpenMP team size to maxCores clamped to
// 1 .. omp_get_max_threads(). Returns 1.
int ZUKCONV_Initialize_WithMaxcores(int maxCores, bool dynamicThreads);

// Whole-frame drivers: share the rows of a frame among the calling thread's OpenMP team in contiguous
// blocks (the last thread also takes the remainder) and return when every row is done. With dynamic
// adjustment on (ZUKCONV_Initialize(true)) the team is no larger than the cores free at the start of the
// frame; with it off, the team size the caller set. A pitch is the byte distance between row starts
// (negative walks upwards).
void ZUKCONV_Frame(ZUKCONV_PackedRoutine routine, void* dst, int dstPitch, const void* src, int srcPitch, int width,
                   int height);
// Takes no pitches because ZUKCONV_PlanarRoutine has no argument to receive them. Source and
// destination share one width and height, so a planar conversion cannot resize in the same pass.
void ZUKCONV_Frame_Planar(ZUKCONV_PlanarRoutine routine, void* dstFrame, const void* srcFrame, int width, int height);
// The scaler receives srcPitch but not dstPitch, so stepping through the destination rows is left
// to this driver. No argument names the pixel format: the chosen scaler fixes the bytes per pixel,
// and both images must match it.
void ZUKCONV_Frame_Scale(ZUKCONV_ScaleRoutine routine, void* dst, int dstPitch, int dstWidth, int dstHeight,
                         const void* src, int srcPitch, int srcWidth, int srcHeight);
// Converts source rows 0, 2, 4, ... into destination rows 0, 1, 2, ... (height is the source height).
void ZUKCONV_Frame_HalfRes(ZUKCONV_PackedRoutine routine, void* dst, int dstPitch, const void* src, int srcPitch,
                           int width, int height);
// One field to a full frame. Mode 0 (and any mode other than 1, 2, 3): even source rows, line-doubled;
// mode 1: odd source rows, line-doubled; modes 2 and 3: both fields converted, averaged to a half-height
// image and scaled back by nearest pixel (2) or bilinear (3); the routine must produce 4-byte pixels.
void ZUKCONV_Frame_Deinterlace(ZUKCONV_PackedRoutine routine, void* dst, int dstPitch, const void* src, int srcPitch,
                               int width, int height, int mode);
// Converts and resizes a frame on the calling thread (no team), the preview path: converts into `work`
// (the source size in the routine's output format, rows workPitch bytes apart) only the source rows that
// the scaler will read, then scales `work` into the destination. For the library's scale routines the
// result is byte for byte that of converting every row and then scaling; any other scale routine gets
// every row converted. Rows of `work` that the scaler does not read are left as they were, except with an
// 8-bit 4:2:2 to RGB routine and a nearest-pixel scaler that at least halves an even width: then only the
// pixels picked are converted (on processors without AVX2, the pixel pairs holding them), and the first
// row of `work` (the first two without AVX2) holds scratch.
void ZUKCONV_Frame_ConvertAndScale(ZUKCONV_PackedRoutine routine, ZUKCONV_ScaleRoutine scaler, void* dst,
                                   int dstPitch, int dstWidth, int dstHeight, const void* src, int srcPitch,
                                   int srcWidth, int srcHeight, void* work, int workPitch);

// Registry lookups by routine address: true and the entry point's name or its source and destination
// bytes per pixel when the routine has a row; false and an empty label / zero factors otherwise.
bool ZUKCONV_Get_Conv_Func_Label(ZUKCONV_PackedRoutine routine, std::string& label);
// The factors are floats because some layouts do not take whole bytes per pixel: v210 puts 6
// pixels in 16 bytes, about 2.667 each. Factor times width is not always a row size. For 1280
// pixels it gives 3413.3, but a v210 row with the usual padding to 128-byte blocks of 48 pixels
// takes 27 blocks, or 3456 bytes.
bool ZUKCONV_Get_Conv_Func_Byte_Multipliers(ZUKCONV_PackedRoutine routine, float* srcBytesPerPixel,
                                            float* dstBytesPerPixel);
// The planar lookups have names of their own because functions with C linkage cannot be overloaded
// on the routine type. The std::string reference means that a caller has to be C++ in spite of the
// linkage. Scale routines have no lookup of either kind.
bool ZUKCONV_Get_Planar_Conv_Func_Label(ZUKCONV_PlanarRoutine routine, std::string& label);
// For a planar layout, bytes per pixel is an average over the planes: 8-bit 4:2:0 holds 1.5 bytes
// per pixel, so 1920 x 1080 comes to 3110400 bytes without padding.
bool ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(ZUKCONV_PlanarRoutine routine, float* srcBytesPerPixel,
                                                   float* dstBytesPerPixel);

// Row entry points.
void ZUKCONV_A64B_To_RGB10(void* dst, const void* src, int pixelCount);
// A64B components are big-endian and these are little-endian, so copying the colour words would
// leave their bytes swapped: 0x1234, stored as 12 34, has to be written as 34 12. RGB48_LE has no
// room for alpha, so a round trip loses it.
void ZUKCONV_A64B_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_BGRA8(void* dst, const void* src, int pixelCount);
// 4:2:2 output stores pixels in pairs: four bytes carry two luma values and one Cb and Cr for
// both. A row of 5 pixels therefore needs room for 3 pairs, 12 bytes and not 10.
void ZUKCONV_A64B_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
// A DPX word holds one pixel as three 10-bit fields: red in bits 22 to 31, green in 12 to 21, blue
// in 2 to 11. _BE and _LE name the byte order in which that same word is stored.
void ZUKCONV_A64B_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
// v210 packs 12 ten-bit samples, enough for six pixels, into four little-endian 32-bit words. A
// count that is not a multiple of 6 still needs room for a whole last group: 100 pixels take 17
// groups, 272 bytes before any row padding.
void ZUKCONV_A64B_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_A64B_To_v210_709(void* dst, const void* src, int pixelCount);
// B64A has the same thirteen destinations as A64B. Neither has an entry to RGB8, BGR8 or
// RGB12Packed; going through RGB48_LE reaches all three and keeps 16 bits per component until the
// last step.
void ZUKCONV_B64A_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_B64A_To_v210_709(void* dst, const void* src, int pixelCount);
// ARGB8, BGRA8 and RGBA8 have matching sets of 17 packed and 16 planar entries each, so a caller
// can change between these source layouts and still find the same destinations, apart from the
// layout itself.
void ZUKCONV_ARGB8_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_B64A(void* dst, const void* src, int pixelCount);
// Four bytes per pixel become three: 1920 pixels shrink from 7680 bytes to 5760. Alpha has no
// place in the output, so converting back to a 32-bit layout cannot restore it.
void ZUKCONV_ARGB8_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_BGRA8(void* dst, const void* src, int pixelCount);
// The suffix picks the matrix, and nothing in the output records which one was used. Full green
// has a luma of about 145 under _601 (16 + 219 x 0.587) and about 173 under _709 (16 + 219 x
// 0.7152), so the way back must use the same suffix or the colours shift.
void ZUKCONV_ARGB8_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_ARGB8_To_v210_709(void* dst, const void* src, int pixelCount);
// The sixteen planar entries of a 32-bit layout combine 4:2:0 or 4:2:2, two or three planes, the
// YCbYCr8 or v210 token, and the two matrices. In 4:2:0 one chroma row serves two picture rows:
// rows 0 and 1 belong to chroma row 0, rows 2 and 3 to chroma row 1.
void ZUKCONV_ARGB8_To_420PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_420PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
// 4:2:2 halves the chroma across but not down, so each picture row has a chroma row to itself. At
// 8 bits that makes two bytes per pixel, 4147200 for 1920 x 1080 without padding; a buffer sized
// for 4:2:0 is a quarter too small.
void ZUKCONV_ARGB8_To_422PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
// 420PL2_v210 and 420PL2_YCbYCr10 are separate tokens in this header, and no entry converts one to
// the other. Read a buffer back through entries with the token it was written under instead of
// assuming that the two layouts match.
void ZUKCONV_ARGB8_To_420PL2_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_420PL2_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL2_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL2_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
// With three planes Cb and Cr are stored apart, where PL2 interleaves them in one plane. The
// sample count is the same, so handing a PL2 buffer to a PL3 entry raises no error, yet the chroma
// is wrong. In 1920 x 1080 4:2:0 each chroma plane holds 960 x 540 samples.
void ZUKCONV_ARGB8_To_420PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_420PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_420PL3_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_420PL3_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL3_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_ARGB8_To_422PL3_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRA8_To_v210_709(void* dst, const void* src, int pixelCount);
// Planar entries go through ZUKCONV_Frame_Planar. The other whole-frame drivers take a packed
// routine, or a scale routine, and the argument lists differ, so the compiler rejects a mix-up
// unless a cast hides it.
void ZUKCONV_BGRA8_To_420PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL2_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL2_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL2_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL2_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL3_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_420PL3_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL3_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_BGRA8_To_422PL3_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
// Widening from 8 to 16 bits adds room, not detail: a component still takes at most 256 different
// values. The row doubles in size, from 7680 to 15360 bytes for 1920 pixels.
void ZUKCONV_RGBA8_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_v210_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGBA8_To_420PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL2_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL2_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL2_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL2_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL2_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL2_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL3_YCbYCr8_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL3_YCbYCr8_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL3_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_420PL3_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL3_v210_601(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_RGBA8_To_422PL3_v210_709(void* dstFrame, const void* srcFrame, int width, int height, int row);
// RGB8 and BGR8 have sixteen packed entries each and no planar ones. To reach a planar layout,
// convert to a 32-bit layout first, or to CbYCrY8 and on through the 2vuy entries if 8-bit 4:2:0
// is wanted.
void ZUKCONV_RGB8_To_A64B(void* dst, const void* src, int pixelCount);
// Each pixel grows from three bytes to four, so the rows need separate buffers: written over
// itself from the left, pixel 0 would fill bytes 0 to 3 and destroy byte 3, where pixel 1 begins.
// The source has no alpha, so the output alpha cannot come from it.
void ZUKCONV_RGB8_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB8_To_v210_709(void* dst, const void* src, int pixelCount);
// The sizes match those of RGB8, so data passed to the wrong one of the two sets raises no error
// and shows up as red and blue exchanged. No entry converts RGB8 to BGR8 directly; a 32-bit layout
// such as BGRA8 serves as the step between.
void ZUKCONV_BGR8_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGR8_To_v210_709(void* dst, const void* src, int pixelCount);
// The one entry that reads RGB10; eight others write it. Any further conversion of RGB10 data
// therefore passes through 8 bits per component, so produce the other layouts from the original
// source where the depth matters.
void ZUKCONV_RGB10_To_BGRA8(void* dst, const void* src, int pixelCount);
// RGB12Packed has no entry to RGB10. Going through RGB48_LE gets there without dropping to 8 bits
// on the way.
void ZUKCONV_RGB12Packed_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB12Packed_To_v210_709(void* dst, const void* src, int pixelCount);
// RGB48_LE has an entry to each of the other eleven integer RGB layouts, which makes it the useful
// middle step when a deep source has no direct route. Only the float layouts, which nothing here
// writes, are out of its reach.
void ZUKCONV_RGB48_LE_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_RGB10(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_RGB48_LE_To_v210_709(void* dst, const void* src, int pixelCount);
// Neither DPX order has an entry to RGB8, BGR8, RGB10 or the opposite DPX order. RGB48_LE reads
// from both and leads on to all of these.
void ZUKCONV_DPX_BE_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_BGRA8(void* dst, const void* src, int pixelCount);
// Has the same signature as the full-size entry, so the compiler cannot catch one used for the
// other. A packed routine sees one row and no pitch; the skipping of alternate source rows is done
// by ZUKCONV_Frame_HalfRes, whichever routine it is given.
void ZUKCONV_DPX_BE_To_BGRA8_HalfRes(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_To_v210_709(void* dst, const void* src, int pixelCount);
// Using the wrong byte order is not detected. The word 0xFF200010 read backwards is 0x100020FF,
// and its red field drops from 1020 to 64.
void ZUKCONV_DPX_LE_To_A64B(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_B64A(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_RGB12Packed(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_RGB48_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_BGRA8_HalfRes(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_YCbYCr8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_YCbYCr8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_To_v210_709(void* dst, const void* src, int pixelCount);
// BGRF and FRGB are sources only, with the same nine destinations each. None of these is a 16-bit
// layout, so DPX and v210, at 10 bits per component, keep the most precision.
void ZUKCONV_BGRF_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_BGRF_To_v210_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_BGRA8(void* dst, const void* src, int pixelCount);
// The float layouts reach CbYCrY8 but have no YCbYCr8 entry. Converting to DPX first and from
// there to YCbYCr8 keeps 10 bits in between.
void ZUKCONV_FRGB_To_CbYCrY8_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_CbYCrY8_709(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_v210_601(void* dst, const void* src, int pixelCount);
void ZUKCONV_FRGB_To_v210_709(void* dst, const void* src, int pixelCount);
// The SSE4.1 kernel for this name rounds each component up and limits it to 0..255. It reads the
// source in whole pairs, so 5 pixels read 12 bytes, and the caller must supply the complete last
// pair although one pixel of it is not written.
void ZUKCONV_CbYCrY8_601_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_601_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_601_To_BGRA8(void* dst, const void* src, int pixelCount);
// In the SSE4.1 kernel the 10-bit field is the 8-bit result times four, so full white is 1020, not
// 1023, and code that tests for 1023 will not find it.
void ZUKCONV_CbYCrY8_601_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_601_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_601_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_601_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_709_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_709_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_709_To_BGRA8(void* dst, const void* src, int pixelCount);
// The SSE4.1 kernels round _709 down for DPX but up for 8-bit RGB, so a DPX component can lie one
// 8-bit step below the same pixel converted to RGB8. The _601 entries round up in both cases.
void ZUKCONV_CbYCrY8_709_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_709_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_709_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_CbYCrY8_709_To_RGBA8(void* dst, const void* src, int pixelCount);
// Luma comes first here, chroma first in CbYCrY8. Black in CbYCrY8 is 128 16 128 16; read by these
// entries it becomes luma 128 with Cb and Cr of 16, a strong green, and no error is reported.
void ZUKCONV_YCbYCr8_601_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_601_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_601_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_601_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_601_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_601_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_601_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_YCbYCr8_709_To_RGBA8(void* dst, const void* src, int pixelCount);
// Both matrices offer the same seven destinations as the 8-bit 4:2:2 layouts. DPX is the one that
// keeps 10 bits per component, so it is also the way from v210 to A64B, B64A or RGB48_LE without
// falling to 8 bits.
void ZUKCONV_v210_601_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_601_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_601_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_601_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_601_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_601_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_601_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_ARGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_BGR8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_DPX_BE(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_DPX_LE(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_RGB8(void* dst, const void* src, int pixelCount);
void ZUKCONV_v210_709_To_RGBA8(void* dst, const void* src, int pixelCount);
// Has no _601 or _709 because the data stays YCbCr: samples are repacked, no matrix is applied,
// and the matrix of the source still holds for the output. YCbYCr8 has no matching entry.
void ZUKCONV_CbYCrY8_To_v210(void* dst, const void* src, int pixelCount);
// 2vuy is the layout called CbYCrY8 in the packed entries, so a search for its uses has to cover
// both spellings. Going from 4:2:2 to 4:2:0 halves the chroma rows: 1080 rows of chroma become
// 540.
void ZUKCONV_2vuy_To_420PL2_YCbYCr8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_2vuy_To_420PL3_YCbYCr8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_v210_To_420PL2_YCbYCr8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_v210_To_420PL3_YCbYCr8(void* dstFrame, const void* srcFrame, int width, int height, int row);
// The YCbYCr10 destinations can hold the full depth of v210, while the YCbYCr8 ones leave room for
// a quarter of its 1024 levels. From 2vuy and v210 the planar output is 4:2:0 only; a 4:2:2 planar
// frame can be read into them but not made from them here.
void ZUKCONV_v210_To_420PL3_YCbYCr10(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_v210_To_420PL2_YCbYCr10(void* dstFrame, const void* srcFrame, int width, int height, int row);
// These read YCbCr samples from DPX, whereas the plain DPX_BE entries read RGB. The signatures are
// equal and no argument tells the two apart, so the caller must know from the image's own
// description which set applies. Full-size RGB output is BGRA8 or RGBA8.
void ZUKCONV_DPX_BE_CbYCrY10_601_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_CbYCrY10_601_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_CbYCrY10_709_To_RGBA8(void* dst, const void* src, int pixelCount);
// Stays in YCbCr and so needs no matrix choice. It brings 10-bit samples to 8 bits; the v210 entry
// beside it has room for all ten.
void ZUKCONV_DPX_BE_CbYCrY10_To_CbYCrY8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_BE_CbYCrY10_To_v210(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_CbYCrY10_601_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_CbYCrY10_601_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_CbYCrY10_709_To_BGRA8(void* dst, const void* src, int pixelCount);
// The half-resolution form exists for _709 in both byte orders but not for _601, so selecting an
// entry by suffix needs a separate path for that case.
void ZUKCONV_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_CbYCrY10_709_To_RGBA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_CbYCrY10_To_CbYCrY8(void* dst, const void* src, int pixelCount);
void ZUKCONV_DPX_LE_CbYCrY10_To_v210(void* dst, const void* src, int pixelCount);
// Planar to RGB comes to 48 entries: four plane layouts, two sample tokens, two matrices and the
// three 32-bit destinations. There are none for RGB8 or BGR8, so those need a second packed step.
// In 4:2:0 two picture rows read the same chroma row, which does no harm between threads because
// it is not written.
void ZUKCONV_420PL2_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
// Column 5 of row 3 in 4:2:0 belongs to chroma sample 2 of chroma row 1 (5 / 2 and 3 / 2 rounded
// down). With three planes that is one position in each of two planes; in 8-bit PL2 it is bytes 4
// and 5 of a single row.
void ZUKCONV_420PL3_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_v210_601_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_v210_601_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_v210_601_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_v210_709_To_ARGB8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_v210_709_To_BGRA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_v210_709_To_RGBA8(void* dstFrame, const void* srcFrame, int width, int height, int row);
// The sixteen entries from here to TARV_RAW10 move samples between planar and packed YCbCr without
// a matrix. A 4:2:0 source has half as many chroma rows as the 4:2:2 output needs, so one stored
// chroma row has to serve two output rows.
void ZUKCONV_420PL2_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL2_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
// A 4:2:2 planar source already has the chroma sampling of the output, so no chroma row has to be
// shared or made up as with 4:2:0.
void ZUKCONV_422PL2_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL2_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_420PL3_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr8_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr10_To_v210(void* dstFrame, const void* srcFrame, int width, int height, int row);
void ZUKCONV_422PL3_YCbYCr10_To_2vuy(void* dstFrame, const void* srcFrame, int width, int height, int row);
// A mosaic pixel carries one colour sample, so two of the three output components have to be
// derived from other samples. The packed signature passes neither a row index nor a pitch, so a
// caller cannot tell the routine which mosaic row it is on.
void ZUKCONV_TARV_RAW10_To_BGRA8(void* dst, const void* src, int pixelCount);
void ZUKCONV_TARV_RAW10_To_DPX_BE(void* dst, const void* src, int pixelCount);
// Bilinear output blends neighbouring source pixels, so it can contain values found nowhere in the
// source. Used with ZUKCONV_Frame_ConvertAndScale, the BGRA scalers need a conversion routine that
// writes four bytes per pixel, because `work` is read back at that size.
void ZUKCONV_Scale_BGRA_to_BGRA_Bilinear(void* dstRow, int dstRowIndex, int dstWidth, int dstHeight, const void* src, int srcPitch, int srcWidth, int srcHeight);
// Nearest-pixel output consists of pixels taken from the source unblended. Halving 1920 x 1080 to
// 960 x 540 uses one source pixel in four, which is why ZUKCONV_Frame_ConvertAndScale can skip so
// much conversion with this kind of scaler.
void ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel(void* dstRow, int dstRowIndex, int dstWidth, int dstHeight, const void* src, int srcPitch, int srcWidth, int srcHeight);
// For three-byte pixels, as written by the _To_BGR8 entries. With a four-byte image the scaler
// would step three bytes at a time and mix the components of adjacent pixels.
void ZUKCONV_Scale_BGR_to_BGR_Bilinear(void* dstRow, int dstRowIndex, int dstWidth, int dstHeight, const void* src, int srcPitch, int srcWidth, int srcHeight);
void ZUKCONV_Scale_BGR_to_BGR_NearestPixel(void* dstRow, int dstRowIndex, int dstWidth, int dstHeight, const void* src, int srcPitch, int srcWidth, int srcHeight);

}  // extern "C"

// Placeholders that fill the unused routine column of a registry row; they do nothing.
void ZUKCONV_UNDEF_CONV(void*, const void*, int);
// Has the planar argument list, the one above has the packed list, so each can stand in a column
// of its own routine type. Calling one is harmless but leaves the destination unchanged, so code
// that takes routines from a registry row should check which column is in use. Both are declared
// after the extern "C" block and so have C++ linkage.
void ZUKCONV_UNDEF_P_CONV(void*, const void*, int, int, int);
