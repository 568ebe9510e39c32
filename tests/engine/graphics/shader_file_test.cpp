/*
 * Checks how shader files are loaded into the engine's shared tables of buffers and parameters,
 * and how bad input is turned away. Most tests build a ShdrFile in memory, write it to a
 * ShaderFolder and load it by name, then look at the ShaderFile or at the parameters it
 * registered. The tests of sharing, translations and defaults acquire through the global
 * ShaderFiles, while those of refusal call load on a local ShaderFile, so they can look at what a
 * failed load leaves behind. Fatal errors end the process, so they are tested with EXPECT_EXIT.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/shader.h"
#include "engine/io/file.h"
#include "shader_fixtures.h"

namespace Ko {
namespace {
using Test::OneParamBuffer;
using Test::ProbeFile;
using Ko::Test::ShaderFolder;
using Tool::ShdrFile;
using Tool::ShdrTranslation;

// A buffer holding one 48-byte "ProbeMatrix".
Tool::ShdrBuffer ProbeMatrixBuffer(std::uint32_t gpuSize = 48) {
  // The buffer is 64 bytes, so a gpuSize of 48 or 64 fits. A file built with either is valid by
  // itself, and two of them differ only in the declared size.
  return OneParamBuffer("ProbeMatrices", 64, "ProbeMatrix", 48, gpuSize, 1, {{0, 0, 48}});
}

// Brings up the null display before each test, so that loading has a device to create shaders and
// buffers on.
class ShaderFileLoad : public Ko::Test::NullDisplay {
 protected:
  void SetUp() override { create(); }
  ShaderFile *load(const char *name) { return ShaderFiles.acquire(String(name)); }
};

TEST_F(ShaderFileLoad, ASecondDeclarationOfEqualSizesIsShared) {
  ShaderFolder folder;
  folder.write("first", ProbeFile({ProbeMatrixBuffer()}, {"A"}));
  folder.write("second", ProbeFile({ProbeMatrixBuffer()}, {"B"}));
  // Counted before the first load, because the table may already hold buffers. Two loads must then
  // add exactly one.
  Int buffers = ShaderBuffers.count();
  ASSERT_NE(load("first"), nullptr);
  ShaderParam *p = FindShaderParam("ProbeMatrix");
  ASSERT_NE(p, nullptr);
  // Kept to show that the second load leaves the parameter's storage in place: code holding the
  // pointer or its data must not be left behind.
  Byte *data = p->data;
  ASSERT_NE(load("second"), nullptr);
  EXPECT_EQ(FindShaderParam("ProbeMatrix"), p);
  EXPECT_EQ(p->data, data);
  EXPECT_EQ(ShaderBuffers.count(), buffers + 1);
}

TEST_F(ShaderFileLoad, ADeclarationOfAnotherGpuSizeIsFatal) {
  // The block runs in a child process, which also keeps the clashing registrations out of this
  // one. The first load must succeed for the second, 64 against 48, to be the fatal one.
  EXPECT_EXIT(
      {
        ShaderFolder folder;
        folder.write("first", ProbeFile({ProbeMatrixBuffer()}, {"A"}));
        folder.write("second", ProbeFile({ProbeMatrixBuffer(64)}, {"B"}));
        load("first");
        load("second");
      },
      ::testing::ExitedWithCode(255),
      "Shader Param \"ProbeMatrix\".from Shader File \"second\".Already exists in Shader Constants Map but with "
      "different parameters");
}

// Translation tables as the loader expands and merges them.
TEST_F(ShaderFileLoad, ArrayTranslationsExpandAndMerge) {
  // Translations are written as CPU offset, GPU offset, size, yet the strides here come GPU first,
  // in the order OneParamBuffer takes them.
  struct Case {
    const char *name;
    std::uint32_t elements;
    std::uint16_t gpuStride, cpuStride;
    std::vector<ShdrTranslation> entries;
    std::vector<ShdrTranslation> full, optimized;
  };
  // Element i adds i times each stride to the entry: for "Spread", element 1 reads CPU 12 and
  // writes GPU 16. Neighbours merge only when they touch on both sides. "Spread" has GPU gaps, as
  // 0 + 12 is not 16, so its four entries stay; "Array" meets at 16 on both sides and becomes one
  // entry of 32.
  const Case cases[] = {
      {"Spread", 4, 16, 12, {{0, 0, 12}},
       {{0, 0, 12}, {12, 16, 12}, {24, 32, 12}, {36, 48, 12}},
       {{0, 0, 12}, {12, 16, 12}, {24, 32, 12}, {36, 48, 12}}},
      {"Packed", 1, 0, 0, {{0, 0, 16}, {16, 16, 16}}, {{0, 0, 16}, {16, 16, 16}}, {{0, 0, 32}}},
      {"Array", 2, 16, 16, {{0, 0, 16}}, {{0, 0, 16}, {16, 16, 16}}, {{0, 0, 32}}},
  };
  ShaderFolder folder;
  std::vector<Tool::ShdrBuffer> buffers;
  // Each case gets its own buffer, so its GPU offsets start at 0 and need no rebasing.
  for (const Case &c : cases)
    buffers.push_back(OneParamBuffer(std::string("B") + c.name, 64, c.name, 48, 64, c.elements, c.entries,
                                     c.gpuStride, c.cpuStride));
  folder.write("arrays", ProbeFile(buffers, {"A"}));
  ASSERT_NE(load("arrays"), nullptr);
  // The counts are compared first, which keeps the indexing of want in range. Order matters too.
  auto same = [](const Memc<ShaderParam::Translation> &got, const std::vector<ShdrTranslation> &want) {
    if (got.count() != Int(want.size())) return false;
    for (Int i = 0; i < got.count(); ++i)
      if (got[i].cpuOffset != want[i].cpu || got[i].gpuOffset != want[i].gpu || got[i].size != want[i].size)
        return false;
    return true;
  };
  for (const Case &c : cases) {
    ShaderParam *p = FindShaderParam(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_TRUE(same(p->fullTranslation, c.full)) << c.name;
    EXPECT_TRUE(same(p->optimizedTranslation, c.optimized)) << c.name;
  }
}

TEST_F(ShaderFileLoad, GpuOffsetsAreRebasedOntoTheParameter) {
  ShaderFolder folder;
  // GPU offsets in the file count from the start of the buffer. The lowest, 32, becomes the
  // parameter's base, so 36 turns into 36 - 32 = 4, while CPU offsets stay as written.
  folder.write("rebased", ProbeFile({OneParamBuffer("B", 64, "Late", 8, 8, 1, {{0, 32, 4}, {4, 36, 4}})}, {"A"}));
  ASSERT_NE(load("rebased"), nullptr);
  ShaderParam *p = FindShaderParam("Late");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->data, GetShaderBuffer("B")->data + 32);
  EXPECT_EQ(p->fullTranslation[1].gpuOffset, 4);
  EXPECT_EQ(p->fullTranslation[1].cpuOffset, 4);
}

TEST_F(ShaderFileLoad, DefaultsFillTheParameter) {
  ShaderFolder folder;
  Tool::ShdrBuffer b = OneParamBuffer("B", 16, "Four", 16, 16, 1, {{0, 0, 16}});
  b.params[0].defaults = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16);
  folder.write("defaults", ProbeFile({b}, {"A"}));
  ASSERT_NE(load("defaults"), nullptr);
  // The last of the 16 bytes is checked, so a default copied short would show.
  EXPECT_EQ(FindShaderParam("Four")->data[15], 0x10);
}

// Look-up by name, with a name sorting between two techniques.
TEST_F(ShaderFileLoad, LookUpByName) {
  ShaderFolder folder;
  folder.write("names", ProbeFile({}, {"Alpha", "Gamma"}));
  ShaderFile *f = load("names");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->shaders.count(), 2);
  Shader *alpha = f->find("Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_NE(alpha->shaders[Platform::GPU_STAGE_VERTEX], nullptr);
  EXPECT_EQ(alpha->shaders[Platform::GPU_STAGE_HULL], nullptr);  // absent stages stay absent
  EXPECT_EQ(f->get("Gamma")->name, String8("Gamma"));
  // An empty name gives null, whereas get with an unknown name is fatal.
  EXPECT_EQ(f->get(""), nullptr);
  String error;
  EXPECT_EQ(f->find("Beta", &error), nullptr);
  EXPECT_EQ(error, String(u"Technique not found in shader."));
  // Both techniques share the element and its shader.
  EXPECT_EQ(f->get("Gamma")->shaders[Platform::GPU_STAGE_PIXEL], alpha->shaders[Platform::GPU_STAGE_PIXEL]);
  EXPECT_EQ(f->data[0][0].bytes.count(), 0);  // freed once the shader exists
}

TEST_F(ShaderFileLoad, GetOfAMissingNameIsFatal) {
  EXPECT_EXIT(
      {
        ShaderFolder folder;
        folder.write("names", ProbeFile({}, {"Alpha", "Gamma"}));
        load("names")->get("Beta");
      },
      ::testing::ExitedWithCode(255),
      "Error accessing Shader \"Beta\" in ShaderFile \"names\"..Technique not found in shader.");
}

// Reads the log written during f.
template <typename F> std::string Logged(F f) {
  // The log name is put back before the file is read. If f logs nothing and no file is made, the
  // stream fails to open and the result is an empty string.
  Ko::Test::TempFolder tmp;
  String saved = LogFileName();
  SetLogFileName(String(tmp.path("log.txt").string().c_str()));
  f();
  SetLogFileName(saved);
  std::ifstream in(tmp.path("log.txt"));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ShaderFileLoad, AnotherVersionFailsQuietly) {
  ShaderFolder folder;
  ShdrFile v1 = ProbeFile({}, {"A"});
  v1.version = 1;
  folder.write("v1", v1);
  ShaderFile file;
  // Another version is not treated as damage: load returns false, but nothing is logged.
  std::string log = Logged([&] { EXPECT_FALSE(file.load(String("v1"))); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(file.shaders.count(), 0);
}

// Damaged files are refused, logged, and leave the file empty.
TEST_F(ShaderFileLoad, DamagedFilesAreRefused) {
  struct Case {
    const char *what;
    void (*damage)(ShdrFile &f);
  };
  // Each case spoils one thing in a valid file with a 16-byte buffer, a 4-byte parameter and one
  // empty link set of each kind. For example, an entry at GPU 24 ends at 28, past 16, and set
  // index 1 is already out of range.
  const Case cases[] = {
      {"parameter past its buffer", [](ShdrFile &f) { f.buffers[0].params[0].entries[0].gpu = 24; }},
      {"GPU size past its buffer", [](ShdrFile &f) { f.buffers[0].params[0].gpuSize = 64; }},
      {"CPU range past its record", [](ShdrFile &f) { f.buffers[0].params[0].entries[0].cpu = 8; }},
      {"negative offset", [](ShdrFile &f) { f.buffers[0].params[0].entries[0].gpu = -16; }},
      {"empty translation", [](ShdrFile &f) { f.buffers[0].params[0].entries.clear(); }},
      {"elements past the buffer", [](ShdrFile &f) {
         // With a stride of 16 the third element lies at 32 to 36, past the 16-byte buffer. The
         // CPU stride of 0 keeps every CPU range valid, so only the GPU side is at fault.
         auto &p = f.buffers[0].params[0];
         p.elements = 3;
         p.gpuStride = 16;
         p.cpuStride = 0;
         p.entries = {{0, 0, 4}};
       }},
      {"element offsets past the 32-bit range", [](ShdrFile &f) {
         // The second element would start at 2147483640 + 16, above 2147483647. A signed 32-bit
         // sum would wrap to a negative offset and slip under an upper bound.
         auto &p = f.buffers[0].params[0];
         p.elements = 2;
         p.gpuStride = 16;
         p.cpuStride = 4;
         p.entries = {{0, 2147483640, 4}};
       }},
      {"buffer of no size", [](ShdrFile &f) { f.buffers[0].size = 0; }},
      {"buffer slot link too big", [](ShdrFile &f) { f.bufferSets.push_back({{16, 0}}); }},
      {"buffer index too big", [](ShdrFile &f) { f.bufferSets.push_back({{0, 1}}); }},
      {"image slot too big", [](ShdrFile &f) {
         // One image is listed so that index 0 is valid and only slot 20 is wrong.
         f.images = {"Img"};
         f.imageSets.push_back({{20, 0}});
       }},
      {"image index too big", [](ShdrFile &f) { f.imageSets.push_back({{0, 0}}); }},
      {"link set out of range", [](ShdrFile &f) { f.techniques[0].bufferSets[3] = 1; }},
      {"image set out of range", [](ShdrFile &f) { f.techniques[0].imageSets[0] = 7; }},
      {"upload index too big", [](ShdrFile &f) { f.techniques[0].uploads = {1}; }},
      {"parameter given twice", [](ShdrFile &f) { f.buffers[0].params.push_back(f.buffers[0].params[0]); }},
  };
  for (const Case &c : cases) {
    ShaderFolder folder;
    ShdrFile f = ProbeFile({OneParamBuffer("B", 16, "P", 4, 4, 1, {{0, 0, 4}})}, {"A"});
    c.damage(f);
    folder.write("damaged", f);
    ShaderFile file;
    std::string log = Logged([&] { EXPECT_FALSE(file.load(String("damaged"))) << c.what; });
    EXPECT_NE(log.find("Shader File \"damaged\" refused"), std::string::npos) << c.what;
    // Some damage is found only after earlier tables have been read, so a refusal must also clear
    // those.
    EXPECT_EQ(file.shaders.count(), 0) << c.what;
    EXPECT_EQ(file.data[0].count(), 0) << c.what;
    EXPECT_EQ(file.bufferLinkSets.count(), 0) << c.what;
  }
}

// Every cut of a valid file reads short somewhere.
TEST_F(ShaderFileLoad, EveryTruncationIsRefused) {
  ShdrFile f = ProbeFile({OneParamBuffer("B", 32, "P", 8, 8, 1, {{0, 0, 8}})}, {"A", "B"});
  // Images, a link set and an upload are filled in so that cuts also fall inside these sections.
  f.images = {"Img"};
  f.imageSets.push_back({{3, 0}});
  f.techniques[0].imageSets[3] = 1;
  f.techniques[0].uploads = {0};
  std::string bytes = Tool::WriteShdr(f);
  {
    // The uncut bytes must load first; otherwise the refusals below would prove nothing about the
    // cuts.
    ShaderFile whole;
    File in(bytes.data(), Int(bytes.size()));
    ASSERT_TRUE(whole.load(in, String("whole")));
  }
  // Runs from an empty file up to one byte short of the whole.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ShaderFile file;
    File in(bytes.data(), Int(n));
    EXPECT_FALSE(file.load(in, String("cut"))) << n;
    EXPECT_EQ(file.shaders.count(), 0) << n;
  }
}
}  // namespace
}  // namespace Ko
