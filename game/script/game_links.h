#pragma once
// What the script interface needs of the game modules around it, declared as narrowly as the
// scripts use it; the modules that own these types extend them.
#include "engine/core/string.h"
#include "engine/core/uid.h"

// The selectable part of characters, furniture and map places. Its id is what references
// compare: the destructor zeroes it first, so a reference to a destroyed object stops resolving
// even when the memory is reused.
class TulObject {
 public:
  TulObject() = default;
  TulObject(const TulObject &) = delete;
  TulObject &operator=(const TulObject &) = delete;
  virtual ~TulObject() { id_.zero(); }

  Ko::UID id() const { return id_; }
  void setId(const Ko::UID &id) { id_ = id; }

  Ko::String name;

 private:
  Ko::UID id_;
};

// Characters: guests, workers and animals derive from it.
class ChrBase : public TulObject {};

// A place on the world map.
class Location : public TulObject {};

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
  void clear() {
    ptr_ = nullptr;
    id_.zero();
  }
  Ko::Bool valid() const { return ptr_ && static_cast<const TulObject *>(ptr_)->id() == id_; }
  T *get() const { return valid() ? ptr_ : nullptr; }
  // The stored pointer and id, checked or not.
  T *pointer() const { return ptr_; }
  const Ko::UID &storedId() const { return id_; }

 private:
  T *ptr_ = nullptr;
  Ko::UID id_;
};

// A reference to a world object (a character) held by its TulObject part.
template <typename T> using ObjRef = TulRef<T>;

// One warning line of the game log: "WARRINING: " and the text.
void LogWarning(const Ko::String &text);
