// Every window file of the game and of the editor in the real window framework of a running
// sandbox game, at four screen sizes (4:3 and 16:9) and three GUI scales: each control that is
// shown lies inside its window, is at least 4 x 4 pixels, and a control the player works
// (buttons, boxes, lines, lists, sliders, tabs) takes a click at its centre. The play screen's
// own windows (HUD, side menu, build and decorate windows) also lie on the screen, and no two of
// them overlap, each screen with the windows it shows at once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/controls/list.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_windows.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using W = GameWindowId;

struct Screen {
  Int width, height;
  Flt scale;
};
const Screen kScreens[] = {
    {1024, 768, 1},     {1280, 720, 1},     {1920, 1080, 1},     {2560, 1440, 1},
    {1024, 768, 0.75f}, {1280, 720, 0.75f}, {1920, 1080, 0.75f}, {2560, 1440, 0.75f},
    {1024, 768, 1.5f},  {1280, 720, 1.5f},  {1920, 1080, 1.5f},  {2560, 1440, 1.5f},
};
constexpr Flt kSlack = 0.002f;  // rounding of the files' two decimals

using Ko::Test::Text;

std::string ScreenName(const Screen &s) {
  std::ostringstream o;
  o << s.width << "x" << s.height << " at scale " << s.scale;
  return o.str();
}

// The controls a player works with the mouse.
Bool Worked(Byte kind) {
  switch (kind) {
    case GO_BUTTON:
    case GO_CHECKBOX:
    case GO_COMBOBOX:
    case GO_LIST:
    case GO_SLIDEBAR:
    case GO_SLIDER:
    case GO_TABS:
    case GO_TEXTBOX:
    case GO_TEXTLINE:
      return true;
    default:
      return false;
  }
}

Bool Within(const Rect &in, const Rect &out) {
  return in.min.x >= out.min.x - kSlack && in.max.x <= out.max.x + kSlack && in.min.y >= out.min.y - kSlack &&
         in.max.y <= out.max.y + kSlack;
}

