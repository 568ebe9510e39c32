#pragma once
// What the controls share: running a control's callback at once or after the desktop update,
// and the stored strings of the older record versions.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/gui/controls/control_refs.h"

namespace Ko {
using GuiCallback = void (*)(void *user);

inline void RunControlCall(GuiCallback func, void *user, Bool immediate) {
  if (!func) return;
  if (immediate) func(user);
  else GUI.queueCall(func, user);
}

// The skin a control draws with: its own, else the GUI's default; null without either.
inline GuiSkin *SkinOf(const CacheRef<GuiSkin> &own) { return own.is() ? own.get() : GUI.defaultSkin.get(); }

// Skips n bytes; false when the file runs short.
inline Bool SkipBytes(File &f, Int n) {
  if (f.left() < n) {
    f.ok = false;
    return false;
  }
  f.getRaw(nullptr, n);
  return true;
}
}  // namespace Ko
