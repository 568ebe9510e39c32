#pragma once
// What the entrances need to make real guests from their models: a physics world for the
// bodies, and the in-memory skinned mesh put on the cached models a test names. The guests made
// from them must go before it does.
#include <vector>

#include "content/asset_ids.h"
#include "engine/core/cache.h"
#include "engine/physics/physics.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "tests/game/characters/body_assets.h"

namespace Ko::Test {
class GuestBodies {
 public:
  GuestBodies() {
    if (!Physics.created()) {
      Physics.create(u"Bin", 1, false);
      ownsPhysics_ = true;
    }
    ChrAssets::MakeSkeleton(skeleton_);
    ChrAssets::MakeMesh(mesh_, skeleton_);
  }
  ~GuestBodies() {
    models_.clear();
    if (ownsPhysics_) Physics.del();
  }
  GuestBodies(const GuestBodies &) = delete;
  GuestBodies &operator=(const GuestBodies &) = delete;

  // The model of the id (the "Object" cache's loader must answer it) carries the mesh from now on.
  void model(const UID &id) {
    if (!id.valid()) return;
    models_.emplace_back(id);
    if (Object *o = models_.back().get()) ChrAssets::MakeObject(*o, &mesh_, Matrix(Vec()));
  }
  // The group's people made in the game's two guest bodies (answered by the placeholder assets).
  void dress(SocialGroup &group) {
    group.maleBody = AssetIds::Object::guest_maleBody;
    group.femaleBody = AssetIds::Object::guest_femaleBody;
    model(group.maleBody);
    model(group.femaleBody);
  }
  // Both bodies of every social group of the scenario, and every resident's own model.
  void scenarioModels() {
    for (Int i = 0; i < scenario.socialGroups.count(); ++i) {
      model(scenario.socialGroups[i].maleBody);
      model(scenario.socialGroups[i].femaleBody);
    }
    for (Int i = 0; i < scenario.residents.count(); ++i) model(scenario.residents[i].customModel);
  }
  const Mesh &mesh() const { return mesh_; }

 private:
  Skeleton skeleton_;
  Mesh mesh_;
  std::vector<CacheRef<Object>> models_;
  Bool ownsPhysics_ = false;
};
}  // namespace Ko::Test
