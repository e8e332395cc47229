// Conversion registry: 341 rows, labels, bytes-per-pixel factors, and the lookups' answers for
// unregistered routines and placeholders.
#include <set>
#include <string>

#include "portable/zukconv_portable.h"
#include "test_util.h"

namespace {

// Reinterprets a routine address as another routine shape (compared as an address only, never called).
template <class To, class From>
To as(From f) {
  // The address survives the cast, which lets a routine of one shape be looked up in the table for
  // the other.
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(f));
}

struct PackedRow {
  const char* name;
  ZUKCONV_PackedRoutine routine;
  // Expected bytes per pixel on each side. They can be fractional, and the tests compare them
  // without a tolerance.
  float src, dst;
};
struct PlanarRow {
  const char* name;
  ZUKCONV_PlanarRoutine routine;
  float src, dst;
};

// The row list is included twice. On each pass one macro produces an initialiser and the other
// expands to nothing, which sorts the mixed rows into two arrays with the right routine type.
#define ZUKCONV_ROW_PACKED(name, s, d) {"ZUKCONV_" #name, ZUKCONV_##name, s, d},
#define ZUKCONV_ROW_PLANAR(name, s, d)
const PackedRow kPacked[] = {
#include "zukconv_registry_rows.inc"
};
#undef ZUKCONV_ROW_PACKED
#undef ZUKCONV_ROW_PLANAR
#define ZUKCONV_ROW_PACKED(name, s, d)
#define ZUKCONV_ROW_PLANAR(name, s, d) {"ZUKCONV_" #name, ZUKCONV_##name, s, d},
const PlanarRow kPlanar[] = {
#include "zukconv_registry_rows.inc"
};
#undef ZUKCONV_ROW_PACKED
#undef ZUKCONV_ROW_PLANAR

TEST(ZukConvRegistry, RowCountsAndEveryRowResolves) {
  EXPECT_EQ(sizeof(kPacked) / sizeof(kPacked[0]), 232u);
  EXPECT_EQ(sizeof(kPlanar) / sizeof(kPlanar[0]), 109u);
  std::set<std::string> names;
  for (const PackedRow& r : kPacked) {
    std::string label = "stale";
    // No format has a negative size, so a lookup that returned true without filling its outputs
    // would fail the comparisons below.
    float s = -1, d = -1;
    ASSERT_TRUE(ZUKCONV_Get_Conv_Func_Label(r.routine, label)) << r.name;
    // Lookup goes by address, so two routines sharing one address would get the same label and at
    // least one of them would fail here.
    EXPECT_EQ(label, r.name);
    ASSERT_TRUE(ZUKCONV_Get_Conv_Func_Byte_Multipliers(r.routine, &s, &d));
    EXPECT_EQ(s, r.src) << r.name;
    EXPECT_EQ(d, r.dst) << r.name;
    EXPECT_FALSE(ZUKCONV_Get_Planar_Conv_Func_Label(as<ZUKCONV_PlanarRoutine>(r.routine), label));
    names.insert(r.name);
  }
  for (const PlanarRow& r : kPlanar) {
    std::string label;
    float s = -1, d = -1;
    ASSERT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Label(r.routine, label)) << r.name;
    EXPECT_EQ(label, r.name);
    ASSERT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(r.routine, &s, &d));
    EXPECT_EQ(s, r.src) << r.name;
    EXPECT_EQ(d, r.dst) << r.name;
    names.insert(r.name);
  }
  // 232 + 109 = 341, so a name repeated within a table or across both would make the set smaller.
  EXPECT_EQ(names.size(), 341u);
}