Bool Overlaps(const Rect &a, const Rect &b) {
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

Rect ScreenRect() { return Rect(-D.half.x, -D.half.y, D.half.x, D.half.y); }

struct Named {
  std::string name;
  GuiObjs *objs;
};

// Every window set of the game's table and of the editor, made if the game has not made it.
std::vector<Named> AllWindowSets() {
  std::vector<Named> all;
  for (Int i = 0; i < GameWindowCount; ++i) {
    GameWindow &w = gameWindows[i];
    if (!w.created && w.create) gameGui.create(GameWindowId(i));
    if (w.created) all.push_back({Text(w.name), w.window});
  }
  if (!editorModeBar.entries.count()) {
    editorModeBar.create();
    createEditorWindows();
  }
  all.push_back({"EditorModeBar", &editorModeBar});
  for (Int i = 0; i < EditorWindowCount; ++i)
    if (editorWindows[i].create && editorWindows[i].window->entries.count())
      all.push_back({Text(String(editorWindows[i].name)), editorWindows[i].window});
  return all;
}

const char *KindName(Byte kind) {
  static const char *const names[] = {"",       "Button", "CheckBox", "ComboBox", "Menu",     "Custom",  "Desktop",
                                      "Image",  "List",   "MenuBar",  "Progress", "Region",   "SlideBar", "Slider",
                                      "Tabs",   "Text",   "TextBox",  "TextLine", "Viewport", "Window"};
  return kind < sizeof(names) / sizeof(names[0]) ? names[kind] : "?";
}

std::string EntryName(const GuiObjs &objs, const GuiObjs::Entry &e) {
  return std::string(KindName(e.kind)) + " \"" + Text(String(objs.names.data() + e.nameOffset)) + "\"";
}

// Every object of the sets by its address, to name what covers a control.
std::map<const GuiObj *, std::string> objectNames;

std::string NameOfObject(const GuiObj *o) {
  for (; o; o = o->parent()) {
    auto found = objectNames.find(o);
    if (found != objectNames.end()) return found->second;
  }
  return "an object of no file";
}

std::string NameOfSet(const GuiObjs &objs) {
  for (const GameWindow &w : gameWindows)
    if (w.window == &objs) return Text(w.name);
  for (Int i = 0; i < EditorWindowCount; ++i)
    if (editorWindows[i].window == &objs) return Text(String(editorWindows[i].name));
  return "?";
}

// The set's objects in file order with their top-level object.
struct Entry {
  GuiObj *obj, *top;
  std::string name;
};
std::vector<Entry> Entries(GuiObjs &objs) {
  std::vector<Entry> out;
  for (const GuiObjs::Entry &e : objs.entries) {
    GuiObj *o = objs.objectByIndex(e.kind, e.index, -1);
    if (!o) continue;
    GuiObj *top = o;
    while (top->parent() && top->parent()->kind != GO_DESKTOP) top = top->parent();
    out.push_back({o, top, EntryName(objs, e)});
    objectNames[o] = NameOfSet(objs) + " " + EntryName(objs, e);
  }
  return out;
}

void HideEverything(const std::vector<Named> &sets) {
  for (const Named &n : sets) n.objs->hide();
}

// The faults by object and kind, each with the screens it shows on.
class Checks {
 public:
  std::map<std::string, std::vector<std::string>> faults;
  void fault(const std::string &where, const std::string &what, const Screen &s) {
    std::vector<std::string> &on = faults[where + ": " + what];
    if (on.size() < 12) on.push_back(ScreenName(s));
  }
  std::string list() const {
    std::string all;
    for (const auto &f : faults) {
      all += f.first + " (at";
      for (const std::string &s : f.second) all += " " + s + ";";
      all += ")\n";
    }
    return all;
  }

  // One shown object: inside its window (and its nearest window or region), big enough, and,
  // when the player works it, the object under a click at its centre.
  void control(const std::string &where, GuiObj &o, const Screen &s, const Rect *screen) {
    if (!o.visibleOnScreen() || o.kind == GO_DESKTOP) return;
    const Rect r = o.screenRect();
    for (GuiObj *p = o.parent(); p && p->kind != GO_DESKTOP; p = p->parent())
      if (p->kind == GO_WINDOW || p->kind == GO_REGION) {
        if (!Within(r, p->screenRect())) fault(where, "lies outside its container", s);
        break;
      }
    const RectI px = D.screenToPixelRect(r);
    // What the player works must be big enough to hit; lines and gauges may be thinner.
    if (Worked(o.kind) && (px.w() < 4 || px.h() < 4)) fault(where, "is smaller than 4 x 4 pixels", s);
    // Frames and ornaments may be placed a hundredth past the edge.
    if (screen && !Within(r, Rect(*screen).extend(o.kind == GO_WINDOW || o.kind == GO_IMAGE ? 0.011f : 0)))
      fault(where, "lies off the screen", s);
    // A window larger than a small screen at a large scale reaches past its edge; no pointer goes
    // there, so the click is tried where the centre is on the screen.
    if (Worked(o.kind) && Within(Rect(r.center().x, r.center().y, r.center().x, r.center().y), ScreenRect())) {
      GuiObj *hit = GUI.objectAt(r.center());
      if (hit != &o && !o.isAncestorOf(hit))
        fault(where, hit ? "is covered at its centre by " + NameOfObject(hit) : "takes no click at its centre", s);
    }
  }
};

std::string Where(const std::string &set, const std::string &name) { return set + " " + name; }

// The window system's one display mode under the offscreen driver is the desktop's, so the other
// screens are the display's units and pixel factors for that size and scale, the surface kept:
// the checks run without a frame in between, and the real screen comes back after them.
class ScreenAs {
 public:
  ScreenAs() : width_(Display::swapChainDesc.width), height_(Display::swapChainDesc.height), extent_(D.extent),
               scale_(D.guiScale) {}
  ~ScreenAs() {
    Display::swapChainDesc.width = width_;
    Display::swapChainDesc.height = height_;
    D.extent = extent_;
    const Vec2 old = D.half;
    D.guiScale = scale_;
    D.units();
    if (DisplayServicesHooks.guiScreenChanged) DisplayServicesHooks.guiScreenChanged(old.x);
    gameGui.relayout();
  }
  void set(const Screen &s) {
    const Vec2 old = D.half;
    Display::swapChainDesc.width = s.width;
    Display::swapChainDesc.height = s.height;
    D.extent = Vec2(Flt(s.width) / Flt(s.height), 1);
    D.guiScale = s.scale;
    D.units();
    // As a display change tells them: the desktops take the new screen, then the game's layout.
    if (DisplayServicesHooks.guiScreenChanged) DisplayServicesHooks.guiScreenChanged(old.x);
    gameGui.relayout();
  }

 private:
  decltype(Display::swapChainDesc.width) width_, height_;
  Vec2 extent_;
  Flt scale_;
};

// Each top-level object of every file shown alone, on every screen.
TEST(ScreenLayout, EveryWindowFilesControlsLieInTheirWindowAreBigEnoughAndTakeClicks) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  const std::vector<Named> sets = AllWindowSets();
  ASSERT_GT(sets.size(), 100u);
  Checks checks;
  ScreenAs as;
  for (const Screen &s : kScreens) {
    as.set(s);
    for (const Named &set : sets) {
      const std::vector<Entry> entries = Entries(*set.objs);
      for (const Entry &top : entries) {
        if (top.obj != top.top) continue;
        HideEverything(sets);
        top.obj->show();
        for (const Entry &e : entries)
          if (e.top == top.obj) checks.control(Where(set.name, e.name), *e.obj, s, nullptr);
      }
    }
    HideEverything(sets);
  }
  EXPECT_TRUE(checks.faults.empty()) << checks.faults.size() << " faults:\n" << checks.list();
}

