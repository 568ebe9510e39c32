// The play screen's side menu: the mode and window buttons at the bottom-right corner, the star
// that tells of a challenge result, and the clock panel at the top-right corner.
#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/base/path_manager.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using W = GameWindowId;

namespace {
// Pi, half a turn in radians: twelve hours of the clock's dial or six of its marker.
constexpr Flt HalfTurn = 3.14159265358979f;

String Lang(const Char *key) { return langTexts.get(String(key), false); }

struct Tip {
  const Char *button, *key;
};
const Tip Tips[] = {
    {u"play", u"gui.play"_tk},         {u"build", u"gui.build"_tk},       {u"decorate", u"gui.decore"_tk},
    {u"map", u"gui.map"},           {u"office", u"gui.journal"_tk},    {u"options", u"gui.options"_tk},
    {u"cookbook", u"gui.cookbook"_tk}, {u"gossip", u"gui.gossip"_tk},     {u"storage", u"gui.storage"_tk},
    {u"services", u"gui.services"_tk}, {u"stats", u"gui.stats"_tk},       {u"wrks", u"gui.workers"_tk},
    {u"lock", u"gui.lock"_tk},
};
// The same buttons that create makes toggles. A toggle missing here would stay lit when another
// button is chosen.
const Char *const Toggles[] = {u"build", u"decorate", u"play", u"map", u"cookbook", u"office",
                               u"gossip", u"storage", u"services", u"wrks", u"stats"};

// The windows the side menu closes before it opens one; each by its own hide.
const W ManagementWindows[] = {
    W::GUI_Worker,      W::GUI_Warehouse,     W::GUI_WorkerHire,       W::GUI_WorkerList,     W::GUI_GuestList,
    W::GUI_NewDayPage1, W::GUI_Orders,        W::GUI_OrdersGroups,     W::GUI_QuestList,      W::GUI_ServiceMenu,
    W::GUI_SleepRoom,   W::GUI_Gambling,      W::GUI_SelectRecipe,     W::GUI_JournalQuests,  W::GUI_JournalInnkeeper,
    W::GUI_JournalTaverns, W::GUI_JournalGuide,
};

// A window's root shows; a window not built counts as closed.
Bool RootVisible(W id, const Char *root) {
  GameWindow &w = gameWindow(id);
  // Tested first, so the window's objects are not searched before they are built.
  if (!w.created) return false;
  GuiObj *o = w.window->find(root, GO_WINDOW);
  return o && o->visible;
}

// The modes that the window buttons of onWindowButton leave for Play. Map and Options are not
// among them.
Bool ToolMode() {
  const Int m = currentModeId();
  return m == ModeId::Decorate || m == ModeId::Build || m == ModeId::Office;
}
}  // namespace

void GUI_SideMenu::create() {
  dial = AssetIds::Image::clock_dial;
  overlays[0] = AssetIds::Image::clock_overlay1;
  overlays[1] = AssetIds::Image::clock_overlay2;
  overlays[2] = AssetIds::Image::clock_overlay3;
  marker = AssetIds::Image::clock_marker;
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::SideMenu);
  }
  // Needs the rects that loadFile has just read, before anything else moves the bar.
  dockBar();
  struct Bind {
    const Char *name;
    GuiCallback op;
    Bool toggle;
  };
  // The callbacks go through the global guiSideMenu and ignore the pointer handed to func. The
  // last field tells whether the button stays lit, which resetToggles and light then control.
  const Bind binds[] = {
      {u"play", [](void *) { guiSideMenu.onPlay(); }, true},
      {u"build", [](void *) { guiSideMenu.onMode(ModeId::Build, u"build"); }, true},
      {u"decorate", [](void *) { guiSideMenu.onMode(ModeId::Decorate, u"decorate"); }, true},
      {u"map", [](void *) { guiSideMenu.onMap(); }, true},
      {u"office", [](void *) { guiSideMenu.onOffice(); }, true},
      {u"options", [](void *) { guiSideMenu.onOptions(); }, false},
      {u"lock", [](void *) { guiSideMenu.onLock(); }, false},
      {u"cookbook", [](void *) { guiSideMenu.onWindowButton(u"cookbook"); }, true},
      {u"gossip", [](void *) { guiSideMenu.onWindowButton(u"gossip"); }, true},
      {u"storage", [](void *) { guiSideMenu.onWindowButton(u"storage"); }, true},
      {u"services", [](void *) { guiSideMenu.onWindowButton(u"services"); }, true},
      {u"stats", [](void *) { guiSideMenu.onWindowButton(u"stats"); }, true},
      {u"wrks", [](void *) { guiSideMenu.onWindowButton(u"wrks"); }, true},
  };
  for (const Bind &bind : binds) {
    Button &button = get<Button>(bind.name, GO_BUTTON);
    button.func(bind.op, this);
    if (bind.toggle) button.mode = BUTTON_TOGGLE;
  }
  for (const Char *name : {u"star", u"star2", u"clock", u"b1"}) get(name, GO_IMAGE);
  get(u"bg", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  GuiObjs::hide();
}

