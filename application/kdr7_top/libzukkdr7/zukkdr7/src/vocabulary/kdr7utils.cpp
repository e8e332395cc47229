// Video-format, frame-rate, audio-cadence and connector-mapping utilities.
#include "kdr7utils.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "system/zuklock.h"

namespace {

// Holds one row of the format table as three enum values in a byte each, cast back to their enum
// types by the lookups. Numbers without a format carry the filler row {16, 20, 0}, so that a
// format can be found by index instead of by search.
struct FormatInfo {
    uint8_t standard;
    uint8_t geometry;
    // Doubles as an index into kRates. Interlaced formats and the B forms store the halved rate:
    // 1080i_5000 and 1080p_5000_B both hold 5, which is 25 frames per second, while 1080p_5000_A
    // holds 8, which is 50.
    uint8_t rate;
};

// clang-format off
// Standard, geometry and rate of formats 1-414, indexed by format - 1.
const FormatInfo kFormatInfo[414] = {
    {0, 0, 5},  // 1 KDR7_FORMAT_1080i_5000
    {0, 0, 4},  // 2 KDR7_FORMAT_1080i_5994
    {0, 0, 3},  // 3 KDR7_FORMAT_1080i_6000
    {1, 1, 2},  // 4 KDR7_FORMAT_720p_5994
    {1, 1, 1},  // 5 KDR7_FORMAT_720p_6000
    {0, 0, 7},  // 6 KDR7_FORMAT_1080psf_2398
    {0, 0, 6},  // 7 KDR7_FORMAT_1080psf_2400
    {4, 0, 4},  // 8 KDR7_FORMAT_1080p_2997
    {4, 0, 3},  // 9 KDR7_FORMAT_1080p_3000
    {4, 0, 5},  // 10 KDR7_FORMAT_1080p_2500
    {4, 0, 7},  // 11 KDR7_FORMAT_1080p_2398
    {4, 0, 6},  // 12 KDR7_FORMAT_1080p_2400
    {6, 10, 7},  // 13 KDR7_FORMAT_1080p_2K_2398
    {6, 10, 6},  // 14 KDR7_FORMAT_1080p_2K_2400
    {7, 10, 7},  // 15 KDR7_FORMAT_1080psf_2K_2398
    {7, 10, 6},  // 16 KDR7_FORMAT_1080psf_2K_2400
    {1, 1, 8},  // 17 KDR7_FORMAT_720p_5000
    {0, 0, 5},  // 18 KDR7_FORMAT_1080p_5000_B
    {0, 0, 4},  // 19 KDR7_FORMAT_1080p_5994_B
    {0, 0, 3},  // 20 KDR7_FORMAT_1080p_6000_B
    {1, 1, 7},  // 21 KDR7_FORMAT_720p_2398
    {1, 1, 5},  // 22 KDR7_FORMAT_720p_2500
    {4, 0, 8},  // 23 KDR7_FORMAT_1080p_5000_A
    {4, 0, 2},  // 24 KDR7_FORMAT_1080p_5994_A
    {4, 0, 1},  // 25 KDR7_FORMAT_1080p_6000_A
    {6, 10, 5},  // 26 KDR7_FORMAT_1080p_2K_2500
    {7, 10, 5},  // 27 KDR7_FORMAT_1080psf_2K_2500
    {0, 0, 5},  // 28 KDR7_FORMAT_1080psf_2500_2
    {0, 0, 4},  // 29 KDR7_FORMAT_1080psf_2997_2
    {0, 0, 3},  // 30 KDR7_FORMAT_1080psf_3000_2
    {16, 20, 0},  // 31 
    {2, 2, 4},  // 32 KDR7_FORMAT_525_5994
    {3, 3, 5},  // 33 KDR7_FORMAT_625_5000
    {2, 2, 7},  // 34 KDR7_FORMAT_525_2398
    {2, 2, 6},  // 35 KDR7_FORMAT_525_2400
    {2, 2, 4},  // 36 KDR7_FORMAT_525psf_2997
    {3, 3, 5},  // 37 KDR7_FORMAT_625psf_2500
    {16, 20, 0},  // 38 
    {16, 20, 0},  // 39 
    {16, 20, 0},  // 40 
    {16, 20, 0},  // 41 
    {16, 20, 0},  // 42 
    {16, 20, 0},  // 43 
    {16, 20, 0},  // 44 
    {16, 20, 0},  // 45 
    {16, 20, 0},  // 46 
    {16, 20, 0},  // 47 
    {16, 20, 0},  // 48 
    {16, 20, 0},  // 49 
    {16, 20, 0},  // 50 
    {16, 20, 0},  // 51 
    {16, 20, 0},  // 52 
    {16, 20, 0},  // 53 
    {16, 20, 0},  // 54 
    {16, 20, 0},  // 55 
    {16, 20, 0},  // 56 
    {16, 20, 0},  // 57 
    {16, 20, 0},  // 58 
    {16, 20, 0},  // 59 
    {16, 20, 0},  // 60 
    {16, 20, 0},  // 61 
    {16, 20, 0},  // 62 
    {16, 20, 0},  // 63 
    {5, 11, 14},  // 64 KDR7_FORMAT_2K_1498
    {5, 11, 13},  // 65 KDR7_FORMAT_2K_1500
    {5, 11, 7},  // 66 KDR7_FORMAT_2K_2398
    {5, 11, 6},  // 67 KDR7_FORMAT_2K_2400
    {5, 11, 5},  // 68 KDR7_FORMAT_2K_2500
    {16, 20, 0},  // 69 
    {16, 20, 0},  // 70 
    {16, 20, 0},  // 71 
    {16, 20, 0},  // 72 
    {16, 20, 0},  // 73 
    {16, 20, 0},  // 74 
    {16, 20, 0},  // 75 
    {16, 20, 0},  // 76 
    {16, 20, 0},  // 77 
    {16, 20, 0},  // 78 
    {16, 20, 0},  // 79 
    {8, 16, 7},  // 80 KDR7_FORMAT_4x1920x1080psf_2398
    {8, 16, 6},  // 81 KDR7_FORMAT_4x1920x1080psf_2400
    {8, 16, 5},  // 82 KDR7_FORMAT_4x1920x1080psf_2500
    {8, 16, 7},  // 83 KDR7_FORMAT_4x1920x1080p_2398
    {8, 16, 6},  // 84 KDR7_FORMAT_4x1920x1080p_2400
    {8, 16, 5},  // 85 KDR7_FORMAT_4x1920x1080p_2500
    {9, 17, 7},  // 86 KDR7_FORMAT_4x2048x1080psf_2398
    {9, 17, 6},  // 87 KDR7_FORMAT_4x2048x1080psf_2400
    {9, 17, 5},  // 88 KDR7_FORMAT_4x2048x1080psf_2500
    {9, 17, 7},  // 89 KDR7_FORMAT_4x2048x1080p_2398
    {9, 17, 6},  // 90 KDR7_FORMAT_4x2048x1080p_2400
    {9, 17, 5},  // 91 KDR7_FORMAT_4x2048x1080p_2500
    {8, 16, 4},  // 92 KDR7_FORMAT_4x1920x1080p_2997
    {8, 16, 3},  // 93 KDR7_FORMAT_4x1920x1080p_3000
    {8, 16, 4},  // 94 KDR7_FORMAT_4x1920x1080psf_2997
    {8, 16, 3},  // 95 KDR7_FORMAT_4x1920x1080psf_3000
    {9, 17, 4},  // 96 KDR7_FORMAT_4x2048x1080p_2997
    {9, 17, 3},  // 97 KDR7_FORMAT_4x2048x1080p_3000
    {9, 17, 4},  // 98 KDR7_FORMAT_4x2048x1080psf_2997
    {9, 17, 3},  // 99 KDR7_FORMAT_4x2048x1080psf_3000
    {10, 16, 8},  // 100 KDR7_FORMAT_4x1920x1080p_5000
    {10, 16, 2},  // 101 KDR7_FORMAT_4x1920x1080p_5994
    {10, 16, 1},  // 102 KDR7_FORMAT_4x1920x1080p_6000
    {11, 17, 8},  // 103 KDR7_FORMAT_4x2048x1080p_5000
    {11, 17, 2},  // 104 KDR7_FORMAT_4x2048x1080p_5994
    {11, 17, 1},  // 105 KDR7_FORMAT_4x2048x1080p_6000
    {9, 17, 10},  // 106 KDR7_FORMAT_4x2048x1080p_4795
    {9, 17, 9},  // 107 KDR7_FORMAT_4x2048x1080p_4800
    {11, 17, 12},  // 108 KDR7_FORMAT_4x2048x1080p_11988
    {11, 17, 11},  // 109 KDR7_FORMAT_4x2048x1080p_12000
    {6, 10, 1},  // 110 KDR7_FORMAT_1080p_2K_6000_A
    {6, 10, 2},  // 111 KDR7_FORMAT_1080p_2K_5994_A
    {6, 10, 4},  // 112 KDR7_FORMAT_1080p_2K_2997
    {6, 10, 3},  // 113 KDR7_FORMAT_1080p_2K_3000
    {6, 10, 8},  // 114 KDR7_FORMAT_1080p_2K_5000_A
    {6, 10, 10},  // 115 KDR7_FORMAT_1080p_2K_4795_A
    {6, 10, 9},  // 116 KDR7_FORMAT_1080p_2K_4800_A
    {0, 10, 7},  // 117 KDR7_FORMAT_1080p_2K_4795_B
    {0, 10, 6},  // 118 KDR7_FORMAT_1080p_2K_4800_B
    {0, 10, 5},  // 119 KDR7_FORMAT_1080p_2K_5000_B
    {0, 10, 4},  // 120 KDR7_FORMAT_1080p_2K_5994_B
    {0, 10, 3},  // 121 KDR7_FORMAT_1080p_2K_6000_B
    {16, 20, 0},  // 122 
    {16, 20, 0},  // 123 
    {16, 20, 0},  // 124 
    {16, 20, 0},  // 125 
    {16, 20, 0},  // 126 
    {16, 20, 0},  // 127 
    {16, 20, 0},  // 128 
    {16, 20, 0},  // 129 
    {16, 20, 0},  // 130 
    {16, 20, 0},  // 131 
    {16, 20, 0},  // 132 
    {16, 20, 0},  // 133 
    {16, 20, 0},  // 134 
    {16, 20, 0},  // 135 
    {16, 20, 0},  // 136 
    {16, 20, 0},  // 137 
    {16, 20, 0},  // 138 
    {16, 20, 0},  // 139 
    {16, 20, 0},  // 140 
    {16, 20, 0},  // 141 
    {16, 20, 0},  // 142 
    {16, 20, 0},  // 143 
    {16, 20, 0},  // 144 
    {16, 20, 0},  // 145 
    {16, 20, 0},  // 146 
    {16, 20, 0},  // 147 
    {16, 20, 0},  // 148 
    {16, 20, 0},  // 149 
    {16, 20, 0},  // 150 
    {16, 20, 0},  // 151 
    {16, 20, 0},  // 152 
    {16, 20, 0},  // 153 
    {16, 20, 0},  // 154 
    {16, 20, 0},  // 155 
    {16, 20, 0},  // 156 
    {16, 20, 0},  // 157 
    {16, 20, 0},  // 158 
    {16, 20, 0},  // 159 
    {16, 20, 0},  // 160 
    {16, 20, 0},  // 161 
    {16, 20, 0},  // 162 
    {16, 20, 0},  // 163 
    {16, 20, 0},  // 164 
    {16, 20, 0},  // 165 
    {16, 20, 0},  // 166 
    {16, 20, 0},  // 167 
    {16, 20, 0},  // 168 
    {16, 20, 0},  // 169 
    {16, 20, 0},  // 170 
    {16, 20, 0},  // 171 
    {16, 20, 0},  // 172 
    {16, 20, 0},  // 173 
    {16, 20, 0},  // 174 
    {16, 20, 0},  // 175 
    {16, 20, 0},  // 176 
    {16, 20, 0},  // 177 
    {16, 20, 0},  // 178 
    {16, 20, 0},  // 179 
    {16, 20, 0},  // 180 
    {16, 20, 0},  // 181 
    {16, 20, 0},  // 182 
    {16, 20, 0},  // 183 
    {16, 20, 0},  // 184 
    {16, 20, 0},  // 185 
    {16, 20, 0},  // 186 
    {16, 20, 0},  // 187 
    {16, 20, 0},  // 188 
    {16, 20, 0},  // 189 
    {16, 20, 0},  // 190 
    {16, 20, 0},  // 191 
    {16, 20, 0},  // 192 
    {16, 20, 0},  // 193 
    {16, 20, 0},  // 194 
    {16, 20, 0},  // 195 
    {16, 20, 0},  // 196 
    {16, 20, 0},  // 197 
    {16, 20, 0},  // 198 
    {16, 20, 0},  // 199 
    {8, 16, 7},  // 200 KDR7_FORMAT_3840x2160psf_2398
    {8, 16, 6},  // 201 KDR7_FORMAT_3840x2160psf_2400
    {8, 16, 5},  // 202 KDR7_FORMAT_3840x2160psf_2500
    {8, 16, 7},  // 203 KDR7_FORMAT_3840x2160p_2398
    {8, 16, 6},  // 204 KDR7_FORMAT_3840x2160p_2400
    {8, 16, 5},  // 205 KDR7_FORMAT_3840x2160p_2500
    {8, 16, 4},  // 206 KDR7_FORMAT_3840x2160p_2997
    {8, 16, 3},  // 207 KDR7_FORMAT_3840x2160p_3000
    {8, 16, 4},  // 208 KDR7_FORMAT_3840x2160psf_2997
    {8, 16, 3},  // 209 KDR7_FORMAT_3840x2160psf_3000
    {10, 16, 8},  // 210 KDR7_FORMAT_3840x2160p_5000
    {10, 16, 2},  // 211 KDR7_FORMAT_3840x2160p_5994
    {10, 16, 1},  // 212 KDR7_FORMAT_3840x2160p_6000
    {16, 16, 5},  // 213 KDR7_FORMAT_3840x2160p_5000_B
    {16, 16, 4},  // 214 KDR7_FORMAT_3840x2160p_5994_B
    {16, 16, 3},  // 215 KDR7_FORMAT_3840x2160p_6000_B
    {16, 20, 0},  // 216 
    {16, 20, 0},  // 217 
    {16, 20, 0},  // 218 
    {16, 20, 0},  // 219 
    {16, 20, 0},  // 220 
    {16, 20, 0},  // 221 
    {16, 20, 0},  // 222 
    {16, 20, 0},  // 223 
    {16, 20, 0},  // 224 
    {16, 20, 0},  // 225 
    {16, 20, 0},  // 226 
    {16, 20, 0},  // 227 
    {16, 20, 0},  // 228 
    {16, 20, 0},  // 229 
    {16, 20, 0},  // 230 
    {16, 20, 0},  // 231 
    {16, 20, 0},  // 232 
    {16, 20, 0},  // 233 
    {16, 20, 0},  // 234 
    {16, 20, 0},  // 235 
    {16, 20, 0},  // 236 
    {16, 20, 0},  // 237 
    {16, 20, 0},  // 238 
    {16, 20, 0},  // 239 
    {16, 20, 0},  // 240 
    {16, 20, 0},  // 241 
    {16, 20, 0},  // 242 
    {16, 20, 0},  // 243 
    {16, 20, 0},  // 244 
    {16, 20, 0},  // 245 
    {16, 20, 0},  // 246 
    {16, 20, 0},  // 247 
    {16, 20, 0},  // 248 
    {16, 20, 0},  // 249 
    {9, 17, 7},  // 250 KDR7_FORMAT_4096x2160psf_2398
    {9, 17, 6},  // 251 KDR7_FORMAT_4096x2160psf_2400
    {9, 17, 5},  // 252 KDR7_FORMAT_4096x2160psf_2500
    {9, 17, 7},  // 253 KDR7_FORMAT_4096x2160p_2398
    {9, 17, 6},  // 254 KDR7_FORMAT_4096x2160p_2400
    {9, 17, 5},  // 255 KDR7_FORMAT_4096x2160p_2500
    {9, 17, 4},  // 256 KDR7_FORMAT_4096x2160p_2997
    {9, 17, 3},  // 257 KDR7_FORMAT_4096x2160p_3000
    {9, 17, 4},  // 258 KDR7_FORMAT_4096x2160psf_2997
    {9, 17, 3},  // 259 KDR7_FORMAT_4096x2160psf_3000
    {9, 17, 10},  // 260 KDR7_FORMAT_4096x2160p_4795
    {9, 17, 9},  // 261 KDR7_FORMAT_4096x2160p_4800
    {11, 17, 8},  // 262 KDR7_FORMAT_4096x2160p_5000
    {11, 17, 2},  // 263 KDR7_FORMAT_4096x2160p_5994
    {11, 17, 1},  // 264 KDR7_FORMAT_4096x2160p_6000
    {11, 17, 12},  // 265 KDR7_FORMAT_4096x2160p_11988
    {11, 17, 11},  // 266 KDR7_FORMAT_4096x2160p_12000
    {16, 17, 7},  // 267 KDR7_FORMAT_4096x2160p_4795_B
    {16, 17, 6},  // 268 KDR7_FORMAT_4096x2160p_4800_B
    {16, 17, 5},  // 269 KDR7_FORMAT_4096x2160p_5000_B
    {16, 17, 4},  // 270 KDR7_FORMAT_4096x2160p_5994_B
    {16, 17, 3},  // 271 KDR7_FORMAT_4096x2160p_6000_B
    {16, 20, 0},  // 272 
    {16, 20, 0},  // 273 
    {16, 20, 0},  // 274 
    {16, 20, 0},  // 275 
    {16, 20, 0},  // 276 
    {16, 20, 0},  // 277 
    {16, 20, 0},  // 278 
    {16, 20, 0},  // 279 
    {16, 20, 0},  // 280 
    {16, 20, 0},  // 281 
    {16, 20, 0},  // 282 
    {16, 20, 0},  // 283 
    {16, 20, 0},  // 284 
    {16, 20, 0},  // 285 
    {16, 20, 0},  // 286 
    {16, 20, 0},  // 287 
    {16, 20, 0},  // 288 
    {16, 20, 0},  // 289 
    {16, 20, 0},  // 290 
    {16, 20, 0},  // 291 
    {16, 20, 0},  // 292 
    {16, 20, 0},  // 293 
    {16, 20, 0},  // 294 
    {16, 20, 0},  // 295 
    {16, 20, 0},  // 296 
    {16, 20, 0},  // 297 
    {16, 20, 0},  // 298 
    {16, 20, 0},  // 299 
    {16, 16, 5},  // 300 KDR7_FORMAT_4x1920x1080p_5000_B
    {16, 16, 4},  // 301 KDR7_FORMAT_4x1920x1080p_5994_B
    {16, 16, 3},  // 302 KDR7_FORMAT_4x1920x1080p_6000_B
    {16, 17, 5},  // 303 KDR7_FORMAT_4x2048x1080p_5000_B
    {16, 17, 4},  // 304 KDR7_FORMAT_4x2048x1080p_5994_B
    {16, 17, 3},  // 305 KDR7_FORMAT_4x2048x1080p_6000_B
    {16, 17, 7},  // 306 KDR7_FORMAT_4x2048x1080p_4795_B
    {16, 17, 6},  // 307 KDR7_FORMAT_4x2048x1080p_4800_B
    {16, 20, 0},  // 308 
    {16, 20, 0},  // 309 
    {16, 20, 0},  // 310 
    {16, 20, 0},  // 311 
    {16, 20, 0},  // 312 
    {16, 20, 0},  // 313 
    {16, 20, 0},  // 314 
    {16, 20, 0},  // 315 
    {16, 20, 0},  // 316 
    {16, 20, 0},  // 317 
    {16, 20, 0},  // 318 
    {16, 20, 0},  // 319 
    {16, 20, 0},  // 320 
    {16, 20, 0},  // 321 
    {16, 20, 0},  // 322 
    {16, 20, 0},  // 323 
    {16, 20, 0},  // 324 
    {16, 20, 0},  // 325 
    {16, 20, 0},  // 326 
    {16, 20, 0},  // 327 
    {16, 20, 0},  // 328 
    {16, 20, 0},  // 329 
    {16, 20, 0},  // 330 
    {16, 20, 0},  // 331 
    {16, 20, 0},  // 332 
    {16, 20, 0},  // 333 
    {16, 20, 0},  // 334 
    {16, 20, 0},  // 335 
    {16, 20, 0},  // 336 
    {16, 20, 0},  // 337 
    {16, 20, 0},  // 338 
    {16, 20, 0},  // 339 
    {16, 20, 0},  // 340 
    {16, 20, 0},  // 341 
    {16, 20, 0},  // 342 
    {16, 20, 0},  // 343 
    {16, 20, 0},  // 344 
    {16, 20, 0},  // 345 
    {16, 20, 0},  // 346 
    {16, 20, 0},  // 347 
    {16, 20, 0},  // 348 
    {16, 20, 0},  // 349 
    {12, 18, 7},  // 350 KDR7_FORMAT_4x3840x2160p_2398
    {12, 18, 6},  // 351 KDR7_FORMAT_4x3840x2160p_2400
    {12, 18, 5},  // 352 KDR7_FORMAT_4x3840x2160p_2500
    {12, 18, 4},  // 353 KDR7_FORMAT_4x3840x2160p_2997
    {12, 18, 3},  // 354 KDR7_FORMAT_4x3840x2160p_3000
    {12, 18, 8},  // 355 KDR7_FORMAT_4x3840x2160p_5000
    {12, 18, 2},  // 356 KDR7_FORMAT_4x3840x2160p_5994
    {12, 18, 1},  // 357 KDR7_FORMAT_4x3840x2160p_6000
    {16, 18, 5},  // 358 KDR7_FORMAT_4x3840x2160p_5000_B
    {16, 18, 4},  // 359 KDR7_FORMAT_4x3840x2160p_5994_B
    {16, 18, 3},  // 360 KDR7_FORMAT_4x3840x2160p_6000_B
    {16, 20, 0},  // 361 
    {16, 20, 0},  // 362 
    {16, 20, 0},  // 363 
    {16, 20, 0},  // 364 
    {16, 20, 0},  // 365 
    {16, 20, 0},  // 366 
    {16, 20, 0},  // 367 
    {16, 20, 0},  // 368 
    {16, 20, 0},  // 369 
    {16, 20, 0},  // 370 
    {16, 20, 0},  // 371 
    {16, 20, 0},  // 372 
    {16, 20, 0},  // 373 
    {16, 20, 0},  // 374 
    {16, 20, 0},  // 375 
    {16, 20, 0},  // 376 
    {16, 20, 0},  // 377 
    {16, 20, 0},  // 378 
    {16, 20, 0},  // 379 
    {16, 20, 0},  // 380 
    {16, 20, 0},  // 381 
    {16, 20, 0},  // 382 
    {16, 20, 0},  // 383 
    {16, 20, 0},  // 384 
    {16, 20, 0},  // 385 
    {16, 20, 0},  // 386 
    {16, 20, 0},  // 387 
    {16, 20, 0},  // 388 
    {16, 20, 0},  // 389 
    {16, 20, 0},  // 390 
    {16, 20, 0},  // 391 
    {16, 20, 0},  // 392 
    {16, 20, 0},  // 393 
    {16, 20, 0},  // 394 
    {16, 20, 0},  // 395 
    {16, 20, 0},  // 396 
    {16, 20, 0},  // 397 
    {16, 20, 0},  // 398 
    {16, 20, 0},  // 399 
    {13, 19, 7},  // 400 KDR7_FORMAT_4x4096x2160p_2398
    {13, 19, 6},  // 401 KDR7_FORMAT_4x4096x2160p_2400
    {13, 19, 5},  // 402 KDR7_FORMAT_4x4096x2160p_2500
    {13, 19, 4},  // 403 KDR7_FORMAT_4x4096x2160p_2997
    {13, 19, 3},  // 404 KDR7_FORMAT_4x4096x2160p_3000
    {13, 19, 10},  // 405 KDR7_FORMAT_4x4096x2160p_4795
    {13, 19, 9},  // 406 KDR7_FORMAT_4x4096x2160p_4800
    {13, 19, 8},  // 407 KDR7_FORMAT_4x4096x2160p_5000
    {13, 19, 2},  // 408 KDR7_FORMAT_4x4096x2160p_5994
    {13, 19, 1},  // 409 KDR7_FORMAT_4x4096x2160p_6000
    {16, 19, 7},  // 410 KDR7_FORMAT_4x4096x2160p_4795_B
    {16, 19, 6},  // 411 KDR7_FORMAT_4x4096x2160p_4800_B
    {16, 19, 5},  // 412 KDR7_FORMAT_4x4096x2160p_5000_B
    {16, 19, 4},  // 413 KDR7_FORMAT_4x4096x2160p_5994_B
    {16, 19, 3},  // 414 KDR7_FORMAT_4x4096x2160p_6000_B
};
// clang-format on

struct Range {
    // Both ends are inclusive, so a single value is written as {17, 17}.
    uint32_t first;
    uint32_t last;
};

// The array length is deduced from the argument, so a range can be added to a caller's list
// without changing a count. The ranges need no order, since the scan stops at the first one that
// holds v.
template <size_t N>
bool InRanges(const Range (&ranges)[N], uint32_t v) {
    for (const Range & r : ranges)
        if (v >= r.first && v <= r.last)
            return true;
    return false;
}

// Gives null outside 1-414, which also keeps the index inside the table. A number in a gap, such
// as 31, does not give null: it yields the filler row, so its geometry reads as 20 and its rate as
// 0.
const FormatInfo * Info(KDR7VideoFormat f) {
    return (f >= 1 && f <= 414) ? &kFormatInfo[f - 1] : nullptr;
}

struct FormatPair {
    uint32_t from;
    uint32_t to;
};

// Quad-size map of HD formats: single-raster UHD/4K form, then four-quadrant form.
const uint32_t kQuadHD[][3] = {
    {2, 208, 94},    {3, 209, 95},    {6, 200, 80},    {7, 201, 81},    {28, 202, 82},   {8, 206, 92},
    {9, 207, 93},    {10, 205, 85},   {11, 203, 83},   {12, 204, 84},   {13, 253, 89},   {14, 254, 90},
    {26, 255, 91},   {15, 250, 86},   {16, 251, 87},   {27, 252, 88},   {18, 213, 300},  {19, 214, 301},
    {20, 215, 302},  {23, 210, 100},  {24, 211, 101},  {25, 212, 102},  {110, 264, 105}, {111, 263, 104},
    {112, 256, 96},  {113, 257, 97},  {114, 262, 103}, {115, 260, 106}, {116, 261, 107}, {117, 267, 306},
    {118, 268, 307}, {119, 269, 303}, {120, 270, 304}, {121, 271, 305},
};

// Quad-size map of UHD/4K formats to 8K (both flag values).
uint32_t QuadUHD(uint32_t f) {
    // 24/25/30-class UHD formats: 203 (3840x2160p_2398) becomes 350 and 207 becomes 354. The
    // target numbers run in the same order as the source numbers, which is why one offset per
    // block is enough.
    if (f >= 203 && f <= 207) return 350 + (f - 203);
    // This block spans the A forms 210-212 and the B forms 213-215, so 213 (3840x2160p_5000_B)
    // becomes 358 (4x3840x2160p_5000_B).
    if (f >= 210 && f <= 215) return 355 + (f - 210);
    // The 4096-wide formats follow the same scheme in three blocks: 253-257 to 400-404, 260-264 to
    // 405-409, and the B forms 267-271 to 410-414.
    if (f >= 253 && f <= 257) return 400 + (f - 253);
    if (f >= 260 && f <= 264) return 405 + (f - 260);
    if (f >= 267 && f <= 271) return 410 + (f - 267);
    // No format has the number 0, so callers can use it to mean "no 8K counterpart". The psf
    // formats 200-202 and 208-209 end here, as do the four-quadrant forms 80-107.
    return 0;
}

// Ties a conversion mode number to the format pair it converts. A row may accept a second pair,
// used where a 1080psf format stands in for the interlaced one: mode 0 takes 2 to 32 and also 29
// to 32.
struct ConversionRow {
    uint32_t mode;
    uint32_t in;
    uint32_t out;
    uint32_t otherIn;  // 0: no other accepted pair
    uint32_t otherOut;
};

// Searched from the top in both directions, by pair and by mode. Mode numbers are stored in the
// row, not implied by position, because the sequence has holes (13-16 and 33).
const ConversionRow kConversions[] = {
    {0, 2, 32, 29, 32},   {1, 1, 33, 28, 33}, {2, 4, 32, 0, 0},     {3, 17, 33, 0, 0},   {4, 32, 2, 32, 29},
    {5, 32, 4, 0, 0},     {6, 33, 1, 33, 28}, {7, 33, 17, 0, 0},    {8, 17, 1, 17, 28},  {9, 4, 2, 4, 29},
    {10, 5, 3, 5, 30},    {11, 6, 34, 0, 0},  {12, 6, 32, 0, 0},    {17, 1, 17, 28, 17}, {18, 2, 4, 29, 4},
    {19, 3, 5, 30, 5},    {20, 6, 21, 0, 0},  {21, 21, 6, 0, 0},    {22, 34, 6, 0, 0},   {23, 32, 32, 0, 0},
    {24, 33, 33, 0, 0},   {25, 32, 36, 0, 0}, {26, 33, 37, 0, 0},   {27, 1, 28, 28, 28}, {28, 2, 29, 29, 29},
    {29, 3, 30, 30, 30},  {30, 9, 5, 0, 0},   {31, 6, 2, 0, 0},     {32, 7, 3, 0, 0},    {34, 11, 2, 0, 0},
    {35, 12, 3, 0, 0},    {36, 10, 1, 0, 0},
};

// Frames per second of rates 1-18 as numerator/denominator, and the scale.
struct RateInfo {
    // The exact rate is num/den; the 1.001 family uses a denominator of 1001, so 29.97 is kept as
    // 30000/1001 without rounding.
    uint32_t num;
    uint32_t den;
    // About one hundred times the rate, as used with a duration of 100: 60000/1001 is listed as
    // 5994 and 24000/1001 as 2398.
    uint32_t scale;
};
// Indexed directly by the KDR7FrameRate value. The zero row for rate 0 keeps index and value
// equal, and its denominator of 0 is the reason callers test IsValidRate before they divide.
const RateInfo kRates[19] = {
    {0, 0, 0},         {60, 1, 6000},      {60000, 1001, 5994}, {30, 1, 3000},       {30000, 1001, 2997},
    {25, 1, 2500},     {24, 1, 2400},      {24000, 1001, 2398}, {50, 1, 5000},       {48, 1, 4800},
    {48000, 1001, 4795}, {120, 1, 12000}, {120000, 1001, 11988}, {15, 1, 1500},     {15000, 1001, 1498},
    {19, 1, 1900},     {19000, 1001, 1898}, {18, 1, 1800},      {18000, 1001, 1798},
};

// Guards indexing into kRates. Several functions below stop at 14 instead, which leaves out the 18
// and 19 frame rates held in rows 15-18.
bool IsValidRate(KDR7FrameRate r) { return r >= 1 && r <= 18; }

// Multi-format families, built once on first use and never changed afterwards.
std::vector<std::set<KDR7FrameRate>> sFRFamilies;
// Must stay declared after sFRFamilies. Objects in one file are initialised in order of
// declaration, so once this lock has its mutex the vector has been constructed too.
ZUKLock sFRFamMutex("sFRFamMutex");

// False while the lock has no mutex yet (a query during static initialisation):
// no family is known then.
bool CheckFrameRateFamiliesInitialized() {
    // Has to come before the lock is taken, since a query during static initialisation would
    // otherwise lock a mutex that does not exist yet.
    if (!sFRFamMutex.HasMutex())
        return false;
    // Held until the function returns, so the empty test and the filling form one step and two
    // threads cannot both add the families. Readers walk the vector afterwards without the lock,
    // which works because it no longer changes.
    ZUKAutoLock lock(&sFRFamMutex);
    // The five sets are disjoint and together hold rates 1-14. A family groups rates that are
    // whole multiples of a base within the same clock: 29.97 sits with 59.94, not with 30.
    if (sFRFamilies.empty()) {
        sFRFamilies.push_back({KDR7_FRAMERATE_1498, KDR7_FRAMERATE_2997, KDR7_FRAMERATE_5994, KDR7_FRAMERATE_11988});
        sFRFamilies.push_back({KDR7_FRAMERATE_1500, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_6000, KDR7_FRAMERATE_12000});
        sFRFamilies.push_back({KDR7_FRAMERATE_2398, KDR7_FRAMERATE_4795});
        sFRFamilies.push_back({KDR7_FRAMERATE_2400, KDR7_FRAMERATE_4800});
        sFRFamilies.push_back({KDR7_FRAMERATE_2500, KDR7_FRAMERATE_5000});
    }
    return true;
}

// The smallest member of the first family that holds the rate.
KDR7FrameRate FamilyOf(KDR7FrameRate r) {
    if (!CheckFrameRateFamiliesInitialized())
        return KDR7_FRAMERATE_UNKNOWN;
    // A std::set is sorted by enumerator value, not by speed, so the first member is the one with
    // the lowest number. For 29.97 that is KDR7_FRAMERATE_5994 (value 2), and for 25 it is
    // KDR7_FRAMERATE_2500 (value 5).
    for (const std::set<KDR7FrameRate>& family : sFRFamilies)
        if (family.count(r) != 0)
            return *family.begin();
    return KDR7_FRAMERATE_UNKNOWN;
}

// Audio samples per frame at cadence positions 0-4, for 48, 96 and 192 kHz.
struct Cadence {
    // Matched against KDR7FrameRate by search, so the rows may stand in any order.
    uint32_t rate;
    // Indexed as [audio rate][frame number modulo 5]. The largest entry is 12813, which fits 16
    // bits.
    uint16_t samples[3][5];
};
// Where a frame does not last a whole number of samples, the counts vary so that five frames add
// up exactly. At 29.97 and 48 kHz a frame lasts 1601.6 samples, and 1602 + 1601 + 1602 + 1601 +
// 1602 = 8008 = 5 x 1601.6. Any changed entry must keep that sum, or audio drifts against video.
const Cadence kCadences[] = {
    {KDR7_FRAMERATE_6000, {{800, 800, 800, 800, 800}, {1600, 1600, 1600, 1600, 1600}, {3200, 3200, 3200, 3200, 3200}}},
    {KDR7_FRAMERATE_5994, {{800, 801, 801, 801, 801}, {1602, 1601, 1602, 1601, 1602}, {3204, 3203, 3203, 3203, 3203}}},
    {KDR7_FRAMERATE_3000, {{1600, 1600, 1600, 1600, 1600}, {3200, 3200, 3200, 3200, 3200}, {6400, 6400, 6400, 6400, 6400}}},
    {KDR7_FRAMERATE_2997, {{1602, 1601, 1602, 1601, 1602}, {3204, 3203, 3203, 3203, 3203}, {6407, 6407, 6406, 6406, 6406}}},
    {KDR7_FRAMERATE_2500, {{1920, 1920, 1920, 1920, 1920}, {3840, 3840, 3840, 3840, 3840}, {7680, 7680, 7680, 7680, 7680}}},
    {KDR7_FRAMERATE_2400, {{2000, 2000, 2000, 2000, 2000}, {4000, 4000, 4000, 4000, 4000}, {8000, 8000, 8000, 8000, 8000}}},
    {KDR7_FRAMERATE_2398, {{2002, 2002, 2002, 2002, 2002}, {4004, 4004, 4004, 4004, 4004}, {8008, 8008, 8008, 8008, 8008}}},
    {KDR7_FRAMERATE_5000, {{960, 960, 960, 960, 960}, {1920, 1920, 1920, 1920, 1920}, {3840, 3840, 3840, 3840, 3840}}},
    {KDR7_FRAMERATE_4800, {{1000, 1000, 1000, 1000, 1000}, {2000, 2000, 2000, 2000, 2000}, {4000, 4000, 4000, 4000, 4000}}},
    {KDR7_FRAMERATE_4795, {{1001, 1001, 1001, 1001, 1001}, {2002, 2002, 2002, 2002, 2002}, {4004, 4004, 4004, 4004, 4004}}},
    {KDR7_FRAMERATE_12000, {{400, 400, 400, 400, 400}, {800, 800, 800, 800, 800}, {1600, 1600, 1600, 1600, 1600}}},
    {KDR7_FRAMERATE_11988, {{400, 401, 400, 401, 400}, {801, 801, 801, 801, 800}, {1602, 1601, 1602, 1601, 1602}}},
    {KDR7_FRAMERATE_1500, {{3200, 3200, 3200, 3200, 3200}, {6400, 6400, 6400, 6400, 6400}, {12800, 12800, 12800, 12800, 12800}}},
    {KDR7_FRAMERATE_1498, {{3204, 3203, 3203, 3203, 3203}, {6408, 6406, 6406, 6406, 6406}, {12813, 12813, 12813, 12813, 12812}}},
};

// Returns the five counts for a rate pair, or null when the frame rate has no row (unknown, or the
// 18 and 19 rates) or the audio rate is out of range. Callers turn null into a count of 0.
const uint16_t * CadenceOf(KDR7FrameRate rate, KDR7AudioRate audioRate) {
    // The audio rate is used as an array index below, so a larger value would read past the three
    // rows.
    if (audioRate > KDR7_AUDIO_192K)
        return nullptr;
    for (const Cadence & c : kCadences)
        if (c.rate == rate)
            return c.samples[audioRate];
    return nullptr;
}

// Doubles a halved frame rate, for formats whose table entry holds half the picture rate.
// 1080p_6000_B is stored as 30; doubled to 60, its 48 kHz count falls from 1600 to 800 samples per
// frame. Other rates pass through unchanged.
KDR7FrameRate Smpte372Rate(KDR7FrameRate rate) {
    switch (rate) {
    case KDR7_FRAMERATE_3000: return KDR7_FRAMERATE_6000;
    case KDR7_FRAMERATE_2997: return KDR7_FRAMERATE_5994;
    case KDR7_FRAMERATE_2500: return KDR7_FRAMERATE_5000;
    case KDR7_FRAMERATE_2400: return KDR7_FRAMERATE_4800;
    case KDR7_FRAMERATE_2398: return KDR7_FRAMERATE_4795;
    default: return rate;
    }
}

// Full-scale value 2^(bits-1) - 1; bit counts outside 1-32 are clamped.
double FullScale(unsigned int numBits) {
    // Without this test the shift below would be by 0 - 1, a huge unsigned count. A full scale of
    // 0 makes the tone silent.
    if (numBits == 0)
        return 0.0;
    if (numBits > 32)
        numBits = 32;
    // The shift is done on an unsigned value, so 32 bits works too: 2^31 - 1 = 2147483647. For 24
    // bits the result is 8388607, and for 1 bit it is 0.
    return static_cast<double>((uint32_t(1) << (numBits - 1)) - 1);
}

// Rounds a tone value as the card tools always did (add 0.5, truncate toward
// zero), saturating at the 32-bit range instead of overflowing.
int32_t ToneSample(double v) {
    // The truncation makes rounding uneven around zero: 1.7 becomes 2.2 and then 2, while -1.7
    // becomes -1.2 and then -1.
    v += 0.5;
    // The range tests have to precede the cast, because converting an out-of-range double to an
    // integer is undefined in C++. An amplitude above 1.0 can lead here.
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Reverses the four bytes with a GCC/Clang builtin, so another compiler would need its own form.
uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }
// The operands are promoted to int, so the bits shifted above 16 are dropped by the cast: 0x1234
// becomes 0x3412.
uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// Moves the phase on by one sample and takes off one cycle when it passes the end, which keeps the
// argument of sin small on long runs. A start value many cycles in loses one cycle per step; the
// tone is unaffected, since whole cycles do not change the sine.
void AdvancePhase(double & p, double samplesPerCycle) {
    p = (p + 1.0 > samplesPerCycle) ? p + 1.0 - samplesPerCycle : p + 1.0;
}

// Shared body of the two single-tone functions. It computes one word per sample and hands it to
// store with its index, leaving byte order and channel layout to the caller. Word sets the width
// of the stored value.
template <typename Word, typename Store>
void GenerateTone(unsigned int & currentSample, unsigned int numSamples, double sampleRate, double amplitude,
                  double frequency, unsigned int numBits, Store store) {
    const double samplesPerCycle = sampleRate / frequency;
    const double full = FullScale(numBits);
    // The phase starts from the running sample counter, so a block continues the waveform where
    // the previous call left off, provided the caller passes the same counter and the same
    // frequency.
    double p = static_cast<double>(currentSample);
    for (unsigned int s = 0; s < numSamples; ++s) {
        // With 1000 Hz at 48000 samples per second a cycle has 48 samples. Sample 12 is a quarter
        // cycle, so its sine is 1; with amplitude 0.5 and 16 bits that gives 0.5 x 32767 =
        // 16383.5, stored as 16384.
        const double v = std::sin(p / samplesPerCycle * 2.0 * M_PI) * amplitude * full;
        // The step through uint32_t keeps the two's complement bits of a negative sample. A 16-bit
        // Word then takes the low half, so numBits should not exceed 16 there.
        store(s, static_cast<Word>(static_cast<uint32_t>(ToneSample(v))));
        ++currentSample;
        AdvancePhase(p, samplesPerCycle);
    }
}

// Crosspoint numbers by channel index. Input and output numbers interleave in blocks, so they
// cannot be computed from the channel by adding an offset. Together the two tables cover 0-17
// except 4 and 5.
const uint32_t kInputXpt[8] = {2, 3, 8, 9, 14, 15, 16, 17};
const uint32_t kOutputXpt[8] = {0, 1, 6, 7, 10, 11, 12, 13};
// Timecode indexes by channel index. The second VITC index needs no table because it is simply 19
// + channel, giving 19-26.
const uint32_t kVitc[8] = {1, 2, 3, 4, 9, 10, 11, 12};
const uint32_t kLtc[8] = {5, 6, 13, 14, 15, 16, 17, 18};
// Interrupt numbers by channel index, for input here and for output in the next table. Neither
// sequence is contiguous, so lookups must go through the tables.
const uint32_t kInputInterrupt[8] = {2, 3, 24, 25, 29, 30, 31, 32};
const uint32_t kOutputInterrupt[8] = {0, 34, 35, 36, 37, 38, 39, 40};

// Channel (0-7) whose VITC, second VITC or LTC index this is; 8 when none.
uint32_t SdiConnectorOfTCIndex(uint32_t index) {
    // The two tables and the range 19-26 share no value, so at most one channel matches. Index 9,
    // for instance, is found in kVitc at position 4, and index 23 = 19 + 4 leads to the same
    // channel.
    for (uint32_t ch = 0; ch < 8; ++ch)
        if (kVitc[ch] == index || kLtc[ch] == index || 19 + ch == index)
            return ch;
    // One past the last channel, so callers can test the result with "< 8".
    return 8;
}

}  // namespace