// The play screen in build and in decorate mode, shown as the modes show it.
TEST(ScreenLayout, ThePlayScreensWindowsLieOnTheScreenApartAndTakeClicks) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  Checks checks;
  struct Mode {
    const char *button;
    W window;
  };
  for (const Mode &m : {Mode{"build", W::GUI_BuildMode}, Mode{"decorate", W::GUI_Decorate}}) {
    std::string error;
    ASSERT_TRUE(game.steps(std::string("click GUI_SideMenu ") + m.button + " 1 30\nframes 3\n", &error)) << error;
    const std::vector<Named> shown = {{"GUI_Hud", &guiHud},
                                      {"GUI_SideMenu", &guiSideMenu},
                                      {Text(gameWindow(m.window).name), gameWindow(m.window).window}};
    for (const GameWindow &w : gameWindows)
      if (w.created) Entries(*w.window);
    ScreenAs as;
    for (const Screen &s : kScreens) {
      as.set(s);
      // The windows' own per-frame placing (the close frames that follow their window).
      gameGui.update();
      const Rect screen = ScreenRect();
      std::vector<std::pair<std::string, std::vector<Rect>>> tops;
      for (const Named &set : shown) {
        std::vector<Rect> rects;
        for (const Entry &e : Entries(*set.objs)) {
          checks.control(Where(set.name, e.name), *e.obj, s, &screen);
          if (e.obj == e.top && e.obj->visibleOnScreen()) rects.push_back(e.obj->screenRect());
        }
        EXPECT_FALSE(rects.empty()) << set.name << " shows nothing in " << m.button << " mode";
        tops.push_back({set.name, rects});
      }
      // The tiles: the build window's rooms and the shop's furniture, each a tile the mouse picks.
      _List &tiles = m.window == W::GUI_BuildMode ? static_cast<_List &>(guiBuildMode.tiles)
                                                  : static_cast<_List &>(guiDecorate.shopList);
      if (tiles.visCount <= 0) checks.fault(std::string(m.button) + " window", "shows no tiles", s);
      for (Int v = 0; v < Min(tiles.visCount, 3); ++v) {
        const RectI px = D.screenToPixelRect(tiles.elementScreenRect(v));
        if (px.w() < 16 || px.h() < 16) checks.fault(std::string(m.button) + " window's tiles", "are under 16 x 16 pixels", s);
      }
      for (size_t a = 0; a < tops.size(); ++a)
        for (size_t b = a + 1; b < tops.size(); ++b)
          for (const Rect &ra : tops[a].second)
            for (const Rect &rb : tops[b].second)
              if (Overlaps(ra, rb))
                checks.fault(tops[a].first + " and " + tops[b].first, std::string("overlap in ") + m.button + " mode", s);
    }
  }
  EXPECT_TRUE(checks.faults.empty()) << checks.faults.size() << " faults:\n" << checks.list();
}
}  // namespace
