// One control's stored record from arbitrary bytes, the first byte choosing the class: a failed
// load leaves the control cleared; a loaded one saves, loads back and saves the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/gui/control_records.h"

// A record is taken through two generations of one class: the input loads into a first control,
// whose saved bytes load into a second, and the two saves are compared. The first byte selects the
// class, and the seed table and the switch must agree on that numbering. The image, skin and text
// style caches are shared by all inputs and emptied after each.
#define Check(condition) Ko::Fuzz::CheckAt((condition), "gui controls", __LINE__)

namespace {
using namespace Ko;

// Saving must succeed for any control that loaded. The file is rewound before reading, because
// writing leaves its position at the end.
Memc<Byte> Saved(const GuiObj &o) {
  File f;
  f.writeMem();
  Check(o.save(f));
  Memc<Byte> out;
  out.setNum(Int(f.size()));
  f.pos(0);
  if (out.count()) f.get(out.data(), out.count());
  return out;
}

// The input itself is not compared with the first save, since it may be a record of an older
// version; only the two saves have to match. The second load must succeed, as it reads what the
// control wrote itself.
template <typename T> void Run(const std::uint8_t *data, std::size_t size) {
  T a;
  File f(data, Int(size));
  if (!a.load(f, u"Gui")) {
    Check(a.kind == GO_NONE);
    return;
  }
  Memc<Byte> first = Saved(a);
  T b;
  File g(first.data(), first.count());
  Check(b.load(g, u"Gui"));
  Memc<Byte> second = Saved(b);
  // The lengths are compared first, so memcmp never reads past the shorter save.
  Check(first.count() == second.count() && std::memcmp(first.data(), second.data(), size_t(first.count())) == 0);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  // Images named by the records load as empty ones; a missing asset would end the program.
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  GuiSkins.setLoadUser([](GuiSkin &, const String &, void *) { return true; }, nullptr);
  TextStyles.setLoadUser([](TextStyle &, const String &, void *) { return true; }, nullptr);
  // The newest and the oldest record of every class, behind the byte that picks the class.
  Fuzz::WriteSeedsWhenAsked([] {
    using namespace Test;
    // A row gives the class byte, the function that builds the record for a version, and the
    // newest version. The row {3, ProgressRecord, 4} makes two seeds, versions 4 and 0, both
    // behind the byte 3 that leads to Run<Progress>.
    struct Kind {
      Byte pick;
      Bytes (*record)(UInt);
      UInt newest;
    } kinds[] = {{0, ButtonRecord, 7},   {1, CheckBoxRecord, 1}, {2, TabsRecord, 1},       {3, ProgressRecord, 4},
                 {4, SliderRecord, 2},   {5, SlideBarRecord, 6}, {6, TextLineRecord, 7},   {7, TextRecord, 6},
                 {8, RegionRecord, 3},   {9, TextBoxRecord, 1},  {10, ComboBoxRecord, 2},  {11, HeaderOnlyRecord, 4},
                 {12, HeaderOnlyRecord, 4}, {13, HeaderOnlyRecord, 4}, {14, WindowRecord, 5}, {15, ViewportRecord, 1},
                 {16, CustomRecord, 0},  {17, ImageRecord, 5}};
    Fuzz::Seeds out;
    for (const Kind &k : kinds) {
      out.push_back(Fuzz::Prefixed(k.pick, k.record(k.newest)));
      // A class whose newest version is 0 gets a single seed, as the second would be the same
      // record again.
      if (k.newest) out.push_back(Fuzz::Prefixed(k.pick, k.record(0)));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const std::uint8_t *rest = data + 1;
  std::size_t n = size - 1;
  // The remainder keeps every byte value in use: 200 % 18 is 2, which runs Tabs. An input of one
  // byte gives its class an empty record.
  switch (data[0] % 18) {
    case 0: Run<Button>(rest, n); break;
    case 1: Run<CheckBox>(rest, n); break;
    case 2: Run<Tabs>(rest, n); break;
    case 3: Run<Progress>(rest, n); break;
    case 4: Run<Slider>(rest, n); break;
    case 5: Run<SlideBar>(rest, n); break;
    case 6: Run<TextLine>(rest, n); break;
    case 7: Run<Text>(rest, n); break;
    case 8: Run<Region>(rest, n); break;
    case 9: Run<TextBox>(rest, n); break;
    case 10: Run<ComboBox>(rest, n); break;
    case 11: Run<_List>(rest, n); break;
    case 12: Run<Menu>(rest, n); break;
    case 13: Run<MenuBar>(rest, n); break;
    case 14: Run<Window>(rest, n); break;
    case 15: Run<Viewport>(rest, n); break;
    case 16: Run<GuiCustom>(rest, n); break;
    default: Run<GuiImage>(rest, n); break;
  }
  // Run has returned, so its controls are gone before the caches are emptied, and names loaded for
  // one input do not carry over to the next.
  Images.freeAll();
  GuiSkins.freeAll();
  TextStyles.freeAll();
  return 0;
}
