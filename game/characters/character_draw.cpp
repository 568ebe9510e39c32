// A character's draws: the body with its clothes, the covering underwear and the items it
// holds, its shadow, the icon and name over its head and its screen overlay.
#include "engine/app/keyboard.h"
#include "engine/graphics/color.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/gui/text_style.h"
#include "game/characters/character.h"
#include "game/base/settings.h"
#include "game/characters/guest.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Gives null unless the reference is set and the installed mesh service is Meshes itself; that
// comparison is what justifies the static_cast, so the draws below get their Mesh from here.
Mesh *Drawn(const LinkedRef &ref) {
  return ref.is() && MeshAssetServices.meshes == &Meshes ? static_cast<Mesh *>(ref.get()) : nullptr;
}

// SetVariation is global and stays set after the call, which is why drawBody and drawShadow end by
// putting it back to 0.
void DrawSkinned(const LinkedRef &ref, Int variation, AnimatedSkeleton &skeleton, Bool shadow) {
  Mesh *mesh = Drawn(ref);
  if (!mesh) return;
  SetVariation(variation);
  if (shadow) mesh->drawShadowSkinned(skeleton);
  else mesh->drawSkinned(skeleton);
}

// An item's mesh at a point of the skeleton, or at a placement of its own.
void DrawItem(const Item &item, AnimatedSkeleton &skeleton, const Char8 *slot_name, const Vec *at = nullptr) {
  Mesh *mesh = Drawn(item.model);
  if (!mesh || !item.shown) return;
  // A placement passed in wins over the slot; without one, an item whose slot the skeleton lacks
  // is not drawn.
  if (at) {
    mesh->draw(Matrix(*at));
    return;
  }
  if (const OrientP *slot = skeleton.findSlot(slot_name)) mesh->draw(Matrix(*slot));
}
}  // namespace

UInt Character::drawPrepare() {
  if (!mesh.is() || hidden) return 0;
  // Skips bodies above the viewed storey. With storey 0 viewed, a root at height 2.0 gives 1.0 and
  // is still drawn, while 2.2 gives 1.1 and is not.
  if (skeleton.root.matrix.pos.y * 0.5f > Flt(tavernState.viewedStorey) + 1) return 0;
  return ChrBase::drawPrepare();
}

void Character::drawBody() {
  SetDrawMask(undressed ? ~0u : UInt(bodyDrawMask));
  DrawSkinned(mesh, meshVariation, skeleton, false);
  // The mask is global too, so it must be opened again here or the body's hidden parts would also
  // be cut from the clothes.
  SetDrawMask(~0u);
  if (!undressed) DrawSkinned(clothesMesh, clothesVariation, skeleton, false);
  DrawSkinned(thirdMesh, thirdVariation, skeleton, false);
  if (userSettings.censorship && undressed) DrawSkinned(underwearMesh, 0, skeleton, false);
  if (isCarrying())
    if (const Item *item = carried.get()) DrawItem(*item, skeleton, "Slot 0");
  const auto drawHand = [&](const Item &held, const HandMask &mask, const Char8 *slot) {
    if (mask.used) SetDrawMask(mask.parts);
    DrawItem(held, skeleton, slot);
    // Restored after each hand, so that the right hand's mask does not carry over to the left one.
    SetDrawMask(~0u);
  };
  drawHand(rightHand, rightHandMask, "RightHand");
  drawHand(leftHand, leftHandMask, "LeftHand");
  // An exactly zero position means the food has no placement of its own and follows the skeleton's
  // slot.
  if (foodSlot.position == Vec()) DrawItem(foodSlot, skeleton, "FoodSlot");
  else DrawItem(foodSlot, skeleton, "FoodSlot", &foodSlot.position);
  SetVariation(0);
}

void Character::drawShadow() {
  if (!mesh.is() || hidden || !visible()) return;
  if (!undressed) DrawSkinned(clothesMesh, clothesVariation, skeleton, true);
  DrawSkinned(thirdMesh, thirdVariation, skeleton, true);
  // Set after the clothes and the third mesh, which cast their shadows whole; only the body is
  // masked.
  SetDrawMask(undressed ? ~0u : UInt(bodyDrawMask));
  DrawSkinned(mesh, meshVariation, skeleton, true);
  SetDrawMask(~0u);
  SetVariation(0);
}

void Character::drawHeadIcon() {
  if (!icon) return;
  Vec2 at;
  if (!PosToScreen(skeleton.root.matrix.pos, at)) return;
  const Image &image = *icon;
  // An image 128 wide and 64 high gives 2; the test avoids dividing by a zero height.
  const Flt aspect = image.h() ? Flt(image.w()) / Flt(image.h()) : 1.0f;
  image.draw(Rect::fitAspect(Rect(at.x - 0.07f, at.y - 0.07f, at.x + 0.07f, at.y + 0.07f), aspect, 0));
  drawText(at.x, at.y - 0.1f, name()());
}

void Character::drawScreenOverlay() {
  chat.draw();
  // The path, for finding out why someone walks where they do.
  const Bool alt = Keyboard.b(KEY_LALT) || Keyboard.b(KEY_RALT);
  // An empty path must stop here, because path.last() below needs a point.
  if (!alt || !Keyboard.b('P') || !path.count()) return;
  Batcher.color(Color(255, 255, 0, 255));
  for (Int i = 0; i < path.count(); ++i) {
    Batcher.addDot(path[i], 0.007f);
    if (i + 1 < path.count()) Batcher.drawLine(path[i], path[i + 1]);
  }
  Batcher.drawLine(path.last(), skeleton.root.matrix.pos);
  Batcher.end();
}
