// GUI object files from arbitrary bytes, once with the toolkit's own class for every kind and once
// with the game's buttons, texts and windows in place of the toolkit's: the load either fails with
// an empty set or gives a set whose names, entries, objects and parent links agree; the top-level
// objects then join a desktop and everything is torn down again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/graphics/image.h"
#include "engine/gui/desktop.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "game/gui/game_controls.h"
#include "game/gui/gui_element_images.h"
#include "tests/support/placeholder_assets.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/writers/gobj_writer.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "gui objects", __LINE__)

namespace {
using namespace Ko;

void Register() { GuiRegisterClasses(); }

// The manifest's images are the placeholder provider's; any other name loads as an empty image,
// since a missing asset would end the program.
Bool LoadImage(Image &image, const String &name, void *) {
  if (Test::PlaceholderAssets::Find("Image", name)) return image.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 1);
  return true;
}

void CheckSet(GuiObjs &objs) {
  Int objects = 0;
  for (Byte k = 1; k <= GuiObjs::Kinds; ++k) objects += objs.container(k)->count();
  Check(objects == objs.entries.count());
  Check(objs.names.count() ? objs.names.last() == 0 : objs.entries.count() == 0);
  for (const GuiObjs::Entry &e : objs.entries) {
    Check(UInt(e.nameOffset) < UInt(objs.names.count()));
    const Char *name = objs.name(e);
    Check(Length(name) < objs.names.count() - e.nameOffset);
    GuiObj *found = objs.find(name, e.kind);
    if (found) Check(found->kind == e.kind || (found->kind == GO_TAB && e.kind == GO_TABS));
    if (GuiObj *o = objs.objectByIndex(e.kind, e.index, -1)) {
      if (GuiObj *p = o->parent_) {
        GuiObjChildren *list = p->children();
        Check(list && list->indexOf(o) >= 0);
        Check(!o->isAncestorOf(p));
      }
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  // Images named by the controls load as empty ones; a missing asset would end the program.
  Images.setLoadUser(LoadImage, nullptr);
  GuiSkins.setLoadUser([](GuiSkin &, const String &, void *) { return true; }, nullptr);
  TextStyles.setLoadUser([](TextStyle &, const String &, void *) { return true; }, nullptr);
  Register();
  // The game's buttons look their saved texts up in the element table.
  initGuiElementAssets();
  // A window with buttons, a text and an image beside it in every version, and tabs with a
  // button in the second tab.
  Fuzz::WriteSeedsWhenAsked([] {
    using Tool::GobjItem;
    std::vector<GobjItem> window(5), tabs(2);
    window[0].kind = GO_WINDOW;
    window[0].name = u"window";
    window[1].kind = GO_BUTTON;
    window[1].name = u"close";
    window[1].parentKind = GO_WINDOW;
    window[2].kind = GO_TEXT;
    window[2].name = u"title";
    window[2].parentKind = GO_WINDOW;
    window[2].tooltip = "Title";
    window[3].kind = GO_BUTTON;
    window[3].name = u"ok";
    window[3].parentKind = GO_WINDOW;
    window[3].header.rect = Rect(0.5f, -0.2f, 0.7f, 0);
    window[4].kind = GO_IMAGE;
    window[4].name = u"picture";
    tabs[0].kind = GO_TABS;
    tabs[1].kind = GO_BUTTON;
    tabs[1].name = u"in second";
    tabs[1].parentKind = GO_TABS;
    tabs[1].tabIndex = 1;
    Fuzz::Seeds out;
    for (Int version = 0; version <= 3; ++version) out.push_back(Tool::GobjBytes(version, window));
    out.push_back(Tool::GobjBytes(3, tabs));
    return out;
  });
  return 0;
}

namespace {
void LoadOnce(const std::uint8_t *data, std::size_t size) {
  Desktop desktop;
  desktop.create();
  GuiObjs objs;
  File f(data, Int(size));
  if (objs.load(f, u"Gui")) {
    CheckSet(objs);
    desktop.addObjs(objs);
    for (Int i = 0; i < desktop.childCount(); ++i) Check(desktop.child(i)->parent_ == &desktop);
  } else {
    Check(objs.entries.count() == 0 && objs.names.count() == 0);
    for (Byte k = 1; k <= GuiObjs::Kinds; ++k) Check(objs.container(k)->count() == 0);
  }
  objs.del();
  desktop.clear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  LoadOnce(data, size);
  {
    GameControlClasses game(true);
    LoadOnce(data, size);
  }
  Check(GuiClassOf(GO_BUTTON).size == sizeof(Button));
  Images.freeAll();
  GuiSkins.freeAll();
  TextStyles.freeAll();
  return 0;
}