// ===================================================================== formats

bool IsValidKDR7VideoFormat(KDR7VideoFormat f) {
    // Rejects 0, numbers above 414 and those between the listed ranges, such as 31 or 38-63. A new
    // format outside these ranges needs both a table row and a change here.
    static const Range kValid[] = {{1, 30}, {32, 37}, {64, 68}, {80, 121}, {200, 307}, {350, 360}, {400, 414}};
    return InRanges(kValid, f);
}

KDR7Standard GetKDR7StandardFromVideoFormat(KDR7VideoFormat f) {
    // Reads the table for formats up to 409; 410-414 answer KDR7_STANDARD_INVALID directly,
    // whereas the geometry and rate lookups go up to 414.
    return (f >= 1 && f <= 409) ? KDR7Standard(kFormatInfo[f - 1].standard) : KDR7_STANDARD_INVALID;
}

KDR7FrameGeometry GetKDR7FrameGeometryFromVideoFormat(KDR7VideoFormat f) {
    const FormatInfo * i = Info(f);
    return i ? KDR7FrameGeometry(i->geometry) : KDR7_FG_INVALID;
}

KDR7FrameRate GetKDR7FrameRateFromVideoFormat(KDR7VideoFormat f) {
    const FormatInfo * i = Info(f);
    // This is the stored rate, halved for interlaced and B formats: 1080i_5994 answers 29.97, not
    // 59.94.
    return i ? KDR7FrameRate(i->rate) : KDR7_FRAMERATE_UNKNOWN;
}

