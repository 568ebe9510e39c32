#pragma once
// The placeholder Objects of hand-held props are empty, so every prop would show the same nothing
// in a hand: while this lives, each prop given to it shows a mesh of its own, and a test tells
// from a character's hand which prop it holds. Needs a PlaceholderAssets around it.
#include <initializer_list>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/core/cache.h"
#include "engine/graphics/mesh.h"
#include "engine/world/object.h"
#include "game/characters/character.h"

namespace Ko::Test {
class PropMeshes {
 public:
  PropMeshes(std::initializer_list<UID> props) {
    std::vector<UID> meshes;
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (std::string(e.kind) == "Mesh") meshes.push_back(e.id);
    for (const UID &prop : props) {
      if (props_.size() == meshes.size()) break;
      CacheRef<Object> &object = dressed_.emplace_back(prop);
      object->mesh.set(meshes[props_.size()], nullptr);
      props_.push_back(prop);
    }
  }
  ~PropMeshes() {
    for (CacheRef<Object> &o : dressed_) o->mesh.clear();
  }
  PropMeshes(const PropMeshes &) = delete;
  PropMeshes &operator=(const PropMeshes &) = delete;

  // The mesh the prop shows; null for a prop not given one.
  const void *of(const UID &prop) const {
    for (size_t i = 0; i < props_.size(); ++i)
      if (props_[i] == prop) return dressed_[i]->mesh.get();
    return nullptr;
  }
  // The mesh in the character's hand 1 (the right); null for an empty hand.
  static const void *inHand(const Character &who) { return who.rightHand.model.get(); }

 private:
  std::vector<UID> props_;
  std::vector<CacheRef<Object>> dressed_;
};
}  // namespace Ko::Test
