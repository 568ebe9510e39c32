#pragma once
// The base of the editor's catalogue windows: the objects of one GUI file and the form's fill from
// the record the window works on. A window without a per-record form keeps the empty refresh.
#include "engine/gui/gui_objs.h"

class GuiEditor : public Ko::GuiObjs {
 public:
  virtual ~GuiEditor() = default;
  virtual void refresh() {}
};
