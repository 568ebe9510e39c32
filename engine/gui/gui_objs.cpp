/*
 * Loads a set of GUI objects from a stream, finds them by name and kind, and shows, hides, fades
 * or activates the top-level ones. A registry maps each kind to the functions that make, destroy
 * and reach its objects; it must be filled before a load, because the read copies those classes
 * into the set's own containers. The read runs in a fixed order: header, names and entry table,
 * then the objects, and last the links from children to parents. Lookups go from a name to an
 * entry and from its kind and index to the object. A failed load empties the set again, so no
 * half-read tree remains.
 */
#include "engine/gui/gui_objs.h"

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"

#include <cstring>

#include "engine/app/application.h"
#include "engine/core/chars.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/gui/desktop.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// Indexed by the kind itself, so slot 0 stays unused, while the containers of a set are indexed by
// kind - 1: Window (19) is Classes[19] but containers_[18].
GuiClass Classes[GuiObjs::Kinds + 1];

Bool HasContainer(Byte kind) { return kind >= 1 && kind <= GuiObjs::Kinds; }

Int ReadInt(const Byte *p) {
  Int v;
  // Copied byte by byte because the record buffer gives no promise of Int alignment; the value is
  // taken in the machine's own byte order.
  std::memcpy(&v, p, 4);
  return v;
}

// A count of records of `size` bytes that the rest of the file can hold.
Bool CountFits(File &f, Int count, Int size) { return count >= 0 && Long(count) * size <= f.left(); }
}  // namespace

void GuiSetClass(Byte kind, const GuiClass &c) {
  if (HasContainer(kind)) Classes[kind] = c;
}

const GuiClass &GuiClassOf(Byte kind) {
  // Static because a reference to it is returned and must outlive the call.
  static const GuiClass none;
  return HasContainer(kind) ? Classes[kind] : none;
}

void GuiClearClasses() {
  // Sets that are already loaded keep working, since their containers hold copies of the classes;
  // the next read takes the emptied ones and fails at its first object.
  for (GuiClass &c : Classes) c = GuiClass();
}

void GuiRegisterClasses() {
  // Tabs has a class but GO_TAB has none: kind 20 lies past Kinds, and single tabs are reached
  // through their Tabs object.
  GuiSetClass<Button>(GO_BUTTON);
  GuiSetClass<CheckBox>(GO_CHECKBOX);
  GuiSetClass<ComboBox>(GO_COMBOBOX);
  GuiSetClass<Menu>(GO_MENU);
  GuiSetClass<GuiCustom>(GO_CUSTOM);
  GuiSetClass<Desktop>(GO_DESKTOP);
  GuiSetClass<GuiImage>(GO_IMAGE);
  GuiSetClass<_List>(GO_LIST);
  GuiSetClass<MenuBar>(GO_MENU_BAR);
  GuiSetClass<Progress>(GO_PROGRESS);
  GuiSetClass<Region>(GO_REGION);
  GuiSetClass<SlideBar>(GO_SLIDEBAR);
  GuiSetClass<Slider>(GO_SLIDER);
  GuiSetClass<Tabs>(GO_TABS);
  GuiSetClass<Text>(GO_TEXT);
  GuiSetClass<TextBox>(GO_TEXTBOX);
  GuiSetClass<TextLine>(GO_TEXTLINE);
  GuiSetClass<Viewport>(GO_VIEWPORT);
  GuiSetClass<Window>(GO_WINDOW);
  Region::InstallTouchScrolling();
}

GuiObjs::GuiObjs() = default;

GuiObjs::~GuiObjs() {
  for (Int k = Kinds - 1; k >= 0; --k) containers_[k].objects.freeAll();
  entries.freeAll();
  names.freeAll();
}

_Memx *GuiObjs::container(Byte kind) const { return HasContainer(kind) ? &containers_[kind - 1].objects : nullptr; }

GuiObj *GuiObjs::objectByIndex(Byte kind, Int index, Int tab) const {
  if (!HasContainer(kind)) return nullptr;
  Container &c = containers_[kind - 1];
  // The unsigned compare rejects a negative index too: -1 becomes the largest UInt.
  if (!c.cls.is() || UInt(index) >= UInt(c.objects.count())) return nullptr;
  GuiObj *o = c.cls.object(c.objects[index]);
  // A tab outside the range, such as the usual -1, falls through and gives the Tabs object itself.
  if (o->kind == GO_TABS && tab >= 0 && tab < o->tabCount()) return o->tab(tab);
  return o;
}

const Char *GuiObjs::name(const Entry &e) const {
  if (UInt(e.nameOffset) >= UInt(names.count())) return u"";
  return names.data() + e.nameOffset;
}

GuiObj *GuiObjs::find(const Char *text, Byte kind) {
  for (Int i = entries.count() - 1; i >= 0; --i) {
    const Entry &e = entries[i];
    if (e.kind != kind || ComparePaths(name(e), text ? text : u"") != 0) continue;
    // The first match from the end settles the answer: if its index names no object the result is
    // null, and earlier entries of the same name are not tried.
    return objectByIndex(e.kind, e.index, -1);
  }
  return nullptr;
}

