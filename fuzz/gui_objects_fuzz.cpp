// GUI object files from arbitrary bytes, with plain classes for every kind (windows and tabs as
// containers): the load either fails with an empty set or gives a set whose names, entries,
// objects and parent links agree; the top-level objects then join a desktop and everything is
// torn down again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/gui/desktop.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"

#define Check(condition) CheckAt((condition), __LINE__)

namespace {
using namespace Ko;

void CheckAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "gui objects check failed at line %d\n", line);
  std::abort();
}

template <Byte K> class Plain : public GuiObj {
 public:
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) {
      clear();
      return false;
    }
    kind = K;
    return true;
  }
};

template <Byte K> class Holder : public GuiObj {
 public:
  GuiObjChildren list;
  ~Holder() override { Holder::clear(); }
  Holder &clear() override {
    list.clear();
    GuiObj::clear();
    return *this;
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) {
      clear();
      return false;
    }
    kind = K;
    layer = K == GO_WINDOW ? 1 : 0;
    return true;
  }
  GuiObjChildren *children() override { return &list; }
};

class Tabs : public GuiObj {
 public:
  Holder<GO_TAB> tabs[2];
  Tabs() {
    for (auto &t : tabs) {
      t.kind = GO_TAB;
      t.parent_ = this;
    }
  }
  ~Tabs() override {
    for (auto &t : tabs) t.clear();
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) return false;
    kind = GO_TABS;
    return true;
  }
  Int tabCount() const override { return 2; }
  GuiObj *tab(Int i) const override { return UInt(i) < 2u ? const_cast<Holder<GO_TAB> *>(&tabs[i]) : nullptr; }
};

template <Byte K> void Plainly() { GuiSetClass<Plain<K>>(K); }

void Register() {
  GuiRegisterClasses();
  Plainly<GO_BUTTON>();
  Plainly<GO_CHECKBOX>();
  Plainly<GO_COMBOBOX>();
  Plainly<GO_MENU>();
  Plainly<GO_CUSTOM>();
  Plainly<GO_IMAGE>();
  Plainly<GO_LIST>();
  Plainly<GO_MENU_BAR>();
  Plainly<GO_PROGRESS>();
  GuiSetClass<Holder<GO_REGION>>(GO_REGION);
  Plainly<GO_SLIDEBAR>();
  Plainly<GO_SLIDER>();
  GuiSetClass<Tabs>(GO_TABS);
  Plainly<GO_TEXT>();
  Plainly<GO_TEXTBOX>();
  Plainly<GO_TEXTLINE>();
  Plainly<GO_VIEWPORT>();
  GuiSetClass<Holder<GO_WINDOW>>(GO_WINDOW);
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
  Register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 16)) return 0;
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
  return 0;
}
