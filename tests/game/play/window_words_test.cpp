// Every window a player reaches outside the editor, on the real start-up, at four screen sizes
// (4:3, 16:9, 5:4 and the 16:9 of a large screen): the game gets its size from "Settings.txt" on
// an X display of the test's own, which offers it, and plays the windows' steps file
// (tests/play/windows.steps). Where the file captures a window, the window is measured from what
// was drawn: the frame drawn again with some texts taken away, the pixels compared. Each of its
// shown controls lies on the screen; each that carries a text draws it, inside its rect; each
// visible row of a list of rows draws its text. The windows that the file does not reach are
// named below, each with the reason no player reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/app/state.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/gui_skin.h"
#include "engine/platform/os/system_linux.h"
#include "game/gui/game_gui.h"
#include "support/rendered_frame.h"
#include "support/play_session.h"
#include "support/utf8_text.h"
#include "support/x_server.h"

namespace {
using namespace Ko;
using Ko::Test::Text;

// The windows of content/gui that no player reaches outside the editor, and why.
const std::map<std::string, const char *> kUnreached = {
    {"GUI_BuildItems", "nothing of the game shows it"},
    {"GUI_Market", "nothing of the game shows it"},
    {"GUI_Recipes", "nothing of the game shows it: the trade window's hover only fills it"},
    {"GUI_ResidentInfo", "nothing of the game shows it"},
    {"GUI_Residents", "nothing of the game shows it"},
    {"GUI_MenuPanel", "nothing of the game shows it"},
    {"GUI_TavernSummary", "its create hides it and nothing shows it again"},
    {"GUI_InnMenu", "opened only by the tavern summary's buttons"},
    {"GUI_Kitchen", "opened only by the tavern summary's buttons"},
    {"GUI_Concessions", "opened only by the tavern summary's buttons"},
    {"GUI_Gossips", "opened only by the tavern summary's buttons"},
    {"GUI_MapResearch", "opened only by the tavern menu price list"},
    {"GUI_RecipePopularity", "opened only by the tavern menu price list"},
    {"GUI_BuildTabs", "nothing of the game shows it, nor its land, door, surface and roof windows"},
    {"GUI_BuildLand", "opened only by the build tab bar"},
    {"GUI_BuildDoors", "opened only by the build tab bar"},
    {"GUI_BuildSurfaces", "opened only by the build tab bar"},
    {"GUI_BuildRoof", "opened only by the build tab bar"},
    {"GUI_Gambling", "nothing of the game shows it"},
    {"GUI_HireOffers", "nothing of the game shows it"},
    {"GUI_NewDaySales", "nothing of the game shows it"},
    {"GUI_Stats", "opened only by the sales table"},
    {"GUI_SocialGroups", "nothing of the game shows it"},
    {"GUI_StorageSettings", "nothing of the game shows it"},
    {"GUI_QuestList", "nothing of the game shows it"},
    {"GUI_DiceBoard", "nothing of the game shows it"},
    {"GUI_StartingItems", "nothing of the game shows it"},
    {"GUI_Professions", "nothing of the game shows it"},
    {"GUI_TipPages", "nothing of the game shows it"},
    {"GUI_TavernList", "shown at a sandbox start only when tavern templates exist, which only a developer "
                       "window writes"},
    {"GUI_CharacterPose", "the scene-staging mode of the editor's cutscenes"},
    {"GUI_ImagePicker", "the editor's"},
    {"GUI_QuestLog", "needs a quest an adventurer has taken, days into a game"},
    {"GUI_Transport", "needs a caravan on the road, bought at a market and hours on its way"},
    {"GUI_Stains", "needs a stain, which guests leave in an evening's play"},
    {"GUI_Credits", "the credits state's scrolling picture, no controls to read"},
    {"GUI_EndGameMenu", "the end of a scenario's campaign"},
    {"GUI_Darts", "the darts game, started from a guest's challenge in an evening"},
    {"GUI_DiceBoard", "nothing of the game shows it"},
    {"GUI_PersuasionWheel", "the persuasion game of a conversation"},
    {"GUI_PersuasionCards", "the persuasion game of a conversation"},
    {"GUI_MinigameExit", "the persuasion game of a conversation"},
    {"Window_Conversation", "a scenario's conversation; the sandbox has none"},
    {"Window_ConversationEvent", "a scenario's conversation; the sandbox has none"},
    {"GUI_Tip", "the answer tips of a conversation"},
};

// The window class a description of content/gui stands for.
std::string ClassOf(const std::string &file) {
  if (file == "Conversation" || file == "ConversationEvent") return "Window_" + file;
  return "GUI_" + file;
}

// The windows a player reaches outside the editor: every description but the editor's and the
// developer tools'.
std::set<std::string> PlayerWindows() {
  std::set<std::string> all;
  for (const auto &e : std::filesystem::directory_iterator(std::string(KO_SOURCE_DIR) + "/content/gui")) {
    const std::string name = e.path().stem().string();
    if (name.rfind("Editor", 0) == 0 || name.rfind("Dev", 0) == 0) continue;
    all.insert(ClassOf(name));
  }
  return all;
}

// The frame the renderer holds, as the player sees it.
using Frame = Ko::Test::RenderedFrame;
Int Diff(const Frame &a, const Frame &b, Int x, Int y) {
  const Color &u = a.at(x, y), &v = b.at(x, y);
  return std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b);
}
Frame Drawn() {
  StateDraw();
  return Ko::Test::CaptureFrame();
}

