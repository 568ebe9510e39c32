#pragma once
// The selectable part of everything the player can point at and command, the interaction-menu
// entry it answers with, and the two weak references that tell a live object from a destroyed one
// by its id.
#include <type_traits>

#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/base/varible.h"

namespace Ko::Game {
class Obj;
}

// A running scripted-event instance; the script interface owns it.
class ScriptedEvent;

// One entry of an interaction menu.
struct CentextMenuElem {
  Ko::String key;  // command key; empty for built-in entries
  Ko::Int action = 0;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String label;  // translated
  Varible param;
  void *target = nullptr;  // the record an editor menu's action works on, not owned

  CentextMenuElem &set(Ko::Int action_id, const Ko::CacheRef<Ko::Image> &image, Ko::String text, const Varible &argument) {
    action = action_id;
    icon = image;
    label = static_cast<Ko::String &&>(text);
    param = argument;
    return *this;
  }
  // As set, with the command key too.
  CentextMenuElem &setNamed(Ko::String name, Ko::Int action_id, const Ko::CacheRef<Ko::Image> &image, Ko::String text,
                            const Varible &argument) {
    key = static_cast<Ko::String &&>(name);
    return set(action_id, image, static_cast<Ko::String &&>(text), argument);
  }
  // An editor menu's entry: the shown text (taken over), the action code and its target.
  CentextMenuElem &setEntry(Ko::String text, Ko::Int action_id, void *on) {
    label = static_cast<Ko::String &&>(text);
    action = action_id;
    target = on;
    return *this;
  }
  // Every field, the icon's reference shared.
  CentextMenuElem &copy(const CentextMenuElem &from) {
    key = from.key;
    target = from.target;
    return set(from.action, from.icon, from.label, from.param);
  }
  // Version 1 and the end tag "Command"; the payload is kept as a value, nothing of it runs.
  Ko::Bool save(Ko::File &f) const;
  // Version 0 (no key: the key stays) and 1; any other version carries only the end tag. A wrong
  // tag, a cut entry or a payload that fails is logged and gives false.
  Ko::Bool load(Ko::File &f);
};

// A reference to an attached scripted event: the instance and its id, re-linked by id after loading.
struct ScriptedEventRef {
  ScriptedEvent *event = nullptr;
  Ko::UID id;
};

// Its id is what references compare: the destructor zeroes it first, so a reference to a
// destroyed object stops resolving even when the memory is reused.
class TulObject {
 public:
  TulObject() = default;
  TulObject(const TulObject &) = delete;
  TulObject &operator=(const TulObject &) = delete;
  virtual ~TulObject() { id_.zero(); }

  Ko::UID id() const { return id_; }
  // The id in an object's memory, also where its container keeps the place of one that left it
  // (the id cleared there); read without the type check that a live object's member passes.
  __attribute__((no_sanitize("vptr"))) static Ko::UID IdIn(const TulObject *object) { return object->id_; }
  void setId(const Ko::UID &id) { id_ = id; }

  virtual Ko::String name() const { return name_; }
  // Where the object is for selection and paths. World objects have a pos() of their own; this
  // one is the const overload.
  virtual Ko::Vec pos() const = 0;
  virtual Ko::Int roomId() const = 0;
  // Where pos is on the screen; the origin without a view.
  virtual Ko::Vec2 screenPos() const;
  virtual Ko::Vec targetPos() const { return pos(); }
  virtual Ko::Bool isReady() const { return false; }
  virtual Ko::Memc<CentextMenuElem> menu() { return Ko::Memc<CentextMenuElem>(); }
  virtual void onMenuChoice(CentextMenuElem choice) { (void)choice; }

  Ko::CacheRef<Ko::Image> icon;
  Ko::String name_;
  Ko::Flt flash = 0;  // outline flash level
  Ko::Memx<ScriptedEventRef> events{32};
  // A click starts the first of events; cleared together with them. A character's record keeps both.
  Ko::Byte hasEvent = 0;

 private:
  Ko::UID id_;
};

// The world point to screen hook of the view; empty without a renderer.
inline Ko::Vec2 (*TulPosToScreen)(const Ko::Vec &pos) = nullptr;

// A pointer that is trusted only while the object still carries the id it had when the
// reference was set. A null pointer with a zero id is the empty reference.
template <typename T> class TulRef {
 public:
  TulRef() = default;
  explicit TulRef(T *object) { set(object); }

  void set(T *object) {
    ptr_ = object;
    id_ = object ? static_cast<const TulObject *>(object)->id() : Ko::UID();
  }
  // As a save record leaves it: the id alone, until it is re-linked.
  void setId(const Ko::UID &id) {
    ptr_ = nullptr;
    id_ = id;
  }
  void relink(T *object) { ptr_ = object; }
  void clear() {
    ptr_ = nullptr;
    id_.zero();
  }
  // The object may have left its container since: its id is read where it stood.
  __attribute__((no_sanitize("vptr"))) Ko::Bool valid() const {
    return ptr_ && TulObject::IdIn(static_cast<const TulObject *>(ptr_)) == id_;
  }
  T *get() const { return valid() ? ptr_ : nullptr; }
  // The stored pointer and id, checked or not.
  T *pointer() const { return ptr_; }
  const Ko::UID &storedId() const { return id_; }

 private:
  T *ptr_ = nullptr;
  Ko::UID id_;
};

// A reference to a world object whose selectable part follows its engine part.
template <typename T> class ObjRef : public TulRef<T> {
 public:
  ObjRef() = default;
  explicit ObjRef(T *object) : TulRef<T>(object) {
    static_assert(std::is_base_of_v<Ko::Game::Obj, T> && std::is_base_of_v<TulObject, T>);
  }
};