void GUI_SideMenu::setTexts() {
  for (const Tip &t : Tips) get(t.button, GO_BUTTON).setTooltip(Lang(t.key));
}

// The bar's buttons and the star are objects of their own, laid out in the file inside the
// unnamed window's rect: they keep their place in it when it goes to the bottom-right corner,
// whatever the screen's shape. Their places are taken from the file once, as the desktop may
// already have moved the window on a display change.
const Char *const BarButtons[] = {u"play",     u"build",  u"decorate", u"map",      u"office", u"options",
                                  u"cookbook", u"gossip", u"storage",  u"services", u"stats",  u"wrks"};
const Char *const BarImages[] = {u"star", u"star2"};
constexpr Int BarObjects = Int(sizeof(BarButtons) / sizeof(BarButtons[0]) + sizeof(BarImages) / sizeof(BarImages[0]));
Vec2 barPlaces[BarObjects];  // left-top corners from the bar's left-top corner
// The menu whose places are in barPlaces; null makes the next dockBar measure them again.
const GuiObjs *barPlacesOf = nullptr;

// Numbers the twelve buttons 0 to 11 and the two stars 12 and 13, so that measuring and moving
// walk the same order.
GuiObj &BarObject(GuiObjs &menu, Int i) {
  const Int buttons = Int(sizeof(BarButtons) / sizeof(BarButtons[0]));
  return i < buttons ? menu.get(BarButtons[i], GO_BUTTON) : menu.get(BarImages[i - buttons], GO_IMAGE);
}

// Measures the objects once, moves the bar to its corner, then puts the objects back at their
// measured offsets. Further calls reuse the offsets, so repeating it doesn't make them drift.
void GUI_SideMenu::dockBar() {
  GuiObj &bar = get(u"", GO_WINDOW);
  if (barPlacesOf != this) {
    barPlacesOf = this;
    for (Int i = 0; i < BarObjects; ++i) {
      const Rect r = BarObject(*this, i).rect_;
      // A left-top corner is min.x with max.y, as y grows upwards. With the bar's corner at (0.5,
      // -0.3) and a button's at (0.55, -0.35), the place is (0.05, -0.05).
      barPlaces[i] = Vec2(r.min.x - bar.rect_.min.x, r.max.y - bar.rect_.max.y);
    }
  }
  const Rect b = bar.rect_;
  // Leaves 0.02 free at the right and bottom. For half sizes 1.6 and 1 and a bar of 0.6 by 0.3,
  // the left-top corner is (0.98, -0.68), which puts the opposite corner at (1.58, -0.98).
  bar.moveLeftTopTo(Vec2(D.half.x - 0.02f - b.w(), -D.half.y + 0.02f + b.h()));
  const Vec2 corner(bar.rect_.min.x, bar.rect_.max.y);
  for (Int i = 0; i < BarObjects; ++i) BarObject(*this, i).moveLeftTopTo(corner + barPlaces[i]);
  GuiObj &view = get(u"view", GO_WINDOW);
  // Comes after the bar's move, because it stands 0.01 to the left of the bar's new place with the
  // tops level.
  view.moveLeftTopTo(Vec2(bar.rect_.min.x - 0.01f - view.rect_.w(), bar.rect_.max.y));
}

// To be called when the screen's size or shape changes, since both parts are placed from D.half.
void GUI_SideMenu::relayout() {
  dockBar();
  placeClock();
}

// The three parts share one x, so they keep their distances while slide, 0 to 0.2, pushes them
// towards the right edge and beyond.
void GUI_SideMenu::placeClock() {
  const Flt x = D.half.x + slide, y = D.half.y;
  get(u"clock", GO_IMAGE).moveLeftTopTo(Vec2(x - 0.19f, y - 0.02f));
  get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(x - 0.15f, y - 0.22f));
  get(u"b1", GO_IMAGE).moveLeftTopTo(Vec2(x - 0.415f, y));
}

// After the base class has shown the menu, hides the bar's own window, the view and the second
// star. The hidden window still serves dockBar as the frame of reference. The first star is left
// to update.
void GUI_SideMenu::show() {
  GuiObjs::show();
  for (const Char *name : {u"", u"view"})
    if (GuiObj *o = find(name, GO_WINDOW)) o->hide();
  if (GuiObj *o = find(u"star2", GO_IMAGE)) o->hide();
}

