/*
 * Checks the image type table and the arithmetic built on it against literal expected values, so a
 * changed row, mapping or rounding rule shows up as a specific failing case. Most tests walk a
 * local array of cases, and a trace or streamed values tell which one failed. The table, mapping
 * and size tests only read. The support test writes the support field of the global ImageTypes
 * table through ImageTypesSetSupport, first from two devices and then from a null pointer, which
 * leaves that field zero in each row.
 */
#include "engine/graphics/image_type.h"

#include <gtest/gtest.h>

#include "engine/platform/gpu/gpu_null.h"

#include <string>

namespace Ko {
namespace {

// Copies the name into a string so that EXPECT_EQ compares characters, where two raw pointers
// would compare by address. The copy needs a non-null pointer, so ImageTypeName has to return text
// even for a row without a name.
std::u16string Name(Int type) { return ImageTypeName(type); }

TEST(ImageTypeTable, RowsKeepTheirNumbersAndShape) {
  // Spot checks across the table: every kind of row, both ends and the gap.
  struct Row {
    ImageType type;
    const char16_t *name;
    Byte compressed, bytePP, bitPP, channels, precision;
    Int format;
  };
  // bytePP cannot be derived from bitPP in compressed rows: BC1 and BC4 both take 4 bits per
  // pixel, yet hold 0 and 1. In the uncompressed rows here bitPP is exactly 8 * bytePP, as in
  // F32_3 with 12 and 96.
  const Row rows[] = {
      {None, u"None", 0, 0, 0, 0, 0, 0},
      {R8G8B8A8, u"R8G8B8A8", 0, 4, 32, 4, 0, 28},
      {R8G8B8A8_SRGB, u"R8G8B8A8_SRGB", 0, 4, 32, 4, 0, 29},
      {R8G8B8, u"R8G8B8", 0, 3, 24, 3, 0, 0},
      {R10G10B10A2, u"R10G10B10A2", 0, 4, 32, 4, 1, 24},
      {I24, u"I24", 0, 3, 24, 1, 3, 0},
      {F32_3, u"F32_3", 0, 12, 96, 3, 4, 6},
      {F32_4_SRGB, u"F32_4_SRGB", 0, 16, 128, 4, 4, 0},
      {BC1, u"BC1", 1, 0, 4, 4, 0, 71},
      {BC4, u"BC4", 1, 1, 4, 1, 0, 80},
      {BC6, u"BC6", 1, 1, 8, 3, 2, 95},
      {BC7_SRGB, u"BC7_SRGB", 1, 1, 8, 4, 0, 99},
      {ETC2, u"ETC2", 1, 0, 4, 3, 0, 0},
      {ETC2_A8_SRGB, u"ETC2_A8_SRGB", 1, 1, 8, 4, 0, 0},
      {PVRTC1_2, u"PVRTC1_2", 1, 0, 2, 4, 0, 0},
      {PVRTC1_4_SRGB, u"PVRTC1_4_SRGB", 1, 0, 4, 4, 0, 0},
      {R8G8B8A8_SIGN, u"R8G8B8A8_SIGN", 0, 4, 32, 4, 0, 31},
      {B8G8R8A8_SRGB, u"B8G8R8A8_SRGB", 0, 4, 32, 4, 0, 91},
      {B4G4R4A4, u"B4G4R4A4", 0, 2, 16, 4, 0, 0},
      {D24S8, u"D24S8", 0, 4, 32, 2, 3, 45},
      {D32, u"D32", 0, 4, 32, 1, 4, 40},
      {ETC1, u"ETC1", 1, 0, 4, 3, 0, 0},
      {R9G9B9E5F, u"R9G9B9E5F", 0, 4, 32, 3, 1, 67},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(Int(r.type));
    const ImageTypeInfo &t = ImageTypes[r.type];
    EXPECT_EQ(Name(r.type), r.name);
    EXPECT_EQ(t.compressed, r.compressed);
    EXPECT_EQ(t.bytePP, r.bytePP);
    EXPECT_EQ(t.bitPP, r.bitPP);
    EXPECT_EQ(t.channels, r.channels);
    EXPECT_EQ(t.precision, r.precision);
    EXPECT_EQ(t.format, r.format);
  }
  // Per-channel bits are not part of Row, so a few are checked by hand. They need not match the
  // digits in the name: r of R9G9B9E5F is 14, not 9. For D24S8 the two parts add up to its bitPP,
  // 24 + 8 = 32.
  EXPECT_EQ(ImageTypes[R9G9B9E5F].r, 14);
  EXPECT_EQ(ImageTypes[L8].g, 8);
  EXPECT_EQ(ImageTypes[D24S8].d, 24);
  EXPECT_EQ(ImageTypes[D24S8].s, 8);
}

TEST(ImageTypeTable, UnusedRowHasNoNameAndIsNeverValid) {
  EXPECT_EQ(ImageTypes[IMAGE_TYPE_UNUSED].name, nullptr);
  // The table row holds a null name, but the lookup answers "?" for it. The next two calls are
  // just past the end and just before the start, so the lookup must check the range before it
  // indexes.
  EXPECT_EQ(Name(IMAGE_TYPE_UNUSED), u"?");
  EXPECT_EQ(Name(IMAGE_TYPE_NUM), u"?");
  EXPECT_EQ(Name(-1), u"?");
  EXPECT_FALSE(ImageTypeValid(IMAGE_TYPE_UNUSED));
  // None is a real row with a name, yet it does not count as a valid type.
  EXPECT_FALSE(ImageTypeValid(None));
  EXPECT_FALSE(ImageTypeValid(IMAGE_TYPE_NUM));
  EXPECT_TRUE(ImageTypeValid(R9G9B9E5F));
  for (Int t = 0; t < IMAGE_TYPE_NUM; ++t) {
    // The gap is the one row allowed to have no name; a new row added without one fails here.
    if (t == IMAGE_TYPE_UNUSED) continue;
    EXPECT_NE(ImageTypes[t].name, nullptr) << t;
  }
}

TEST(ImageTypeTable, SRGBTwinsAreMutual) {
  Int srgbCount = 0;
  // The loop also passes the unused row, so the sRGB helpers must accept each index below
  // IMAGE_TYPE_NUM.
  for (Int i = 0; i < IMAGE_TYPE_NUM; ++i) {
    ImageType t = ImageType(i);
    ImageType linear = ImageTypeExcludeSRGB(t);
    EXPECT_FALSE(ImageTypeIsSRGB(linear)) << i;
    if (ImageTypeIsSRGB(t)) {
      ++srgbCount;
      EXPECT_NE(linear, t) << i;
      // Toggling must lead from the sRGB type to its linear twin and back, so a twin entered in
      // one direction only is caught.
      EXPECT_EQ(ImageTypeToggleSRGB(t), linear) << i;
      EXPECT_EQ(ImageTypeToggleSRGB(linear), t) << i;
      // Twins are the same storage.
      EXPECT_EQ(ImageTypes[t].bitPP, ImageTypes[linear].bitPP) << i;
    } else if (ImageTypeToggleSRGB(t) == t) {
      // Reached by types without a twin, which must stay unchanged. A linear type that has a twin
      // enters neither branch; its pair is checked when the loop comes to the sRGB side.
      EXPECT_EQ(linear, t) << i;
    }
  }
  // The loop alone would pass if ImageTypeIsSRGB returned false for everything. The fixed count
  // rules that out, and has to be raised when an sRGB type is added.
  EXPECT_EQ(srgbCount, 17);
  EXPECT_EQ(ImageTypeToggleSRGB(R8G8), R8G8);
  EXPECT_EQ(ImageTypeToggleSRGB(BC4), BC4);
  // The third argument decides whether sRGB twins count as equal. It does not loosen anything
  // else: BC1 and BC2 differ even when it is true.
  EXPECT_TRUE(ImageTypesEqual(BC1, BC1_SRGB, true));
  EXPECT_FALSE(ImageTypesEqual(BC1, BC1_SRGB, false));
  EXPECT_FALSE(ImageTypesEqual(BC1, BC2, true));
}

TEST(ImageTypeMapping, UncompressedFallbackAndTypeless) {
  struct Case {
    ImageType type, uncompressed, fallback;
    Int typeless;
  };
  // Uncompressed types map to themselves in the second column, while the fallback is a single step
  // to another type. Following it repeatedly ends at None, for example BC1, R8G8B8A8, None. The
  // fallback usually keeps the sRGB state, but F32_3_SRGB and F32_4_SRGB fall back to their linear
  // twins. Twins share one typeless number, as R8G8B8A8 and R8G8B8A8_SRGB do with 27.
  const Case cases[] = {
      {None, None, None, 0},
      {R8G8B8A8, R8G8B8A8, None, 27},
      {R8G8B8A8_SRGB, R8G8B8A8_SRGB, None, 27},
      {R8G8B8_SRGB, R8G8B8_SRGB, R8G8B8A8_SRGB, 0},
      {R10G10B10A2, R10G10B10A2, R8G8B8A8, 24},
      {F32_3_SRGB, F32_3_SRGB, F32_3, 0},
      {F32_4_SRGB, F32_4_SRGB, F32_4, 0},
      {BC1, R8G8B8, R8G8B8A8, 70},
      {BC1_SRGB, R8G8B8_SRGB, R8G8B8A8_SRGB, 70},
      {BC2, R8G8B8A8, R8G8B8A8, 73},
      {BC3_SRGB, R8G8B8A8_SRGB, R8G8B8A8_SRGB, 76},
      {BC4, R8, R8, 80},
      {BC5, R8G8, R8G8, 83},
      {BC6, F16_3, F16_4, 95},
      {BC7_SRGB, R8G8B8A8_SRGB, R8G8B8A8_SRGB, 97},
      {ETC2, R8G8B8, R8G8B8A8, 0},
      {ETC2_SRGB, R8G8B8_SRGB, R8G8B8A8_SRGB, 0},
      {ETC2_A1, R8G8B8A8, R8G8B8A8, 0},
      {ETC1, R8G8B8, R8G8B8A8, 0},
      {PVRTC1_2_SRGB, R8G8B8A8_SRGB, R8G8B8A8_SRGB, 0},
      {B8G8R8A8, B8G8R8A8, R8G8B8A8, 90},
      {B8G8R8_SRGB, B8G8R8_SRGB, R8G8B8A8_SRGB, 0},
      {D16, D16, R8G8B8A8, 53},
      {D24S8, D24S8, R8G8B8A8, 44},
      {D32, D32, R8G8B8A8, 39},
      {R9G9B9E5F, R9G9B9E5F, R8G8B8A8, 67},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.type));
    EXPECT_EQ(ImageTypeUncompressed(c.type), c.uncompressed);
    EXPECT_EQ(ImageTypeFallback(c.type), c.fallback);
    EXPECT_EQ(ImageTypeTypelessFormat(c.type), c.typeless);
  }
}

