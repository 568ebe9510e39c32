// The shader system on the OpenGL device: the generated files compile and link, the driver's
// block layouts are the writer's, and binding reaches the right binding points, units and
// samplers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/shader_recipe.h"
#include "engine/math/shader_matrix.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "engine/platform/sdl/window_sdl.h"
#include "shader_fixtures.h"
#include "shaders/shader_layout.h"
#include "tools/lib/shader_defs.h"

namespace Ko {
namespace {
using namespace Platform;

UInt Max1(UInt v) { return v ? v : 1; }
// Within one step: the encoding of a shader's output may round differently from a clear's.
::testing::AssertionResult Near(const Color &a, const Color &b) {
  auto close = [](Int x, Int y) { return x - y <= 1 && y - x <= 1; };
  if (close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Int(a.r) << "," << Int(a.g) << "," << Int(a.b) << "," << Int(a.a) << " vs "
                                       << Int(b.r) << "," << Int(b.g) << "," << Int(b.b) << "," << Int(b.a);
}
Bool HasCpuOffset(const ShaderParam &p, Int offset) {
  for (const ShaderParam::Translation &t : p.fullTranslation)
    if (t.cpuOffset == offset) return true;
  return false;
}

// A technique's linked program keeps within the blocks and samplers of every stage it has.
void ExpectWithinLimits(Shader &s) {
  GpuGLProgramInfo info;
  ASSERT_TRUE(GpuGLInspect(Display::device, s.shaders[GPU_STAGE_VERTEX], s.shaders[GPU_STAGE_PIXEL], info));
  for (Int stage = 0; stage < 2; ++stage) {
    EXPECT_LE(info.blocks[stage], 12) << s.name();
    EXPECT_LE(info.samplers[stage], 16) << s.name();
  }
}

const char *const kFiles[] = {"Main", "Depth of Field", "Hdr", "Motion Blur", "Volumetric Clouds",
                              "Volumetric Lights", "Water", "FXAA", "Effects 2D", "Effects 3D",
                              "Ambient Occlusion", "Layered Clouds"};
// The material stages' files, whose thousands of names share far fewer stage shaders.
const char *const kStageFiles[] = {"Forward", "Deferred", "Blend Light", "Blend", "Ambient", "Behind",
                                   "Set Color", "Early Z", "Position", "Tattoo", "Fur"};

// The families that still draw with a placeholder: a pattern of their names in a file, and how
// many names it stands for. Every other technique has a program of its own.
struct PlaceholderFamily {
  const char *file, *pattern;
  Int names;
};
const PlaceholderFamily kPlaceholders[] = {
    // Cone lights.
    {"Main", "ShdCone[01]|DrawLightCone[0-9]{5}", 14},
    {"Volumetric Lights", "VolCone", 1},
    {"Forward", "[0-9]{20}1[0-9]{2}", 1436},
    // Volumetric clouds, which nothing builds.
    {"Volumetric Clouds", "Clouds|CloudsMap|CloudsDraw[01]", 4},
};

// The placeholders seen in each file are exactly the families' names.
void ExpectPlaceholders(const std::map<std::string, std::vector<std::string>> &seen) {
  std::map<const PlaceholderFamily *, Int> counts;
  for (const auto &[file, names] : seen)
    for (const std::string &name : names) {
      const PlaceholderFamily *family = nullptr;
      for (const PlaceholderFamily &f : kPlaceholders)
        if (file == f.file && std::regex_match(name, std::regex(f.pattern))) family = &f;
      EXPECT_NE(family, nullptr) << file << ": " << name << " draws with a placeholder";
      if (family) ++counts[family];
    }
  for (const PlaceholderFamily &f : kPlaceholders) {
    if (seen.count(f.file)) {
      EXPECT_EQ(counts[&f], f.names) << f.file << ": " << f.pattern;
    }
  }
}

// The display on a hidden OpenGL window with the shader system; with or without clip control.
template <typename Param> class ShaderGlOn : public ::testing::TestWithParam<Param> {
 protected:
  virtual Bool clipControl() const = 0;
  void SetUp() override {
    ASSERT_TRUE(VideoInit());
    window = WindowCreate(u"shaders", 0, 0, 64, 32, WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    MainApp.window = window;
    MainApp.windowSize = VecI2(64, 32);
    D.asked = VecI2(64, 32);
    D.fullScreen = false;
    Display::useNullDevice = false;
    GpuGLUseClipControl(clipControl());
    live = GpuGLLiveObjects();
    errors = GpuGLErrors();
    ShadersInstall();
    ASSERT_TRUE(D.create());
    GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewport(RectI(0, 0, 64, 32));
  }
  void TearDown() override {
    EXPECT_EQ(GpuGLErrors(), errors);
    if (D.created()) D.del();
    EXPECT_EQ(GpuGLLiveObjects(), live);  // programs and shaders included
    GpuGLUseClipControl(true);
    DisplayServicesHooks = DisplayHooks();
    MainApp.window = nullptr;
    WindowDestroy(window);
  }
  GpuShader *shader(GPU_STAGE stage, const std::string &recipe) {
    String8 source, label, error;
    EXPECT_TRUE(ExpandShaderRecipe(reinterpret_cast<const Byte *>(recipe.data()), Int(recipe.size()), stage, source,
                                   label, error))
        << error();
    return Display::device->createShader(stage, source(), source.length(), "probe");
  }
  // The back buffer's pixel, as stored (sRGB bytes).
  Color pixel(Int x, Int y) {
    std::vector<Byte> rows(64 * 32 * 4);
    EXPECT_TRUE(Display::device->readTexture(D.backBufferTexture(), 0, rows.data(), 64 * 4, 64 * 32 * 4));
    const Byte *p = &rows[size_t(y * 64 + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  NativeWindow *window = nullptr;
  Long live = 0, errors = 0;
};
class ShaderGl : public ShaderGlOn<Bool> {
 protected:
  Bool clipControl() const override { return GetParam(); }
};
// One stage file at a time, so that the files' thousands of shaders compile side by side.
class StageShaderGl : public ShaderGlOn<std::tuple<Bool, Int>> {
 protected:
  Bool clipControl() const override { return std::get<0>(GetParam()); }
  const char *file() const { return kStageFiles[std::get<1>(GetParam())]; }
};

TEST_P(ShaderGl, EveryTechniqueCompilesLinksAndKeepsToTheLimits) {
  EXPECT_EQ(GpuGLClipControl(Display::device), GetParam());
  std::set<std::pair<GpuShader *, GpuShader *>> pairs;
  std::map<std::string, std::vector<std::string>> placeholders;
  Int techniques = 0;
  for (const char *name : kFiles) {
    ShaderFile *file = ShaderFiles.acquire(String(name));
    ASSERT_NE(file, nullptr) << name;
    placeholders[name];
    for (Int i = 0; i < file->shaders.count(); ++i) {
      Shader *s = file->get(file->shaders[i].name);
      if (s->placeholder()) placeholders[name].push_back(s->name());
      s->begin();
      Display::device->draw(3, 0);
      ++techniques;
      if (!pairs.insert({s->shaders[GPU_STAGE_VERTEX], s->shaders[GPU_STAGE_PIXEL]}).second) continue;
      ASSERT_NO_FATAL_FAILURE(ExpectWithinLimits(*s));
    }
  }
  EXPECT_GT(techniques, 600);
  EXPECT_EQ(Display::device->stats().programs, Long(pairs.size()));
  ExpectPlaceholders(placeholders);
}

// Every vertex and pixel shader of the material stages compiles, and links with a partner it is
// drawn with, under the limits; a name whose shaders were all seen is only bound.
TEST_P(StageShaderGl, EveryStageShaderCompilesAndLinksWithAPartner) {
  std::set<GpuShader *> seen;
  std::map<std::string, std::vector<std::string>> placeholders;
  Int linked = 0;
  const char *name = file();
  ShaderFile *f = ShaderFiles.acquire(String(name));
  ASSERT_NE(f, nullptr) << name;
  placeholders[name];
  for (Int i = 0; i < f->shaders.count(); ++i) {
    Shader *s = f->get(f->shaders[i].name);
    ASSERT_TRUE(s->validate(*f)) << s->name();
    if (s->placeholder()) placeholders[name].push_back(s->name());
    Bool fresh = seen.insert(s->shaders[GPU_STAGE_VERTEX]).second;
    fresh = seen.insert(s->shaders[GPU_STAGE_PIXEL]).second || fresh;
    if (!fresh) continue;
    s->begin();
    Display::device->draw(3, 0);
    ++linked;
    ASSERT_NO_FATAL_FAILURE(ExpectWithinLimits(*s));
  }
  EXPECT_GT(linked, 0);
  ExpectPlaceholders(placeholders);
}

// Each buffer alone in a probe: the driver's offsets and strides are the writer's, and so are
// the parameters' places in the registry.
TEST_P(ShaderGl, BlockLayoutsAreTheWritersAndTheCpuRecordsTheEnginesRecords) {
  GpuShader *ps = shader(GPU_STAGE_PIXEL, Ko::Test::ProbeRecipe("ps"));
  for (const ShaderLayout::Buffer &b : ShaderLayout::Buffers) {
    Int slot = b.slot >= 0 ? b.slot : 3;
    GpuShader *vs = shader(GPU_STAGE_VERTEX, Ko::Test::ProbeRecipe("vs", "block " + std::to_string(slot) + " " + b.name + "\n"));
    GpuGLProgramInfo info;
    ASSERT_TRUE(GpuGLInspect(Display::device, vs, ps, info));
    std::string block = "ko_b" + std::to_string(slot) + "_" + b.name;
    ASSERT_EQ(info.blockNames.size(), 1u) << b.name;
    EXPECT_EQ(info.blockNames[0], block);
    std::set<std::string> seen;
    for (const GpuGLUniform &u : info.uniforms) {
      // "P[k].f" is element k of a structure array; compare with element 0.
      std::string name = u.name;
      Int k = 0;
      size_t open = name.find('['), dot = name.find("].");
      if (open != std::string::npos && dot != std::string::npos) {
        k = std::stoi(name.substr(open + 1, dot - open - 1));
        name = name.substr(0, open) + "[0]" + name.substr(dot + 1);
      }
      const ShaderLayout::Member *m = nullptr;
      for (const ShaderLayout::Member &candidate : ShaderLayout::Members)
        if (b.name == std::string(candidate.buffer) && name == candidate.name) m = &candidate;
      ASSERT_NE(m, nullptr) << u.name;
      seen.insert(name);
      EXPECT_EQ(u.offset, m->offset + k * m->elementStride) << u.name;
      EXPECT_EQ(u.arrayStride, m->arrayStride) << u.name;
      EXPECT_EQ(u.matrixStride, m->matrixStride) << u.name;
      if (!k && name.find('.') == std::string::npos) {
        std::string param = name.substr(0, name.find('['));
        EXPECT_EQ(GetShaderParam(param.c_str())->data - GetShaderBuffer(b.name)->data, m->offset) << param;
      }
    }
    Int members = 0;
    for (const ShaderLayout::Member &m : ShaderLayout::Members) members += b.name == std::string(m.buffer);
    EXPECT_EQ(Int(seen.size()), members) << b.name;
    EXPECT_EQ(GetShaderBuffer(b.name)->fullSize, b.size);
    vs->release();
  }
  ps->release();

#define KO_CHECK_RECORD(param, Type, stride)                      \
  EXPECT_EQ(Int(sizeof(Type)), stride) << param;                  \
  EXPECT_EQ(GetShaderParam(param)->cpuSize, UInt(stride) * Max1(GetShaderParam(param)->elements)) << param;
#define KO_CHECK_FIELD(param, Type, field, offset)                \
  EXPECT_EQ(Int(offsetof(Type, field)), offset) << param;         \
  EXPECT_TRUE(HasCpuOffset(*GetShaderParam(param), offset)) << param;
  KO_SHADER_RECORDS(KO_CHECK_RECORD)
  KO_SHADER_FIELDS(KO_CHECK_FIELD)
#undef KO_CHECK_RECORD
#undef KO_CHECK_FIELD
}

// Blocks, images and samplers arrive where the recipes name them: a colour from a pixel-stage
// block, and a 2 x 2 image through the sampler slot the recipe gives.
TEST_P(ShaderGl, DrawsReadTheirBlocksImagesAndSamplers) {
  namespace fs = std::filesystem;
  std::ifstream in(fs::path(KO_SOURCE_DIR) / "shaders" / "buffers.def");
  std::stringstream text;
  text << in.rdbuf();
  Tool::ShdrFile f;
  for (const Tool::ShaderBufferDef &b : Tool::ParseShaderBuffers(text.str(), "buffers.def"))
    if (b.name == "Color") f.buffers.push_back(Tool::BufferRecord(b));
  f.images = {"Img"};
  f.bufferSets = {{}, {{5, 0}}};
  f.imageSets = {{}, {{0, 0}}};
  f.elements[0] = {Ko::Test::ProbeRecipe("vs"), Ko::Test::ProbeRecipe("vs", "define PROBE_VERTEX_COLOR 1\nblock 5 Color\n")};
  f.elements[3] = {Ko::Test::ProbeRecipe("ps", "define PROBE_COLOR 1\nblock 5 Color\n"),
                   Ko::Test::ProbeRecipe("ps", "define PROBE_IMAGE 1\nimage 0 1 2D Img\n"),
                   Ko::Test::ProbeRecipe("ps", "define PROBE_IMAGE 1\nimage 0 2 2D Img\n")};
  f.elements[3].push_back(Ko::Test::ProbeRecipe("ps"));
  const char *names[] = {"Colour", "Point", "Smooth", "Vertex"};
  for (Int i = 0; i < 4; ++i) {
    Tool::ShdrTechnique t;
    t.name = names[i];
    t.data[0] = i == 3 ? 1 : 0;
    t.data[3] = std::uint32_t(i);
    if (i == 0 || i == 3) {
      t.bufferSets[i == 3 ? 0 : 3] = 1;
      t.uploads = {0};
    } else {
      t.imageSets[3] = 1;
    }
    f.techniques.push_back(t);
  }
  Ko::Test::ShaderFolder folder;
  folder.write("probes", f);
  ShaderFile *file = ShaderFiles.acquire(u"probes");
  ASSERT_NE(file, nullptr);

  MainShaders.Color[0]->set(Vec4(1, 0.5f, 0, 1));
  file->get("Colour")->begin();
  Display::device->draw(3, 0);
  EXPECT_TRUE(Near(pixel(10, 10), Color(255, 188, 0, 255)));  // 0.5 stored through the sRGB target
  // The same buffer read by the vertex stage, at the vertex stage's binding point.
  MainShaders.Color[0]->set(Vec4(0, 0, 1, 1));
  file->get("Vertex")->begin();
  Display::device->draw(3, 0);
  EXPECT_EQ(pixel(10, 10), Color(0, 0, 255, 255));

  Image img;
  ASSERT_TRUE(img.create(2, 2, 1, R8G8B8A8, IMAGE_2D, 1));
  const Byte texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(img.setMipData(texels, 8, 0));
  GetShaderImage("Img")->image = &img;
  file->get("Point")->begin();
  Display::device->draw(3, 0);
  EXPECT_EQ(pixel(31, 8), Color(255, 0, 0, 255));  // next to the middle, still texel (0, 0)
  EXPECT_EQ(pixel(40, 8), Color(0, 255, 0, 255));
  EXPECT_EQ(pixel(10, 24), Color(0, 0, 255, 255));
  file->get("Smooth")->begin();
  Display::device->draw(3, 0);
  Color blend = pixel(31, 8);
  EXPECT_GT(blend.g, 100);  // filtered between the two texels
  EXPECT_GT(blend.r, 100);
  GetShaderImage("Img")->image = nullptr;
  img.del();
}

TEST_P(ShaderGl, APlaceholderDrawnTwiceCountsTwiceAndLogsOnce) {
  Ko::Test::TempFolder tmp;
  String saved = LogFileName();
  SetLogFileName(String(tmp.path("log.txt").string().c_str()));
  Long before = Display::device->stats().placeholderDraws;
  Shader *placeholder = MainShaders.main->find("ShdCone0");  // a cone light's pass
  ASSERT_TRUE(placeholder && placeholder->placeholder());
  for (Int i = 0; i < 2; ++i) {
    placeholder->begin();
    Display::device->draw(3, 0);
  }
  SetLogFileName(saved);
  EXPECT_EQ(Display::device->stats().placeholderDraws, before + 2);
  std::ifstream in(tmp.path("log.txt"));
  std::string line;
  Int lines = 0;
  while (std::getline(in, line)) lines += line.find("\"ShdCone0\" draws with a placeholder") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(ClipControl, ShaderGl, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<Bool> &p) { return p.param ? "On" : "Off"; });
INSTANTIATE_TEST_SUITE_P(ClipControl, StageShaderGl,
                         ::testing::Combine(::testing::Values(true, false),
                                            ::testing::Range(0, Int(std::size(kStageFiles)))),
                         [](const ::testing::TestParamInfo<std::tuple<Bool, Int>> &p) {
                           std::string n = kStageFiles[std::get<1>(p.param)];
                           n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                           return n + (std::get<0>(p.param) ? "On" : "Off");
                         });
}  // namespace
}  // namespace Ko