void GUI_SideMenu::update() {
  GuiImage &mark = get<GuiImage>(u"star", GO_IMAGE);
  if (star) {
    mark.show();
    // Brightness follows the absolute sine of twice the time, so one pulse from dark to bright and
    // back lasts pi/2, about 1.57 units of game time. At a = 0.5 the alpha is 128.
    const Flt a = std::fabs(std::sin(2 * Flt(Time.gameTime())));
    mark.color = Color(255, 255, 255, Byte(Min(Max(Int(std::lround(a * 255)), 0), 255)));
  } else {
    mark.hide();
  }
  // The mouse counts as away when it is left of a strip 0.4 wide along the right edge; its height
  // doesn't matter.
  mouseAway = Mouse.position.x < D.half.x - 0.4f;
  const Flt step = Flt(Time.gameStep());
  // Moves by the game step and stops at either end: with steps of 0.05 the clock needs four
  // updates from fully in to fully out.
  slide = Min(Max(slide + (mouseAway ? step : -step), 0.0f), 0.2f);
  // A locked clock is put fully in at once, without sliding, and stays there wherever the mouse
  // is.
  if (locked) slide = 0;
  placeClock();
}

// QUIET matters here and in light: both run inside the buttons' own handlers, and a set that
// called those handlers would start them again.
void GUI_SideMenu::resetToggles() {
  for (const Char *name : Toggles) get<Button>(name, GO_BUTTON).set(false, QUIET);
}

void GUI_SideMenu::light(const Char *button) { get<Button>(button, GO_BUTTON).set(true, QUIET); }

void GUI_SideMenu::closeManagementWindows() {
  for (W id : ManagementWindows)
    if (gameWindow(id).created) gameGui.hide(id);
}

// The shared way back to Play, used by the play button and by a second press on the current mode's
// button. It plays the click itself, so callers return to it before playing their own.
void GUI_SideMenu::backToPlay() {
  GUI.playClickSound();
  closeManagementWindows();
  setMode(ModeId::Play);
  resetToggles();
  light(u"play");
  const Vec centre = tavernState.origin;
  const Vec at(Flt(Cam.at.x), Flt(Cam.at.y), Flt(Cam.at.z));
  // The camera is left alone within 75 of the tavern's origin: an offset of (50, 0, 50) is about
  // 71 away and stays, (60, 0, 60) is about 85 and jumps.
  if ((at - centre).length() > 75) gameCamera.jumpTo(centre);
}

void GUI_SideMenu::onPlay() { backToPlay(); }

// Pressing the button of the mode already on leads back to Play. The toggles are reset before the
// new one is lit, so one mode button remains lit.
void GUI_SideMenu::onMode(Int mode, const Char *button) {
  if (currentModeId() == mode) return backToPlay();
  GUI.playClickSound();
  closeManagementWindows();
  setMode(mode);
  resetToggles();
  light(button);
}

// Differs from onMode in starting a path rebuild before the mode changes, and in not calling
// closeManagementWindows itself.
void GUI_SideMenu::onMap() {
  if (currentModeId() == ModeId::Map) return backToPlay();
  GUI.playClickSound();
  pathManager.rebuildInBackground();
  setMode(ModeId::Map);
  resetToggles();
  light(u"map");
}

void GUI_SideMenu::onOffice() {
  if (currentModeId() == ModeId::Office) return backToPlay();
  // Entering the office puts out the star; leaving it by the same button has already returned
  // above.
  star = 0;
  onMode(ModeId::Office, u"office");
}

void GUI_SideMenu::openOfficePage(Int page) {
  if (currentModeId() == ModeId::Office) return backToPlay();
  onMode(ModeId::Office, u"office");
  // Must follow onMode, which closes the journal windows along with the others; a page opened
  // earlier would be hidden again. A page outside 0 to 3 just enters the office.
  switch (page) {
    case 0:
      if (gameWindow(W::GUI_JournalQuests).created) guiJournalQuests.open();
      break;
    case 1:
      if (gameWindow(W::GUI_JournalQuests).created) guiJournalQuests.hide();
      if (gameWindow(W::GUI_JournalInnkeeper).created) GUI_JournalInnkeeper::showFrom(guiJournalQuests);
      break;
    case 2:
      if (gameWindow(W::GUI_JournalTaverns).created) GUI_JournalTaverns::showFrom(guiJournalQuests);
      break;
    case 3:
      if (gameWindow(W::GUI_JournalGuide).created) GUI_JournalGuide::showFrom(guiJournalQuests);
      break;
    default: break;
  }
}

