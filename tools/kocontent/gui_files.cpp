/*
 * Turns the lines of a description into the bytes of a GUI object table. BuildGuiFile takes the
 * lines in file order: it finds the kind, checks the field names, settles parent, tab and rect,
 * lets Make build the control through Fields, and saves that control into a memory file whose
 * bytes become the object's record. Children refer to earlier lines by kind and index, so the
 * order of lines decides what can be a parent. The first failing line ends the build, and
 * GobjBytes packs the collected records only when every line has passed.
 */
#include "tools/kocontent/gui_files.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/desktop.h"
#include "engine/io/file.h"
#include "tools/lib/utf8_text.h"
#include "tools/writers/gobj_writer.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Tool {
namespace {
// A row of the table that ties a line's first word to a control. The name is compared exactly, so
// "button" doesn't match "Button".
struct GuiKind {
  const char *name;
  Byte kind;
  std::vector<std::string> fields;  // besides the common ones
};

// The field lists are what BuildGuiFile accepts, while Make does the reading. A new field needs
// both: listed only, it would be accepted and ignored; read only, it would be refused before Make
// runs. Callers keep pointers into this table, which stays valid because it is static and const.
const std::vector<GuiKind> &GuiKinds() {
  static const std::vector<GuiKind> kinds = {
      {"Button", GO_BUTTON, {"text", "image", "skin", "mode", "on", "color", "textAlign", "textScale", "focusable"}},
      {"CheckBox", GO_CHECKBOX, {"on", "mixed", "focusable", "skin"}},
      {"ComboBox", GO_COMBOBOX, {"text", "image", "skin", "selected"}},
      {"Menu", GO_MENU, {}},
      {"Custom", GO_CUSTOM, {"option"}},
      {"Desktop", GO_DESKTOP, {}},
      {"Image", GO_IMAGE, {"image", "color", "colorAdd", "frameColor", "blend", "keepAspect"}},
      {"List", GO_LIST, {}},
      {"MenuBar", GO_MENU_BAR, {}},
      {"Progress", GO_PROGRESS, {"value", "skin"}},
      {"Region", GO_REGION, {"skin"}},
      {"SlideBar", GO_SLIDEBAR, {"vertical", "skin"}},
      {"Slider", GO_SLIDER, {"value", "focusable", "skin"}},
      {"Tabs", GO_TABS, {"tabs", "selected", "skin"}},
      {"Text", GO_TEXT, {"text", "style", "skin", "wrap"}},
      {"TextBox", GO_TEXTBOX, {"text", "hint", "maxLength", "wrap", "skin"}},
      {"TextLine", GO_TEXTLINE, {"text", "hint", "maxLength", "password", "skin"}},
      {"Viewport", GO_VIEWPORT, {"frameColor"}},
      {"Window", GO_WINDOW, {"title", "bar", "movable", "resizable", "level", "close", "skin"}},
  };
  return kinds;
}
// Accepted for every kind and read by BuildGuiFile itself, not by Make.
const std::vector<std::string> CommonFields = {"parent", "tab", "rect", "hidden", "disabled", "tooltip"};

// The kinds that may be named as a parent. A Menu or a List isn't among them, so a child naming
// one is refused.
bool Container(Byte kind) { return kind == GO_WINDOW || kind == GO_REGION || kind == GO_DESKTOP || kind == GO_TABS; }

// The fields of one line, read as the kind needs them; an absent field leaves its value.
struct Fields {
  // These are references only, so a Fields must not outlive the line, the file and the error
  // string it was made from.
  const DescFile &file;
  const DescLine &line;
  const IdOf &ids;
  std::string &error;

