#pragma once
// The objects of one GUI object file ("GOBJ"): a window with its controls as a GUI editor laid
// them out, one block container per kind (addresses stay valid for the container's life), the
// names, and the table that links children to parents. The class of each kind comes from a
// registry that the start-up fills with one call; a kind without a class cannot be loaded.
#include <new>

#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/gui/gui_obj.h"

namespace Ko {
class File;

// How a container makes, destroys and reaches the objects of one kind.
struct GuiClass {
  UInt size = 0, align = 0;
  ElmFunc construct = nullptr, destruct = nullptr;
  GuiObj *(*object)(void *elm) = nullptr;  // the element as its base

  Bool is() const { return object != nullptr; }
  template <typename T> static GuiClass Of() {
    GuiClass c;
    c.size = UInt(sizeof(T));
    c.align = UInt(alignof(T));
    c.construct = [](void *elm) { ::new (elm) T; };
    c.destruct = [](void *elm) { static_cast<T *>(elm)->~T(); };
    c.object = [](void *elm) -> GuiObj * { return static_cast<T *>(elm); };
    return c;
  }
};

// The class of kind 1 to 19 in every object container loaded from now on; others are ignored.
void GuiSetClass(Byte kind, const GuiClass &c);
template <typename T> void GuiSetClass(Byte kind) { GuiSetClass(kind, GuiClass::Of<T>()); }
// The registered class; one that is not `is` for kinds without a class.
const GuiClass &GuiClassOf(Byte kind);
// Forgets every class.
void GuiClearClasses();
// The toolkit's own classes, made once at start-up (each control adds its classes here).
void GuiRegisterClasses();

class GuiObjs;
// What get does with a name of a kind the set lacks: while empty the program ends; a filled one
// is told the set, the name and the kind, and the object it answers stands in (null: the end).
using GuiMissingFunc = GuiObj *(*)(GuiObjs &objs, const Char *name, Byte kind);
extern GuiMissingFunc GuiMissingObject;

class GuiObjs {
 public:
  // One object of the file: 20 bytes, the same in memory and in the newest files.
  struct Entry {
    Byte kind = GO_NONE;
    Byte parentKind = GO_NONE;  // 0: a top-level object
    UShort reserved = 0;
    Int index = 0;        // in its kind's container
    Int parentIndex = 0;  // in the parent kind's container
    Int tabIndex = -1;    // the tab of a Tabs parent that holds it; -1 none
    Int nameOffset = 0;   // into the name block
  };
  static_assert(sizeof(Entry) == 20);

  static constexpr Int Kinds = 19;  // Button .. Window: kinds 1 to 19

  Memc<Char> names;  // every name followed by a 0 character
  Memc<Entry> entries;

  GuiObjs();
  ~GuiObjs();
  GuiObjs(const GuiObjs &) = delete;
  GuiObjs &operator=(const GuiObjs &) = delete;

  // A "GOBJ" stream; path is where relative asset names of the objects are found. A failure
  // logs why and leaves the set empty.
  Bool load(File &f, const Char *path);
  // By asset id, from the packages, then the disk; the zero id opens nothing.
  Bool loadFile(const UID &id);

  // By name (case-insensitive, either slash) and kind; the last entry written wins. get ends
  // the program when there is none (unless GuiMissingObject answers one).
  GuiObj &get(const Char *name, Byte kind);
  GuiObj *find(const Char *name, Byte kind);
  template <typename T> T &get(const Char *name, Byte kind) { return static_cast<T &>(get(name, kind)); }
  template <typename T> T *find(const Char *name, Byte kind) { return static_cast<T *>(find(name, kind)); }
  // The object at index in its kind's container; a Tabs gives its tab when tab is one of them.
  GuiObj *objectByIndex(Byte kind, Int index, Int tab) const;
  // The container of kind 1 to 19, null for any other value.
  _Memx *container(Byte kind) const;
  // The name of an entry; empty when its offset lies outside the block.
  const Char *name(const Entry &e) const;

  // Every top-level object, from the last entry to the first.
  GuiObjs &show();
  GuiObjs &hide();
  // Windows fade, other objects show or hide at once.
  GuiObjs &fadeIn();
  GuiObjs &fadeOut();
  // Only the last top-level object that exists.
  GuiObjs &activate();
  GuiObjs &del();

 private:
  struct Container {
    _Memx objects{0, 32, nullptr, nullptr};
    GuiClass cls;
  };
  Bool read(File &f, const Char *path, const Char *&reason);
  void takeClasses();

  mutable Container containers_[Kinds];
};
}  // namespace Ko
