// Which SIMD parts are in the build (generated with zukconv_bindings.inc).
#pragma once

#define ZUKCONV_HAVE_AMD64_INIT 1