TEST(ImageTypeMapping, IgnoreGammaRules) {
  struct Case {
    ImageCopyFlags flags;
    ImageType a, b;
    Bool ignore;
  };
  // With differing sRGB states, a single flag settles the answer. With no flag or both, gamma is
  // ignored only if both types have precision 0: R8G8B8A8 against its twin gives true, while
  // R10G10B10A2, with precision 1, against R8G8B8A8_SRGB gives false.
  const Case cases[] = {
      {0, R8G8B8A8, R8G8B8A8_SRGB, true},
      {0, F32_4, F32_4_SRGB, false},
      {COPY_IGNORE_GAMMA, F32_4, F32_4_SRGB, true},
      {COPY_CONVERT_GAMMA, R8G8B8A8, R8G8B8A8_SRGB, false},
      // Both flags: precision decides.
      {COPY_IGNORE_GAMMA | COPY_CONVERT_GAMMA, R8G8B8A8, R8G8B8A8_SRGB, true},
      {COPY_IGNORE_GAMMA | COPY_CONVERT_GAMMA, F32_4, F32_4_SRGB, false},
      // Same sRGB state never converts, whatever the flags.
      {COPY_CONVERT_GAMMA, F32_4, F16_4, true},
      {COPY_CONVERT_GAMMA, R8G8B8A8_SRGB, BC1_SRGB, true},
      {0, R10G10B10A2, R8G8B8A8_SRGB, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ImageIgnoreGamma(c.flags, c.a, c.b), c.ignore) << c.flags << " " << Int(c.a) << " " << Int(c.b);
}

TEST(ImageTypeMapping, ModePredicates) {
  for (Int m = 0; m < IMAGE_MODE_NUM; ++m) {
    ImageMode mode = ImageMode(m);
    // Literal numbers pin the enum values themselves, so reordering ImageMode fails here. Mode 4
    // is both cube and soft. A mode appended to the enum is expected to be hardware and not cube
    // until these conditions are extended.
    EXPECT_EQ(ImageModeIsCube(mode), m == 2 || m == 4 || m == 6) << m;
    EXPECT_EQ(ImageModeIsSoft(mode), m == 3 || m == 4) << m;
    EXPECT_EQ(ImageModeIsHw(mode), !(m == 3 || m == 4)) << m;
  }
}

TEST(ImageTypeMapping, LockModeNesting) {
  struct Case {
    LockMode held, requested;
    Bool ok;
  };
  // A nested lock may ask only for access the held one already gives: LOCK_READ_WRITE covers
  // reading and writing, while LOCK_WRITE does not cover reading. LOCK_WRITE and LOCK_WRITE_KEEP
  // accept each other in both directions.
  const Case cases[] = {
      {LOCK_READ, LOCK_READ, true},        {LOCK_READ, LOCK_WRITE, false},
      {LOCK_READ, LOCK_READ_WRITE, false}, {LOCK_WRITE, LOCK_WRITE_KEEP, true},
      {LOCK_WRITE_KEEP, LOCK_WRITE, true}, {LOCK_WRITE, LOCK_READ, false},
      {LOCK_READ_WRITE, LOCK_READ, true},  {LOCK_READ_WRITE, LOCK_WRITE, true},
  };
  for (const Case &c : cases) EXPECT_EQ(LockModeCompatible(c.held, c.requested), c.ok) << Int(c.held) << Int(c.requested);
}

TEST(ImageSizes, LevelArithmetic) {
  struct Case {
    ImageType type;
    Int w, h, mip;
    Int hwW, hwH, pitch, rows;
  };
  // BC sizes round up to whole 4x4 blocks: BC1 at 10x6 becomes 12x8, so the pitch is 3 blocks * 8
  // bytes = 24 with 2 rows. PVRTC1 grows to a square power of two, so 100x3 becomes 128x128; that
  // is why the width function also takes the height. Its small levels stop at 16x8 for PVRTC1_2
  // and 8x8 for PVRTC1_4.
  const Case cases[] = {
      {BC1, 10, 6, 0, 12, 8, 24, 2},
      {BC1, 10, 6, 2, 4, 4, 8, 1},
      {BC1, 10, 6, 9, 4, 4, 8, 1},  // far past the chain: 1x1 rounds up to one block
      {BC3, 5, 3, 0, 8, 4, 32, 1},
      {BC4, 16, 16, 1, 8, 8, 16, 2},
      {PVRTC1_2, 20, 10, 0, 32, 32, 32, 8},
      {PVRTC1_2, 20, 10, 3, 16, 8, 16, 2},
      {PVRTC1_2, 40, 40, 0, 64, 64, 64, 16},  // 64 is a multiple of 8
      {PVRTC1_4, 100, 3, 0, 128, 128, 256, 32},
      {PVRTC1_4, 100, 3, 5, 8, 8, 16, 2},
      {R8G8B8A8, 100, 3, 0, 100, 3, 400, 3},
      {R8G8B8A8, 100, 3, 2, 25, 1, 100, 1},
      {R8G8B8, 7, 5, 0, 7, 5, 21, 5},
      {F32_4, 1, 1, 4, 1, 1, 16, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " mip " +
                 std::to_string(c.mip));
    EXPECT_EQ(ImageHwWidth(c.w, c.h, c.mip, c.type), c.hwW);
    EXPECT_EQ(ImageHwHeight(c.w, c.h, c.mip, c.type), c.hwH);
    EXPECT_EQ(ImagePitch(c.w, c.h, c.mip, c.type), c.pitch);
    EXPECT_EQ(ImageRows(c.w, c.h, c.mip, c.type), c.rows);
  }
  // One face of one level is pitch * rows * slices, here 24 * 2 * 1.
  EXPECT_EQ(ImageMipFaceSize(10, 6, 1, 0, BC1), 48);
}

TEST(ImageSizes, TotalMips) {
  struct Case {
    ImageType type;
    Int w, h, d, mips;
  };
  // The largest dimension sets the count, depth included: 4x4x32 gives 32, 16, 8, 4, 2, 1, so 6
  // levels. PVRTC1 counts from its padded size, so 100x3 has 8 levels from 128, where R8G8B8A8 has
  // 7 from 100. Zero or negative sizes give 0.
  const Case cases[] = {
      {PVRTC1_4, 100, 3, 1, 8}, {R8G8B8A8, 100, 3, 1, 7}, {R8G8B8A8, 0, 0, 0, 0}, {R8G8B8A8, 1, 1, 1, 1},
      {R8G8B8A8, 256, 64, 1, 9}, {R8G8B8A8, 4, 4, 32, 6},  {BC1, 10, 6, 1, 4},     {R8G8B8A8, -5, -5, -5, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ImageTotalMips(c.w, c.h, c.d, c.type), c.mips) << Int(c.type) << " " << c.w << "x" << c.h << "x" << c.d;
}

TEST(ImageSizes, WholeImageBytes) {
  // 8x8 RGBA: 256 + 64 + 16 + 4 bytes.
  EXPECT_EQ(ImageSize(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 4), 340);
  // Each of the six faces carries its own full mip chain.
  EXPECT_EQ(ImageSize(8, 8, 1, R8G8B8A8, IMAGE_SOFT_CUBE, 4), 340 * 6);
  EXPECT_EQ(ImageSize(8, 8, 1, R8G8B8A8, IMAGE_RT_CUBE, 1), 256 * 6);
  // 3D: level m holds max(1, d >> m) slices: 4x4x4, 2x2x2, 1x1x1.
  EXPECT_EQ(ImageSize(4, 4, 4, R8, IMAGE_3D, 3), 64 + 8 + 1);
  // 4x4x2: the third level still has one slice.
  EXPECT_EQ(ImageSize(4, 4, 2, R8, IMAGE_SOFT, 3), 32 + 4 + 1);
  // BC1 10x6 chain: 48 + 16 (8x4 -> 2 blocks) + 8 + 8.
  EXPECT_EQ(ImageSize(10, 6, 1, BC1, IMAGE_2D, 4), 80);
  EXPECT_EQ(ImageSize(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 0), 0);
  // Big sizes stay exact in 64 bits.
  EXPECT_EQ(ImageSize(65536, 65536, 1, F32_4, IMAGE_SOFT, 1), Long(65536) * 65536 * 16);
}

// A device without the S3TC family.
class NoS3TCDevice : public Platform::GpuNullDevice {
 public:
  Byte formatSupport(Int format) override { return Platform::GpuFormatSupport(format, false, true); }
};

TEST(ImageSupport, FilledFromTheDevice) {
  Platform::GpuNullDevice device;
  ImageTypesSetSupport(&device);
  EXPECT_FALSE(ImageTypes[R9G9B9E5F].support & IMAGE_SUPPORT_RT);
  EXPECT_TRUE(ImageTypes[R9G9B9E5F].support & IMAGE_SUPPORT_2D);
  EXPECT_TRUE(ImageTypes[BC1].support & IMAGE_SUPPORT_2D);
  EXPECT_TRUE(ImageTypes[BC1].support & IMAGE_SUPPORT_CUBE);
  EXPECT_FALSE(ImageTypes[BC1].support & IMAGE_SUPPORT_3D);
  EXPECT_TRUE(ImageTypes[BC7].support & IMAGE_SUPPORT_3D);
  // Types whose format is 0 end up with no support at all, even on a device that accepts the BC
  // types.
  EXPECT_EQ(ImageTypes[ETC2].format, 0);
  EXPECT_EQ(ImageTypes[ETC2].support, 0);
  EXPECT_EQ(ImageTypes[PVRTC1_4].support, 0);
  EXPECT_EQ(ImageTypes[R8G8B8].support, 0);
  EXPECT_EQ(ImageTypes[IMAGE_TYPE_UNUSED].support, 0);
  EXPECT_TRUE(ImageTypes[R8G8B8A8].support & IMAGE_SUPPORT_VERTEX);
  EXPECT_TRUE(ImageTypes[R8G8B8A8_SRGB].support & IMAGE_SUPPORT_MSRT);
  EXPECT_TRUE(ImageTypes[D24S8].support & IMAGE_SUPPORT_DS);
  EXPECT_FALSE(ImageTypes[D24S8].support & IMAGE_SUPPORT_RT);
  EXPECT_FALSE(ImageTypes[R8G8B8A8].support & IMAGE_SUPPORT_DS);

  NoS3TCDevice older;
  // The second call must replace the earlier bits, not add to them: BC1 had 2D and cube support a
  // moment ago and now has none. BC4 does not depend on the S3TC switch and keeps its support.
  ImageTypesSetSupport(&older);
  EXPECT_EQ(ImageTypes[BC1].support, 0);
  EXPECT_EQ(ImageTypes[BC3_SRGB].support, 0);
  EXPECT_NE(ImageTypes[BC4].support, 0);

  // A null device is valid input and clears the whole table, so no results from the local devices
  // remain for later tests.
  ImageTypesSetSupport(nullptr);
  for (const ImageTypeInfo &t : ImageTypes) EXPECT_EQ(t.support, 0);
}

}  // namespace
}  // namespace Ko