// Finds a format from its three properties by scanning upward. Several formats can share them, and
// the lowest number wins: standard 0, geometry 0 and rate 25 fit 1080i_5000 (1), 1080p_5000_B (18)
// and 1080psf_2500_2 (28), and the answer is 1.
KDR7VideoFormat GetFirstValidVideoFormat(KDR7FrameRate rate, KDR7FrameGeometry geometry, KDR7Standard standard) {
    for (uint32_t v = 1; v <= 414; ++v) {
        const KDR7VideoFormat f = KDR7VideoFormat(v);
        if (!IsValidKDR7VideoFormat(f))
            continue;
        const FormatInfo & i = kFormatInfo[v - 1];
        if (i.rate == rate && i.standard == standard && i.geometry == geometry)
            return f;
    }
    return KDR7_FORMAT_UNKNOWN;
}

// Steps up one size, HD to UHD/4K or UHD/4K to 8K. For 1080p_2398 (11) the result is 203 as a
// single raster or 83 as four quadrants; passing 203 in again gives 350.
KDR7VideoFormat GetQuadSizedVideoFormat(KDR7VideoFormat f, bool isSquareDivision) {
    for (const auto & row : kQuadHD)
        if (row[0] == f)
            return KDR7VideoFormat(isSquareDivision ? row[2] : row[1]);
    const uint32_t uhd = QuadUHD(f);
    // A format without a larger counterpart comes back unchanged, so a caller detects "no quad
    // size" by comparing the result with its input.
    return uhd ? KDR7VideoFormat(uhd) : f;
}

