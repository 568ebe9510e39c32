#pragma once
// The base of the editor's catalogue windows: the objects of one GUI file and the form's fill from
// the record the window works on. A window without a per-record form keeps the empty refresh.
//
// The working copy: a window edits a full copy of the record selected in its list and writes it
// back over the stored record of the copy's key after every change, so an edit reaches the
// content at once; a copy whose key the catalogue no longer has writes nothing.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/gui/gui_objs.h"
#include "game/gui/list_elm.h"

class GuiEditor : public Ko::GuiObjs {
 public:
  virtual ~GuiEditor() = default;
  virtual void refresh() {}
};

// The copy written over the stored record of its key; false, nothing written, when the catalogue
// lacks the key.
template <typename T> Ko::Bool commitWorkingCopy(Ko::Map<Ko::String, T> &catalogue, const T &copy) {
  T *stored = catalogue.find(copy.key);
  if (!stored) return false;
  *stored = copy;
  return true;
}

// The stored record of the row's key copied into the working copy; false, the copy unchanged,
// for no row or a key the catalogue lacks. The window refreshes either way.
template <typename T> Ko::Bool selectWorkingCopy(const ListElm *row, const Ko::Map<Ko::String, T> &catalogue, T &copy) {
  if (!row) return false;
  const T *stored = catalogue.find(row->key);
  if (!stored) return false;
  copy = *stored;
  return true;
}

// The key typed for a new record, or for an empty one the text form of a new random id.
inline Ko::String newRecordKey(const Ko::String &typed) {
  if (typed.is()) return typed;
  Ko::UID id;
  return id.makeNew().toText();
}

// The record of the key in the catalogue, made when missing, carrying the key.
template <typename T> T &createRecord(Ko::Map<Ko::String, T> &catalogue, const Ko::String &key) {
  T &record = *catalogue.getOrCreate(key);
  record.key = key;
  return record;
}