TEST(ZukConvRegistry, WorkedFactors) {
  // These factors are written out by hand, so they also catch a wrong number in the shared row
  // list, which the loop over all rows takes as its expectation. For example, three 12-bit
  // components make 36 bits, or 4.5 bytes.
  struct Case {
    ZUKCONV_PackedRoutine r;
    float s, d;
  } cases[] = {{ZUKCONV_A64B_To_RGB48_LE, 8, 6},
               {ZUKCONV_BGRF_To_ARGB8, 16, 4},
               {ZUKCONV_RGB12Packed_To_RGB48_LE, 4.5f, 6},
               {ZUKCONV_CbYCrY8_To_v210, 2, 4},
               {ZUKCONV_DPX_LE_To_BGRA8_HalfRes, 4, 4},
               {ZUKCONV_v210_709_To_RGB8, 4, 3}};
  for (const Case& c : cases) {
    float s = 0, d = 0;
    EXPECT_TRUE(ZUKCONV_Get_Conv_Func_Byte_Multipliers(c.r, &s, &d));
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(d, c.d);
  }
  float s = 0, d = 0;
  EXPECT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(ZUKCONV_420PL2_YCbYCr8_601_To_ARGB8, &s, &d));
  // In 4:2:0 four pixels share one Cb and one Cr, so 1-byte samples average 1 + 2/4 = 1.5 bytes
  // per pixel; 2-byte samples double that to 3.
  EXPECT_EQ(s, 1.5f);
  EXPECT_EQ(d, 4.0f);
  EXPECT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(ZUKCONV_v210_To_420PL3_YCbYCr10, &s, &d));
  EXPECT_EQ(s, 3.0f);
  EXPECT_EQ(d, 3.0f);
  std::string label;
  EXPECT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Label(ZUKCONV_420PL3_YCbYCr8_To_2vuy, label));
  EXPECT_EQ(label, "ZUKCONV_420PL3_YCbYCr8_To_2vuy");
}

TEST(ZukConvRegistry, UnregisteredRoutinesGiveFalseAndClearedOutputs) {
  std::string label = "held text";
  EXPECT_FALSE(ZUKCONV_Get_Conv_Func_Label(as<ZUKCONV_PackedRoutine>(ZUKCONV_Scale_BGRA_to_BGRA_Bilinear),
                                           label));
  EXPECT_EQ(label, "");
  // The failed lookup has just emptied the label, so it is filled again; otherwise the next check
  // for an empty string would prove nothing.
  label = "held text";
  EXPECT_FALSE(ZUKCONV_Get_Conv_Func_Label(ZUKCONV_TARV_RAW10_To_BGRA8, label));
  EXPECT_EQ(label, "");
  EXPECT_FALSE(ZUKCONV_Get_Conv_Func_Label(ZUKCONV_DPX_LE_CbYCrY10_709_To_BGRA8, label));
  // The registered ZUKCONV_A64B_To_RGB48_LE and this kernel are separate functions with separate
  // addresses, and the registry knows just the former.
  EXPECT_FALSE(ZUKCONV_Get_Conv_Func_Label(C_A64B_To_RGB48_LE, label));  // a kernel's own name
  float s = 7, d = 7;
  // This routine is registered, but as a planar one; the packed lookup must not find it.
  EXPECT_FALSE(ZUKCONV_Get_Conv_Func_Byte_Multipliers(
      as<ZUKCONV_PackedRoutine>(ZUKCONV_420PL2_YCbYCr8_601_To_ARGB8), &s, &d));
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(d, 0.0f);
  s = d = 7;
  EXPECT_FALSE(ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(ZUKCONV_422PL2_YCbYCr8_To_v210, &s, &d));
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(d, 0.0f);
  label = "x";
  EXPECT_FALSE(ZUKCONV_Get_Planar_Conv_Func_Label(ZUKCONV_v210_To_420PL2_YCbYCr10, label));
  EXPECT_EQ(label, "");
}

TEST(ZukConvRegistry, PlaceholdersResolveToFirstRowOfTheOtherHalf) {
  std::string label;
  float s = 0, d = 0;
  EXPECT_TRUE(ZUKCONV_Get_Conv_Func_Label(ZUKCONV_UNDEF_CONV, label));
  EXPECT_EQ(label, "ZUKCONV_UNDEF_CONV");
  // A placeholder resolves under its own name, yet its factors are not zero: the packed one
  // reports 1.5 and 2, the planar one 8 and 6, the same pair as A64B_To_RGB48_LE. A true result
  // therefore does not prove that the routine converts anything.
  EXPECT_TRUE(ZUKCONV_Get_Conv_Func_Byte_Multipliers(ZUKCONV_UNDEF_CONV, &s, &d));
  EXPECT_EQ(s, 1.5f);
  EXPECT_EQ(d, 2.0f);
  EXPECT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Label(ZUKCONV_UNDEF_P_CONV, label));
  EXPECT_EQ(label, "ZUKCONV_UNDEF_P_CONV");
  EXPECT_TRUE(ZUKCONV_Get_Planar_Conv_Func_Byte_Multipliers(ZUKCONV_UNDEF_P_CONV, &s, &d));
  EXPECT_EQ(s, 8.0f);
  EXPECT_EQ(d, 6.0f);
  // The placeholders themselves touch nothing, null pointers included.
  ZUKCONV_UNDEF_CONV(nullptr, nullptr, 100);
  ZUKCONV_UNDEF_P_CONV(nullptr, nullptr, 100, 100, 5);
}

}  // namespace
