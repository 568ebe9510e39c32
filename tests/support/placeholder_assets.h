#pragma once
// Stands in for the game's content: while it lives, the "Image" cache answers the names of the
// manifest's image ids with a small software image, the "Text Style" cache its text style ids
// with a default style (the loading tip's among them), and the "Object" cache the names of its
// Object ids (the loading models among them) with an empty Object, or for furniture with the
// furniture Object the content tool writes; each refuses every other name. Every name the
// caches asked for is kept.
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/platform/os/system_linux.h"
#include "engine/world/object.h"
#include "tools/lib/placeholder_furniture.h"

namespace Ko::Test {
class PlaceholderAssets {
 public:
  PlaceholderAssets() {
    Images.setLoadUser(LoadImage, this);
    Objects.setLoadUser(LoadObject, this);
    TextStyles.setLoadUser(LoadStyle, this);
  }
  ~PlaceholderAssets() {
    TextStyles.lock();
    TextStyles.freeAll();
    TextStyles.unlock();
    TextStyles.setLoadUser([](TextStyle &style, const String &name, void *) { return style.load(name); }, nullptr);
    Objects.lock();
    Objects.freeAll();
    Objects.unlock();
    Objects.setLoadUser([](Object &object, const String &name, void *) { return object.load(name); }, nullptr);
    Images.lock();
    Images.freeAll();
    Images.unlock();
    Images.setLoadUser([](Image &image, const String &name, void *) { return image.load(name); }, nullptr);
  }
  PlaceholderAssets(const PlaceholderAssets &) = delete;
  PlaceholderAssets &operator=(const PlaceholderAssets &) = delete;

  std::vector<std::string> asked, askedObjects;

  // The manifest's entry of that kind whose id's text is the name; null for any other name.
  static const AssetIds::Entry *Find(const char *kind, const String &name) {
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (std::string(e.kind) == kind && e.id.toText() == name) return &e;
    return nullptr;
  }
  // The manifest's entry of that kind and key.
  static const AssetIds::Entry *FindKey(const char *kind, const std::string &key) {
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (std::string(e.kind) == kind && e.key == key) return &e;
    return nullptr;
  }

 private:
  static Bool LoadImage(Image &image, const String &name, void *user) {
    static_cast<PlaceholderAssets *>(user)->asked.push_back(Platform::ToUtf8(name()));
    return Find("Image", name) && image.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 1);
  }
  static Bool LoadStyle(TextStyle &style, const String &name, void *) {
    if (!Find("TextStyle", name)) return false;
    style = TextStyle();
    return true;
  }
  static Bool LoadObject(Object &object, const String &name, void *user) {
    static_cast<PlaceholderAssets *>(user)->askedObjects.push_back(Platform::ToUtf8(name()));
    const AssetIds::Entry *e = Find("Object", name);
    if (!e) return false;
    object.del();
    std::string key = Tool::FurnitureKeyOf(e->key);
    if (key.empty()) return true;
    const AssetIds::Entry *icon = FindKey("Image", Tool::FurnitureIconPrefix + key);
    if (!icon) return false;
    Tool::MakePlaceholderFurniture(object, String(key.c_str()), e->id, icon->id);
    return true;
  }
};
}  // namespace Ko::Test