GuiMissingFunc GuiMissingObject = nullptr;

GuiObj &GuiObjs::get(const Char *text, Byte kind) {
  if (GuiObj *o = find(text, kind)) return *o;
  if (GuiMissingObject)
    if (GuiObj *o = GuiMissingObject(*this, text ? text : u"", kind)) return *o;
  String message = LangText(u"Can't find Gui Object ", 21, u"Nie można znaleźć Obiektu Gui ");
  message += u'"';
  message += text ? text : u"";
  message += u'"';
  Exit(message);
}

void GuiObjs::takeClasses() {
  for (Int k = 0; k < Kinds; ++k) {
    Container &c = containers_[k];
    const GuiClass &want = Classes[k + 1];
    // An unchanged element type keeps its container; the class is still copied, to refresh the
    // remaining functions. Otherwise the container is rebuilt for the new element size, so this
    // must run on empty containers, which read ensures by calling del first.
    if (c.cls.construct == want.construct && c.cls.size == want.size) {
      c.cls = want;
      continue;
    }
    c.cls = want;
    c.objects.replaceClass(want.size, 32, want.construct, want.destruct, want.align ? want.align : 4);
  }
}

GuiObjs &GuiObjs::del() {
  entries.freeAll();
  names.freeAll();
  for (Int k = Kinds - 1; k >= 0; --k) containers_[k].objects.clear();
  return *this;
}

Bool GuiObjs::read(File &f, const Char *path, const Char *&reason) {
  del();
  takeClasses();
  // Stands for every failing return below that sets no reason of its own.
  reason = u"the file ends early";

  Char8 magic[4] = {};
  f.get(magic, 4);
  if (!f.ok) return false;
  if (std::memcmp(magic, "GOBJ", 4)) {
    reason = u"not a GOBJ file";
    return false;
  }
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok) return false;
  if (version > 3) {
    reason = u"unknown version";
    return false;
  }

  Memc<Char8> texts;     // version 0: the tooltips
  Memc<Int> tooltips;    // version 0: per entry, the tooltip's offset
  Int count = 0;
  if (version == 3) {
    f.get(&count, 4);
    if (!f.ok) return false;
    // Checked before memory is sized from it, so a damaged count cannot ask for more than the file
    // holds. At 2 bytes a character, a count of 10 needs 20 bytes left.
    if (!CountFits(f, count, 2)) {
      reason = u"the name block is larger than the file";
      return false;
    }
    names.setNum(count);
    f.get(names.data(), Long(count) * 2);
    // The block ends with a terminator, so no name reads past it.
    if (!count || names.last()) names.add(0);
    Int n = 0;
    f.get(&n, 4);
    if (!f.ok) return false;
    if (!CountFits(f, n, Int(sizeof(Entry)))) {
      reason = u"the entry count is larger than the file";
      return false;
    }
    entries.setNum(n);
    // Read straight into memory, so the layout of Entry is the file layout: a field moved or
    // resized there changes the format.
    f.get(entries.data(), Long(n) * Int(sizeof(Entry)));
    if (!f.ok) return false;
    for (const Entry &e : entries)
      if (e.nameOffset < 0 || e.nameOffset >= count) {
        reason = u"a name offset lies outside the name block";
        return false;
      }
  } else {
    if (version == 0) {
      Int length = 0;
      f.get(&length, 4);
      if (!f.ok) return false;
      if (!CountFits(f, length, 1)) {
        reason = u"the text block is larger than the file";
        return false;
      }
      // One more than the stored length, for the terminator that ends a tooltip running to the end
      // of the block.
      texts.setNum(length + 1);
      f.get(texts.data(), length);
      texts[length] = 0;
    }
    // Version 0 has a 24-byte name and 16 bytes of fields, 40 in all. Version 1 has 48 two-byte
    // characters and 12 bytes of fields, 108; version 2 adds the 4-byte tab index, 112.
    Int record = version == 0 ? 40 : version == 1 ? 108 : 112;
    Int n = 0;
    f.get(&n, 4);
    if (!f.ok) return false;
    if (!CountFits(f, n, record)) {
      reason = u"the entry count is larger than the file";
      return false;
    }
    entries.setNum(n);
    if (version == 0) tooltips.setNum(n);
    Byte buffer[112];
    for (Int i = 0; i < n; ++i) {
      if (!f.get(buffer, record)) return false;
      Entry &e = entries[i];
      // Taken before the name is appended: after a first name of two characters and its
      // terminator, the second name starts at 3.
      e.nameOffset = names.count();
      if (version == 0) {
        // Bytes widen to characters of the same value; a name without terminator ends at its field.
        for (Int c = 0; c < 24 && buffer[c]; ++c) names.add(Char(buffer[c]));
        e.kind = buffer[24];
        e.parentKind = buffer[25];
        e.index = ReadInt(buffer + 28);
        e.parentIndex = ReadInt(buffer + 32);
        e.tabIndex = -1;
        Int tip = ReadInt(buffer + 36);
        // The count includes the added terminator, so it is lowered by one: with 10 stored bytes,
        // offsets 0 to 9 pass, and -1 means no tooltip.
        if (tip != -1 && (tip < 0 || tip >= texts.count() - 1)) {
          reason = u"a tooltip offset lies outside the text block";
          return false;
        }
        tooltips[i] = tip;
      } else {
        for (Int c = 0; c < 48; ++c) {
          Char ch;
          std::memcpy(&ch, buffer + 2 * c, 2);
          if (!ch) break;
          names.add(ch);
        }
        e.kind = buffer[96];
        e.parentKind = buffer[97];
        e.index = ReadInt(buffer + 100);
        e.parentIndex = ReadInt(buffer + 104);
        e.tabIndex = version == 2 ? ReadInt(buffer + 108) : -1;
      }
      names.add(0);
    }
  }

  for (Int i = 0; i < entries.count(); ++i) {
    // This byte, not the table entry, picks the container; the table is only used once all objects
    // exist.
    Byte kind = 0;
    if (!f.get(&kind, 1)) return false;
    if (!HasContainer(kind) || !containers_[kind - 1].cls.is()) {
      reason = u"an object's kind has no class";
      return false;
    }
    Container &c = containers_[kind - 1];
    GuiObj *o = c.cls.object(c.objects.New());
    if (!o->load(f, path)) {
      reason = u"an object's record does not load";
      return false;
    }
  }

  if (version == 0)
    for (Int i = 0; i < entries.count(); ++i) {
      // Done after the object loop because an entry may name an object that comes later in the
      // stream.
      if (tooltips[i] < 0) continue;
      const Entry &e = entries[i];
      if (GuiObj *o = objectByIndex(e.kind, e.index, -1)) o->setTooltip(String(texts.data() + tooltips[i]));
    }

  // Linking waits until every object exists, since a parent may be stored after its child. An
  // index that finds nothing leaves the child unlinked without failing the load. Siblings of the
  // same order group end up in table order, because add puts each one last.
  for (const Entry &e : entries) {
    GuiObj *child = objectByIndex(e.kind, e.index, -1);
    GuiObj *parent = e.parentKind ? objectByIndex(e.parentKind, e.parentIndex, e.tabIndex) : nullptr;
    if (child && parent) parent->add(*child);
  }
  return f.ok;
}