// Undoes GetQuadSizedVideoFormat. Both UHD/4K forms lead back to the same HD format: 203 and 83
// each give 11.
KDR7VideoFormat GetQuarterSizedVideoFormat(KDR7VideoFormat f) {
    for (const auto & row : kQuadHD)
        if (row[1] == f || row[2] == f)
            return KDR7VideoFormat(row[0]);
    // Runs the forward mapping on each source format and compares, so the two directions cannot
    // disagree on the numbers. The list must name the inputs QuadUHD accepts; a block added there
    // has to be added here as well.
    for (uint32_t src : {203u, 204u, 205u, 206u, 207u, 210u, 211u, 212u, 213u, 214u, 215u, 253u, 254u, 255u, 256u,
                         257u, 260u, 261u, 262u, 263u, 264u, 267u, 268u, 269u, 270u, 271u})
        if (QuadUHD(src) == f)
            return KDR7VideoFormat(src);
    return f;
}

// Replaces a UHD, 4K or 8K B format by the matching format without the B suffix, at the same
// picture size and rate. The HD B formats 18-20 and 117-121 are not touched.
KDR7VideoFormat GetSupportedKDR7VideoFormatFromInputVideoFormat(KDR7VideoFormat f) {
    // The B blocks lie at different distances from their partners: 213 - 3 = 210, 267 - 7 = 260,
    // 358 - 3 = 355 and 410 - 5 = 405. The nested choice tests from the highest block down, so a
    // single lower bound per block is sufficient.
    if ((f >= 213 && f <= 215) || (f >= 267 && f <= 271) || (f >= 358 && f <= 360) || (f >= 410 && f <= 414))
        return KDR7VideoFormat(f - (f >= 410 ? 5 : f >= 358 ? 3 : f >= 267 ? 7 : 3));
    // The four-quadrant B forms are in the same order as 100-107, so 300 becomes 100 and 306
    // (4795_B) becomes 106 (4795).
    if (f >= 300 && f <= 307)
        return KDR7VideoFormat(f - 200);
    return f;
}

