// The GUI's per-frame and load paths: the update walk over a container of many children, the
// hit test through stacked windows, and loading a GUI object file of many objects.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/gui/desktop.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"
#include "tools/writers/gobj_writer.h"

namespace {
using namespace Ko;

class Control : public GuiObj {
 public:
  Int updates = 0;
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) return false;
    kind = GO_BUTTON;
    return true;
  }
  // Counting is the only work done here, so BM_UpdateWalk measures the walk and its virtual calls
  // rather than the controls.
  void update(const GuiContext &) override { ++updates; }
};

class Window : public GuiObj {
 public:
  GuiObjChildren list;
  // The qualified call names the clear that runs; from a destructor, virtual dispatch would not
  // reach a derived override anyway.
  ~Window() override { Window::clear(); }
  Window &clear() override {
    list.clear();
    GuiObj::clear();
    return *this;
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) return false;
    kind = GO_WINDOW;
    layer = GUI_LAYER_WINDOW;
    return true;
  }
  GuiObjChildren *children() override { return &list; }
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) override {
    // The window's own test comes first, so a point it rejects costs no walk over its children.
    if (!GuiObj::test(ctx, pos, wheel)) return nullptr;
    GuiContext inner = ctx;
    // Children are placed from the window's top left corner with y going up, which is why Layout
    // gives them negative y. In a window of (-1, -1, 1, 1) the offset grows by (-1, 1), and
    // control 25, at (0.5, -0.1), has its top left corner at (-0.5, 0.9).
    inner.offset += Vec2(rect_.min.x, rect_.max.y);
    GuiObj *hit = list.test(inner, pos, wheel);
    // A point in a gap between controls still belongs to the window.
    return hit ? hit : this;
  }
  void update(const GuiContext &ctx) override { list.update(ctx); }
};

// n windows of m controls each, every window over the whole screen.
Tool::Bytes Layout(Int windows, Int controls) {
  std::vector<Tool::GobjItem> items;
  for (Int w = 0; w < windows; ++w) {
    Tool::GobjItem win;
    win.kind = GO_WINDOW;
    win.name = u"window";
    win.header.rect = Rect(-1, -1, 1, 1);
    items.push_back(win);
    for (Int c = 0; c < controls; ++c) {
      Tool::GobjItem item;
      item.kind = GO_BUTTON;
      item.name = u"button";
      item.parentKind = GO_WINDOW;
      // The index counts windows only, not places in items: with 100 controls each, the second
      // window is items[101] but its controls carry 1.
      item.parentIndex = w;
      // Twenty columns at a step of 0.1, each control 0.09 wide and high, so gaps of 0.01 remain.
      // A hundred controls fill five rows, down to y = -0.49.
      Flt x = Flt(c % 20) * 0.1f, y = -Flt(c / 20) * 0.1f;
      item.header.rect = Rect(x, y - 0.09f, x + 0.09f, y);
      items.push_back(item);
    }
  }
  return Tool::GobjBytes(3, items);
}

void Setup() {
  SetLogFileName(String());
  // The classes have to be registered before a load, so every benchmark calls Setup first and can
  // run alone under a filter.
  GuiSetClass<Control>(GO_BUTTON);
  GuiSetClass<Window>(GO_WINDOW);
}

void BM_LoadGuiObjects(benchmark::State &state) {
  Setup();
  Tool::Bytes bytes = Layout(10, Int(state.range(0)) / 10);
  for (auto _ : state) {
    // The objects and the file are made anew each time, so every load reads from the start, and
    // building and destroying objs is part of the measured time.
    GuiObjs objs;
    File f(bytes.data(), Int(bytes.size()));
    benchmark::DoNotOptimize(objs.load(f, u""));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadGuiObjects)->Arg(100)->Arg(1000);

void BM_UpdateWalk(benchmark::State &state) {
  Setup();
  GuiObjs objs;
  Tool::Bytes bytes = Layout(10, Int(state.range(0)) / 10);
  File f(bytes.data(), Int(bytes.size()));
  objs.load(f, u"");
  Desktop &desktop = GUI.desktops.New().create();
  desktop.activate();
  desktop.addObjs(objs);
  for (auto _ : state) desktop.update(GuiContext());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // GUI is global, so the desktop must not stay for the next benchmark. This runs while objs is
  // still alive.
  GUI.del();
}
BENCHMARK(BM_UpdateWalk)->Arg(1000);

void BM_HitTest(benchmark::State &state) {
  Setup();
  GuiObjs objs;
  Tool::Bytes bytes = Layout(10, 100);
  File f(bytes.data(), Int(bytes.size()));
  objs.load(f, u"");
  Desktop &desktop = GUI.desktops.New().create();
  desktop.rect(Rect(-2, -2, 2, 2));
  desktop.activate();
  desktop.addObjs(objs);
  Int i = 0;
  for (auto _ : state) {
    // x runs from -1 to 0.99 and y from 1 down to 0.04. As 200 and 97 share no factor, the points
    // repeat only after 19400 steps. Step 250 gives (-0.5, 0.44), below the last row of controls,
    // which ends at 0.51, so only windows lie there.
    Vec2 pos(-1 + Flt(i % 200) * 0.01f, 1 - Flt(i % 97) * 0.01f);
    benchmark::DoNotOptimize(GUI.objectAt(pos));
    ++i;
  }
  GUI.del();
}
BENCHMARK(BM_HitTest);
}  // namespace

BENCHMARK_MAIN();
