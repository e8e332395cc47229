// Dot map of the built-in caption font.
#ifndef ZUKCC_KDR7CCFONTDOTMAP_H
#define ZUKCC_KDR7CCFONTDOTMAP_H

#include <cstdint>

const uint16_t kCCFontGlyphCount = 177;
const uint16_t kCCFontDotMapHeight = 18;
extern const uint16_t gCCFontDotMap[kCCFontGlyphCount][kCCFontDotMapHeight];

#endif  // ZUKCC_KDR7CCFONTDOTMAP_H
