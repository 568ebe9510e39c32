#pragma once
// The base of the editor's catalogue windows: the objects of one GUI file and the form's fill from
// the record the window works on. A window without a per-record form keeps the empty refresh.
//
// The working copy: a window edits a full copy of the record selected in its list and writes it
// back over the stored record of the copy's key after every change, so an edit reaches the
// content at once; a copy whose key the catalogue no longer has writes nothing. A window's apply
// takes every control of its form into the copy at once: each control's callback applies the
// whole form, so a value typed into one control is never lost to the refresh another's callback
// runs first.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/gui/gui_objs.h"
#include "game/content/list_elm.h"

// A dialog (or another window an editor window opens) shown in front of every other window and
// given the keyboard: a window's dialogs come before its main window in its file, so a plain show
// would leave them behind it.
inline void openEditorDialog(Ko::GuiObj &dialog) {
  dialog.show();
  dialog.activate();
}

class GuiEditor : public Ko::GuiObjs {
 public:
  virtual ~GuiEditor() = default;
  virtual void refresh() {}
  // Its file is loaded: the editor's start made it. A mode run without that start (the modes'
  // own tests) leaves the window alone.
  Ko::Bool made() const { return entries.count() > 0; }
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

// The stored record of the copy moved to the typed key, the copy's key with it; false, nothing
// changed, for a typed key that is empty or the copy's own in any letter case, a copy the
// catalogue lacks, or a key another record holds.
template <typename T> Ko::Bool renameWorkingCopy(Ko::Map<Ko::String, T> &catalogue, T &copy, const Ko::String &typed) {
  if (!typed.is() || Ko::Equal(typed, copy.key, false)) return false;
  if (!catalogue.find(copy.key) || catalogue.find(typed)) return false;
  if (!catalogue.swapKeys(copy.key, typed)) return false;
  copy.key = typed;
  if (T *moved = catalogue.find(typed)) moved->key = typed;
  return true;
}

// Whether the designer changed a control from what the form last showed: a form applies only
// the changed ones, so that a number the form rounds keeps its stored value.
inline Ko::Bool formChanged(const Ko::String &shown, const Ko::String &now) { return !Ko::Equal(shown, now, true); }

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
