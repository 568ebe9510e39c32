#include "game/frame/test_drive.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/state.h"
#include "engine/app/window.h"
#include "engine/core/timer.h"
#include "engine/core/log.h"
#include "engine/core/uid.h"
#include "engine/math/random.h"
#include "engine/sound/music.h"
#include "engine/world/path_world.h"
#include "engine/world/world.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/controls/list.h"
#include "engine/physics/physics.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/gui_objs.h"
#include "engine/platform/os/system_linux.h"
#include "game/frame/day_tally.h"
#include "game/frame/editor_start_state.h"
#include "game/base/end_states.h"
#include "game/base/game_clock.h"
#include "game/base/game_state.h"
#include "game/base/intro_states.h"
#include "game/base/loading.h"
#include "game/frame/menu_states.h"
#include "game/frame/window_openers.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/path_manager.h"
#include "game/base/states.h"
#include "game/base/world_mouse.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_windows.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"
#include "game/base/notification_messages.h"
#include "game/ai/action.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/persuasion_wheel.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/job_market.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_manager.h"
#include "game/base/challenge.h"
#include "game/world/map/map_screen.h"
#include "game/world/map/transport.h"

namespace TestDrive {
namespace {
using namespace Ko;

enum class Kind {
  WaitState, WaitMode, WaitDarts, WaitShown, WaitHour, Pause, Frames, Key, Type, Press, Click, ClickRow, ClickRing, ClickUpgrade, DragElement,
  Mouse, Wheel, Script, Clock, Seed, Draw, Report, Capture, Open, Close
};

// Where a mouse step points: at pixels of the window, at the ground under a world point, or at a
// point of the world map.
enum class Aim { Pixel, World, Map };

// A character of a typed text as a keyboard gives it: the key that types it (0 for none, as an
// input method gives text), with Shift held or not, and the character's text event.
struct Stroke {
  Byte key = 0;
  bool shift = false;
  std::u16string text;
};

struct Step {
  Kind kind;
  std::string line;  // as written, for the hang message
  std::string name, element, text;
  Int number = 0, kindCode = 0;
  double value = 0, limit = 0;
  Aim aim = Aim::Pixel;
  bool drag = false;
  Int button = 0;  // of a mouse step: 0 left, 1 right
  double from[2] = {}, to[2] = {};  // the mouse step's points: pixels, world x and z, or map x and y
  Vec2 press, release;               // the same in screen units, once the step starts
  std::vector<Stroke> strokes;       // of a type step
};

// Frames the cursor takes from the push to the release of a drag.
constexpr Int DragFrames = 8;

// The driver's clock counts the timer's frames: from the frame it was last set, each lasts its
// step, or on the system's clock as long as the machine took. The sound thread reads it too.
constexpr ULong ClockFrequency = 1000000000;
constexpr Dbl FirstFrameStep = 1.0 / 60;
constexpr ULong FirstSeed = 1;
std::atomic<Dbl> frameStep{FirstFrameStep};  // 0 on the system's clock
std::atomic<ULong> clockBase{0};             // the clock's ticks at clockFrame, or at systemBase
std::atomic<UInt> clockFrame{0};
std::atomic<ULong> systemBase{0};  // the system clock's ticks when the driver's took it

ULong SystemNanoseconds() {
  const TimeClock system = SystemClock();
  const ULong t = system.ticks();
  return system.frequency == ClockFrequency ? t : ULong(Dbl(t) * Dbl(ClockFrequency) / Dbl(system.frequency));
}

ULong DriverTicks() {
  const Dbl step = frameStep.load(std::memory_order_relaxed);
  const ULong base = clockBase.load(std::memory_order_relaxed);
  if (step <= 0) return base + (SystemNanoseconds() - systemBase.load(std::memory_order_relaxed));
  const UInt frames = Time.frame() - clockFrame.load(std::memory_order_relaxed);
  return base + ULong(std::llround(Dbl(frames) * step * Dbl(ClockFrequency)));
}

// From this frame on each lasts the step; 0 follows the system's clock.
void SetFrameStep(Dbl step) {
  const ULong now = DriverTicks();
  clockBase.store(now, std::memory_order_relaxed);
  clockFrame.store(Time.frame(), std::memory_order_relaxed);
  systemBase.store(SystemNanoseconds(), std::memory_order_relaxed);
  frameStep.store(step, std::memory_order_relaxed);
}

std::vector<Step> steps;
size_t current = 0;
Int phase = 0;        // how far the current step got
Int phaseFrames = 0;  // frames since the phase began
Dbl stepStartTime = 0;  // the frame timer's clock at the step's start
bool started = false;
long framesSeen = 0;  // frames the driver ran
std::vector<std::string> history;  // the engine states in the order they ran
// The guests' visits as the frames see them: since when each guest present has been there, in
// game hours, and how long each visit that ended lasted.
struct Visit {
  UID guest;
  std::string name;
  Dbl since = 0, hours = 0;
};
std::vector<Visit> visiting, visited;

const struct {
  const State *state;
  const char *name;
} kStates[] = {
    {&SplashState1, "SplashState1"},
    {&SplashState2, "SplashState2"},
    {&SplashState3, "SplashState3"},
    {&IntroVideoState, "IntroVideoState"},
    {&RestartState, "RestartState"},
    {&MenuState, "MenuState"},
    {&CampaignVideoState, "CampaignVideoState"},
    {&CampaignPictureState, "CampaignPictureState"},
    {&GameState::state, "GameState"},
    {&CreditsState, "CreditsState"},
    {&EndGameState, "EndGameState"},
    {&LoadTransitState, "LoadTransitState"},
    {&MediaState, "MediaState"},
    {&EditorStartState, "EditorStartState"},
    {&ExitState, "ExitState"},
    {&DefaultState, "DefaultState"},
};

bool KnownState(const std::string &name) {
  for (const auto &s : kStates)
    if (name == s.name) return true;
  return false;
}

Byte KeyByName(const std::string &name) {
  for (Int k = 1; k < 256; ++k) {
    const Char8 *n = Keyboard.keyName(Byte(k));
    if (!n) continue;
    std::string a(n), b(name);
    // Bytes above 127 are negative chars, which tolower does not take.
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    std::transform(a.begin(), a.end(), a.begin(), lower);
    std::transform(b.begin(), b.end(), b.begin(), lower);
    if (a == b) return Byte(k);
  }
  return 0;
}

// The text's characters as keys: a letter by its key (Shift for a capital), a digit, space or
// mark by the main keyboard's key that types it plain, anything else as text alone. False for
// text that is no UTF-8 or holds a control character, which no key types as text.
bool Strokes(const std::string &text, std::vector<Stroke> &out) {
  const std::u16string chars = Platform::FromUtf8(text.c_str());
  if (text.empty() || Platform::ToUtf8(chars.c_str()) != text) return false;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Char c = chars[i];
    if (c < 0x20 || c == 0x7F) return false;
    Stroke k;
    k.text = c;
    // A character past the first plane is two units, which come in one event.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars.size()) k.text += chars[++i];
    if (c >= 'a' && c <= 'z') {
      k.key = Byte(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      k.key = Byte(c);
      k.shift = true;
    } else {
      for (Int key = 1; key < 256 && !k.key; ++key)
        if ((key < 0x60 || key > 0x6F) && Keyboard.keyChar[key] == c) k.key = Byte(key);
    }
    out.push_back(k);
  }
  return true;
}

// A chord, "Held+Key": the first key held while the second is pushed; false unless both have
// names.
bool Chord(const std::string &text, Step &s) {
  const size_t plus = text.find('+');
  if (plus == std::string::npos) return false;
  s.kindCode = KeyByName(text.substr(0, plus));
  s.number = KeyByName(text.substr(plus + 1));
  return s.kindCode && s.number;
}

GuiObjs *WindowByName(const std::string &name) {
  for (GameWindow &w : gameWindows)
    if (w.window && w.created && Platform::ToUtf8(w.name) == name) return w.window;
  // The editor's windows by their class names, and its mode bar.
  if (name == "EditorModeBar") return &editorModeBar;
  const EditorWindow *editor = findEditorWindow(String(Platform::FromUtf8(name.c_str()).c_str())());
  return editor ? editor->window : nullptr;
}

// Whether a screen point lies in the window's picture (not past one of its edges).
bool InsideWindow(const Vec2 &p) { return p.x >= -D.half.x && p.x <= D.half.x && p.y >= -D.half.y && p.y <= D.half.y; }

// The element when its window was made and it is on the screen now, its centre in the window.
GuiObj *ShownElement(const Step &s) {
  GuiObjs *window = WindowByName(s.name);
  if (!window) return nullptr;
  // "" names the window's unnamed element (a frame, a list's region).
  const std::string element = s.element == "\"\"" ? std::string() : s.element;
  String name(Platform::FromUtf8(element.c_str()).c_str());
  GuiObj *o = window->find(name(), Byte(s.kindCode));
  return o && o->visibleOnScreen() && InsideWindow(o->screenRect().center()) ? o : nullptr;
}

GuiObj *FirstList(GuiObj &in) {
  for (Int i = 0; i < in.childCount(); ++i) {
    GuiObj *c = in.child(i);
    if (!c) continue;
    if (c->kind == GO_LIST) return c;
    if (GuiObj *found = FirstList(*c)) return found;
  }
  return nullptr;
}

// The screen point of the list's row when the list shows it; false while it does not.
bool RowPoint(const Step &s, Vec2 &point) {
  GuiObjs *window = WindowByName(s.name);
  if (!window) return false;
  const std::string element = s.element == "\"\"" ? std::string() : s.element;
  String name(Platform::FromUtf8(element.c_str()).c_str());
  GuiObj *o = window->find(name(), GO_LIST);
  if (!o)
    // A list that the window's code makes has no name: the first one inside the named element,
    // a region before a window of the name (the recipes' window "" holds its region "" after
    // the ingredients' list).
    for (Byte kind : {GO_REGION, GO_WINDOW})
      if (GuiObj *holder = window->find(name(), kind))
        if ((o = FirstList(*holder))) break;
  if (!o || !o->visibleOnScreen()) return false;
  _List &list = *static_cast<_List *>(o);
  if (s.number >= list.visCount) return false;
  point = list.elementScreenRect(s.number).center();
  return InsideWindow(point) && list.screenRect().includes(point);
}

// The screen point of the open ring's entry: the map's on the world map, else the world's; false
// while no ring with that many entries is open there.
bool RingPoint(Int entry, Vec2 &point) {
  if (currentModeId() == ModeId::Map) {
    if (!mapActionRing.open || entry >= mapActionRing.actions.count()) return false;
    point = mapActionRing.iconPoint(entry);
  } else {
    if (!interactionRing.isOpen || entry >= interactionRing.entries.count()) return false;
    point = interactionRing.entryPos(entry);
  }
  return InsideWindow(point);
}

// The screen point of the upgrade's node in the journal's tree; false while the tree is not on
// screen, the catalogue has no such upgrade or its node lies outside the tree's frame.
bool UpgradePoint(const std::string &key, Vec2 &point) {
  if (!gameWindow(GameWindowId::GUI_JournalTaverns).created) return false;
  GuiObj *frame = guiJournalTaverns.find(u"rect", GO_CUSTOM);
  const Upgrade *u = scenario.upgrades.find(String(Platform::FromUtf8(key.c_str()).c_str()));
  if (!frame || !frame->visibleOnScreen() || !u) return false;
  point = upgradeManager.nodeCentre(u->cell);
  return InsideWindow(point) && frame->screenRect().includes(point);
}

// The height of the ground at the world point: where a ray from high above first meets the
// static world, 0 where nothing is there.
bool GroundHit(Flt x, Flt z, Flt &y) {
  constexpr Flt Top = 1000;
  PhysHit hit;
  y = 0;
  if (!Physics.created() || !Physics.ray(Vec(x, Top, z), Vec(0, -2 * Top, 0), &hit, 1u << 31)) return false;
  y = hit.pos.y;
  return true;
}
Flt GroundHeight(Flt x, Flt z) {
  Flt y;
  GroundHit(x, z, y);
  return y;
}

// The screen point of a mouse step's pair of numbers; false for a world point behind the camera.
bool Aimed(const Step &s, const double *at, Vec2 &point) {
  if (s.aim == Aim::Pixel) {
    point = D.pixelToScreen(Vec2(Flt(at[0]), Flt(at[1])));
    return true;
  }
  if (s.aim == Aim::Map) {
    point = modeMap.mapToScreen(Vec2(Flt(at[0]), Flt(at[1])));
    return true;
  }
  const Flt x = Flt(at[0]), z = Flt(at[1]);
  return PosToScreen(Vec(x, GroundHeight(x, z), z), point);
}

bool GameRuns() { return CurrentState == &GameState::state && !isGameLoading(); }

// A line as messages quote it: a long one only by its start.
constexpr size_t QuotedLength = 200;
std::string Quoted(const std::string &line) {
  if (line.size() <= QuotedLength) return "\"" + line + "\"";
  return "\"" + line.substr(0, QuotedLength) + "\"... (" + std::to_string(line.size()) + " characters)";
}

// A guest no longer there ended its visit; one not seen before began one. A load starts afresh.
void WatchVisits() {
  if (!GameRuns()) {
    visiting.clear();
    return;
  }
  const Dbl now = gameClock.totalHours;
  for (size_t i = 0; i < visiting.size();) {
    bool there = false;
    for (Int g = 0; g < Guests.count() && !there; ++g) there = Guests[g].id() == visiting[i].guest;
    if (there) {
      ++i;
      continue;
    }
    visiting[i].hours = now - visiting[i].since;
    visited.push_back(visiting[i]);
    visiting.erase(visiting.begin() + Long(i));
  }
  for (Int g = 0; g < Guests.count(); ++g) {
    bool known = false;
    for (const Visit &v : visiting) known = known || v.guest == Guests[g].id();
    if (!known) visiting.push_back({Guests[g].id(), Platform::ToUtf8(Guests[g].name()()), now, 0});
  }
}

[[noreturn]] void Fail(const Step &s, const char *why) {
  std::string text = "Test drive: " + Quoted(s.line) + " " + why;
  WriteLogLine(String(Platform::FromUtf8(text.c_str()).c_str()));
  std::fprintf(stderr, "%s; state %s, mode %d, hour %.3f of day %d\n", text.c_str(), stateName().c_str(),
               int(currentModeId()), double(gameClock.hourOfDay), int(gameClock.day));
  std::fflush(stderr);
  std::_Exit(HangExitCode);
}

// On the frame timer's clock, as the game counts its time: on the driver's clock a step that waits
// passes its limit at the same frame on every machine.
bool PastLimit(const Step &s) { return Time.now() - stepStartTime > s.limit; }

// A finite number written whole in the word (no NaN, no infinity).
bool Number(const std::string &word, double &value) {
  if (word.empty() || word.find('\0') != std::string::npos) return false;
  char *end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return end && *end == 0 && std::isfinite(value);
}

// A number that fits the step's integer fields.
bool Whole(const std::string &word, double &value) {
  return Number(word, value) && value >= -2147483647.0 && value <= 2147483647.0;
}

bool Parse(const std::string &line, Step &s, std::string &error) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  s.line = line;
  if (w.empty()) {
    error = "a step that does not read: " + Quoted(line);
    return false;
  }
  auto limit = [&](size_t count) {
    if (w.size() != count) return false;
    return Number(w.back(), s.limit) && s.limit > 0;
  };
  double v = 0;
  const std::string &op = w[0];
  if (op == "wait" && w.size() >= 2) {
    const std::string &what = w[1];
    if (what == "state" && limit(4) && KnownState(w[2])) {
      s.kind = Kind::WaitState;
      s.name = w[2];
      return true;
    }
    if (what == "mode" && limit(4) && Whole(w[2], v)) {
      s.kind = Kind::WaitMode;
      s.number = Int(v);
      return true;
    }
    if (what == "darts" && limit(4) && Whole(w[2], v) && v >= 0 && v <= 4) {
      s.kind = Kind::WaitDarts;
      s.number = Int(v);
      return true;
    }
    if (what == "shown" && limit(6) && Number(w[4], v) && v >= 1 && v <= 19) {
      s.kind = Kind::WaitShown;
      s.name = w[2];
      s.element = w[3];
      s.kindCode = Int(v);
      return true;
    }
    if (what == "hour" && limit(5) && Whole(w[2], v) && Number(w[3], s.value)) {
      s.kind = Kind::WaitHour;
      s.number = Int(v);
      return true;
    }
  } else if (op == "pause" && w.size() == 2 && Number(w[1], s.value) && s.value >= 0) {
    s.kind = Kind::Pause;
    return true;
  } else if (op == "frames" && w.size() == 2 && Whole(w[1], v) && v >= 1) {
    s.kind = Kind::Frames;
    s.number = Int(v);
    return true;
  } else if (op == "key" && w.size() == 2 && KeyByName(w[1])) {
    s.kind = Kind::Key;
    s.number = KeyByName(w[1]);
    return true;
  } else if (op == "key" && w.size() == 2 && Chord(w[1], s)) {
    s.kind = Kind::Key;
    return true;
  } else if (op == "type" && w.size() >= 2) {
    // The rest of the line after the word and its blanks, spaces inside kept.
    const size_t from = line.find_first_not_of(" \t\r\n\v\f", line.find("type") + 4);
    if (from != std::string::npos && line.find_first_of("\t\r\n\v\f", from) == std::string::npos &&
        Strokes(line.substr(from), s.strokes)) {
      s.kind = Kind::Type;
      s.text = line.substr(from);
      return true;
    }
  } else if (op == "press" && limit(5) && KeyByName(w[1]) && w[2] == "until" && KnownState(w[3])) {
    s.kind = Kind::Press;
    s.number = KeyByName(w[1]);
    s.name = w[3];
    return true;
  } else if (op == "click" && limit(5) && Number(w[3], v) && v >= 1 && v <= 19) {
    s.kind = Kind::Click;
    s.name = w[1];
    s.element = w[2];
    s.kindCode = Int(v);
    return true;
  } else if (op == "click" && w.size() == 6 && w[1] == "row" && Whole(w[4], v) && v >= 0 && Number(w[5], s.limit) &&
             s.limit > 0) {
    s.kind = Kind::ClickRow;
    s.name = w[2];
    s.element = w[3];
    s.number = Int(v);
    return true;
  } else if (op == "drag" && limit(7) && w[1] != "at" && w[1] != "world" && w[1] != "map" && Number(w[3], v) && v >= 1 && v <= 19 &&
             Number(w[4], s.to[0]) && Number(w[5], s.to[1])) {
    s.kind = Kind::DragElement;
    s.name = w[1];
    s.element = w[2];
    s.kindCode = Int(v);
    return true;
  } else if (op == "click" && w.size() == 4 && w[1] == "ring" && Whole(w[2], v) && v >= 0 && Number(w[3], s.limit) &&
             s.limit > 0) {
    s.kind = Kind::ClickRing;
    s.number = Int(v);
    return true;
  } else if (op == "click" && w.size() == 4 && w[1] == "upgrade" && Number(w[3], s.limit) && s.limit > 0) {
    s.kind = Kind::ClickUpgrade;
    s.name = w[2];
    return true;
  } else if ((op == "click" || op == "rclick" || op == "drag") && w.size() >= 2 &&
             (w[1] == "at" || w[1] == "world" || w[1] == "map")) {
    s.kind = Kind::Mouse;
    s.drag = op == "drag";
    s.button = op == "rclick" ? 1 : 0;
    s.aim = w[1] == "at" ? Aim::Pixel : w[1] == "world" ? Aim::World : Aim::Map;
    const size_t numbers = s.drag ? 4 : 2;
    if (w.size() == 2 + numbers && Number(w[2], s.from[0]) && Number(w[3], s.from[1]) &&
        (!s.drag || (Number(w[4], s.to[0]) && Number(w[5], s.to[1]))))
      return true;
  } else if (op == "wheel" && w.size() == 2 && Number(w[1], s.value) && s.value != 0) {
    s.kind = Kind::Wheel;
    return true;
  } else if (op == "script" && w.size() >= 2) {
    s.kind = Kind::Script;
    s.text = line.substr(line.find("script") + 6);
    return true;
  } else if (op == "clock" && w.size() == 2 && (w[1] == "real" || (Number(w[1], v) && v > 0 && v <= 100000))) {
    s.kind = Kind::Clock;
    s.value = w[1] == "real" ? 0 : 1 / v;
    return true;
  } else if (op == "seed" && w.size() == 2 && Number(w[1], v) && v >= 0 && v <= 9007199254740992.0 && v == std::floor(v)) {
    s.kind = Kind::Seed;
    s.value = v;
    return true;
  } else if (op == "draw" && w.size() == 2 && Whole(w[1], v) && v >= 1 && v == std::floor(v)) {
    s.kind = Kind::Draw;
    s.number = Int(v);
    return true;
  } else if (op == "report" && w.size() == 2) {
    s.kind = Kind::Report;
    s.name = w[1];
    return true;
  } else if (op == "capture" && w.size() == 2) {
    s.kind = Kind::Capture;
    s.name = w[1];
    return true;
  } else if (op == "close" && w.size() == 1) {
    // A program that does not end in a minute hangs.
    s.kind = Kind::Close;
    s.limit = 60;
    return true;
  } else if (op == "open" && limit(3) && WindowOpeners::find(w[1])) {
    s.kind = Kind::Open;
    s.name = w[1];
    return true;
  }
  error = "a step that does not read: " + Quoted(line);
  return false;
}

void Next() {
  ++current;
  phase = phaseFrames = 0;
  stepStartTime = Time.now();
}

void NextPhase() {
  ++phase;
  phaseFrames = 0;
}

// The cursor moved to the press point, the button pushed once the frame has seen it there, the
// cursor carried to the release point a little each frame while held (a drag), then released.
bool MouseSteps(Step &s) {
  switch (phase) {
    case 0:
      Mouse.setPosition(s.press);
      NextPhase();
      return false;
    case 1:
      if (phaseFrames < 2) return false;
      if (!PostMouseButtonMessage(s.button, true)) Fail(s, "could not queue the button");
      NextPhase();
      return false;
    case 2:
      if (s.drag && phaseFrames <= DragFrames) {
        const Flt t = Flt(phaseFrames) / DragFrames;
        Mouse.setPosition(s.press + (s.release - s.press) * t);
        return false;
      }
      if (phaseFrames < 2) return false;
      PostMouseButtonMessage(s.button, false);
      NextPhase();
      return false;
    default:
      return phaseFrames >= 2;
  }
}

// One frame of the current step; true when it is done.
bool Run(Step &s) {
  ++phaseFrames;
  switch (s.kind) {
    case Kind::WaitState:
      return stateName() == s.name;
    case Kind::WaitMode:
      return GameRuns() && currentModeId() == s.number;
    case Kind::WaitDarts: {
      DartsMinigame &g = dartsGame;
      if (!GameRuns() || currentModeId() != ModeId::Darts || !g.current || g.current != g.state(s.number)) return false;
      auto *side = dynamic_cast<DartsState_Game *>(g.current);
      return !side || side->canThrow();
    }
    case Kind::WaitShown:
      return ShownElement(s) != nullptr;
    case Kind::WaitHour:
      return GameRuns() && (gameClock.day > s.number || (gameClock.day == s.number && gameClock.hourOfDay >= s.value));
    case Kind::Pause:
      return Time.now() - stepStartTime >= s.value;
    case Kind::Frames:
      return phaseFrames >= s.number;
    case Kind::Key: {
      // Pushed in one frame, released in the next, so the game sees one push; a chord's held
      // key goes down a frame before and up a frame after.
      const Int held = s.kindCode ? 1 : 0;
      if (held && phase == 0) {
        if (!PostKeyMessage(Byte(s.kindCode), true)) Fail(s, "could not queue the key");
        NextPhase();
        return false;
      }
      if (phase == held) {
        if (!PostKeyMessage(Byte(s.number), true)) Fail(s, "could not queue the key");
        NextPhase();
        return false;
      }
      if (phase == held + 1) {
        PostKeyMessage(Byte(s.number), false);
        NextPhase();
        return false;
      }
      if (held && phase == held + 2) {
        PostKeyMessage(Byte(s.kindCode), false);
        NextPhase();
        return false;
      }
      return true;
    }
    case Kind::Type: {
      // Each character's key pushed and its text sent in one frame, as a keyboard sends both,
      // the key released in the next: the control with the keyboard sees one push a character.
      const size_t at = size_t(phase / 2);
      if (at >= s.strokes.size()) return true;
      const Stroke &k = s.strokes[at];
      if (phase % 2 == 0) {
        if ((k.shift && !PostKeyMessage(KEY_LSHIFT, true)) || (k.key && !PostKeyMessage(k.key, true)) ||
            !PostTextMessage(k.text.c_str()))
          Fail(s, "could not queue the text");
      } else {
        if (k.key) PostKeyMessage(k.key, false);
        if (k.shift) PostKeyMessage(KEY_LSHIFT, false);
      }
      NextPhase();
      return false;
    }
    case Kind::Press:
      // Pushed and released in every frame: each frame sees one push.
      if (stateName() == s.name) return true;
      if (!PostKeyMessage(Byte(s.number), true) || !PostKeyMessage(Byte(s.number), false))
        Fail(s, "could not queue the key");
      return false;
    case Kind::Click: {
      // The cursor moves through the window system first; the button follows once the frame
      // has seen the cursor over the element, and the release a frame after the push.
      if (phase == 0) {
        GuiObj *o = ShownElement(s);
        if (!o) return false;
        Mouse.setPosition(o->screenRect().center());
        NextPhase();
        return false;
      }
      if (phase == 1) {
        if (phaseFrames < 2) return false;
        if (!PostMouseButtonMessage(0, true)) Fail(s, "could not queue the button");
        NextPhase();
        return false;
      }
      if (phase == 2) {
        if (phaseFrames < 2) return false;
        PostMouseButtonMessage(0, false);
        NextPhase();
        return false;
      }
      return phaseFrames >= 2;
    }
    case Kind::ClickRow: {
      if (phase == 0) {
        Vec2 point;
        if (!RowPoint(s, point)) return false;
        s.press = s.release = point;
      }
      return MouseSteps(s);
    }
    case Kind::ClickRing:
    case Kind::ClickUpgrade: {
      if (phase == 0) {
        Vec2 point;
        if (!(s.kind == Kind::ClickRing ? RingPoint(s.number, point) : UpgradePoint(s.name, point))) return false;
        s.press = s.release = point;
      }
      return MouseSteps(s);
    }
    case Kind::DragElement: {
      // From the element's centre, carried by the pixels given (y down, as pixels run).
      if (phase == 0) {
        GuiObj *o = ShownElement(s);
        if (!o) return false;
        s.press = o->screenRect().center();
        s.release = s.press + D.pixelToScreen(Vec2(Flt(s.to[0]), Flt(s.to[1]))) - D.pixelToScreen(Vec2(0, 0));
        s.drag = true;
      }
      return MouseSteps(s);
    }
    case Kind::Mouse: {
      if (phase == 0) {
        if (!Aimed(s, s.from, s.press) || !(s.drag ? Aimed(s, s.to, s.release) : (s.release = s.press, true)))
          Fail(s, "points behind the camera");
        if (!InsideWindow(s.press) || !InsideWindow(s.release)) Fail(s, "points outside the window");
      }
      return MouseSteps(s);
    }
    case Kind::Wheel:
      // Queued in one frame, so the next one reads the whole turn.
      if (phase == 0) {
        if (!PostMouseWheelMessage(Flt(s.value))) Fail(s, "could not queue the wheel");
        NextPhase();
        return false;
      }
      return phaseFrames >= 2;
    case Kind::Script: {
      Script script;
      script.name = u"test drive";
      script.source = String8(s.text.c_str());
      if (!scriptRunner.runSource(script)) Fail(s, "failed as a script");
      return true;
    }
    case Kind::Clock:
      SetFrameStep(s.value);
      return true;
    case Kind::Seed:
      seed(ULong(s.value));
      return true;
    case Kind::Draw:
      StateDrawEvery = s.number;
      return true;
    case Kind::Report: {
      std::ofstream out(s.name, std::ios::binary | std::ios::trunc);
      out << report();
      if (!out) Fail(s, "could not write its file");
      return true;
    }
    case Kind::Capture:
      // The main target holds the last whole frame (world, GUI and cursor) until the next draw;
      // one frame first, drawn whatever the draw step says, so that it shows what the step
      // before did.
      if (phase == 0) {
        StateDrawNext = true;
        NextPhase();
        return false;
      }
      if (!Renderer.writeFrame(String(Platform::FromUtf8(s.name.c_str()).c_str()), false))
        Fail(s, "could not write its picture");
      return true;
    case Kind::Close:
      // Once: the program ends by its own shut-down, as for a click on the window's close button.
      if (phase == 0 && !PostCloseMessage()) Fail(s, "could not queue the close");
      NextPhase();
      return false;
    case Kind::Open:
      // The opener acts once it can; the window then has to come on screen.
      if (phase == 0 && GameRuns() && WindowOpeners::find(s.name)->open()) NextPhase();
      return phase == 1 && phaseFrames > 1 && WindowOpeners::shows(s.name);
  }
  return true;
}
}  // namespace

