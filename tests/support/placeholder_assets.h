#pragma once
// Stands in for the game's content: while it lives, the "Image" cache answers the names of the
// manifest's image ids with a small software image and refuses every other name. Every name the
// cache asked for is kept.
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/image.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Test {
class PlaceholderAssets {
 public:
  PlaceholderAssets() { Images.setLoadUser(Load, this); }
  ~PlaceholderAssets() {
    Images.lock();
    Images.freeAll();
    Images.unlock();
    Images.setLoadUser([](Image &image, const String &name, void *) { return image.load(name); }, nullptr);
  }
  PlaceholderAssets(const PlaceholderAssets &) = delete;
  PlaceholderAssets &operator=(const PlaceholderAssets &) = delete;

  std::vector<std::string> asked;

  // The manifest's entry of that kind whose id's text is the name; null for any other name.
  static const AssetIds::Entry *Find(const char *kind, const String &name) {
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (std::string(e.kind) == kind && e.id.toText() == name) return &e;
    return nullptr;
  }

 private:
  static Bool Load(Image &image, const String &name, void *user) {
    static_cast<PlaceholderAssets *>(user)->asked.push_back(Platform::ToUtf8(name()));
    return Find("Image", name) && image.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 1);
  }
};
}  // namespace Ko::Test
