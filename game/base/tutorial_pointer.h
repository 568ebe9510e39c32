#pragma once
// The tutorial pointer: the pointer and button highlights that scenario scripts place, and the
// record of it that older scenario data carries.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/math/rect.h"

namespace Ko {
class File;
}

struct TutorialArrow {
  Ko::Int arrow = -1;
  Ko::Int subArrow = -1;
  Ko::String text;
};

struct TutorialPointer {
  Ko::Byte flagA = 1;
  Ko::Byte blocking = 0;  // while shown, swallows the mouse and dims the screen around rect
  Ko::Rect rect;
  Ko::Byte shown = 0;
  Ko::Byte flagB = 0, flagC = 1;
  Ko::CacheRef<Ko::Image> picture;
  Ko::Color dimColor = Ko::Color(0, 0, 0, 128);
  Ko::String scriptKey;  // run when the pointer is clicked
  Ko::Memc<TutorialArrow> arrows;

  // Versions 0 to 2 read the flags and the rectangle (version 2 also the arrows) and take the
  // pointer's picture; any other version reads only the end tag "Tutorial". False, logged, for a
  // wrong tag or a record cut short. The program writes no such record.
  Ko::Bool load(Ko::File &f);

  // A button of the (type, kind) table marked (flag) with the script its press runs; the two
  // cookbook targets get the arrow over their rectangle instead. Any other pair does nothing.
  void pointAt(Ko::Int type, Ko::Int kind, const Ko::String &script, Ko::Bool flag);
  // The arrow over the rectangle; none for an inverted one or one wholly off the screen.
  void setRect(const Ko::Rect &r);
  void setScript(const Ko::String &name) { scriptKey = name; }
  // The arrow and the flags cleared, and every listed button unmarked.
  void reset();
  // A left push inside the shown arrow's rectangle ends it and runs its script once (true);
  // while it blocks, every other press is swallowed.
  Ko::Bool update();
  void draw() const;
};

extern TutorialPointer Tutorial;