// Besides equal formats, this accepts three pairs in either order: 1080i_5000 with 1080psf_2500_2
// (1 and 28), 2 with 29, and 3 with 30. The members of a pair have the same standard, geometry and
// rate in the format table.
bool IsTransportCompatibleFormat(KDR7VideoFormat a, KDR7VideoFormat b) {
    if (a == b)
        return true;
    // Sorting the two numbers first makes the test symmetric, so one distance of 27 covers both
    // argument orders.
    const uint32_t lo = a < b ? a : b, hi = a < b ? b : a;
    return lo >= 1 && lo <= 3 && hi == lo + 27;
}

// The second format is preferred when both can share a transport; otherwise the first is kept.
KDR7VideoFormat GetTransportCompatibleFormat(KDR7VideoFormat a, KDR7VideoFormat b) {
    return IsTransportCompatibleFormat(a, b) ? b : a;
}

bool IsPSF(KDR7VideoFormat f) {
    static const Range r[] = {{6, 7},     {15, 16},   {27, 30},   {36, 37},   {80, 82},   {86, 88},   {94, 95},
                              {98, 99},   {200, 202}, {208, 209}, {250, 252}, {258, 259}};
    return InRanges(r, f);
}

// Decides by exclusion: the five interlaced formats are named and anything else counts as
// progressive. That includes the psf formats, and also unknown numbers, so validity must be
// checked separately.
bool IsProgressivePicture(KDR7VideoFormat f) { return !(f == 1 || f == 2 || f == 3 || f == 32 || f == 33); }

// Describes how the picture is carried, which can differ from the picture itself. 1080p_5000_B has
// a progressive picture but standard 0, so its transport is not progressive; 3840x2160psf_2398 has
// standard 8, so its transport is.
bool IsProgressiveTransport(KDR7Standard s) { return s == 1 || s == 4 || s == 6 || (s >= 8 && s <= 13); }

bool IsProgressiveTransport(KDR7VideoFormat f) { return IsProgressiveTransport(GetKDR7StandardFromVideoFormat(f)); }

// Covers the 2048x1080 formats and the five KDR7_FORMAT_2K ones (64-68), which have a geometry of
// their own.
bool Is2KFormat(KDR7VideoFormat f) {
    static const Range r[] = {{13, 16}, {26, 27}, {64, 68}, {110, 121}};
    return InRanges(r, f);
}

// Counts both the 3840-wide and the 4096-wide formats as 4K, as single raster or as four
// quadrants.
bool Is4KFormat(KDR7VideoFormat f) {
    static const Range r[] = {{80, 109}, {200, 271}, {300, 307}};
    return InRanges(r, f);
}

bool Is8KFormat(KDR7VideoFormat f) {
    static const Range r[] = {{350, 360}, {400, 414}};
    return InRanges(r, f);
}

// A and B are two ways of carrying the higher progressive rates. Many formats belong to neither,
// such as 1080p_2500, so a false result here does not imply that IsVideoFormatB is true.
bool IsVideoFormatA(KDR7VideoFormat f) {
    static const Range r[] = {{23, 25},   {100, 107}, {110, 111}, {114, 116}, {210, 212},
                              {260, 264}, {355, 357}, {405, 409}};
    return InRanges(r, f);
}

bool IsVideoFormatB(KDR7VideoFormat f) {
    static const Range r[] = {{18, 20}, {117, 121}, {213, 215}, {267, 271}, {300, 307}, {358, 360}, {410, 414}};
    return InRanges(r, f);
}

bool IsVideoFormatJ2KSupported(KDR7VideoFormat f) {
    static const Range r[] = {{1, 5}, {8, 14}, {17, 17}, {21, 26}, {32, 33}, {110, 114}};
    return InRanges(r, f);
}

// This list and the one in IsYCbCrFormat are exact complements. A pixel format added to one must
// be taken out of the other, or it would count as both or neither.
bool IsRGBFormat(KDR7FrameBufferFormat f) {
    static const Range r[] = {{2, 4}, {6, 7}, {12, 13}, {15, 17}, {20, 22}, {24, 24}};
    return InRanges(r, f);
}

bool IsYCbCrFormat(KDR7FrameBufferFormat f) {
    // The last range is open at the top, so values from 25 upward, unknown ones included, count as
    // YCbCr.
    static const Range r[] = {{0, 1}, {5, 5}, {8, 11}, {14, 14}, {18, 19}, {23, 23}, {25, 0xFFFFFFFFu}};
    return InRanges(r, f);
}

// Independent of the colour model: format 14 carries alpha here and is listed as YCbCr above,
// while the other five are RGB.
bool IsAlphaChannelFormat(KDR7FrameBufferFormat f) { return f == 2 || f == 3 || f == 6 || f == 14 || f == 21 || f == 22; }

// Raw formats also fall under the RGB/YCbCr split: 24 is in the RGB list and 25 in the YCbCr one.
// Code that must treat raw data separately should ask this first.
bool IsRaw(KDR7FrameBufferFormat f) { return f == 24 || f == 25; }

bool Is8BitFrameBufferFormat(KDR7FrameBufferFormat f) {
    return f == 1 || f == 2 || f == 3 || f == 5 || f == 6 || f == 9;
}

// Looks up the mode for a format pair, comparing it with both pairs of a row. 1080psf_2997_2 (29)
// to 525_5994 (32) finds mode 0 through the second pair.
KDR7ConversionMode GetConversionMode(KDR7VideoFormat in, KDR7VideoFormat out) {
    for (const ConversionRow & r : kConversions)
        if ((r.in == in && r.out == out) || (r.otherIn != 0 && r.otherIn == in && r.otherOut == out))
            return KDR7ConversionMode(r.mode);
    return KDR7_CONVMODE_INVALID;
}

KDR7VideoFormat GetInputForConversionMode(KDR7ConversionMode mode) {
    // Reverse lookups stop at mode 30. The higher rows (31, 32 and 34-36) are reached through
    // GetConversionMode.
    if (mode > 30)
        return KDR7_FORMAT_UNKNOWN;
    for (const ConversionRow & r : kConversions)
        if (r.mode == mode)
            return KDR7VideoFormat(r.in);
    return KDR7_FORMAT_UNKNOWN;
}

KDR7VideoFormat GetOutputForConversionMode(KDR7ConversionMode mode) {
    if (mode > 30)
        return KDR7_FORMAT_UNKNOWN;
    for (const ConversionRow & r : kConversions)
        if (r.mode == mode)
            return KDR7VideoFormat(r.out);
    return KDR7_FORMAT_UNKNOWN;
}

// ================================================================= frame rates

double GetFramesPerSecond(KDR7FrameRate rate) {
    // An invalid rate answers 29.97 rather than 0, so the result can be used as a divisor. Callers
    // that must notice an unknown rate should use the overload with numerator and denominator.
    if (!IsValidRate(rate))
        return 30.0 / 1.001;
    return static_cast<double>(kRates[rate].num) / static_cast<double>(kRates[rate].den);
}

// Gives the exact fraction, 30000 and 1001 for 29.97. On failure both outputs are set to 0, so
// they must not be divided before the result has been checked.
bool GetFramesPerSecond(KDR7FrameRate rate, unsigned int & numerator, unsigned int & denominator) {
    if (!IsValidRate(rate)) {
        numerator = denominator = 0;
        return false;
    }
    numerator = kRates[rate].num;
    denominator = kRates[rate].den;
    return true;
}

uint32_t GetScaleFromFrameRate(KDR7FrameRate rate) { return IsValidRate(rate) ? kRates[rate].scale : 0; }

