// The sleeping rooms' fees and the gambling stand's settings, which leads to them.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/game_camera.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// An object that isn't in the window is passed over quietly, so callers need no check of their
// own.
void MoveTo(GuiObjs &w, const Char *name, Byte kind, const Vec2 &at) {
  if (GuiObj *o = w.find(name, kind)) o->moveLeftTopTo(at);
}
}  // namespace

// The sleep room ---------------------------------------------------------------------------------

void GUI_SleepRoom::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::SleepRoom);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.08f, Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.44f, Lang(u"listbasic.altname"_tk)),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text2), sizeof(String), 0.1f, Lang(u"listbasic.cost"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.14f,
                 Lang(u"listbasic.quality"_tk)),
  };
  list.create().setColumns(columns, 4, false);
  get(u"beds", GO_REGION).add(list);
  // The callbacks of this window receive it as their pointer, so it must stay at the same address
  // for as long as its controls can call them.
  list.func([](void *w) { static_cast<GUI_SleepRoom *>(w)->onSelect(); }, this);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  list.cursorMode = 2;
  get<Slider>(u"fee", GO_SLIDER).func([](void *w) { static_cast<GUI_SleepRoom *>(w)->onFee(); }, this, true);
  get<Button>(u"find", GO_BUTTON).func([](void *w) { static_cast<GUI_SleepRoom *>(w)->onFind(); }, this);
  get<Button>(u"about", GO_BUTTON).func([](void *w) { static_cast<GUI_SleepRoom *>(w)->onAbout(); }, this);
  get<Button>(u"close", GO_BUTTON).func([](void *w) { static_cast<GUI_SleepRoom *>(w)->onClose(); }, this);
  get(u"CloseWindow", GO_WINDOW);
  for (const Char *name : {u"fee", u"feeT", u"name", u"titleT", u"rQuaT"}) get(name, GO_TEXT);
  for (const Char *name : {u"mood", u"rq"}) get(name, GO_IMAGE);
  refreshDetails();
  hide();
}

void GUI_SleepRoom::setTexts() {
  get<Text>(u"titleT", GO_TEXT).code(Lang(u"gui.SRtitleT"_tk));
  get<Text>(u"rQuaT", GO_TEXT).code(Lang(u"gui.SRrQuaT"_tk));
  get<Text>(u"feeT", GO_TEXT).code(Lang(u"gui.SRfeeT"_tk));
  list.column(0).setText(String());
  list.column(1).setText(Lang(u"listbasic.altname"_tk));
  list.column(2).setText(Lang(u"listbasic.cost"_tk));
  list.column(3).setText(Lang(u"listbasic.quality"_tk));
}

void GUI_SleepRoom::update() { followCloseWindow(*this, u"CloseWindow", 0.77f); }

void GUI_SleepRoom::fillRows() {
  // The list shows the elements of rows directly, so it is detached before they are cleared and
  // attached again once they are all built.
  list.clearData(1);
  rows.clear();
  for (Int i = 0; i < Rooms.count(); ++i) {
    const Room &r = Rooms[i];
    ListElm &row = rows.New();
    row.text = r.name;
    row.text2 = String() + r.fee;
    row.image = r.icon;
    row.image2 = levelIconOfValue(r.computeQuality());
    // The row remembers the room's id, not its address; onSelect looks the room up again by it.
    row.number = r.id;
  }
  list.setData(rows);
}

// Drops the earlier selection and builds the rows anew, so rooms, fees and qualities are those of
// the moment of opening.
void GUI_SleepRoom::open() {
  room = nullptr;
  show();
  fillRows();
  refreshDetails();
}

void GUI_SleepRoom::onSelect() {
  const ListElm *row = static_cast<const ListElm *>(list.visToData(list.cursor));
  // No row under the cursor leaves the current selection as it was.
  if (!row) return;
  room = Rooms.find(row->number);
  refreshDetails();
}

// Shows the chosen room's name and quality, and its fee controls where the room has them. With no
// room chosen it returns without touching the controls.
void GUI_SleepRoom::refreshDetails() {
  if (!room) return;
  const Flt q = room->computeQuality();
  get<Text>(u"name", GO_TEXT).set(room->name);
  get<GuiImage>(u"rq", GO_IMAGE).image = levelIconOfValue(q);
  // The name "fee" belongs to both a text and a slider; the kind passed to get tells them apart.
  GuiObj &feeText = get(u"fee", GO_TEXT), &caption = get(u"feeT", GO_TEXT), &slider = get(u"fee", GO_SLIDER),
         &mood = get(u"mood", GO_IMAGE);
  // Just the rooms of this type have a fee to set; for others the four fee controls are hidden and
  // the rest stays.
  if (!Equal(room->typeKey, u"sleepRoom")) {
    for (GuiObj *o : {&feeText, &caption, &slider, &mood}) o->hide();
    return;
  }
  for (GuiObj *o : {&feeText, &caption, &slider, &mood}) o->show();
  static_cast<Text &>(feeText).set(String() + room->fee);
  // The fee relative to quality, where the added 20 keeps the divisor above zero at quality 0. For
  // quality 30 and fee 25, x is 0.5, the slider stands at 0.25 and the mood value is 30; a fee of
  // 50 gives 1, 0.5 and 5.
  const Flt x = Flt(room->fee) / (q + 20);
  // QUIET, because onFee ends in this method: a set that called onFee would send the two round in
  // a circle.
  static_cast<Slider &>(slider).set(x * 0.5f, QUIET);
  get<GuiImage>(u"mood", GO_IMAGE).image = moodIcon(30 - (x - 0.5f) * 50);
}

