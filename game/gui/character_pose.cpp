/*
 * Lists the animation and prop catalogues in a window and poses one character from the chosen
 * animation row and a slider. openOn() stores the character, shows the window and fills the lists.
 * After that the slider and a new selection in the animation list both call applyPose(), which
 * reads the two controls and hands their values to pose().
 */
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/math/mesh_link.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/chr_base.h"
#include "game/characters/inventory.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
// The controls hand back the pointer given at registration, so that must be a GUI_CharacterPose
// pointer, as this is in create().
GUI_CharacterPose &Self(void *window) { return *static_cast<GUI_CharacterPose *>(window); }

// The column reads the name through its byte offset in Row, so the name must stay a String member
// of Row.
void ShowNames(List<GUI_CharacterPose::Row> &list) {
  const ListColumn column(MEMBER_STRING, offsetof(GUI_CharacterPose::Row, name), sizeof(String), -2, String());
  list.create().setColumns(&column, 1, true);
}
}  // namespace

void GUI_CharacterPose::create() {
  // Clearing first lets create() run again without keeping rows from an earlier call.
  release();
  loadFile(AssetIds::Gui::CharacterPose);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  Window &bg = get<Window>(u"bg", GO_WINDOW);
  bg.buttons[2].func(closeWindowCallback, this);
  bg.buttons[2].show();
  get(u"freeze", GO_BUTTON);
  get(u"var", GO_TEXTLINE);
  get<Slider>(u"a1", GO_SLIDER).func([](void *w) { Self(w).applyPose(); }, this);
  ShowNames(animationList);
  ShowNames(propList);
  ShowNames(propList2);
  animationList.setSelChanged([](void *w) { Self(w).applyPose(); }, this);
  get(u"anims", GO_REGION).add(animationList);
  get(u"props", GO_REGION).add(propList);
  get(u"props2", GO_REGION).add(propList2);
  hide();
}

void GUI_CharacterPose::open() {
  show();
  Button &freeze = get<Button>(u"freeze", GO_BUTTON);
  // The plain label is set first, so without a character, or with one that is not frozen, it does
  // not keep an old "Unfreeze".
  freeze.setText(String(u"Freeze"));
  if (ChrBase *c = character.get()) {
    get<TextLine>(u"var", GO_TEXTLINE).set(String(c->meshVariation));
    if (c->frozen) freeze.setText(String(u"Unfreeze"));
  }
}

void GUI_CharacterPose::fillLists() {
  animations.clear();
  props.clear();
  // Both catalogues are walked from the last entry to the first: of three entries, number 2
  // becomes the top row.
  for (Int i = AnimationCatalogue.count() - 1; i >= 0; --i) {
    const AnimationEntry &e = AnimationCatalogue[i];
    animations.add(Row{e.key, e.name, e.animationId});
  }
  for (Int i = PropCatalogue.count() - 1; i >= 0; --i) {
    const PropEntry &e = PropCatalogue[i];
    props.add(Row{PropCatalogue.key(i), e.name, e.model});
  }
  animationList.setData(animations);
  propList.setData(props);
  propList2.setData(props);
}

void GUI_CharacterPose::applyPose() {
  ChrBase *c = character.get();
  if (!c) return;
  // The cursor counts visible rows, so visToData() translates it. Without a row an empty UID goes
  // on, and the slider's value is still passed.
  const Row *row = animationList.visToData(animationList.cursor);
  pose(*c, row ? row->id : UID(), get<Slider>(u"a1", GO_SLIDER).value);
}

void GUI_CharacterPose::pose(ChrBase &c, const UID &animation, Flt share) {
  if (animation.valid()) {
    // A row the skeleton has not bound ends the program: the catalogue and the bodies disagree.
    const SkelAnim *binding = c.skeleton.getSkelAnim(animation);
    // Without a binding or a duration function the length is 0 and any share gives time 0. With a
    // length of 4, a share of 0.25 gives time 1.
    const Flt length = binding && SkelAnimDuration ? SkelAnimDuration(*binding) : 0.0f;
    c.skeleton.animate(binding, length * share, 1.0f, true);
  }
  c.applyPose();
}

void GUI_CharacterPose::release() {
  // The lists are emptied before the rows they were given are freed.
  animationList.clear();
  propList.clear();
  propList2.clear();
  animations.freeAll();
  props.freeAll();
}

void GUI_CharacterPose::openOn(ChrBase &chr) {
  GameWindow &w = gameWindow(GameWindowId::GUI_CharacterPose);
  if (!w.created) gameGui.create(GameWindowId::GUI_CharacterPose);
  // The character must be set before open(), which reads its mesh variation and frozen flag.
  guiCharacterPose.character.set(&chr);
  guiCharacterPose.open();
  guiCharacterPose.fillLists();
}
