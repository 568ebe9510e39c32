/*
 * Makes a character leap to a free spot on the floor, with the jump clip serving both as the
 * picture and as the measure of the distance. begin searches for the landing and keeps it as a
 * virtual target in extra.other, perform fits the clip's drop to the real height and plays it, and
 * finish moves the character onto the spot and clears the pose. The spot is registered in
 * virtualTargets, so finish, cancel and fail all release it through DropLanding.
 */
#include "game/ai/actions/jump_actions.h"

#include <cmath>
#include <strings.h>

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skel_anim.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/world_mouse.h"
#include "game/objects/overlap.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

// What stands in the way of a landing: walls and furniture.
constexpr UInt LandingBlockers = GroupMask(2) | GroupMask(12);
constexpr Int LandingTries = 6;

Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

// The point with its height replaced by its floor index (the whole height halved, towards zero).
Vec FloorPoint(const Vec &at) { return Vec(at.x, Flt(Int(at.y) / 2), at.z); }

const Animation *JumpClip(const Character &c) {
  const SkelAnim *binding = c.skeleton.skeleton ? c.skeleton.findSkelAnim(Anim::drink_jumpDown) : nullptr;
  return binding ? binding->animation : nullptr;
}

// A "Root" bone without position keys is passed over, so callers may read the first and last key
// of the result without checking the count.
const AnimBone *RootTrack(const Animation *clip) {
  if (!clip) return nullptr;
  for (Int i = 0; i < clip->bones.count(); ++i) {
    const AnimBone &bone = clip->bones[i];
    if (!strcasecmp(bone.name, "Root") && bone.keys.positions.count()) return &bone;
  }
  return nullptr;
}

// The name is copied and the reference cleared before the removal, since the spot must not be used
// after it. A second call finds no spot and does nothing.
void DropLanding(Action &action) {
  if (VirtualTarget *spot = dynamic_cast<VirtualTarget *>(action.extra.other.get())) {
    const String name = spot->name;
    action.extra.other.clear();
    virtualTargets.remove(name);
  }
}

class JumpDown : public ActionBase {
 public:
  String description(Action &) const override { return langTexts.get(String(u"Jumping down"), false); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    const Vec from = FloorPoint(PosOf(*owner));
    const Flt h = jumpLength(*owner);
    // Without a jump there is nowhere to land but where it stands.
    if (h <= 0) return false;
    const Int room = roomIdAt(from);
    for (Int attempt = 0; attempt < LandingTries; ++attempt) {
      Vec direction(Random.randomFloat(-1, 1), 0, Random.randomFloat(-1, 1));
      // A zero direction cannot be normalized; it uses up one of the tries.
      if (direction.length() <= 0) continue;
      direction.normalize();
      // With a jump length of 2 and the direction (0.6, 0, 0.8), the landing lies 1.2 along x and
      // 1.6 along z from the start.
      const Vec landing = from + direction * h;
      if (roomIdAt(landing) != room || findCutAtPoint(landing, 0.2f, LandingBlockers)) continue;
      if (landing.length() <= 0) return false;
      action.extra.other.set(&virtualTargets.add(landing));
      return true;
    }
    return false;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    const TulObject *landing = action.extra.other.get();
    if (!owner || !landing) return false;
    // Read before the character is moved down, because the scale below needs the old height.
    const Vec at = PosOf(*owner);
    const Vec from = FloorPoint(at);
    owner->turnTo(landing->pos(), 5);
    owner->customAnimTime = 0;
    action.animation = Anim::drink_jumpDown;
    if (JumpClip(*owner)) owner->playAnimation(Anim::drink_jumpDown, -1, false);
    // The clip's drop is stretched to the distance down to the floor. The clip is shared, and
    // every jump sets it anew before playing it.
    if (const AnimBone *root = RootTrack(JumpClip(*owner))) {
      Mema<AnimKeyVec> &keys = const_cast<AnimBone *>(root)->keys.positions;
      const Flt drop = std::fabs(keys[0].v.y - keys[keys.count() - 1].v.y);
      if (drop > 0) {
        // At 0.9 above the floor point, with a clip that drops 1.8, the scale is 0.5 and every key
        // height is halved. Only y changes; jumpLength reads z, so the distance begin used still
        // holds in finish.
        const Flt scale = (at.y - from.y) / drop;
        for (Int i = 0; i < keys.count(); ++i) keys[i].v.y *= scale;
      }
    }
    owner->controller.actor.group(GROUP_CHARACTER_BUSY);
    // The character itself is put at floor height at once, and the visible fall is left to the
    // clip's root keys.
    owner->pos(from);
    action.waitTimer = owner->speedProduct(false) * 2.7f;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) {
      DropLanding(action);
      return true;
    }
    // It lands on the spot begin found free; facing it is how the jump got there.
    const TulObject *landing = action.extra.other.get();
    // Used only when the landing spot is gone: the character then ends one jump length along its
    // own z axis from where the action started.
    const Vec from = FloorPoint(action.startPos);
    owner->pos(landing ? landing->pos() : from + owner->matrix().z * jumpLength(*owner));
    // Must follow the move, which still reads the spot's position.
    DropLanding(action);
    action.animation.zero();
    // The clip carries the body forward by itself, so any weight left on it after the move to the
    // landing would add that travel again.
    owner->animSet.previousCustom = nullptr;
    owner->blend.customWeight = 0;
    owner->blend.previousWeight = 0;
    owner->controller.actor.group(GROUP_CHARACTER);
    // A path planned from the place before the jump no longer fits the new position.
    owner->path.clear();
    return true;
  }
  void cancel(Action &action) const override { DropLanding(action); }
  void fail(Action &action) const override {
    DropLanding(action);
    ActionBase::fail(action);
  }
};

JumpDown jumpDownKind;
}  // namespace

// Keys running from z 0 to z 2.4 or from 0 to -2.4 both give 2.4. begin treats a result of 0 as a
// refusal.
Flt jumpLength(const Character &character) {
  const AnimBone *root = RootTrack(JumpClip(character));
  if (!root) return 0;
  const Mema<AnimKeyVec> &keys = root->keys.positions;
  return std::fabs(keys[0].v.z - keys[keys.count() - 1].v.z);
}

void registerJumpActionKinds() { registerActionKind("Action_JumpDown", jumpDownKind); }