  bool text(const char *name, String &out) {
    std::string t;
    const DescField *f = line.field(name);
    if (!f) return true;
    if (!FieldText(file, line, *f, t, error)) return false;
    out = FromUtf8(t);
    return true;
  }
  // Succeeds with `out` untouched when the field is absent, so callers put their default into
  // `out` first. The limits are checked before the value is narrowed to Int.
  bool integer(const char *name, long min, long max, Int &out) {
    std::vector<long> v;
    const DescField *f = line.field(name);
    if (!f) return true;
    if (!FieldInts(file, line, *f, v, 1, 1, min, max, error)) return false;
    out = Int(v[0]);
    return true;
  }
  // Starts from the present value of `out`, so an absent field writes the same byte back. For
  // example, a default of 1 stays 1 unless the line says 0.
  bool flag(const char *name, Byte &out) {
    Int v = out;
    if (!integer(name, 0, 1, v)) return false;
    out = Byte(v);
    return true;
  }
  // One number without a range check: a Progress or Slider value outside 0 to 1 isn't refused
  // here.
  bool number(const char *name, Flt &out) {
    std::vector<float> v;
    const DescField *f = line.field(name);
    if (!f) return true;
    if (!FieldFloats(file, line, *f, v, 1, error)) return false;
    out = v[0];
    return true;
  }
  // Takes four channels of 0 to 255, handed to Color in the order they are written; three channels
  // are an error, not an opaque colour.
  bool color(const char *name, Color &out) {
    std::vector<long> v;
    const DescField *f = line.field(name);
    if (!f) return true;
    if (!FieldInts(file, line, *f, v, 4, 4, 0, 255, error)) return false;
    out = Color(Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3]));
    return true;
  }
  // A manifest key of that kind, as its id.
  bool key(const char *name, const char *kind, UID &out) {
    // An absent field is a success that leaves `out` alone; a key that `ids` doesn't know is an
    // error, such as "image: unknown key Image/foo".
    std::string k;
    const DescField *f = line.field(name);
    if (!f) return true;
    if (!FieldText(file, line, *f, k, error)) return false;
    if (!ids(kind, k, out)) {
      error = At(file, line) + name + ": unknown key " + kind + "/" + k;
      return false;
    }
    return true;
  }
};

// Sets the reference only when a valid id came out, so a control keeps the reference that create()
// gave it when the line has no such field.
template <typename T> bool Reference(Fields &f, const char *name, const char *kind, CacheRef<T> &ref) {
  UID id;
  if (!f.key(name, kind, id)) return false;
  if (id.valid()) ref.set(id);
  return true;
}

