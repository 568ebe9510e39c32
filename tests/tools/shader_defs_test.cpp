/*
 * Feeds short texts to the shader tools and checks the numbers that come out. Buffer texts are
 * parsed into definitions with std140 offsets, which then become records that also hold the CPU
 * side's sizes and strides. The last test joins such buffers with shader templates and a list of
 * techniques into a set. Texts that break a rule are expected to throw std::runtime_error.
 */
#include "tools/lib/shader_defs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/lib/shader_set.h"

namespace Ko::Tool {
namespace {
// Members the two layouts place differently are refused; the rest get the std140 offsets.
TEST(ShaderBufferLayout, RefusesWhatTheTwoPackingsPlaceApart) {
  struct Case {
    const char *members;
    bool accepted;
    // Compared only for accepted cases; the 0 in the refused ones is a filler.
    int lastOffset;
  };
  const Case cases[] = {
      {"float a\n  vec2 b", false, 0},         // std140 8, packed 4
      {"float a[2]\n  float b", false, 0},     // 32 and 20
      {"mat3 a\n  float b", false, 0},         // 48 and 44
      {"float a\n  vec3 b", false, 0},         // 16 and 4
      {"float a\n  vec4 b", true, 16},
      {"vec3 a\n  float b", true, 12},
      {"vec2 a\n  vec2 b", true, 8},
      {"float a[2]\n  vec4 b", true, 32},
      {"mat3 a\n  vec4 b", true, 48},
      {"vec3 a\n  vec2 b", true, 16},          // a straddling vec2 goes to the next register in both
  };
  for (const Case &c : cases) {
    // Each case has the line break and indent between its two members but not before the first, so
    // the indent is added here.
    std::string text = std::string("buffer B\n  ") + c.members + "\n";
    if (!c.accepted) {
      EXPECT_THROW(ParseShaderBuffers(text, "case"), std::runtime_error) << c.members;
      continue;
    }
    std::vector<ShaderBufferDef> b = ParseShaderBuffers(text, "case");
    ASSERT_EQ(b.size(), 1u) << c.members;
    EXPECT_EQ(b[0].members.back().offset, c.lastOffset) << c.members;
    // The size is rounded up to whole 16-byte registers: vec3 then vec2 ends at 16 + 8 = 24, which
    // gives 32.
    EXPECT_EQ(b[0].size % 16, 0) << c.members;
  }
}

TEST(ShaderBufferLayout, RecordsCarryTheGpuAndCpuLayouts) {
  std::vector<ShaderBufferDef> b = ParseShaderBuffers(
      "buffer Vel slot 2\n"
      "  struct V[256] cpu 24\n"
      "    vec4 a cpu 0 12\n"
      "    vec4 b cpu 12 12\n"
      "  end\n"
      "buffer Fur\n"
      "  vec4 F[4] cpu 12\n",
      "case");
  ShdrBuffer vel = BufferRecord(b[0]), fur = BufferRecord(b[1]);
  // Two vec4 make an element of 32 bytes on the GPU, and 256 of them make 8192. On the CPU an
  // element is 24 bytes, which makes 6144.
  EXPECT_EQ(vel.size, 8192u);
  EXPECT_EQ(vel.slot, 2);
  const ShdrParam &v = vel.params[0];
  EXPECT_EQ(v.cpuSize, 6144u);
  EXPECT_EQ(v.gpuSize, 8192u);
  EXPECT_EQ(v.elements, 256u);
  EXPECT_EQ(v.gpuStride, 32);
  EXPECT_EQ(v.cpuStride, 24);
  ASSERT_EQ(v.entries.size(), 2u);
  EXPECT_EQ(v.entries[1].cpu, 12);
  // Both entries carry 12 bytes, but b starts at 12 on the CPU and at 16 on the GPU, where a vec4
  // must begin on a multiple of 16.
  EXPECT_EQ(v.entries[1].gpu, 16);
  EXPECT_EQ(v.entries[1].size, 12);
  const ShdrParam &f = fur.params[0];
  // Four elements of 12 bytes on the CPU, each widened to a 16-byte register on the GPU: 48 and
  // 64.
  EXPECT_EQ(f.cpuSize, 48u);
  EXPECT_EQ(f.gpuSize, 64u);
  EXPECT_EQ(BlockMembers(b[0]), "  ko_V_t V[256];\n");
  // A name is one parameter everywhere.
  EXPECT_THROW(ParseShaderBuffers("buffer A\n  vec4 X\nbuffer B\n  vec4 X\n", "case"), std::runtime_error);
}

TEST(ShaderSetWriter, FamiliesExpandAndStagesAgreeOnSlots) {
  std::vector<ShaderBufferDef> buffers = ParseShaderBuffers("buffer A\n  vec4 a\nbuffer B\n  vec4 b\n", "case");
  std::map<std::string, ShaderTemplate> t;
  t["x.vs"] = ParseShaderTemplate("x.vs", "//@block A\nfloat k = float(K);\n");
  t["x.ps"] = ParseShaderTemplate("x.ps", "//@block A\n//@image Img 2D 1\n");
  t["y.ps"] = ParseShaderTemplate("y.ps", "//@block B\n//@block A\n");
  // Each brace group multiplies the techniques, with the last one changing fastest: T04, T08, T14,
  // T18. $2 stands for the value of the second group, so K is 4 or 8.
  ShaderSet set = BuildShaderSet("file F\nT{0-1}{4,8} = x.vs x.ps : K=$2\n", "case", t, buffers);
  EXPECT_EQ(set.name, "F");
  ASSERT_EQ(set.file.techniques.size(), 4u);
  EXPECT_EQ(set.file.techniques[0].name, "T04");
  EXPECT_EQ(set.file.techniques[3].name, "T18");
  // Index 0 holds the vertex stage's elements and index 3 the pixel stage's. The four techniques
  // need only two vertex elements, since T04 and T14 have the same K.
  EXPECT_NE(set.file.elements[0][0].find("define K 4"), std::string::npos);
  EXPECT_EQ(set.file.elements[0].size(), 2u);  // one per value of K
  // x.ps never names K, so every technique shares its one element.
  ASSERT_EQ(set.file.elements[3].size(), 1u);
  EXPECT_EQ(set.file.elements[3][0].find("define K"), std::string::npos);
  EXPECT_EQ(set.file.images, std::vector<std::string>{"Img"});
  // y.ps puts A at slot 1, x.vs at 0: a technique pairing them is refused.
  EXPECT_THROW(BuildShaderSet("file G\nU = x.vs y.ps\n", "case", t, buffers), std::runtime_error);
  // A technique name may appear only once in a file, even when both lines say the same.
  EXPECT_THROW(BuildShaderSet("file H\nV = x.vs x.ps\nV = x.vs x.ps\n", "case", t, buffers), std::runtime_error);
}
}  // namespace
}  // namespace Ko::Tool