void install() {
  Time.setClock(TimeClock{DriverTicks, ClockFrequency, true});
  seed(FirstSeed);
  Physics.wholeFrames = true;
  PathWorld::WaitForTiles = true;
  pathManager.fixedFrames = true;
  loading.fixedFrames = true;
  Game::TheWorld.readAhead = false;
}

void seed(ULong n) {
  // The number spread over both halves, so that near numbers give unrelated sequences.
  auto mix = [](ULong x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  };
  const UID key(mix(n), mix(n ^ 0x5851F42D4C957F2Dull));
  Random.seed(key);
  UID::seedIds(key.l[0]);
  Music.random.seed(UID(mix(key.l[0]), mix(key.l[1])));
  Ambience.random.seed(UID(mix(key.l[1]), mix(key.l[0])));
  arrivalRandom.seed(UID(mix(key.l[0] ^ key.l[1]), mix(key.l[1] + 1)));
}

Bool load(const std::string &text, std::string &error) {
  reset();
  std::istringstream in(text);
  std::vector<Step> read;
  size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // An editor's byte-order mark before the first line is no part of it.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Blank is what the word splitter takes for blank: every space character, vertical tab
    // and form feed too.
    const char *blank = " \t\r\n\v\f";
    size_t first = line.find_first_not_of(blank);
    if (first == std::string::npos) continue;
    line.erase(0, first);
    // A script's line is Lua's to its end, where '#' is the length operator.
    const bool script = line.rfind("script", 0) == 0 && (line.size() == 6 || std::strchr(blank, line[6]));
    size_t hash = script ? std::string::npos : line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    while (!line.empty() && std::strchr(blank, line.back()) && line.back()) line.pop_back();
    if (line.empty()) continue;
    Step s{};
    if (!Parse(line, s, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
    read.push_back(s);
  }
  steps = std::move(read);
  return true;
}

Bool loadFile(const char *path, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("the step file \"") + path + "\" does not open";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return load(text.str(), error);
}

void frame() {
  ++framesSeen;
  if (GameRuns() && gameClock.speed) DayTally::frame();
  WatchVisits();
  std::string state = stateName();
  if (history.empty() || history.back() != state) history.push_back(state);
  if (!started) {
    started = true;
      stepStartTime = Time.now();
    // A window system without a desktop never gives the window the focus, and a full-screen
    // game that has none draws nothing.
    PostFocusMessage(true);
  }
  while (current < steps.size()) {
    Step &s = steps[current];
    if (!Run(s)) {
      if (s.limit > 0 && PastLimit(s)) Fail(s, "waited past its limit");
      return;
    }
    Next();
    // A step that queued events lets them reach the game before the next one looks.
    if (s.kind == Kind::Key || s.kind == Kind::Type || s.kind == Kind::Press || s.kind == Kind::Click ||
        s.kind == Kind::ClickRow || s.kind == Kind::ClickRing || s.kind == Kind::ClickUpgrade ||
        s.kind == Kind::DragElement || s.kind == Kind::Mouse)
      return;
  }
}

Bool finished() { return current >= steps.size(); }

void reset() {
  // The memory goes too: the shut-down counts every block still held.
  std::vector<Step>().swap(steps);
  std::vector<std::string>().swap(history);
  std::vector<Visit>().swap(visiting);
  std::vector<Visit>().swap(visited);
  current = 0;
  phase = phaseFrames = 0;
  started = false;
  framesSeen = 0;
  DayTally::reset();
}

std::string stateName() {
  if (!CurrentState) return "";
  for (const auto &s : kStates)
    if (CurrentState == s.state) return s.name;
  return "?";
}

std::string report() {
  std::ostringstream r;
  char hour[32];
  std::snprintf(hour, sizeof hour, "%.3f", double(gameClock.hourOfDay));
  r << "state " << stateName() << "\n";
  r << "frame " << framesSeen << "\n";
  r << "states";
  for (const std::string &h : history) r << " " << h;
  r << "\n";
  r << "screen " << D.size.x << " " << D.size.y << "\n";
  r << "mode " << currentModeId() << "\n";
  {
    char at[160];
    const VecD &a = ActiveCam.at, &e = ActiveCam.matrix.pos;
    std::snprintf(at, sizeof at, "%.3f %.3f %.3f from %.3f %.3f %.3f", double(a.x), double(a.y), double(a.z),
                  double(e.x), double(e.y), double(e.z));
    r << "camera " << at << "\n";
  }
  r << "loading " << (isGameLoading() ? 1 : 0) << "\n";
  {
    PhysHit hit;
    const bool on = mouseRay(~0u, hit);
    char at[160];
    std::snprintf(at, sizeof at, "cursor %.3f %.3f over %d hit %.3f %.3f %.3f", double(Mouse.position.x),
                  double(Mouse.position.y), mouseOverWorld() ? 1 : 0, on ? double(hit.pos.x) : 0.0,
                  on ? double(hit.pos.y) : 0.0, on ? double(hit.pos.z) : 0.0);
    r << at << "\n";
  }
  r << "hour " << hour << "\n";
  r << "day " << gameClock.day << "\n";
  r << "gold " << tavernState.gold << "\n";
  {
    // Orders on their way home: the caravans and the packs they carry.
    Int caravans = 0, carried = 0;
    for (Int i = 0; i < transports.count(); ++i)
      if (transports[i].kind == Transport::CARGO) ++caravans, carried += transports[i].cargo.count();
    r << "caravans " << caravans << " " << carried << "\n";
    for (Int i = 0; i < transports.count(); ++i)
      if (transports[i].kind == Transport::CARGO)
        for (const Merchandise &m : transports[i].cargo) r << "cargo " << Platform::ToUtf8(m.key()) << "\n";
  }
  r << "recipes";
  const auto &known = tavernState.knownRecipes.known;
  for (Int i = 0; i < known.count(); ++i) r << " " << Platform::ToUtf8(known[i]());
  r << "\n";
  r << "completed";
  for (Int i = 0; i < scenario.challenges.count(); ++i)
    if (scenario.challenges[i].completed) r << " " << Platform::ToUtf8(scenario.challenges.key(i)());
  r << "\n";
  r << "floors " << FloorTiles.count() << "\n";
  r << "walls " << Walls.count() << "\n";
  r << "objects " << GameObjects.count() << "\n";
  {
    const TavernState &t = tavernState;
    char land[128];
    std::snprintf(land, sizeof land, "land %.1f %.1f %.1f %.1f", double(t.minX), double(t.maxX), double(t.minZ),
                  double(t.maxZ));
    r << land;
    Int cells = 0;
    for (Int i = 0; i < 32; ++i)
      for (Int k = 0; k < 32; ++k) cells += t.landCell(i, k) ? 1 : 0;
    Int x0 = 99, x1 = -99, z0 = 99, z1 = -99;
    for (Int i = 0; i < 32; ++i)
      for (Int k = 0; k < 32; ++k)
        if (t.landCell(i, k)) {
          x0 = Min(x0, i), x1 = Max(x1, i), z0 = Min(z0, k), z1 = Max(z1, k);
        }
    r << " cells " << cells;
    if (cells)
      r << " from " << Int(t.minX) + 2 * x0 << " " << Int(t.minZ) + 2 * z0 << " to " << Int(t.minX) + 2 * x1 << " "
        << Int(t.minZ) + 2 * z1;
    r << "\n";
  }
  for (Int i = 0; i < FloorTiles.count(); ++i) {
    const CellKey &k = FloorTiles.key(i);
    r << "tile " << k.x << " " << k.y << " " << k.z << " room " << FloorTiles[i].room << "\n";
  }
  r << "doors " << Doors.count() << "\n";
  for (Int i = 0; i < Rooms.count(); ++i) {
    const Room &room = Rooms[i];
    r << "room " << room.id << " type " << room.typeId << " cells " << room.cells.count() << " doors "
      << room.doorCount() << " access " << room.access << "\n";
  }
  r << "open " << (tavernState.tavernOpen ? 1 : 0) << "\n";
  r << "ring " << Int(interactionRing.isOpen) << " " << interactionRing.entries.count() << "\n";
  r << "speed " << gameClock.speed << " " << Time.speed() << "\n";
  {
    // Where the frames and the draws stand: runs that part show it here first.
    char line[160];
    std::snprintf(line, sizeof line, "time frame %u game %.9f units %.9f random %016llx %016llx\n", Time.frame(),
                  Time.gameTime(), double(gameClock.timeUnits), static_cast<unsigned long long>(Random.s0),
                  static_cast<unsigned long long>(Random.s1));
    r << line;
  }
  for (Int i = 0; i < GameObjects.count(); ++i) {
    GameObject &g = GameObjects[i];
    if (g.inGroup(u"resources")) continue;
    const Vec p = g.pos();
    char at[96];
    std::snprintf(at, sizeof at, "%.3f %.3f %.3f", double(p.x), double(p.y), double(p.z));
    const FloorTile *under = FloorTiles.find(CellKey::fromPosition(g.actor.pos()));
    r << "object " << Platform::ToUtf8(g.key()) << " " << at << " room " << g.roomId() << " floor "
      << (under ? under->room : -1) << " table " << (g.table ? 1 : 0) << "\n";
  }
  for (Int i = 0; i < tavernState.menuPositions.count(); ++i) {
    const MenuPosition &m = tavernState.menuPositions[i];
    r << "menu " << Platform::ToUtf8(m.key()) << " " << m.price << " available " << Int(m.available) << "\n";
  }
  for (Int i = 0; i < Workers.count(); ++i) {
    Vec p = Workers[i].pos();
    char at[96];
    std::snprintf(at, sizeof at, "%.3f %.3f %.3f", double(p.x), double(p.y), double(p.z));
    r << "worker " << Platform::ToUtf8(Workers[i].name()()) << " at " << at << "\n";
  }
  for (Int i = 0; i < GameObjects.count(); ++i) {
    GameObject &g = GameObjects[i];
    bool pack = false;
    for (Int k = 0; k < g.groups.count(); ++k)
      if (g.groups[k] == u"resources") pack = true;
    if (!pack) continue;
    Vec p = g.pos();
    char at[96];
    std::snprintf(at, sizeof at, "%.3f %.3f %.3f", double(p.x), double(p.y), double(p.z));
    r << "pack " << Platform::ToUtf8(g.key()) << " " << at << "\n";
  }
  auto where = [&](const char *kind, const Vec &p) {
    Flt ground;
    const bool hit = GroundHit(p.x, p.z, ground);
    char at[128];
    // Enough digits that two runs that part show it at once.
    std::snprintf(at, sizeof at, "%.6f %.6f %.6f ground %s", double(p.x), double(p.y), double(p.z),
                  hit ? std::to_string(ground).c_str() : "none");
    r << "character " << kind << " " << at << "\n";
  };
  for (Int i = 0; i < Workers.count(); ++i) where("worker", Workers[i].pos());
  for (Int i = 0; i < Guests.count(); ++i) where("guest", Guests[i].pos());
  for (Int i = 0; i < Animals.count(); ++i) where("animal", Animals[i].pos());
  // The evening's numbers: who is in, what they do, what was ordered and what came in.
  r << "guests " << Guests.count() << "\n";
  r << "workers " << Workers.count() << "\n";
  r << "visits " << statistics.guestVisits.sumOfLast(-1) << "\n";
  Int byStatus[6] = {};
  for (Int i = 0; i < orderList.count(); ++i) {
    const Int s = orderList[i].status;
    ++byStatus[s >= 0 && s < 6 ? s : 0];
  }
  r << "orders";
  for (Int s = 1; s < 6; ++s) r << " " << byStatus[s];
  r << "\n";
  // Who came and who got what they ordered: a guest counts as served once one of its orders
  // was completed (the guest may have gone since; its id stays on the order).
  r << "entered " << statistics.guestVisits.sumOfLast(-1) << "\n";
  {
    std::vector<UID> served;
    for (Int i = 0; i < orderList.count(); ++i) {
      const Order &o = orderList[i];
      const UID &guest = o.guest.storedId();
      if (o.status != OrderStatus::Completed || !guest.valid()) continue;
      if (std::find(served.begin(), served.end(), guest) == served.end()) served.push_back(guest);
    }
    r << "served " << served.size() << "\n";
  }
  // Who left today and what each held against the tavern, as the new-day report lists them; how
  // many left satisfied; the panel's last notes.
  // Yesterday's, which the report lists since the new day, before today's.
  for (const Memc<GuestSummary> *list : {&newDayReport.report, &newDayReport.today})
    for (Int i = 0; i < list->count(); ++i) {
      const GuestSummary &s = (*list)[i];
      r << "left " << s.number << " " << (s.text2.is() ? Platform::ToUtf8(s.text2()) : std::string("-")) << " "
        << (s.reason.is() ? Platform::ToUtf8(s.reason()) : std::string("-")) << "\n";
    }
  r << "satisfied " << statistics.guestsHappy.sumOfLast(-1) << "\n";
  {
    // The visits that ended since the game began (or was loaded), in game hours: their mean,
    // then each with its guest and its start.
    Dbl sum = 0;
    for (const Visit &v : visited) sum += v.hours;
    char line[160];
    std::snprintf(line, sizeof line, "visited %d mean %.4f\n", int(visited.size()),
                  visited.empty() ? 0.0 : sum / Dbl(visited.size()));
    r << line;
    for (const Visit &v : visited) {
      std::snprintf(line, sizeof line, "visit %.4f from %.4f ", v.hours, v.since);
      r << line << v.name << "\n";
    }
  }
  for (Int i = Max(0, notificationMessages.entries.count() - 10); i < notificationMessages.entries.count(); ++i)
    r << "note " << Platform::ToUtf8(notificationMessages.entries[i].text()) << "\n";
  {
    // The darts game's throws since it started (whose, round, on the board, distance, points),
    // its totals and what its scoreboard shows.
    const DartsMinigame &g = dartsGame;
    for (const DartsThrow &d : g.throwsMade) {
      char line[96];
      std::snprintf(line, sizeof line, "dart %s %d %d %.6f %d\n", d.player ? "player" : "rival", int(d.round),
                    d.board ? 1 : 0, double(d.distance), int(d.points));
      r << line;
    }
    r << "darts " << modeDarts.playerTotal() << " " << modeDarts.rivalTotal() << " rounds " << g.params.playerRounds
      << " " << g.params.rivalRounds << " solo " << (g.solo ? 1 : 0) << "\n";
    if (gameWindow(GameWindowId::GUI_Darts).created)
      r << "scoreboard " << Platform::ToUtf8(guiDarts.get<Text>(u"scoreP", GO_TEXT).text()) << " "
        << Platform::ToUtf8(guiDarts.get<Text>(u"scoreR", GO_TEXT).text()) << "\n";
  }
  {
    // The wheel's turns since it started (the trait's key, the sector stopped on, its score), the
    // innkeeper's persuasion skills, the result, the offer's applicant with its terms, traits and
    // arrows, and the message box.
    // One line each: a text's own line breaks become "|".
    auto text = [](const String &t) {
      std::string s = t.is() ? Platform::ToUtf8(t()) : std::string("-");
      std::replace(s.begin(), s.end(), '\n', '|');
      return s;
    };
    for (const WheelTurn &t : persuasionWheel.turnsMade)
      r << "wheel " << text(t.traitKey) << " " << t.sector << " " << t.score << "\n";
    r << "skills";
    for (const Char *key : PersuasionSkillKeys) {
      const InnkeeperSkill *k = innkeeperSkills.find(String(key));
      r << " " << (k ? k->level : 0);
    }
    r << "\n";
    const PersuasionResult &p = persuasionResult;
    r << "persuasion " << p.kind << " " << p.outcomeIndex << " " << p.change << " " << text(p.title) << "|"
      << text(p.detail) << "\n";
    if (gameWindow(GameWindowId::GUI_WorkerOffer).created)
      if (WannabeWorker *a = guiWorkerOffer.applicant()) {
        r << "offer " << a->salary << " " << a->motivation << " " << a->loyalty << " " << a->level << " persuaded "
          << (a->persuaded ? 1 : 0) << " shown " << Int(guiWorkerOffer.get(u"", GO_WINDOW).visible) << " arrows";
        for (Int i = 0; i < 4; ++i) {
          const CacheRef<Image> &arrow = guiWorkerOffer.get<GuiImage>((String(u"arrow") + i)(), GO_IMAGE).image;
          const Image *shown = arrow.get();
          r << " "
            << (!shown                                ? "-"
                : shown == guiWorkerOffer.arrowUp.get()   ? "up"
                : shown == guiWorkerOffer.arrowDown.get() ? "down"
                                                          : "?");
        }
        r << "\n";
        for (Int i = 0; i < a->traits.count(); ++i) {
          const Trait &t = a->traits[i];
          r << "trait " << text(t.key) << " " << Int(t.hidden) << " " << text(t.name) << "\n";
        }
      }
    // The upgrade points earned and spent, and the upgrades bought.
    r << "upgrades " << tavernState.upgradePointsEarned << " " << tavernState.upgradePointsSpent << " bought";
    for (Int i = 0; i < scenario.upgrades.count(); ++i)
      if (scenario.upgrades[i].bought) r << " " << text(scenario.upgrades.key(i));
    r << "\n";
    if (gameWindow(GameWindowId::GUI_Alert).created)
      r << "alert " << Int(guiAlert.get(u"bg", GO_WINDOW).visible) << " "
        << text(guiAlert.get<Text>(u"alert", GO_TEXT).text()) << "\n";
  }
  // What the save keeps of the money and the guests: the books of income and of costs, each
  // day's sum over its categories and the sum of every day's; the portions sold of each recipe;
  // each social group's visits, happy leavers and income. The running total of income is not
  // saved, so it is not here.
  auto book = [&](const Map<Int, Statistic> &categories, const char *dayLine, const char *sumLine) {
    Int days = 0;
    for (Int i = 0; i < categories.count(); ++i) days = Max(days, categories[i].values.count());
    double all = 0;
    for (Int d = 0; d < days; ++d) {
      double sum = 0;
      for (Int i = 0; i < categories.count(); ++i) {
        const Memc<Flt> &v = categories[i].values;
        if (d < v.count()) sum += v[d];
      }
      char line[64];
      std::snprintf(line, sizeof line, "%s %d %.0f\n", dayLine, int(d + 1), sum);
      r << line;
      all += sum;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%s %.0f\n", sumLine, all);
    r << line;
  };
  book(statistics.income, "daybook", "book");
  book(statistics.costs, "daycost", "costs");
  for (Int i = 0; i < statistics.recipeSales.count(); ++i)
    if (const Int sold = statistics.recipeSales[i].sumOfLast(-1))
      r << "sold " << Platform::ToUtf8(statistics.recipeSales.key(i)()) << " " << sold << "\n";
  for (Int i = 0; i < statistics.visitsByGroup.count(); ++i) {
    const String &group = statistics.visitsByGroup.key(i);
    const Statistic *happy = statistics.happyByGroup.find(group), *paid = statistics.incomeByGroup.find(group);
    r << "group " << Platform::ToUtf8(group()) << " visits " << statistics.visitsByGroup[i].sumOfLast(-1) << " happy "
      << (happy ? happy->sumOfLast(-1) : 0) << " income " << (paid ? paid->sumOfLast(-1) : 0) << "\n";
  }
  // The characters and how far the lowest stands above the ground under it (negative: below).
  {
    Int count = 0;
    double lowest = 0;
    bool any = false;
    auto height = [&](const Vec &p) {
      ++count;
      Flt ground;
      if (!GroundHit(p.x, p.z, ground)) return;
      const double above = double(p.y) - double(ground);
      if (!any || above < lowest) lowest = above;
      any = true;
    };
    for (Int i = 0; i < Workers.count(); ++i) height(Workers[i].pos());
    for (Int i = 0; i < Guests.count(); ++i) height(Guests[i].pos());
    for (Int i = 0; i < Animals.count(); ++i) height(Animals[i].pos());
    char line[64];
    std::snprintf(line, sizeof line, "lowest %.3f\n", any ? lowest : 0.0);
    r << "characters " << count << "\n" << line;
  }
  auto doing = [&](const char *kind, Character &c) {
    Action *top = c.ai.topAction();
    const Vec p = static_cast<TulObject &>(c).pos();
    char at[96];
    std::snprintf(at, sizeof at, "%.2f %.2f %.2f", double(p.x), double(p.y), double(p.z));
    r << "doing " << kind << " " << at << " state=" << Platform::ToUtf8(c.ai.state.currentKeyText()())
      << " action=" << (top ? Platform::ToUtf8(top->key()) : std::string("-"));
    if (TulObject *t = top ? top->target.get() : nullptr) {
      const Vec q = t->pos();
      char to[96];
      std::snprintf(to, sizeof to, " target %.2f %.2f %.2f", double(q.x), double(q.y), double(q.z));
      r << to;
    }
    for (Int i = 0; i < c.needs.count(); ++i)
      r << " need=" << Platform::ToUtf8(c.needs[i].key()) << "/" << c.needs[i].failures << "/"
        << Int(c.needs[i].satisfied);
    // The newest lines of its own log say why it does what it does; the starts and ends of its
    // actions and states say nothing the action shown does not.
    std::vector<std::string> said;
    for (Int i = c.log.count() - 1; i >= 0 && said.size() < 4; --i) {
      const std::string line = Platform::ToUtf8(c.log[i]());
      if (line.rfind("Start action", 0) == 0 || line.rfind("Finish action", 0) == 0 ||
          line.rfind("State Start", 0) == 0 || line.rfind("State Finish", 0) == 0)
        continue;
      said.push_back(line);
    }
    for (auto it = said.rbegin(); it != said.rend(); ++it) r << " | " << *it;
    r << "\n";
  };
  for (Int i = 0; i < Guests.count(); ++i) doing("guest", Guests[i]);
  for (Int i = 0; i < Workers.count(); ++i) doing("worker", Workers[i]);
  // Who may take what: each worker's duties now, and the board's tasks with their takers.
  for (Int i = 0; i < Workers.count(); ++i) {
    Worker &w = Workers[i];
    r << "duties " << Platform::ToUtf8(w.name()()) << " " << Platform::ToUtf8(w.key());
    for (Int d = 0; d < w.duties.count(); ++d)
      if (w.hasDuty(w.duties[d].dutyCode)) r << " " << w.duties[d].dutyCode;
    r << "\n";
  }
  for (Int i = 0; i < taskManager.tasks.count(); ++i) {
    Task &t = taskManager.tasks[i];
    if (!t.prototype || t.finished) continue;
    Character *by = t.assignedWorker.get(), *about = t.character.get();
    r << "task " << Platform::ToUtf8(t.prototype->key()) << " kind " << t.kind << " blocked " << Int(t.blocked)
      << " by " << (by ? Platform::ToUtf8(by->name()()) : std::string("-")) << " for "
      << (about ? Platform::ToUtf8(about->name()()) : std::string("-")) << "\n";
  }
  r << DayTally::lines();
  return r.str();
}
}  // namespace TestDrive
