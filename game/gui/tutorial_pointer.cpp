/*
 * Guides the player with two kinds of marks: a rectangle on the screen with a pulsing picture, and
 * attention flags on buttons. pointAt looks up a type and kind in a fixed table and sets one of
 * the two marks. The shared Tutorial object holds the rectangle's state: update runs its script on
 * a click and can swallow the mouse, and draw paints it with optional dimming around it. load
 * reads the same state from a stored record, and reset takes the marks back.
 */
#include "game/base/tutorial_pointer.h"

#include <algorithm>
#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_windows.h"
#include "game/script/script_records.h"
#include "game/base/game_log.h"

using namespace Ko;

TutorialPointer Tutorial;

namespace {
const Char8 TutorialTag[] = "Tutorial";

// Logs and returns false, so a caller can fail with a single return statement.
Bool Failed() {
  LogWarning(String(u"Loading failed at data: ") + TutorialTag);
  return false;
}

// Tests f.ok first, so a read that failed earlier counts as a missing tag.
Bool TagRead(File &f) { return f.ok && f.getStrEqual(TutorialTag); }

// The fewest bytes one stored arrow takes: its version and the end tag's length byte.
constexpr Long LeastArrowBytes = 5;

Bool LoadArrows(File &f, Memc<TutorialArrow> &arrows) {
  UInt count = 0;
  f.getUInt(count);
  // Limits the count by the bytes left before any memory is reserved: with 40 bytes left, 8 arrows
  // pass and 9 are refused. Dividing the rest avoids the overflow that multiplying a huge count
  // could bring.
  if (!f.ok || Long(count) > f.left() / LeastArrowBytes) {
    arrows.clear();
    // load does not look at the result of LoadArrows; clearing ok is what makes its final tag
    // check fail as well.
    f.ok = false;
    return Failed();
  }
  arrows.setNum(Int(count));
  for (TutorialArrow &a : arrows) {
    Int version = 0;
    f.get(&version, 4);
    // An arrow of another version has no fields read and must be followed directly by its end tag.
    if (version == 1) {
      f.get(&a.arrow, 4);
      f.get(&a.subArrow, 4);
      f.getStr(a.text);
    }
    if (!TagRead(f)) {
      arrows.clear();
      return Failed();
    }
  }
  if (f.ok) return true;
  arrows.clear();
  return false;
}
}  // namespace

Bool TutorialPointer::load(File &f) {
  // Starts at -1, which is outside the accepted range.
  Int version = -1;
  f.get(&version, 4);
  if (f.ok && version >= 0 && version <= 2) {
    f.get(&flagA, 1);
    f.get(&blocking, 1);
    f.get(&rect, 16);
    f.get(&shown, 1);
    f.get(&flagB, 1);
    f.get(&flagC, 1);
    Byte skipped[16];
    // Sixteen bytes are read and dropped in both later versions, but version 1 has them right
    // after the flags and version 2 after the arrows.
    if (version == 1) f.get(skipped, 16);
    if (version == 2) {
      LoadArrows(f, arrows);
      f.get(skipped, 16);
    }
    if (f.ok) picture = CacheRef<Image>(AssetIds::Image::tutorial_pointer);
  }
  if (!TagRead(f)) return Failed();
  return true;
}

namespace {
struct Target {
  Int type, kind;
  GuiObjs *window;
  const Char *element;
};

// Where each (type, kind) points.
const Target *FindTarget(Int type, Int kind) {
  // Pairs missing from the table, such as 11 with 3, give null, and pointAt then does nothing.
  static const Target targets[] = {
      {1, 0, &guiSideMenu, u"play"},        {2, 0, &guiSideMenu, u"map"},
      {3, 0, &guiSideMenu, u"office"},      {3, 1, &guiJournalQuests, u"quest"},
      {3, 2, &guiJournalQuests, u"tavern"}, {4, 0, &guiSideMenu, u"decorate"},
      {5, 0, &guiSideMenu, u"build"},       {5, 1, &guiBuildMode, u"rooms"},
      {5, 2, &guiBuildMode, u"doors"},      {5, 3, &guiBuildMode, u"windows"},
      {5, 4, &guiBuildMode, u"walls"},      {5, 5, &guiBuildMode, u"floor"},
      {5, 6, &guiBuildMode, u"roof"},       {6, 0, &guiSideMenu, u"wrks"},
      {6, 1, &guiWorkerList, u"w1"},        {6, 2, &guiWorkerList, u"w2"},
      {6, 3, &guiWorkerList, u"w3"},        {6, 4, &guiWorkerList, u"w4"},
      {6, 5, &guiWorkerList, u"w5"},        {6, 6, &guiWorkerList, u"hire"},
      {6, 10, &guiWorkerHire, u"hire"},     {6, 11, &guiWorkerHire, u"w1"},
      {6, 12, &guiWorkerHire, u"w2"},       {6, 13, &guiWorkerHire, u"w3"},
      {6, 14, &guiWorkerHire, u"w4"},       {6, 15, &guiWorkerHire, u"w5"},
      {6, 16, &guiWorkerHire, u"back"},     {7, 0, &guiSideMenu, u"storage"},
      {8, 0, &guiSideMenu, u"cookbook"},    {8, 1, &guiServiceMenu, u"add"},
      {9, 0, &guiSideMenu, u"gossip"},      {10, 0, &guiSideMenu, u"stats"},
      {11, 0, &guiHud, u"stop"},            {11, 1, &guiHud, u"play"},
      {11, 2, &guiHud, u"speedUp"},         {11, 4, &guiHud, u"speedMAX"},
      {11, 5, &guiHud, u"up"},              {11, 6, &guiHud, u"down"},
  };
  for (const Target &t : targets)
    if (t.type == type && t.kind == kind) return &t;
  return nullptr;
}

// The edges count as inside.
Bool Inside(const Rect &r, const Vec2 &p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }
}  // namespace