void GUI_SideMenu::onOptions() {
  GUI.playClickSound();
  setMode(ModeId::Options);
  resetToggles();
  light(u"options");
}

void GUI_SideMenu::onLock() {
  GUI.playClickSound();
  // Flips between 0 and 1; update acts on it the next time it runs.
  locked ^= 1;
}

void GUI_SideMenu::onWindowButton(const Char *button) {
  const String b(button);
  // Has to be read before closeManagementWindows hides the very window asked about. The root's
  // name differs: "res" for storage, "w1" for stats, "bg" for the rest.
  Bool wasOpen = false;
  if (b == u"cookbook") wasOpen = RootVisible(W::GUI_ServiceMenu, u"bg");
  else if (b == u"gossip") wasOpen = RootVisible(W::GUI_GuestList, u"bg");
  else if (b == u"services") wasOpen = RootVisible(W::GUI_SleepRoom, u"bg");
  else if (b == u"wrks") wasOpen = RootVisible(W::GUI_WorkerList, u"bg");
  else if (b == u"storage") wasOpen = RootVisible(W::GUI_Warehouse, u"res");
  else if (b == u"stats") wasOpen = RootVisible(W::GUI_NewDayPage1, u"w1");
  GUI.playClickSound();
  closeManagementWindows();
  resetToggles();
  // A second press just closes: the toggles are already out and the mode stays as it is.
  if (wasOpen) return;
  // Gossip and stats need Play itself, while the others merely need to be out of the tool modes.
  // Pressed on the map, storage opens there, but gossip switches to Play first.
  const Bool always = b == u"gossip" || b == u"stats";
  if (always ? currentModeId() != ModeId::Play : ToolMode()) setMode(ModeId::Play);
  if (b == u"cookbook") {
    guiWarehouse.recount();
    openServiceMenu();
  } else if (b == u"services") {
    guiWarehouse.recount();
    if (gameWindow(W::GUI_SleepRoom).created) guiSleepRoom.open();
  } else if (b == u"storage") {
    GUI_Warehouse::openFresh();
  } else if (b == u"wrks") {
    if (gameWindow(W::GUI_WorkerList).created) {
      guiWorkerList.refresh();
      guiWorkerList.show();
    }
  } else if (b == u"gossip") {
    if (gameWindow(W::GUI_GuestList).created) guiGuestList.open();
  } else if (b == u"stats") {
    if (gameWindow(W::GUI_NewDayPage1).created) guiNewDayPage1.show();
  }
  light(button);
}

void GUI_SideMenu::release() {
  // Makes the next create measure the freshly loaded file, even though the menu is the same
  // object.
  barPlacesOf = nullptr;
  dial.clear();
  for (CacheRef<Image> &o : overlays) o.clear();
  marker.clear();
}

GUI_SideMenu::ClockPose GUI_SideMenu::clockPose(const Rect &face, Flt hour) {
  ClockPose p;
  // The dial turns once in 24 hours: pi at hour 0, pi/2 at 6, 0 at 12 and -pi/2 at 18.
  p.dialAngle = HalfTurn - hour * HalfTurn / 12;
  // The marker goes round twice as fast, once in 12 hours. Sine for x and cosine for y start it at
  // the top and run it clockwise: hour 3 is the right edge, hour 6 the bottom.
  const Flt a = hour * HalfTurn / 6;
  const Vec2 c = face.center();
  p.marker = Vec2(c.x + std::sin(a) * face.w() / 2, c.y + std::cos(a) * face.h() / 2);
  p.markerAngle = -a;
  return p;
}

void GUI_SideMenu::drawClock() {
  // Takes the clock image's current rect, so the drawn clock follows the slide that placeClock
  // applied.
  const Rect face = get(u"clock", GO_IMAGE).screenRect();
  const ClockPose p = clockPose(face, gameClock.hourOfDay);
  // After the toolkit's draw: its last clip and colours must not reach the clock.
  D.clip(nullptr);
  Batcher.color(Color(255, 255, 255, 255));
  Batcher.color1(Color(0, 0, 0, 0));
  // Drawn from back to front: dial, overlays, marker. An image that isn't set is passed over.
  if (dial) dial->drawRotate(face.center(), Vec2(face.w(), face.h()), p.dialAngle);
  for (const CacheRef<Image> &o : overlays)
    if (o) o->draw(face);
  if (marker) marker->drawRotate(p.marker, Vec2(0.03f, 0.03f), p.markerAngle);
}
