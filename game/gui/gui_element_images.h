#pragma once
// The looks of the game's skinned buttons: a button is saved with a key as its text ("#stock",
// "Campaign") and takes the images of its states, and for a few keys a label style, from this
// table when it loads. Keys compare without regard to letter case; "#"-keys name buttons that
// show images only.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct GuiElementEntry {
  Ko::String key;
  // A zero id is no image: that state draws nothing of its own.
  Ko::UID normal, lit, on, disabled;
  Ko::UID textStyle;  // of the label; zero: the default text drawing
  Ko::Byte wrap = 1;  // 1: the label breaks between words, 0: it stays on one line
};

class GuiElementImages {
 public:
  Ko::Map<Ko::String, GuiElementEntry> map;

  // The entry of the key, made (holding a copy of the key) when missing.
  GuiElementEntry &get(const Ko::String &key);
  // Null for a key the table lacks.
  const GuiElementEntry *find(const Ko::String &key) const { return map.find(key); }
};
extern GuiElementImages guiElementImages;

// The entries of the game's buttons, in their fixed order.
void initGuiElementAssets();