// Finds a frame rate from a scale/duration pair such as 30000/1001. The integer division below
// loses the fraction, so hint, normally the rate last known, decides between the whole rates and
// the 1.001 family.
KDR7FrameRate GetFrameRateFromScale(long scale, long duration, KDR7FrameRate hint) {
    // With a duration of 100 the scale is already in the form of the table, so 2997 matches
    // exactly and hint is not needed. An unlisted scale gives 60.
    if (duration == 100) {
        for (uint32_t r = 1; r <= 14; ++r)
            if (kRates[r].scale == static_cast<unsigned long>(scale) && scale > 0)
                return KDR7FrameRate(r);
        return KDR7_FRAMERATE_6000;
    }
    // Avoids a division by zero. The hint is handed back as it came, without a range check.
    if (duration == 0)
        return hint;
    // Whole frames per second, times 100 (e.g. 30000/1001 -> 2900).
    const long quotient = (scale == LONG_MIN && duration == -1) ? LONG_MAX : scale / duration;
    // The quotient was taken special care of for LONG_MIN / -1, which overflows. The limits of 1e9
    // that follow keep the cast back to long in range even where long has 32 bits.
    double scaled = static_cast<double>(static_cast<float>(quotient)) * 100.0;
    if (scaled > 1e9)
        scaled = 1e9;
    if (scaled < -1e9)
        scaled = -1e9;
    const long v = static_cast<long>(scaled);
    // Without a usable hint the family cannot be chosen, so the answer is 60.
    if (hint == 0 || hint > 14)
        return KDR7_FRAMERATE_6000;
    // These are the rates whose table row has a denominator of 1001, leaving out 16 and 18, which
    // the test above has already excluded.
    const bool is1001 = (hint == 2 || hint == 4 || hint == 7 || hint == 10 || hint == 12 || hint == 14);
    if (is1001) {
        // The limits allow for the lost fraction: 30000/1001 gives 29, hence 2900, which falls
        // between 2498 and 3097 and yields 29.97. Negative values end in the lowest rate.
        if (v <= 1598) return KDR7_FRAMERATE_1498;
        if (v <= 2498) return KDR7_FRAMERATE_2398;
        if (v <= 3097) return KDR7_FRAMERATE_2997;
        if (v <= 4895) return KDR7_FRAMERATE_4795;
        if (v < 6095) return KDR7_FRAMERATE_5994;
        return KDR7_FRAMERATE_11988;
    }
    // The same kind of steps for whole rates, with extra ones for 25 and 50. The order from low to
    // high matters, since each test relies on the earlier ones having failed; 25/1 gives 2500,
    // above 2450 and within 2600.
    if (v <= 1600) return KDR7_FRAMERATE_1500;
    if (v <= 2450) return KDR7_FRAMERATE_2400;
    if (v <= 2600) return KDR7_FRAMERATE_2500;
    if (v <= 3100) return KDR7_FRAMERATE_3000;
    if (v <= 4900) return KDR7_FRAMERATE_4800;
    if (v <= 5100) return KDR7_FRAMERATE_5000;
    if (v < 6101) return KDR7_FRAMERATE_6000;
    return KDR7_FRAMERATE_12000;
}

KDR7FrameRate GetKDR7FrameRateFromNumeratorDenominator(unsigned int numerator, unsigned int denominator) {
    // Numerators are hundredths of a frame here, so 2398/100 is recognised. Unlike
    // GetFrameRateFromScale, an unlisted value gives KDR7_FRAMERATE_UNKNOWN instead of 60.
    if (denominator == 100) {
        for (uint32_t r = 1; r <= 14; ++r)
            if (kRates[r].scale == numerator)
                return KDR7FrameRate(r);
        return KDR7_FRAMERATE_UNKNOWN;
    }
    if (denominator == 1) {
        switch (numerator) {
        case 60: return KDR7_FRAMERATE_6000;
        case 50: return KDR7_FRAMERATE_5000;
        case 48: return KDR7_FRAMERATE_4800;
        case 30: return KDR7_FRAMERATE_3000;
        case 25: return KDR7_FRAMERATE_2500;
        case 24: return KDR7_FRAMERATE_2400;
        case 15: return KDR7_FRAMERATE_1500;
        case 120: return KDR7_FRAMERATE_12000;
        default: return KDR7_FRAMERATE_UNKNOWN;
        }
    }
    // For numerators in thousands, a denominator of 1000 selects the whole rate, and other
    // denominators reaching this point are taken as 1001: 30000/1000 is 30 and 30000/1001 is
    // 29.97.
    const bool k1000 = denominator == 1000;
    switch (numerator) {
    case 15000: return k1000 ? KDR7_FRAMERATE_1500 : KDR7_FRAMERATE_1498;
    case 24000: return k1000 ? KDR7_FRAMERATE_2400 : KDR7_FRAMERATE_2398;
    case 30000: return k1000 ? KDR7_FRAMERATE_3000 : KDR7_FRAMERATE_2997;
    case 48000: return k1000 ? KDR7_FRAMERATE_4800 : KDR7_FRAMERATE_4795;
    case 60000: return k1000 ? KDR7_FRAMERATE_6000 : KDR7_FRAMERATE_5994;
    case 120000: return k1000 ? KDR7_FRAMERATE_12000 : KDR7_FRAMERATE_11988;
    // 25 and 50 have no 1.001 variant, so they are accepted with a denominator of 1000 and are
    // unknown otherwise.
    case 25000: return k1000 ? KDR7_FRAMERATE_2500 : KDR7_FRAMERATE_UNKNOWN;
    case 50000: return k1000 ? KDR7_FRAMERATE_5000 : KDR7_FRAMERATE_UNKNOWN;
    default: return KDR7_FRAMERATE_UNKNOWN;
    }
}

KDR7FrameRate GetFrameRateFamily(KDR7FrameRate rate) { return FamilyOf(rate); }

// Two rates can be used together when they belong to one family: 30 and 60 do, 29.97 and 30 do
// not. Equal rates pass before the range check, even unknown ones.
bool IsMultiFormatCompatible(KDR7FrameRate a, KDR7FrameRate b) {
    if (a == b)
        return true;
    if (a < 1 || a > 14 || b < 1 || b > 14)
        return false;
    const KDR7FrameRate family = FamilyOf(a);
    // The families cover rates 1-14, so an unknown family here means they could not be built yet.
    // Without this test two such results would compare equal and different rates would pass.
    return family != KDR7_FRAMERATE_UNKNOWN && family == FamilyOf(b);
}

bool IsMultiFormatCompatible(KDR7VideoFormat a, KDR7VideoFormat b) {
    // Needed because the rate comparison accepts equal values, so two unknown formats would
    // otherwise be reported as compatible.
    if (a == KDR7_FORMAT_UNKNOWN || b == KDR7_FORMAT_UNKNOWN)
        return false;
    return IsMultiFormatCompatible(GetKDR7FrameRateFromVideoFormat(a), GetKDR7FrameRateFromVideoFormat(b));
}

// ======================================================================= audio

uint32_t GetAudioSamplesPerFrame(KDR7FrameRate rate, KDR7AudioRate audioRate, unsigned int frameNumber, bool smpte372) {
    // The rate has to be doubled before the lookup, since it selects the row of the cadence table.
    if (smpte372)
        rate = Smpte372Rate(rate);
    const uint16_t * c = CadenceOf(rate, audioRate);
    // The position in the five-frame cadence follows from the frame number alone, so calls may
    // come in any order. Frame 7 at 29.97 and 48 kHz is position 2, which is 1602 samples. An
    // unsupported pair gives 0.
    return c ? c[frameNumber % 5] : 0;
}

// Sums the samples of the frames before frameNumber, leaving out that frame itself, so the result
// is also the index of its first sample. Frame 0 gives 0.
uint64_t GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(KDR7FrameRate rate, KDR7AudioRate audioRate,
                                                          unsigned int frameNumber) {
    const uint16_t * c = CadenceOf(rate, audioRate);
    if (!c)
        return 0;
    uint64_t cadenceSum = 0;
    for (int i = 0; i < 5; ++i)
        cadenceSum += c[i];
    // Whole cadences are multiplied instead of looped over, in 64 bits so that large frame numbers
    // do not overflow. For frame 7 at 29.97 and 48 kHz: one cadence of 8008, plus 1602 + 1601 for
    // positions 0 and 1, makes 11211.
    uint64_t total = uint64_t(frameNumber / 5) * cadenceSum;
    for (unsigned int i = 0; i < frameNumber % 5; ++i)
        total += c[i];
    return total;
}

// An unlisted audio rate gives 0, so check the result before dividing by it.
double GetAudioSamplesPerSecond(KDR7AudioRate audioRate) {
    switch (audioRate) {
    case KDR7_AUDIO_48K: return 48000.0;
    case KDR7_AUDIO_96K: return 96000.0;
    case KDR7_AUDIO_192K: return 192000.0;
    default: return 0.0;
    }
}

// Tells how often recorded frame k is repeated to fill a faster transport. The uneven patterns
// average to the exact ratio: 24 into 60 alternates 2 and 3, five output frames for two recorded
// ones. A combination that is not listed gives 0.
uint32_t GetVaricamRepeatCount(KDR7FrameRate recorded, KDR7FrameRate transport, unsigned int k) {
    if (transport == KDR7_FRAMERATE_6000) {
        switch (recorded) {
        case KDR7_FRAMERATE_6000: return 1;
        case KDR7_FRAMERATE_3000: return 2;
        // The pattern 2, 3, 2, 3, 2 gives 12 output frames for 5 recorded ones, which is 60 for
        // 25.
        case KDR7_FRAMERATE_2500: return (k % 5 == 1 || k % 5 == 3) ? 3 : 2;
        case KDR7_FRAMERATE_2400: return (k % 2) ? 3 : 2;
        // One frame in five is doubled, giving 6 for 5; the 48 line below doubles one in four,
        // giving 5 for 4.
        case KDR7_FRAMERATE_5000: return (k % 5 == 0) ? 2 : 1;
        case KDR7_FRAMERATE_4800: return (k % 4 == 0) ? 2 : 1;
        case KDR7_FRAMERATE_1500: return 4;
        default: return 0;
        }
    }
    if (transport == KDR7_FRAMERATE_5994) {
        switch (recorded) {
        case KDR7_FRAMERATE_5994: return 1;
        case KDR7_FRAMERATE_2997: return 2;
        case KDR7_FRAMERATE_2398: return (k % 2) ? 3 : 2;
        case KDR7_FRAMERATE_4795: return (k % 4 == 0) ? 2 : 1;
        case KDR7_FRAMERATE_1498: return 4;
        default: return 0;
        }
    }
    if (transport == KDR7_FRAMERATE_5000 && recorded == KDR7_FRAMERATE_2500)
        return 2;
    return 0;
}

uint32_t AddAudioTone(unsigned int * buffer, unsigned int & currentSample, unsigned int numSamples, double sampleRate,
                      double amplitude, double frequency, unsigned int numBits, bool byteSwap, unsigned int numChannels) {
    // The size of the block, returned even when there is no buffer, so a caller can ask for it
    // without writing. 100 samples in 2 channels make 800 bytes.
    const uint32_t bytes = numSamples * numChannels * 4;
    // Leaves currentSample untouched, so a size query does not move the phase of the tone.
    if (!buffer || numSamples == 0)
        return bytes;
    GenerateTone<uint32_t>(currentSample, numSamples, sampleRate, amplitude, frequency, numBits,
                           [&](unsigned int s, uint32_t word) {
                               if (byteSwap)
                                   word = Swap32(word);
                               // Channels are interleaved and carry the same word. The widening to
                               // size_t comes before the multiplication, so a long block does not
                               // wrap at 32 bits.
                               unsigned int * frame = buffer + size_t(s) * numChannels;
                               for (unsigned int ch = 0; ch < numChannels; ++ch)
                                   frame[ch] = word;
                           });
    return bytes;
}