Bool GuiObjs::load(File &f, const Char *path) {
  const Char *reason = nullptr;
  if (read(f, path, reason)) return true;
  // A failed read can leave names, entries and some objects behind.
  del();
  String line = u"Can't load Gui Objects";
  if (path && path[0]) {
    line += u" from \"";
    line += path;
    line += u'"';
  }
  line += u": ";
  line += reason;
  WriteLogLine(line);
  return false;
}

Bool GuiObjs::loadFile(const UID &id) {
  if (!id.valid()) {
    del();
    return false;
  }
  String name = id.toText();
  File f;
  if (!f.read(id)) {
    del();
    WriteLogLine(String(u"Can't open Gui Objects \"") + name + u"\"");
    return false;
  }
  const Char *reason = nullptr;
  // The folder part of the id's text form serves as the path for the objects' relative asset
  // names.
  if (read(f, PathFolder(name)(), reason)) return true;
  del();
  WriteLogLine(String(u"Can't load Gui Objects \"") + name + u"\": " + reason);
  return false;
}

namespace {
// The top-level objects to `act`, the last listed first; a true answer ends the walk.
template <typename Act> void EachTopLevel(GuiObjs &objs, Act act) {
  // The table decides what is top-level, not the object's present parent: an entry with a parent
  // kind is skipped even if its parent was not found.
  for (Int i = objs.entries.count() - 1; i >= 0; --i)
    if (!objs.entries[i].parentKind)
      if (GuiObj *o = objs.objectByIndex(objs.entries[i].kind, objs.entries[i].index, -1))
        if (act(*o)) return;
}
}  // namespace

GuiObjs &GuiObjs::show() {
  EachTopLevel(*this, [](GuiObj &o) {
    o.show();
    return false;
  });
  return *this;
}

GuiObjs &GuiObjs::hide() {
  EachTopLevel(*this, [](GuiObj &o) {
    o.hide();
    return false;
  });
  return *this;
}

GuiObjs &GuiObjs::fadeIn() {
  EachTopLevel(*this, [](GuiObj &o) {
    // The kind test means another class's own fadeIn would not be reached from here.
    if (o.kind == GO_WINDOW) o.fadeIn();
    else o.show();
    return false;
  });
  return *this;
}

GuiObjs &GuiObjs::fadeOut() {
  EachTopLevel(*this, [](GuiObj &o) {
    if (o.kind == GO_WINDOW) o.fadeOut();
    else o.hide();
    return false;
  });
  return *this;
}

// The last top-level object only.
GuiObjs &GuiObjs::activate() {
  EachTopLevel(*this, [](GuiObj &o) {
    o.activate();
    // Ends the walk at the first object found from the end; the show and hide walks answer false
    // to reach the rest.
    return true;
  });
  return *this;
}
}  // namespace Ko