void TutorialPointer::pointAt(Int type, Int kind, const String &script, Bool flag) {
  const Target *t = FindTarget(type, kind);
  if (!t) return;
  // Type 8 is marked by the rectangle over its button; script and flag play no part.
  if (type == 8) {
    setRect(t->window->get(t->element, GO_BUTTON).screenRect());
    return;
  }
  // A missing element and a button that is not a TulButton both end up as null here.
  auto *button = dynamic_cast<TulButton *>(t->window->find(t->element, GO_BUTTON));
  if (!button) return;
  button->attention = flag;
  button->scriptName = script;
}

void TutorialPointer::setRect(const Rect &r) {
  const Bool inverted = r.max.x < r.min.x || r.max.y < r.min.y;
  // Screen coordinates run from minus half to plus half with zero in the middle. Only a rectangle
  // lying wholly outside is refused; one that is partly visible is shown.
  const Bool offScreen = r.max.x < -D.half.x || r.min.x > D.half.x || r.max.y < -D.half.y || r.min.y > D.half.y;
  if (inverted || offScreen) {
    shown = 0;
    return;
  }
  picture = CacheRef<Image>(AssetIds::Image::tutorial_pointer);
  rect = r;
  shown = 1;
}

void TutorialPointer::reset() {
  blocking = shown = flagB = flagC = 0;
  // Calls pointAt with an empty script and a false flag, which switches off a button's attention
  // and empties its script name.
  for (Int i = arrows.count() - 1; i >= 0; --i) pointAt(arrows[i].arrow, arrows[i].subArrow, String(), false);
}

Bool TutorialPointer::update() {
  if (shown && Mouse.bp(MOUSE_LEFT) && Inside(rect, Mouse.position)) {
    // The pointer is hidden and its key cleared before the script runs, because the script may
    // place the pointer anew and a later clearing would undo that. The script is looked up first,
    // while the key still exists.
    shown = 0;
    Script *script = scenario.scripts.find(scriptKey);
    scriptKey.clear();
    if (script) script->run();
    return true;
  }
  // Reached only when the pointer itself was not clicked, so a click inside the rectangle still
  // works while the rest is blocked.
  if (shown && blocking) Mouse.eat();
  return false;
}

void TutorialPointer::draw() const {
  if (!shown) return;
  const Flt W = D.half.x, H = D.half.y;
  if (blocking) {
    const Rect &t = rect;
    // Eight rectangles that meet at the edges cover the screen around the target without
    // overlapping, so the dimming is even and the target stays bright. Y grows upwards.
    const Rect parts[] = {
        Rect(-W, t.min.y, t.min.x, t.max.y), Rect(t.min.x, t.max.y, t.max.x, H),  // left, above
        Rect(t.max.x, t.min.y, W, t.max.y),  Rect(t.min.x, -H, t.max.x, t.min.y),  // right, below
        Rect(-W, t.max.y, t.min.x, H),       Rect(t.max.x, t.max.y, W, H),         // the corners
        Rect(t.max.x, -H, W, t.min.y),       Rect(-W, -H, t.min.x, t.min.y),
    };
    for (const Rect &p : parts) p.draw(dimColor);
  }
  if (picture.is()) {
    // The brightness pulses with time. The value swings between -0.9 and 1.1 and is clamped, so
    // the peak gives 255, while a sine of -0.5 gives 0 and the picture is dark for part of each
    // cycle.
    const Flt v = Flt(std::sin(14 * Time.appTime())) + 0.1f;
    const Int c = Int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    // The picture is a 0.1 square set against the inside of the right edge, centred on the
    // rectangle's height.
    const Flt cy = (rect.min.y + rect.max.y) / 2;
    picture->draw(Color(Byte(c), Byte(c), Byte(c), Byte(c)), Color(0, 0, 0, 0),
                  Rect(rect.max.x - 0.1f, cy - 0.05f, rect.max.x, cy + 0.05f));
  }
}
