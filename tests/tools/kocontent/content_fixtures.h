#pragma once
// Helpers of the content tool's tests: content folders of their own, the tool's program run on
// them, and the archives mounted in the package set for the engine's readers.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/material.h"
#include "engine/io/pak_set.h"
#include "support/temp_folder.h"
#include "tools/lib/manifest.h"

namespace Ko::ContentTest {
namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

struct ToolRun {
  int status = -1;
  std::string err;
};

// The tool's program with these arguments; what it wrote to its error output.
inline ToolRun RunTool(const std::vector<std::string> &args) {
  Test::TempFolder scratch("ko_content_run_");
  std::string cmd = std::string("'") + KO_CONTENT_TOOL + "'";
  for (const std::string &a : args) cmd += " '" + a + "'";
  cmd += " 2>'" + scratch.path("err.txt").string() + "'";
  int rc = std::system(cmd.c_str());
  return ToolRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadBytes(scratch.path("err.txt"))};
}

// A content folder with the files a test writes, and the archives built from it beside it.
class ContentFolder {
 public:
  ContentFolder() : folder_("ko_content_") {}
  fs::path content() const { return folder_.path("content"); }
  fs::path project() const { return folder_.path("Bin/Project.pak"); }
  fs::path engine() const { return folder_.path("engine.pak"); }
  void write(const std::string &relative, const std::string &text) const { WriteText(content() / relative, text); }
  ToolRun build() const { return RunTool({content().string(), project().string(), engine().string()}); }
  ToolRun verify() const { return RunTool({"--verify", content().string(), project().string(), engine().string()}); }

 private:
  Test::TempFolder folder_;
};

// The archive in the package set while it lives; the set holds the shader files alone again
// afterwards.
class Mounted {
 public:
  explicit Mounted(const std::string &pak) { ok = Paks.addFile(String(pak.c_str())); }
  ~Mounted() {
    Paks.del();
    Paks.addExeResources();
  }
  Mounted(const Mounted &) = delete;
  Mounted &operator=(const Mounted &) = delete;
  bool ok = false;
};
// The game's manifest as the tool reads it, from the generated table of ids.
inline std::vector<Tool::ManifestEntry> GameManifest() {
  std::vector<Tool::ManifestEntry> out;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    Tool::ManifestEntry m;
    m.kind = e.kind;
    m.key = e.key;
    m.id = e.id;
    m.derived = e.derived;
    out.push_back(m);
  }
  return out;
}
// While it lives, images load as software images (the surfaces' textures of the meshes read
// without a device); the materials and images loaded meanwhile go with it.
class SoftImageLoads {
 public:
  SoftImageLoads() {
    ImageFilesInstall();
    ImageLoadHook = [](ImageHeader &h, const String &) -> Int {
      h.mode = ImageModeIsCube(h.mode) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
      return 0;
    };
  }
  ~SoftImageLoads() {
    Materials.freeAll();
    Images.freeAll();
    ImageLoadHook = old_;
    ImageFileReader = reader_;
  }
  SoftImageLoads(const SoftImageLoads &) = delete;
  SoftImageLoads &operator=(const SoftImageLoads &) = delete;

 private:
  ImageLoadHookFunc old_ = ImageLoadHook;
  decltype(ImageFileReader) reader_ = ImageFileReader;
};
}  // namespace Ko::ContentTest