// Turns the slider into a fee and writes it into the room at once; there is no confirming step.
// Without a room nothing is stored and the fee text is hidden.
void GUI_SleepRoom::onFee() {
  Text &feeText = get<Text>(u"fee", GO_TEXT);
  if (!room) {
    feeText.hide();
    return;
  }
  const Flt s = get<Slider>(u"fee", GO_SLIDER).value;
  const Flt base = tavernState.rentFactor * (room->computeQuality() + 20);
  // The slider's middle gives base and its far end twice that, fractions dropped. With rentFactor
  // 1, quality 30 and the slider at 0.25, base is 50 and the fee 25.
  const Int fee = Int(base * 2 * s);
  room->fee = fee;
  feeText.show();
  feeText.set(String() + fee);
  get<GuiImage>(u"mood", GO_IMAGE).image = moodIcon(30 - (Flt(fee) / base - 0.5f) * 50);
  refreshDetails();
}

void GUI_SleepRoom::onFind() {
  if (room) gameCamera.jumpTo(room->centre);
}

void GUI_SleepRoom::onAbout() {
  if (!room) return;
  // The room is handed over before open, so the window opens on the one chosen here.
  guiRoom.room = room;
  guiRoom.open();
}

// Forgets the room as well as hiding, so nothing stays selected behind a closed window.
void GUI_SleepRoom::onClose() {
  room = nullptr;
  hide();
}

// The list goes before the rows it shows. The room belongs to Rooms, so its pointer is just
// dropped.
void GUI_SleepRoom::release() {
  list.clear();
  rows.freeAll();
  room = nullptr;
}

// The gambling stand ----------------------------------------------------------------------------

void GUI_Gambling::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Gambling);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.14f, Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.44f, Lang(u"listbasic.altname"_tk)),
  };
  list.create().setColumns(columns, 2, false);
  get(u"beds", GO_REGION).add(list);
  list.setData(rows);
  get<Slider>(u"bid", GO_SLIDER).func([](void *w) { static_cast<GUI_Gambling *>(w)->onBid(); }, this, true);
  get<Slider>(u"cheat", GO_SLIDER).func([](void *w) { static_cast<GUI_Gambling *>(w)->onCheat(); }, this, true);
  // This window hides before the service menu is shown, so the two don't overlap.
  get<Button>(u"sb1", GO_BUTTON).func(
      [](void *w) {
        static_cast<GUI_Gambling *>(w)->hide();
        guiServiceMenu.show();
        guiServiceMenu.rebuild();
      },
      this);
  // Goes through open, not show, so the sleep room's rows are filled anew and its old selection is
  // gone.
  get<Button>(u"sb2", GO_BUTTON).func(
      [](void *w) {
        static_cast<GUI_Gambling *>(w)->hide();
        guiSleepRoom.open();
      },
      this);
  for (const Char *name : {u"bid", u"cheat", u"titleT", u"bidT", u"cheatT", u"workT"}) get(name, GO_TEXT);
  get(u"sm", GO_REGION);
  placeSideMenu();
  layout();
  hide();
}

void GUI_Gambling::setTexts() {
  static const Char *const captions[][2] = {
      {u"titleT", u"gui.SGtitleT"_tk}, {u"bidT", u"gui.SGbidT"_tk}, {u"cheatT", u"gui.SGcheatT"_tk}, {u"workT", u"gui.SGworkT"_tk}};
  for (const auto &c : captions) get<Text>(c[0], GO_TEXT).code(Lang(c[1]));
}

// Puts the left-top corner 1.1 in from the screen's right edge and 0.8 below its top: half sizes
// 1.6 and 1 give (0.5, 0.2).
void GUI_Gambling::layout() { MoveTo(*this, u"bg", GO_WINDOW, Vec2(D.half.x - 1.1f, D.half.y - 0.8f)); }

// Places the "sm" region again at each update, so it keeps its distance from the main window when
// that moves.
void GUI_Gambling::update() {
  const Rect bg = get(u"bg", GO_WINDOW).rect_;
  MoveTo(*this, u"sm", GO_REGION, Vec2(bg.min.x - 0.299f, bg.max.y - 0.62f));
}

// Measured from the main window's rect as it is now, so it has to be called again after that
// window moves; a slider change does so too.
void GUI_Gambling::placeSideMenu() {
  const Rect bg = get(u"bg", GO_WINDOW).rect_;
  MoveTo(*this, u"sideMenu", GO_REGION, Vec2(bg.min.x - 0.239f, bg.max.y - 0.62f));
}

// The stand's variable of the slider, 0 to 60, shown beside it.
static void SetStandValue(GUI_Gambling &w, const Char *name) {
  // Fractions are dropped: half way gives 30, 0.99 gives 59, and 60 is reached just at the far
  // end.
  const Int value = Int(w.get<Slider>(name, GO_SLIDER).value * 60);
  // One name serves the slider, the stand's variable and the text, so renaming one means renaming
  // all three. Without a stand the number is still shown but stored nowhere.
  if (w.stand) w.stand->var(String(name)).set(value);
  w.get<Text>(name, GO_TEXT).set(String() + value);
  w.placeSideMenu();
}

void GUI_Gambling::onBid() { SetStandValue(*this, u"bid"); }
void GUI_Gambling::onCheat() { SetStandValue(*this, u"cheat"); }

// Lets go of the stand without deleting it; until another is set, slider changes affect the
// display alone.
void GUI_Gambling::release() {
  list.clear();
  rows.freeAll();
  stand = nullptr;
}