// A pixel counts as changed when its colour moved by more than a faint shade.
constexpr Int kChanged = 60;

// The frame drawn with the words, before and after the one drawn without them. A pixel the words
// drew differs from the frame without them in both and is the same in both; one that differs
// between the two frames with the words is the world's doing (a guest walking past the window's
// edge), not the words'.
struct Shown {
  Frame before, after;
  Bool worded(const Frame &without, Int x, Int y) const {
    return Diff(before, without, x, y) > kChanged && Diff(after, without, x, y) > kChanged &&
           Diff(before, after, x, y) <= kChanged;
  }
};

// The pixels the words drew inside the pixel rect.
Int ChangedIn(const Shown &a, const Frame &b, RectI r) {
  const Frame &f = a.before;
  r.min.x = Max(r.min.x, 0), r.min.y = Max(r.min.y, 0), r.max.x = Min(r.max.x, f.w), r.max.y = Min(r.max.y, f.h);
  Int n = 0;
  for (Int y = r.min.y; y < r.max.y; ++y)
    for (Int x = r.min.x; x < r.max.x; ++x) n += a.worded(b, x, y);
  return n;
}

// A control of a window that carries a text: its rect and the way to take its words away.
struct Worded {
  GuiObj *obj;
  std::string name;
  Rect rect;
  std::vector<std::pair<String *, String>> taken;  // texts emptied, with their words
  Bool hid = false;
  void take() {
    for (auto &t : taken) std::swap(*t.first, t.second);
    if (hid) obj->visible = 0;
  }
  void give() {
    for (auto &t : taken) std::swap(*t.first, t.second);
    if (hid) obj->visible = 1;
  }
};

