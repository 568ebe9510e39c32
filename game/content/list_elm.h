#pragma once
// The row that most of the game's lists show: two texts, three icons, a number, the keys of the
// record it stands for, and the indent and colour the list reads through its offset and colour
// members. Windows keep the rows in a contiguous array, refill it from their records and hand it
// to their list.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"

struct DialogueLine;

struct ListElm {
  Ko::String text;   // the usual first text column
  Ko::String text2;  // a second line, tooltip, description or amount
  Ko::CacheRef<Ko::Image> image, image2, image3;
  Ko::Int number = 0;  // shown, sorted by, or the id of a choice
  Ko::String key;      // the record the row shows
  Ko::String key2;
  Ko::Flt indent = 0;
  Ko::Color colour = Ko::Color(255, 255, 255, 255);

  ListElm() = default;

  // The row takes the text, the image (one reference, unchanged when it holds it already) and
  // the key; always true.
  Ko::Bool set(Ko::String text, Ko::CacheRef<Ko::Image> image, Ko::String key);
  // The same for a record's row: its name, or its key while no text names it, so that the row is
  // never empty.
  Ko::Bool setNamed(const Ko::String &name, Ko::CacheRef<Ko::Image> image, const Ko::String &key);
  // The same with the number in place of the key.
  Ko::Bool setNumbered(Ko::String text, Ko::CacheRef<Ko::Image> image, Ko::Int number);
  // A row of the conversation editor's line lists: the line's text in the current language
  // (showText) or its name, keyed by its name; its info icon when the icon dictionary gives one,
  // else the image the row had; the unlinked mark, then the start mark (marked) over it; answers
  // indented, the editor's selected line blue. False, the row unchanged, for no line.
  Ko::Bool setFromDialogueLine(const DialogueLine *line, Ko::Bool showText, Ko::Bool marked);
};

// A catalogue's fill function on one of its records: false for a null record.
template <typename T> Ko::Bool invokeEntryCallback(ListElm &row, Ko::Bool (*fill)(ListElm &, const T *), const T *source) {
  return fill(row, source);
}

// Ascending by number: -1, 0 or 1.
Ko::Int compareListElmByNumber(const ListElm &a, const ListElm &b);
