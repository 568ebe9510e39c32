#include "tools/kocontent/references.h"

#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/gui/text_style.h"
#include "engine/math/mesh_link.h"
#include "engine/world/object.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
template <typename T> Bool Answer(T &, const String &name, void *user) {
  auto *kind = static_cast<ReferenceCaches::Kind *>(user);
  UID id = FileNameToUID(name);
  if (!id.valid() || !kind->ids.count(Utf8(id.toText())))
    kind->owner->unknown.push_back(std::string(kind->name) + " " + Utf8(name));
  return true;
}

// Empties the cache and gives it back its own loader.
template <typename T> void Drop(Cache<T> &cache, typename Cache<T>::LoadUser own) {
  cache.lock();
  cache.freeAll();
  cache.unlock();
  cache.setLoadUser(own, nullptr);
}
}  // namespace

ReferenceCaches::ReferenceCaches(const std::vector<ManifestEntry> &manifest) {
  // The manifest's kind of each cache; panels and panel images have none.
  const char *names[9] = {"Image", "Font", "TextStyle", "GuiSkin", "Panel", "PanelImage", "Mesh", "Material", "Object"};
  for (int i = 0; i < 9; ++i) {
    kinds_[i].owner = this;
    kinds_[i].name = names[i];
    for (const ManifestEntry &e : manifest)
      if (e.kind == names[i]) kinds_[i].ids.insert(Utf8(e.id.toText()));
  }
  Images.setLoadUser(Answer<Image>, &kinds_[0]);
  Fonts.setLoadUser(Answer<Font>, &kinds_[1]);
  TextStyles.setLoadUser(Answer<TextStyle>, &kinds_[2]);
  GuiSkins.setLoadUser(Answer<GuiSkin>, &kinds_[3]);
  Panels.setLoadUser(Answer<Panel>, &kinds_[4]);
  PanelImages.setLoadUser(Answer<PanelImage>, &kinds_[5]);
  // Objects name their mesh by id: the link reaches the mesh cache while the tool writes them.
  Meshes.setLoadUser(Answer<Mesh>, &kinds_[6]);
  meshLink_ = MeshAssetServices.meshes;
  MeshAssetServices.meshes = &Meshes;
  // Mesh parts name their material by id.
  Materials.setLoadUser(Answer<Material>, &kinds_[7]);
  // An Object names its base Object by id.
  Objects.setLoadUser(Answer<Object>, &kinds_[8]);
}

ReferenceCaches::~ReferenceCaches() {
  // Holders first: Objects hold meshes, skins panels and text styles, panels panel images, styles fonts.
  Drop(Objects, [](Object &o, const String &name, void *) { return o.load(name); });
  Drop(Meshes, [](Mesh &m, const String &name, void *) { return m.load(name); });
  MeshAssetServices.meshes = meshLink_;
  Drop(Materials, [](Material &m, const String &name, void *) { return m.load(name); });
  Drop(GuiSkins, [](GuiSkin &s, const String &name, void *) { return s.loadFile(name); });
  Drop(Panels, [](Panel &p, const String &name, void *) { return p.load(name); });
  Drop(PanelImages, [](PanelImage &p, const String &name, void *) { return p.load(name); });
  Drop(TextStyles, [](TextStyle &s, const String &name, void *) { return s.load(name); });
  Drop(Fonts, [](Font &f, const String &name, void *) { return f.load(name); });
  Drop(Images, [](Image &i, const String &name, void *) { return i.load(name); });
}
}  // namespace Ko::Tool
