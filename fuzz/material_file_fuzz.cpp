// Material files from arbitrary bytes: a load either succeeds or leaves a copy of the default
// material, and image names (which load as empty images here) never end the program.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/writers/mtrl_writer.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "material", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  // A material with its images named, in the current and older versions.
  Fuzz::WriteSeedsWhenAsked([] {
    MtrlWriter::Desc d;
    d.technique = 2;
    d.images[0] = "Img/wood.img";
    d.images[1] = "Img/wood_n.img";
    d.shader = "Main";
    Fuzz::Seeds out;
    for (UInt version : {9u, 8u, 7u, 5u, 3u, 1u, 0u}) out.push_back(Fuzz::Record([&](File &f) { MtrlWriter::Write(f, version, d); }));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Material m;
  if (!m.load(f, u"folder/")) {
    Check(m.technique == MaterialDefault.technique && m.cull == MaterialDefault.cull);
    for (Image *i : m.images) Check(i == nullptr);
  }
  Check(m.blendColor.r == 0 && m.techniqueFlag1 == !(m.technique >= 5 && m.technique <= 8));
  m.del();
  Images.freeAll();
  return 0;
}
