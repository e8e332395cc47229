// The pictures of the simulated cards: what an SDI input carries (75% bars
// with the frame number and card<<16 | input on the top lines and a moving
// bar), how one 4K signal is split onto four links (square division or
// two-sample interleave, SMPTE ST 425-5), how a frame store assembles a
// capture from the inputs its mode and routing name (one input, four
// quadrants, the interleaved samples of four links; the key input's luma as
// alpha), and what each SDI output carries of a played-out frame.
//
// Frame-store layouts: 0 10-bit YCbCr (v210), 1 8-bit YCbCr (Cb Y Cr Y),
// 2 8-bit ARGB (bytes B, G, R, A).
#ifndef KDR7SIMRENDER_H
#define KDR7SIMRENDER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kdr7sim {

uint32_t PitchOf(uint32_t layout, uint32_t width);
// The layout of a KDR7 frame-buffer format (ARGB for anything not YCbCr).
uint32_t LayoutOf(uint32_t frameBufferFormat);

// How a 4K signal is carried on four links.
enum class Division : uint32_t { None = 0, Squares = 1, Interleave = 2 };
// The division a 4K video format names: the quad (4x1920, 4x2048) formats
// are square division, the 3840 and 4096 x 2160 formats two-sample
// interleave; None for every other format.
Division DivisionOf(uint32_t videoFormat);

// What one SDI input carries.
struct Signal {
    uint32_t card = 0, input = 0;  // input 1-8
    uint32_t format = 0;           // KDR7VideoFormat; 0 no signal; a 4K format: one link of it
    uint32_t link = 1;             // 1-4: which link of a 4K signal
    bool ds2 = false;              // the second data stream of the link (none here: black)
};

// A capture: the frame store's raster and layout, the division its mode
// names (None: one picture), the signals of its links (one for None) and,
// for a keyed RGB capture, the key input whose luma becomes alpha.
struct CaptureSpec {
    uint32_t layout = 1, width = 0, height = 0;
    Division division = Division::None;
    Signal links[4];
    bool keyed = false;
    Signal key;
    uint64_t frame = 0;
};

// Draws a capture into `out` (at most `bytes`): whole lines, zeros beyond.
void RenderCapture(const CaptureSpec& spec, uint8_t* out, uint32_t bytes);

// A played-out frame store picture.
struct StorePicture {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    uint32_t layout = 1, width = 0, height = 0;
    Division division = Division::None;  // the mode it went out in
};
// What one stream of an SDI output carries of `p`: `part` 0 the whole
// picture (a store in single mode), 1-4 the link of a 4K division; as
// 8-bit Cb Y Cr Y rows, the key (alpha) as luma when `key` is set.
// Returns false when there is no picture.
bool OutputStream(const StorePicture& p, uint32_t part, bool key, std::vector<uint8_t>& uyvy, uint32_t& width,
                  uint32_t& height);
// Puts four link pictures (8-bit Cb Y Cr Y, each w x h) together as the one
// picture of 2w x 2h that `division` splits onto them.
void AssembleLinks(const std::vector<uint8_t>* links[4], uint32_t w, uint32_t h, Division division,
                   std::vector<uint8_t>& out);

}  // namespace kdr7sim

#endif  // KDR7SIMRENDER_H