uint32_t AddAudioTone(unsigned short * buffer, unsigned int & currentSample, unsigned int numSamples,
                      double sampleRate, double amplitude, double frequency, unsigned int numBits, bool byteSwap,
                      unsigned int numChannels) {
    // Two bytes per sample word: report what was actually written.
    const uint32_t bytes = numSamples * numChannels * 2;
    // The pointer type picks the overload, and with it the size reported: the same 100 samples in
    // 2 channels give 400 bytes here instead of 800.
    if (!buffer || numSamples == 0)
        return bytes;
    GenerateTone<uint16_t>(currentSample, numSamples, sampleRate, amplitude, frequency, numBits,
                           [&](unsigned int s, uint16_t word) {
                               if (byteSwap)
                                   word = Swap16(word);
                               unsigned short * frame = buffer + size_t(s) * numChannels;
                               for (unsigned int ch = 0; ch < numChannels; ++ch)
                                   frame[ch] = word;
                           });
    return bytes;
}

// Writes a separate tone to each channel. amplitudes and frequencies must have an entry for every
// channel up to the 16th; later entries are not read.
uint32_t AddAudioTone(unsigned int * buffer, unsigned int & currentSample, unsigned int numSamples, double sampleRate,
                      const double * amplitudes, const double * frequencies, unsigned int numBits, bool byteSwap,
                      unsigned int numChannels) {
    const uint32_t bytes = numSamples * numChannels * 4;
    if (!buffer || !amplitudes || !frequencies || numSamples == 0)
        return bytes;
    // One phase per channel in fixed arrays: channels past the 16th are left
    // as they are rather than written from outside the arrays. The result stays
    // the block's span (frames x channels x 4), which callers step by.
    constexpr unsigned int kMaxChannels = 16;
    const unsigned int toned = numChannels < kMaxChannels ? numChannels : kMaxChannels;
    double phase[kMaxChannels];
    double samplesPerCycle[kMaxChannels];
    for (unsigned int ch = 0; ch < toned; ++ch) {
        // All channels start from the shared sample counter, so after a frequency change between
        // calls a channel's phase is recomputed from the counter and may jump.
        phase[ch] = static_cast<double>(currentSample);
        samplesPerCycle[ch] = sampleRate / frequencies[ch];
    }
    const double full = FullScale(numBits);
    for (unsigned int s = 0; s < numSamples; ++s) {
        // Steps by the full channel count, not by toned, so that the frame layout holds even when
        // there are more than 16 channels.
        unsigned int * frame = buffer + size_t(s) * numChannels;
        for (unsigned int ch = 0; ch < toned; ++ch) {
            const double v = std::sin(phase[ch] / samplesPerCycle[ch] * 2.0 * M_PI) * amplitudes[ch] * full;
            uint32_t word = static_cast<uint32_t>(ToneSample(v));
            frame[ch] = byteSwap ? Swap32(word) : word;
            AdvancePhase(phase[ch], samplesPerCycle[ch]);
        }
        // Counted once per frame, after the channel loop, because the counter is in frames and not
        // in single channel words.
        ++currentSample;
    }
    return bytes;
}

uint32_t AddAudioTestPattern(unsigned int * buffer, unsigned int & currentSample, unsigned int numSamples,
                             unsigned int modulus, bool byteSwap, unsigned int numChannels) {
    const uint32_t bytes = numSamples * numChannels * 4;
    // Safer: no buffer, or a modulus of 0 (no pattern, a division by 0), writes
    // nothing and answers 0 bytes, not the bytes of frames it never wrote.
    if (!buffer || modulus == 0)
        return 0;
    for (unsigned int s = 0; s < numSamples; ++s) {
        // A ramp from 0 to modulus - 1 that carries on across calls through currentSample. With a
        // modulus above 65536 just the low 16 bits are kept.
        const uint16_t value = static_cast<uint16_t>(currentSample % modulus);
        // The value belongs in the upper half of the word. Swapping the 16-bit value into the
        // lower half equals swapping the whole word: 0x1234 gives 0x12340000 unswapped and
        // 0x00003412 swapped.
        const uint32_t word = byteSwap ? uint32_t(Swap16(value)) : (uint32_t(value) << 16);
        unsigned int * frame = buffer + size_t(s) * numChannels;
        for (unsigned int ch = 0; ch < numChannels; ++ch)
            frame[ch] = word;
        ++currentSample;
    }
    return bytes;
}

int RecordCopyAudio(unsigned int * source, unsigned int * destination, int startOffset, int numBytes, int firstChannel,
                    int numChannels, bool keep24Bits) {
    // Safer: missing buffers or a negative length are refused (0, nothing copied).
    if (!source || !destination || numBytes < 0)
        return 0;
    // Position of the first wanted word relative to a group of six 32-bit words (24 bytes). A
    // nonzero startOffset means the data begins inside a group, which shifts the position:
    // firstChannel 3 with startOffset 1 gives 3 - 1 + 6 = 8.
    int offset = (startOffset == 0) ? firstChannel : firstChannel - startOffset + 6;
    int groups = numBytes / 24;
    // Number of whole words left after the last full group, 0 to 5.
    const int partial = (numBytes % 24) / 4;
    // The incomplete group at the end still reaches the first wanted word, so it counts as one
    // more. With 56 bytes and offset 0 there are 2 full groups and 2 spare words, giving 3.
    if (offset < partial) {
        ++groups;
    } else if (partial == 0 || offset < 6) {
        // An offset of 6 or more means the wanted word lies one group further on. It is brought
        // back into the group, and since no words are left over the group count stays the same.
        if (offset >= 6)
            offset -= 6;
    } else {
        // Here offset is at least 6 and there are spare words, so the extra group is counted and
        // the offset is reduced with it: offset 8 and 56 bytes become 3 groups at offset 2.
        ++groups;
        offset -= 6;
    }
    // Safer: a first copied word (6 + offset) before the source is refused: 0, nothing copied.
    if (offset < -6)
        return 0;
    if (groups > 0 && numChannels > 0) {
        size_t out = 0;
        for (int g = 1; g <= groups; ++g) {
            // Groups count from 1, so the first read is at word 6 + offset. In the example above
            // the reads start at words 8, 14 and 20. The source must be readable up to word 6 x
            // groups + offset + numChannels - 1.
            const unsigned int * words = source + size_t(6) * g + offset;
            for (int ch = 0; ch < numChannels; ++ch, ++out) {
                if (keep24Bits) {
                    destination[out] = words[ch];
                } else {
                    // For 16-bit output the upper half of the word is kept and samples are packed
                    // two bytes apart. memcpy is used because the destination is typed as 32-bit
                    // words and every second sample starts in the middle of one.
                    const uint16_t upper = static_cast<uint16_t>(words[ch] >> 16);
                    std::memcpy(reinterpret_cast<unsigned char *>(destination) + out * 2, &upper, 2);
                }
            }
        }
    }
    // The number of groups, that is samples per channel, and not bytes. The destination needs
    // groups x numChannels x 4 bytes with keep24Bits and half of that without.
    return groups;
}

// ==================================================== channels and connectors

KDR7Channel GetKDR7ChannelForIndex(unsigned int index) { return index < 8 ? KDR7Channel(index) : KDR7_CHANNEL1; }
// An out-of-range channel gives 0, the same as the first channel, so this cannot serve as a
// validity test.
unsigned int GetIndexForKDR7Channel(KDR7Channel channel) { return channel < 8 ? unsigned(channel) : 0u; }
// A plain cast, as is the next function: both rely on the enumerations numbering in step with the
// channels, and neither checks the range.
KDR7AudioSystem KDR7ChannelToAudioSystem(KDR7Channel channel) { return KDR7AudioSystem(channel); }
KDR7EmbeddedAudioInput KDR7ChannelToEmbeddedAudioInput(KDR7Channel channel) { return KDR7EmbeddedAudioInput(channel); }

KDR7Crosspoint KDR7ChannelToInputCrosspoint(KDR7Channel c) {
    return c < 8 ? KDR7Crosspoint(kInputXpt[c]) : KDR7CROSSPOINT_INVALID;
}
KDR7Crosspoint KDR7ChannelToOutputCrosspoint(KDR7Channel c) {
    return c < 8 ? KDR7Crosspoint(kOutputXpt[c]) : KDR7CROSSPOINT_INVALID;
}
// Channels past the eighth give eNumInterruptTypes as the "none" value, so compare with it before
// using the result as an interrupt.
INTERRUPT_ENUMS KDR7ChannelToInputInterrupt(KDR7Channel c) {
    return c < 8 ? INTERRUPT_ENUMS(kInputInterrupt[c]) : eNumInterruptTypes;
}
INTERRUPT_ENUMS KDR7ChannelToOutputInterrupt(KDR7Channel c) {
    return c < 8 ? INTERRUPT_ENUMS(kOutputInterrupt[c]) : eNumInterruptTypes;
}
// Relies on the eight SDI destinations being consecutive. KDR7_NUM_OUTPUTDESTINATIONS marks a
// channel without one.
KDR7OutputDestination KDR7ChannelToOutputDestination(KDR7Channel c) {
    return c < 8 ? KDR7OutputDestination(KDR7_OUTPUTDESTINATION_SDI1 + c) : KDR7_NUM_OUTPUTDESTINATIONS;
}

// The number of connectors depends on the kind: eight SDI, four HDMI and one analog. The fifth
// channel is therefore valid for SDI and invalid for HDMI.
KDR7InputSource KDR7ChannelToInputSource(KDR7Channel c, KDR7InputSourceKinds kind) {
    if (c >= 8)
        return KDR7_INPUTSOURCE_INVALID;
    switch (kind) {
    case KDR7_INPUTSOURCES_SDI: return KDR7InputSource(KDR7_INPUTSOURCE_SDI1 + c);
    case KDR7_INPUTSOURCES_HDMI: return c < 4 ? KDR7InputSource(KDR7_INPUTSOURCE_HDMI1 + c) : KDR7_INPUTSOURCE_INVALID;
    case KDR7_INPUTSOURCES_ANALOG: return c == 0 ? KDR7_INPUTSOURCE_ANALOG1 : KDR7_INPUTSOURCE_INVALID;
    default: return KDR7_INPUTSOURCE_INVALID;
    }
}

KDR7TCIndex KDR7ChannelToTimecodeIndex(KDR7Channel c, bool embeddedLTC, bool isField2) {
    if (c >= 8)
        return KDR7_TCINDEX_INVALID;
    // embeddedLTC takes precedence, and isField2 is then ignored. For channel index 4 the results
    // are 15 for LTC, 9 for VITC and 23 for the second VITC.
    if (embeddedLTC)
        return KDR7TCIndex(kLtc[c]);
    return KDR7TCIndex(isField2 ? 19 + c : kVitc[c]);
}