Bool Overlap(const RectI &a, const RectI &b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class Checks {
 public:
  std::vector<std::string> faults;
  std::string screen;
  void fault(const std::string &what) { faults.push_back(what + " (" + screen + ")"); }
};

const char *KindName(Byte kind) {
  static const char *const names[] = {"",      "Button", "CheckBox", "ComboBox", "Menu",   "Custom",  "Desktop",
                                      "Image", "List",   "MenuBar",  "Progress", "Region", "SlideBar", "Slider",
                                      "Tabs",  "Text",   "TextBox",  "TextLine", "Viewport", "Window"};
  return kind < sizeof(names) / sizeof(names[0]) ? names[kind] : "?";
}

// The window's controls that carry a text now, each with its words to take; the buttons that
// would show a picture key as their words go to `keys`.
std::vector<Worded> WordedControls(const std::string &window, GuiObjs &objs, std::vector<std::string> &keys) {
  std::vector<Worded> out;
  for (const GuiObjs::Entry &e : objs.entries) {
    GuiObj *o = objs.objectByIndex(e.kind, e.index, -1);
    if (!o || !o->visibleOnScreen()) continue;
    const std::string name = window + " " + KindName(e.kind) + " \"" + Text(String(objs.names.data() + e.nameOffset)) + "\"";
    auto add = [&](GuiObj &c, const std::string &n, std::initializer_list<String *> texts, Bool hide) {
      Worded w{&c, n, c.screenRect(), {}, hide};
      Bool any = hide;
      for (String *t : texts)
        if (t->is()) w.taken.push_back({t, String()}), any = true;
      if (any) out.push_back(std::move(w));
    };
    switch (e.kind) {
      case GO_BUTTON:
      case GO_COMBOBOX: {
        Button &b = *static_cast<Button *>(o);
        if (b.text.is()) add(b, name, {&b.text}, false);
        // A key of the element images ("#remove") names the button's pictures; it is no word.
        if (b.text.is() && b.text()[0] == u'#') keys.push_back(name);
        break;
      }
      case GO_TEXT: {
        Ko::Text &t = *static_cast<Ko::Text *>(o);
        if (t.text.is()) add(t, name, {}, true);
        break;
      }
      case GO_TEXTLINE: {
        TextLine &t = *static_cast<TextLine *>(o);
        add(t, name, {&t.text, &t.hint}, false);
        break;
      }
      case GO_TEXTBOX: {
        TextBox &t = *static_cast<TextBox *>(o);
        add(t, name, {&t.text, &t.hint}, false);
        break;
      }
      case GO_TABS: {
        Tabs &tabs = *static_cast<Tabs *>(o);
        for (Int i = 0; i < tabs.tabs.count(); ++i)
          if (tabs.tabs[i].visibleOnScreen() && tabs.tabs[i].text.is())
            add(tabs.tabs[i], name + " tab " + std::to_string(i), {&tabs.tabs[i].text}, false);
        break;
      }
      case GO_WINDOW: {
        Window &w = *static_cast<Window *>(o);
        if (w.bar && w.title.is() && w.barHeight() > 0) add(w, name + " title", {&w.title}, false);
        break;
      }
      default: break;
    }
  }
  return out;
}

// Groups of controls whose rects do not meet, each drawn once without its words.
std::vector<std::vector<Worded *>> Groups(std::vector<Worded> &controls) {
  std::vector<std::vector<Worded *>> groups;
  for (Worded &c : controls) {
    const RectI r = D.screenToPixelRect(c.rect);
    bool placed = false;
    for (auto &g : groups) {
      bool free = true;
      for (Worded *o : g)
        if (Overlap(r, D.screenToPixelRect(o->rect))) free = false;
      if (free) {
        g.push_back(&c);
        placed = true;
        break;
      }
    }
    if (!placed) groups.push_back({&c});
  }
  return groups;
}

// The lists of rows of the window, shown.
std::vector<_List *> RowLists(GuiObj &in) {
  std::vector<_List *> out;
  for (Int i = 0; i < in.childCount(); ++i) {
    GuiObj *c = in.child(i);
    if (!c || !c->visibleOnScreen()) continue;
    if (c->kind == GO_LIST && static_cast<_List *>(c)->layoutMode == LIST_ROWS) out.push_back(static_cast<_List *>(c));
    for (_List *l : RowLists(*c)) out.push_back(l);
  }
  return out;
}

// The skin a list draws its rows with.
GuiSkin *SkinOfList(_List &list) { return list.skin.is() ? list.skin.get() : GUI.defaultSkin.get(); }

void MeasureWindow(const std::string &window, Checks &checks) {
  const auto id = findGameWindowId(String(Platform::FromUtf8(window.c_str()).c_str())());
  if (!id || !gameWindow(*id).created) return checks.fault(window + " is not made");
  GuiObjs &objs = *gameWindow(*id).window;
  const Rect screen(-D.half.x, -D.half.y, D.half.x, D.half.y);
  const Flt pixel = 1.5f / D.pixelsPerUnit.y;  // rounding of the snapped rects
  // Shown controls on the screen.
  Bool anyShown = false;
  for (const GuiObjs::Entry &e : objs.entries) {
    GuiObj *o = objs.objectByIndex(e.kind, e.index, -1);
    if (!o || !o->visibleOnScreen()) continue;
    anyShown = true;
    const Rect r = o->screenRect();
    const std::string name = Text(String(objs.names.data() + e.nameOffset));
    // Frames and ornaments may reach a hundredth past the edge, hiding their own border there;
    // the notification panel's frame lies 0.15 past the left edge, its list beginning after.
    Flt slack = pixel + (e.kind == GO_WINDOW || e.kind == GO_IMAGE ? 0.011f : 0);
    if (window == "GUI_Notifications" && name == "bg") slack = pixel + 0.151f;
    if (r.min.x < screen.min.x - slack || r.max.x > screen.max.x + slack || r.min.y < screen.min.y - slack ||
        r.max.y > screen.max.y + slack)
      checks.fault(window + " " + KindName(e.kind) + " \"" + name + "\" lies off the screen");
  }
  if (!anyShown) return checks.fault(window + " shows nothing");
  // The cursor stays off the windows' words.
  Mouse.position = Vec2(-D.half.x + 0.001f, -D.half.y + 0.001f);
  Frame before = Drawn();
  // The controls' words, a group of controls apart at a time.
  std::vector<std::string> keys;
  std::vector<Worded> worded = WordedControls(window, objs, keys);
  for (const std::string &k : keys) checks.fault(k + " shows a picture key as its words");
  for (const auto &group : Groups(worded)) {
    for (Worded *w : group) w->take();
    const Frame without = Drawn();
    for (Worded *w : group) w->give();
    const Shown all{before, Drawn()};
    before = all.after;
    for (Worded *w : group) {
      const RectI px = D.screenToPixelRect(w->rect);
      if (ChangedIn(all, without, px) < 6) checks.fault(w->name + " draws no words in its rect");
    }
    // Words past a control's rect (kept 3 pixels for shadows) land on the nearest of the group.
    std::map<Worded *, Int> outside, furthest;
    for (Int y = 0; y < without.h; ++y)
      for (Int x = 0; x < without.w; ++x) {
        if (!all.worded(without, x, y)) continue;
        Worded *nearest = nullptr;
        Int best = 1 << 30;
        for (Worded *w : group) {
          const RectI r = D.screenToPixelRect(w->rect);
          const Int dx = Max(Max(r.min.x - x, x - r.max.x + 1), 0), dy = Max(Max(r.min.y - y, y - r.max.y + 1), 0);
          if (Max(dx, dy) < best) best = Max(dx, dy), nearest = w;
        }
        // Past 48 pixels a change is no longer the control's words running over.
        if (nearest && best > 3 && best <= 48) ++outside[nearest], furthest[nearest] = Max(furthest[nearest], best);
      }
    for (const auto &o : outside)
      if (o.second > 12)
        checks.fault(o.first->name + " draws words past its rect (" + std::to_string(o.second) + " pixels, up to " +
                     std::to_string(furthest[o.first]) + " away)");
  }
  // Every visible row of a list of rows draws its text, in its text columns.
  std::vector<_List *> lists;
  for (const GuiObjs::Entry &e : objs.entries)
    if (GuiObj *o = objs.objectByIndex(e.kind, e.index, -1))
      if (!o->parent() || o->parent()->kind == GO_DESKTOP)
        for (_List *l : RowLists(*o)) lists.push_back(l);
  for (_List *list : lists) {
    GuiSkin *skin = SkinOfList(*list);
    if (!skin) continue;
    const CacheRef<TextStyle> kept = skin->list.textStyle;
    skin->list.textStyle.clear();
    const Frame noRows = Drawn();
    skin->list.textStyle = kept;
    const Shown all{before, Drawn()};
    before = all.after;
    Rect shown = list->screenRect();
    for (GuiObj *p = list->parent(); p && p->kind != GO_DESKTOP; p = p->parent())
      if (p->kind == GO_REGION || p->kind == GO_WINDOW) shown &= p->screenRect();
    Int bad = 0;
    for (Int v = 0; v < list->visCount; ++v) {
      Rect band = list->elementScreenRect(v);
      const Flt rowLeft = band.min.x;
      // A row scrolled part way out of its region shows what fits; the whole ones must read.
      if (band.min.y < shown.min.y - pixel || band.max.y > shown.max.y + pixel) continue;
      band &= shown;
      if (band.w() <= 0) continue;
      Int drawn = 0;
      for (Int c = 0; c < list->columnCount(); ++c) {
        const ListColumn &col = list->column(c);
        if (!col.visible || col.member.isImage() || col.member.type == MEMBER_NONE) continue;
        Rect cell(rowLeft + col.rect_.min.x, band.min.y, rowLeft + col.rect_.max.x, band.max.y);
        cell &= band;
        if (cell.w() > 0) drawn += ChangedIn(all, noRows, D.screenToPixelRect(cell));
      }
      if (drawn < 6) ++bad;
    }
    if (bad) checks.fault(window + " list draws no text in " + std::to_string(bad) + " of its rows");
  }
}

// The windows a capture line names: "capture <Window>[+<Window>...][-<page>].png".
std::vector<std::string> CapturedWindows(const std::string &line) {
  std::string name = line.substr(line.find(' ') + 1);
  name = name.substr(0, name.rfind('.'));
  name = name.substr(0, name.find('-'));
  std::vector<std::string> out;
  std::stringstream in(name);
  for (std::string w; std::getline(in, w, '+');) out.push_back(w);
  return out;
}

void PlayAt(int width, int height) {
  Ko::Test::XServer x(1920, 1200);
  ASSERT_TRUE(x.started()) << x.why();
  x.useForVideo();
  // A player's settings: the size, in a window, the first start's recommendation seen.
  std::ofstream("Settings.txt") << "Width=" << width << "\nHeight=" << height << "\nFullscreen=0\n";
  std::ifstream file(std::string(KO_SOURCE_DIR) + "/tests/play/windows.steps");
  ASSERT_TRUE(file) << "the windows' steps file is missing";
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_EQ(D.size.x, width);
  ASSERT_EQ(D.size.y, height);
  Checks checks;
  checks.screen = std::to_string(width) + "x" + std::to_string(height);
  std::set<std::string> measured;
  std::string chunk;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("capture ", 0) != 0) {
      chunk += line + "\n";
      continue;
    }
    std::string error;
    ASSERT_TRUE(game.steps(chunk, &error)) << error << "\nbefore " << line;
    chunk.clear();
    for (const std::string &w : CapturedWindows(line)) {
      MeasureWindow(w, checks);
      measured.insert(w);
    }
  }
  for (const std::string &w : PlayerWindows())
    if (!measured.count(w) && !kUnreached.count(w)) checks.fault(w + " is neither reached nor named as unreached");
  std::string all;
  for (const std::string &f : checks.faults) all += f + "\n";
  EXPECT_TRUE(checks.faults.empty()) << checks.faults.size() << " faults:\n" << all;
}
}  // namespace

TEST(WindowWords, At1024x768EveryWindowLiesOnTheScreenAndDrawsItsWords) { PlayAt(1024, 768); }
TEST(WindowWords, At1280x720EveryWindowLiesOnTheScreenAndDrawsItsWords) { PlayAt(1280, 720); }
TEST(WindowWords, At1280x1024EveryWindowLiesOnTheScreenAndDrawsItsWords) { PlayAt(1280, 1024); }
TEST(WindowWords, At1920x1080EveryWindowLiesOnTheScreenAndDrawsItsWords) { PlayAt(1920, 1080); }