// The control of a line, made and set from its fields.
std::unique_ptr<GuiObj> Make(Byte kind, Fields &f, const Rect &rect, Int &tabs) {
  // Read ahead of the switch for all kinds. A kind that doesn't list "text" can't reach this point
  // with one, since BuildGuiFile has refused the line, so its text is simply empty. In the cases
  // below create() comes before the fields, so that values from the line are the last ones
  // written.
  String text;
  if (!f.text("text", text)) return nullptr;
  switch (kind) {
    case GO_BUTTON:
    case GO_COMBOBOX: {
      // Held as a Button for both kinds, so that text, image and skin are set once below. Only the
      // real Button reads mode, colour, text placement and focus.
      std::unique_ptr<Button> b;
      if (kind == GO_COMBOBOX) {
        auto c = std::make_unique<ComboBox>();
        c->create();
        // The upper limit is only a bound on the number; the index isn't compared with any list of
        // entries.
        if (!f.integer("selected", -1, 1 << 20, c->selected)) return nullptr;
        b = std::move(c);
      } else {
        b = std::make_unique<Button>();
        b->create();
        std::string mode;
        if (const DescField *m = f.line.field("mode")) {
          if (!FieldText(f.file, f.line, *m, mode, f.error)) return nullptr;
          // The position in this list is the byte stored in the control: "push" gives 0, "toggle"
          // gives 2. Reordering the names would change the meaning of every description that uses
          // them.
          static const char *const modes[] = {"push", "repeat", "toggle", "press"};
          Int found = -1;
          for (Int i = 0; i < 4; ++i)
            if (mode == modes[i]) found = i;
          if (found < 0) {
            f.error = At(f.file, f.line) + "mode: \"" + mode + "\" is none of push, repeat, toggle, press";
            return nullptr;
          }
          b->mode = Byte(found);
        }
        // Taken from the control first, because setFocusable below runs even when the line has no
        // such field.
        Byte focusable = b->focusable_;
        if (!f.flag("on", b->on) || !f.color("color", b->color) || !f.number("textAlign", b->textAlign) ||
            !f.number("textScale", b->textScale) || !f.flag("focusable", focusable))
          return nullptr;
        b->setFocusable(focusable != 0);
      }
      b->text = text;
      if (!Reference(f, "image", "Image", b->image) || !Reference(f, "skin", "GuiSkin", b->skin)) return nullptr;
      return b;
    }
    case GO_CHECKBOX: {
      auto c = std::make_unique<CheckBox>();
      c->create();
      if (!f.flag("on", c->on) || !f.flag("mixed", c->mixed) || !f.flag("focusable", c->focusable_) ||
          !Reference(f, "skin", "GuiSkin", c->skin))
        return nullptr;
      return c;
    }
    case GO_MENU: {
      auto m = std::make_unique<Menu>();
      m->create();
      return m;
    }
    case GO_CUSTOM: {
      auto c = std::make_unique<GuiCustom>();
      c->create();
      Int option = 0;
      // Read as an Int and limited to 255, so the cast to Byte loses nothing.
      if (!f.integer("option", 0, 255, option)) return nullptr;
      c->option = Byte(option);
      return c;
    }
    case GO_DESKTOP: {
      auto d = std::make_unique<Desktop>();
      d->create();
      return d;
    }
    case GO_IMAGE: {
      auto i = std::make_unique<GuiImage>();
      i->create();
      // A copy in a wider type, so that the range is checked before the value becomes a Byte;
      // without the field the control's own mode is written back.
      Int blend = i->blendMode;
      if (!f.color("color", i->color) || !f.color("colorAdd", i->colorAdd) || !f.color("frameColor", i->frameColor) ||
          !f.integer("blend", 0, 255, blend) || !f.flag("keepAspect", i->keepAspect) ||
          !Reference(f, "image", "Image", i->image))
        return nullptr;
      i->blendMode = Byte(blend);
      return i;
    }
    case GO_LIST: {
      auto l = std::make_unique<_List>();
      l->create();
      return l;
    }
    case GO_MENU_BAR: {
      auto m = std::make_unique<MenuBar>();
      // Made from an empty MenuNode, as a description line has no field for menu entries.
      m->create(MenuNode());
      return m;
    }
    case GO_PROGRESS: {
      auto p = std::make_unique<Progress>();
      p->create();
      if (!f.number("value", p->value) || !Reference(f, "skin", "GuiSkin", p->skin)) return nullptr;
      return p;
    }
    case GO_REGION: {
      auto r = std::make_unique<Region>();
      r->create(rect);
      if (!Reference(f, "skin", "GuiSkin", r->skin)) return nullptr;
      return r;
    }
    case GO_SLIDEBAR: {
      auto s = std::make_unique<SlideBar>();
      s->create(rect);
      if (!f.flag("vertical", s->vertical) || !Reference(f, "skin", "GuiSkin", s->skin)) return nullptr;
      return s;
    }
    case GO_SLIDER: {
      auto s = std::make_unique<Slider>();
      s->create(rect);
      if (!f.number("value", s->value) || !f.flag("focusable", s->focusable_) ||
          !Reference(f, "skin", "GuiSkin", s->skin))
        return nullptr;
      return s;
    }
    case GO_TABS: {
      // All texts are converted before any pointer is taken. Filling both vectors in one loop
      // could leave dangling pointers, since a growing `texts` may move its strings.
      std::vector<String> texts;
      if (const DescField *t = f.line.field("tabs"))
        for (const std::string &v : t->values) texts.push_back(FromUtf8(v));
      std::vector<const Char *> pointers;
      for (const String &t : texts) pointers.push_back(t());
      Int selected = -1;
      // The limit follows the number of tabs: three tabs allow -1 to 2, and a Tabs without any
      // allows only -1.
      if (!f.integer("selected", -1, Int(texts.size()) - 1, selected)) return nullptr;
      auto t = std::make_unique<Tabs>();
      t->create(rect, pointers.data(), Int(pointers.size()), selected);
      if (!Reference(f, "skin", "GuiSkin", t->skin)) return nullptr;
      // Handed back so that BuildGuiFile can check the tab numbers of later children.
      tabs = Int(texts.size());
      return t;
    }
    case GO_TEXT: {
      auto t = std::make_unique<Text>();
      t->create();
      t->code(text);
      // Starts at 0 and not at the control's own value, so a Text without "wrap" always gets mode
      // 0. The TextBox below keeps its own setting instead.
      Int wrap = 0;
      if (!f.integer("wrap", 0, 3, wrap) || !Reference(f, "style", "TextStyle", t->textStyle) ||
          !Reference(f, "skin", "GuiSkin", t->skin))
        return nullptr;
      t->wrapMode = Byte(wrap);
      return t;
    }
    case GO_TEXTBOX: {
      auto t = std::make_unique<TextBox>();
      t->create(rect, text);
      Int wrap = t->wordWrap;
      if (!f.text("hint", t->hint) || !f.integer("maxLength", -1, 1 << 20, t->maxLength) ||
          !f.integer("wrap", 0, 1, wrap) || !Reference(f, "skin", "GuiSkin", t->skin))
        return nullptr;
      t->wordWrap = Byte(wrap);
      return t;
    }
    case GO_TEXTLINE: {
      auto t = std::make_unique<TextLine>();
      t->create(text);
      // Passed to maxLength() even when the field is absent, so -1 is then the length that is set.
      Int length = -1;
      if (!f.text("hint", t->hint) || !f.integer("maxLength", -1, 1 << 20, length) ||
          !f.flag("password", t->edit.password) || !Reference(f, "skin", "GuiSkin", t->skin))
        return nullptr;
      t->maxLength(length);
      return t;
    }
    case GO_VIEWPORT: {
      auto v = std::make_unique<Viewport>();
      v->create(rect);
      if (!f.color("frameColor", v->frameColor)) return nullptr;
      return v;
    }
    case GO_WINDOW: {
      auto w = std::make_unique<Window>();
      String title;
      if (!f.text("title", title)) return nullptr;
      w->create(title);
      // What a window gets without these fields: a bar, movable, not resizable, no close button,
      // and level 0.
      Byte bar = 1, movable = 1, resizable = 0, close = 0;
      Int level = 0;
      if (!f.flag("bar", bar) || !f.flag("movable", movable) || !f.flag("resizable", resizable) ||
          !f.flag("close", close) || !f.integer("level", -1000, 1000, level) ||
          !Reference(f, "skin", "GuiSkin", w->skin))
        return nullptr;
      // Replaces the flags as a whole, so whatever create() put there doesn't survive. With
      // movable=0 and resizable=1 only WIN_RESIZABLE remains.
      w->flags = Byte((movable ? WIN_MOVABLE : 0) | (resizable ? WIN_RESIZABLE : 0));
      w->level = level;
      w->setBar(bar != 0);
      // The "close" field acts on the button at index 2, so this depends on the order of the
      // window's buttons.
      w->buttons[2].visible = close;
      return w;
    }
  }
  // Each kind in GuiKinds has a case above. A kind added there without one would end here, and the
  // build would fail with no reason in `error`.
  return nullptr;
}

