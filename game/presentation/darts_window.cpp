// The darts scoreboard, read afresh every frame from the darts game.
#include "content/asset_ids.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/modes.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_windows.h"
#include "game/presentation/darts_minigame.h"

using namespace Ko;

namespace {
String Named(const Char *prefix, Int k) {
  String name(prefix);
  name += k;
  return name;
}

// The element shows the image; the temporary reference goes, the element keeps its own.
void Show(GuiObjs &w, const String &name, const UID &id) {
  CacheRef<Image> image(id);
  w.get<GuiImage>(name(), GO_IMAGE).setImage(image.get());
}

String Decimal(Int value) {
  String s;
  s += value;
  return s;
}
}  // namespace

void GUI_Darts::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Darts);
  }
  // A file without one of the elements ends the program here, not in the first game.
  for (Int k = 1; k <= 5; ++k)
    for (const Char *prefix : {u"p_d_", u"r_d_", u"p_r_", u"r_r_"}) get(Named(prefix, k)(), GO_IMAGE);
  for (const Char *name : {u"scoreP", u"scoreR"}) get(name, GO_TEXT);
  for (const Char *name : {u"imageP", u"imageR"}) get(name, GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Darts::update() {
  const DartsMinigame &g = dartsGame;
  namespace I = AssetIds::Image;
  for (Int k = 5; k >= 1; --k) {
    Show(*this, Named(u"p_d_", k), k <= g.playerThrown ? I::darts_dartThrown : I::darts_dartLeft);
    Show(*this, Named(u"r_d_", k), k <= g.rivalThrown ? I::darts_dartThrown : I::darts_dartLeft);
    Show(*this, Named(u"p_r_", k), k <= g.params.playerRounds ? I::darts_roundMarked : I::darts_roundUnmarked);
    Show(*this, Named(u"r_r_", k), k <= g.params.rivalRounds ? I::darts_roundMarked : I::darts_roundUnmarked);
  }
  get<Text>(u"scoreP", GO_TEXT).set(Decimal(modeDarts.playerTotal()));
  get<Text>(u"scoreR", GO_TEXT).set(Decimal(modeDarts.rivalTotal()));
  Show(*this, String(u"imageP"), g.current == &g.player ? I::darts_turn : I::darts_noTurn);
  Show(*this, String(u"imageR"), g.current == &g.rival ? I::darts_turn : I::darts_noTurn);
}