// Collects the three timecode indexes of one SDI connector: 9, 15 and 23 for channel index 4. A
// channel past the eighth gives an empty set.
std::set<KDR7TCIndex> GetTCIndexesForSDIConnector(KDR7Channel c) {
    std::set<KDR7TCIndex> s;
    if (c < 8) {
        s.insert(KDR7TCIndex(kVitc[c]));
        s.insert(KDR7TCIndex(19 + c));
        s.insert(KDR7TCIndex(kLtc[c]));
    }
    return s;
}

namespace {
// Zero-based connector number of a source within its kind; -1 when invalid.
int SourceNumber(KDR7InputSource s) {
    // Numbers restart at 0 for each kind, so ANALOG1, HDMI1 and SDI1 all give 0. Callers for which
    // the kind matters must test it themselves.
    if (s == KDR7_INPUTSOURCE_ANALOG1) return 0;
    if (s >= KDR7_INPUTSOURCE_HDMI1 && s <= KDR7_INPUTSOURCE_HDMI4) return int(s - KDR7_INPUTSOURCE_HDMI1);
    if (s >= KDR7_INPUTSOURCE_SDI1 && s <= KDR7_INPUTSOURCE_SDI8) return int(s - KDR7_INPUTSOURCE_SDI1);
    return -1;
}
bool IsSDISource(KDR7InputSource s) { return s >= KDR7_INPUTSOURCE_SDI1 && s <= KDR7_INPUTSOURCE_SDI8; }
bool IsHDMISource(KDR7InputSource s) { return s >= KDR7_INPUTSOURCE_HDMI1 && s <= KDR7_INPUTSOURCE_HDMI4; }
}  // namespace

// The kind of connector is lost: HDMI2 and SDI2 both map to channel index 1. The audio system
// below is derived in the same way.
KDR7Channel KDR7InputSourceToChannel(KDR7InputSource s) {
    const int n = SourceNumber(s);
    return n < 0 ? KDR7_CHANNEL_INVALID : KDR7Channel(n);
}

KDR7AudioSystem KDR7InputSourceToAudioSystem(KDR7InputSource s) {
    const int n = SourceNumber(s);
    return n < 0 ? KDR7_AUDIOSYSTEM_INVALID : KDR7AudioSystem(n);
}

KDR7EmbeddedAudioInput KDR7InputSourceToEmbeddedAudioInput(KDR7InputSource s) {
    // Analog has to be refused explicitly, because its connector number 0 would otherwise be taken
    // for the first embedded input.
    if (!IsSDISource(s) && !IsHDMISource(s))
        return KDR7_EMBEDDED_AUDIO_INPUT_INVALID;
    return KDR7EmbeddedAudioInput(SourceNumber(s));
}

KDR7AudioSource KDR7InputSourceToAudioSource(KDR7InputSource s) {
    if (s == KDR7_INPUTSOURCE_ANALOG1) return KDR7_AUDIO_ANALOG;
    if (IsHDMISource(s)) return KDR7_AUDIO_HDMI;
    if (IsSDISource(s)) return KDR7_AUDIO_EMBEDDED;
    return KDR7_AUDIO_SOURCE_INVALID;
}

// Uses the input crosspoint of the same-numbered channel whatever the kind, so HDMI1, ANALOG1 and
// SDI1 all give crosspoint 2.
KDR7Crosspoint KDR7InputSourceToChannelSpec(KDR7InputSource s) {
    const int n = SourceNumber(s);
    return n < 0 ? KDR7CROSSPOINT_INVALID : KDR7Crosspoint(kInputXpt[n]);
}

KDR7ReferenceSource KDR7InputSourceToReferenceSource(KDR7InputSource s) {
    // The enumerators are listed by name, so the result does not depend on how the reference
    // sources are numbered.
    static const KDR7ReferenceSource kHdmi[4] = {KDR7_REFERENCE_HDMI_INPUT, KDR7_REFERENCE_HDMI_INPUT2,
                                                 KDR7_REFERENCE_HDMI_INPUT3, KDR7_REFERENCE_HDMI_INPUT4};
    static const KDR7ReferenceSource kSdi[8] = {KDR7_REFERENCE_INPUT1, KDR7_REFERENCE_INPUT2, KDR7_REFERENCE_INPUT3,
                                                KDR7_REFERENCE_INPUT4, KDR7_REFERENCE_INPUT5, KDR7_REFERENCE_INPUT6,
                                                KDR7_REFERENCE_INPUT7, KDR7_REFERENCE_INPUT8};
    if (s == KDR7_INPUTSOURCE_ANALOG1) return KDR7_REFERENCE_ANALOG_INPUT;
    if (IsHDMISource(s)) return kHdmi[SourceNumber(s)];
    if (IsSDISource(s)) return kSdi[SourceNumber(s)];
    return KDR7_REFERENCE_INVALID;
}

KDR7TCIndex KDR7InputSourceToTimecodeIndex(KDR7InputSource s, bool embeddedLTC) {
    // The analog input has its own LTC index, and embeddedLTC makes no difference to it. HDMI
    // sources have no timecode index and are refused on the next line.
    if (s == KDR7_INPUTSOURCE_ANALOG1) return KDR7_TCINDEX_LTC1;
    if (!IsSDISource(s)) return KDR7_TCINDEX_INVALID;
    const int n = SourceNumber(s);
    return KDR7TCIndex(embeddedLTC ? kLtc[n] : kVitc[n]);
}

// Returns 0xFFFFFFFF for an invalid source instead of falling back to 0, so failure can be told
// from the first connector here.
unsigned int GetIndexForKDR7InputSource(KDR7InputSource s) {
    const int n = SourceNumber(s);
    return n < 0 ? 0xFFFFFFFFu : unsigned(n);
}

// Reverses GetIndexForKDR7InputSource, but the kind must be supplied because the index alone does
// not carry it.
KDR7InputSource GetKDR7InputSourceForIndex(unsigned int index, KDR7InputSourceKinds kind) {
    if (kind == KDR7_INPUTSOURCES_SDI && index < 8) return KDR7InputSource(KDR7_INPUTSOURCE_SDI1 + index);
    if (kind == KDR7_INPUTSOURCES_HDMI && index < 4) return KDR7InputSource(KDR7_INPUTSOURCE_HDMI1 + index);
    if (kind == KDR7_INPUTSOURCES_ANALOG && index == 0) return KDR7_INPUTSOURCE_ANALOG1;
    return KDR7_INPUTSOURCE_INVALID;
}

KDR7InputSource GetKDR7HDMIInputSourceForIndex(unsigned int index) {
    return GetKDR7InputSourceForIndex(index, KDR7_INPUTSOURCES_HDMI);
}

KDR7Channel KDR7OutputDestinationToChannel(KDR7OutputDestination d) {
    // The analog and HDMI outputs have no channel number of their own and are assigned to channel
    // 1.
    if (d == KDR7_OUTPUTDESTINATION_ANALOG || d == KDR7_OUTPUTDESTINATION_HDMI) return KDR7_CHANNEL1;
    if (d >= KDR7_OUTPUTDESTINATION_SDI1 && d <= KDR7_OUTPUTDESTINATION_SDI8)
        return KDR7Channel(d - KDR7_OUTPUTDESTINATION_SDI1);
    return KDR7_CHANNEL_INVALID;
}

KDR7Channel KDR7TimecodeIndexToChannel(KDR7TCIndex index) {
    // The two analog LTC indexes are not in the connector tables, so they are handled first and
    // assigned to channel 1.
    if (index == KDR7_TCINDEX_LTC1 || index == KDR7_TCINDEX_LTC2) return KDR7_CHANNEL1;
    return KDR7Channel(SdiConnectorOfTCIndex(index));
}

KDR7InputSource KDR7TimecodeIndexToInputSource(KDR7TCIndex index) {
    if (index == KDR7_TCINDEX_LTC1 || index == KDR7_TCINDEX_LTC2) return KDR7_INPUTSOURCE_ANALOG1;
    // The result is checked before it is added to SDI1, since 8 would give a value beyond the
    // eight SDI sources.
    const uint32_t ch = SdiConnectorOfTCIndex(index);
    return ch < 8 ? KDR7InputSource(KDR7_INPUTSOURCE_SDI1 + ch) : KDR7_INPUTSOURCE_INVALID;
}

// ============================================================= crosspoints

KDR7Channel KDR7CrosspointToKDR7Channel(KDR7Crosspoint x) {
    // Input and output crosspoints of a channel lead to the same result: 8 (input) and 6 (output)
    // are both channel index 2. The numbers 4 and 5 are in neither table and give
    // KDR7_CHANNEL_INVALID.
    for (uint32_t ch = 0; ch < 8; ++ch)
        if (kInputXpt[ch] == x || kOutputXpt[ch] == x)
            return KDR7Channel(ch);
    return KDR7_CHANNEL_INVALID;
}

// Not the opposite of IsKDR7CrosspointOutput: 4, 5 and numbers above 17 are neither input nor
// output.
bool IsKDR7CrosspointInput(KDR7Crosspoint x) {
    for (uint32_t v : kInputXpt)
        if (v == x)
            return true;
    return false;
}

bool IsKDR7CrosspointOutput(KDR7Crosspoint x) {
    for (uint32_t v : kOutputXpt)
        if (v == x)
            return true;
    return false;
}

// Works on the output side; an index past the eighth falls back to the first channel's crosspoint.
KDR7Crosspoint GetKDR7CrosspointChannelForIndex(unsigned int index) {
    return index < 8 ? KDR7Crosspoint(kOutputXpt[index]) : KDR7CROSSPOINT_CHANNEL1;
}

unsigned int GetIndexForKDR7CrosspointChannel(KDR7Crosspoint x) {
    for (uint32_t i = 0; i < 8; ++i)
        if (kOutputXpt[i] == x)
            return i;
    // The same answer as for the first output crosspoint. Where that matters, ask
    // IsKDR7CrosspointOutput first.
    return 0;
}

KDR7Crosspoint GetKDR7CrosspointInputForIndex(unsigned int index) {
    return index < 8 ? KDR7Crosspoint(kInputXpt[index]) : KDR7CROSSPOINT_INPUT1;
}

// An input crosspoint that is not in the table gives 0, just like INPUT1, so IsKDR7CrosspointInput
// is needed to tell them apart.
unsigned int GetIndexForKDR7CrosspointInput(KDR7Crosspoint x) {
    for (uint32_t i = 0; i < 8; ++i)
        if (kInputXpt[i] == x)
            return i;
    return 0;
}

namespace {
// Outputs and inputs in one sequence, in blocks of four: outputs 1-4, inputs 1-4, outputs 5-8,
// inputs 5-8. Index 4 is therefore crosspoint 2, the first input.
const uint32_t kCombinedXpt[16] = {0, 1, 6, 7, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
}

// Uses the combined order, so its indexes cannot be exchanged with those of the separate input and
// output functions: index 8 is crosspoint 10 here and out of range there.
KDR7Crosspoint GetKDR7CrosspointForIndex(unsigned int index) {
    return index < 16 ? KDR7Crosspoint(kCombinedXpt[index]) : KDR7CROSSPOINT_CHANNEL1;
}

// Reverses GetKDR7CrosspointForIndex for the 16 listed crosspoints. Others give 0, which is also
// the index of crosspoint 0.
unsigned int GetIndexForKDR7Crosspoint(KDR7Crosspoint x) {
    for (uint32_t i = 0; i < 16; ++i)
        if (kCombinedXpt[i] == x)
            return i;
    return 0;
}