// What later lines need to know about a finished one: its name to be found by, its kind and index
// to be referred to, its tab count and its used rows.
struct Made {
  std::unique_ptr<GuiObj> obj;
  const GuiKind *kind;
  std::string name;
  Int index = 0;  // among the objects of its kind
  Int tabs = 0;
  Int autoRects = 0;  // children placed without a rect of their own
  GobjItem item;
};
}  // namespace

// The table version must stay the one that BuildGuiFile passes.
std::string EmptyGuiFile() {
  Bytes b = GobjBytes(3, {});
  return AsString(b);
}

bool BuildGuiFile(const DescFile &d, const IdOf &ids, std::string &out, std::string &error) {
  std::vector<Made> made;
  // Indices count within a kind, not over the file: Window, Button, Button, Window get 0, 0, 1, 1.
  std::map<Byte, Int> perKind;
  for (const DescLine &line : d.lines) {
    const GuiKind *kind = nullptr;
    for (const GuiKind &k : GuiKinds())
      if (line.kind == k.name) kind = &k;
    if (!kind) {
      error = At(d, line) + "unknown kind " + line.kind;
      return false;
    }
    // An absent field counts as success everywhere below, so a misspelt name has to be caught here
    // or it would silently leave the default.
    for (const DescField &f : line.fields) {
      bool known = false;
      for (const std::string &n : CommonFields) known = known || n == f.name;
      for (const std::string &n : kind->fields) known = known || n == f.name;
      if (!known) {
        error = At(d, line) + line.kind + " has no field " + f.name;
        return false;
      }
    }
    Fields f{d, line, ids, error};
    // The parent: the one container of that name described before. A window and a region inside
    // it often share a name (the unnamed ones above all): a child named after both would be laid
    // out against whichever the rule picked, so such a line is refused, and a file describes the
    // inner container after the siblings that name the outer one.
    Made *parent = nullptr;  // into `made`, which grows only after this line is done
    if (const DescField *p = line.field("parent")) {
      std::string name;
      if (!FieldText(d, line, *p, name, error)) return false;
      Int named = 0;
      // Only containers count, so a Text that shares its name with one Window doesn't make the
      // parent ambiguous.
      for (Made &m : made)
        if (m.name == name && Container(m.kind->kind)) {
          parent = &m;
          ++named;
        }
      if (named > 1) {
        error = At(d, line) + "parent \"" + name + "\" names " + std::to_string(named) +
                " containers described before: describe the inner one after the siblings that name the outer";
        return false;
      }
      if (!parent) {
        error = At(d, line) + "unknown parent " + name;
        // Only improves the message: no container has the name at this point, so a match is an
        // object that can't hold children. The latest one is reported.
        for (auto m = made.rbegin(); m != made.rend(); ++m)
          if (m->name == name) {
            error += " (a " + std::string(m->kind->name) + " holds no objects)";
            break;
          }
        return false;
      }
    }
    // -1 stands for an absent field; it can't be written in a description, as the range starts at
    // 0.
    Int tab = -1;
    if (!f.integer("tab", 0, 1 << 20, tab)) return false;
    // The tab is required here: a Tabs with three texts takes children with tab 0 to 2, and one
    // without texts takes none.
    if (parent && parent->kind->kind == GO_TABS && (tab < 0 || tab >= parent->tabs)) {
      error = At(d, line) + "a child of the Tabs " + parent->name + " names one of its " +
              std::to_string(parent->tabs) + " tabs";
      return false;
    }
    // Also refuses a tab on an object without a parent.
    if (tab >= 0 && (!parent || parent->kind->kind != GO_TABS)) {
      error = At(d, line) + "tab is for the children of a Tabs";
      return false;
    }
    Rect rect;
    if (const DescField *r = line.field("rect")) {
      std::vector<float> v;
      if (!FieldFloats(d, line, *r, v, 4, error)) return false;
      rect = Rect(v[0], v[1], v[2], v[3]);
      if (!rect.valid()) {
        error = At(d, line) + "rect: its left lies right of its right or its bottom above its top";
        return false;
      }
    } else if (parent) {
      // Rows down the parent's client area, one a child.
      const Flt top = -0.02f - 0.07f * Flt(parent->autoRects++);
      // The first such child spans -0.08 to -0.02, the second -0.15 to -0.09, which leaves a gap
      // of 0.01. Children with their own rect use up no row, and the children of a Tabs share one
      // count over all its tabs.
      rect = Rect(0.02f, top - 0.06f, 0.42f, top);
    } else {
      rect = Rect(-0.5f, -0.4f, 0.5f, 0.4f);
    }
    Int tabs = 0;
    // Make has already written the reason when a field was bad.
    std::unique_ptr<GuiObj> obj = Make(kind->kind, f, rect, tabs);
    if (!obj) return false;
    Byte hidden = 0, disabled = 0;
    String tooltip;
    if (!f.flag("hidden", hidden) || !f.flag("disabled", disabled) || !f.text("tooltip", tooltip)) return false;
    // Set for every kind, since only some of the create() calls take the rect.
    obj->rect(rect);
    // hidden=0 leaves the control's own visibility as it is, whereas `disabled_` below is
    // overwritten either way.
    if (hidden) obj->visible = 0;
    obj->disabled_ = disabled;
    obj->desc = tooltip;

    Made m;
    m.kind = kind;
    m.name = line.name;
    // Must follow the order of the items in the table, because children store this number as
    // parentIndex.
    m.index = perKind[kind->kind]++;
    m.tabs = tabs;
    GobjItem &it = m.item;
    it.kind = kind->kind;
    String name = FromUtf8(line.name);
    it.name.assign(name(), size_t(name.length()));
    if (parent) {
      it.parentKind = parent->kind->kind;
      it.parentIndex = parent->index;
      // Stays -1 under a Window, Region or Desktop.
      it.tabIndex = tab;
    }
    File f2;
    f2.writeMem();
    // The rewind matters: without it the read below would start at the end of what save() wrote.
    if (!obj->save(f2) || !f2.pos(0)) {
      error = At(d, line) + line.kind + " " + line.name + " could not be stored";
      return false;
    }
    it.whole = true;
    it.record.resize(size_t(f2.size()));
    if (!it.record.empty()) f2.get(it.record.data(), Long(it.record.size()));
    m.obj = std::move(obj);
    made.push_back(std::move(m));
  }
  std::vector<GobjItem> items;
  // Keeps the order of the lines, so the stored parent indices match and each parent comes before
  // its children.
  for (const Made &m : made) items.push_back(m.item);
  Bytes b = GobjBytes(3, items);
  // `out` is written only here, so a failed build leaves it unchanged.
  out.assign(reinterpret_cast<const char *>(b.data()), b.size());
  return true;
}
}  // namespace Ko::Tool
