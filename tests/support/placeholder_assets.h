#pragma once
// Stands in for the game's content: while it lives, the "Image" cache answers the names of the
// manifest's image ids with a small software image, the "Text Style" cache its text style ids
// with a default style (the loading tip's among them), and the "Object" cache the names of its
// Object ids (the loading models among them) with an empty Object, for furniture with the
// furniture Object the content tool writes, and for the cutscenes' layers with an Object showing
// the placeholder card, which the "Mesh" cache answers for its mesh ids; each refuses every other
// name. Every name the caches asked for is kept.
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"
#include "engine/platform/os/system_linux.h"
#include "engine/world/object.h"
#include "tools/lib/placeholder_furniture.h"
#include "tools/lib/placeholder_mesh.h"

namespace Ko::Test {
class PlaceholderAssets {
 public:
  PlaceholderAssets() {
    Images.setLoadUser(LoadImage, this);
    Meshes.setLoadUser(LoadMesh, this);
    mesh_link_ = MeshAssetServices.meshes;
    MeshAssetServices.meshes = &Meshes;
    Objects.setLoadUser(LoadObject, this);
    TextStyles.setLoadUser(LoadStyle, this);
    GuiSkins.setLoadUser(LoadSkin, this);
  }
  ~PlaceholderAssets() {
    GuiSkins.lock();
    GuiSkins.freeAll();
    GuiSkins.unlock();
    GuiSkins.setLoadUser([](GuiSkin &skin, const String &name, void *) { return skin.loadFile(name); }, nullptr);
    TextStyles.lock();
    TextStyles.freeAll();
    TextStyles.unlock();
    TextStyles.setLoadUser([](TextStyle &style, const String &name, void *) { return style.load(name); }, nullptr);
    Objects.lock();
    Objects.freeAll();
    Objects.unlock();
    Objects.setLoadUser([](Object &object, const String &name, void *) { return object.load(name); }, nullptr);
    // Only when cards were made: other meshes of the cache stay their owners'.
    if (made_cards_) {
      Meshes.lock();
      Meshes.freeAll();
      Meshes.unlock();
    }
    Meshes.setLoadUser([](Mesh &mesh, const String &name, void *) { return mesh.load(name); }, nullptr);
    MeshAssetServices.meshes = mesh_link_;
    Images.lock();
    Images.freeAll();
    Images.unlock();
    Images.setLoadUser([](Image &image, const String &name, void *) { return image.load(name); }, nullptr);
  }
  PlaceholderAssets(const PlaceholderAssets &) = delete;
  PlaceholderAssets &operator=(const PlaceholderAssets &) = delete;

  std::vector<std::string> asked, askedObjects;

  // A cutscene layer's Object: "<scene key>.<layer number>".
  static bool IsCutsceneLayer(const std::string &key) {
    const size_t dot = key.find('.');
    return key.compare(0, 5, "scene") == 0 && dot != std::string::npos && dot + 1 < key.size() &&
           key.find_first_not_of("0123456789", dot + 1) == std::string::npos;
  }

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
  static Bool LoadMesh(Mesh &mesh, const String &name, void *user) {
    if (!Find("Mesh", name)) return false;
    static_cast<PlaceholderAssets *>(user)->made_cards_ = true;
    Tool::MakePlaceholderCard(mesh);
    return true;
  }
  // A skin of the manifest is a plain one (its font would need the game's own archive); others
  // load from their files.
  static Bool LoadSkin(GuiSkin &skin, const String &name, void *) {
    if (!Find("GuiSkin", name)) return skin.loadFile(name);
    skin.reset();
    return true;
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
    if (IsCutsceneLayer(e->key)) {
      const AssetIds::Entry *card = FindKey("Mesh", "cutscene.layer");
      if (!card) return false;
      object.mesh.set(card->id, nullptr);
      object.flags |= OBJ_OWN_MESH;
      return true;
    }
    std::string key = Tool::FurnitureKeyOf(e->key);
    if (key.empty()) return true;
    const AssetIds::Entry *icon = FindKey("Image", Tool::FurnitureIconPrefix + key);
    if (!icon) return false;
    Tool::MakePlaceholderFurniture(object, String(key.c_str()), e->id, icon->id);
    return true;
  }

  _Cache *mesh_link_ = nullptr;
  bool made_cards_ = false;
};
}  // namespace Ko::Test
