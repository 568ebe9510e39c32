#pragma once
// What the catalogue windows share in making themselves: the file's objects put on the desktop,
// the list columns over a row's members, the selected row and short number texts.
#include <initializer_list>

#include "engine/core/number_text.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "game/content/list_elm.h"

namespace EditorLists {
inline void Load(Ko::GuiObjs &w, const Ko::UID &file) {
  w.loadFile(file);
  if (Ko::GUI.desktop) Ko::GUI.desktop->addObjs(w);
}

inline Ko::ListColumn TextColumn(Ko::UInt offset, Ko::Flt width, const Ko::Char *header) {
  return Ko::ListColumn(Ko::MEMBER_STRING, offset, sizeof(Ko::String), width, Ko::String(header));
}
inline Ko::ListColumn ImageColumn(Ko::UInt offset, Ko::Flt width, const Ko::Char *header) {
  return Ko::ListColumn(Ko::MEMBER_IMAGE_REF, offset, sizeof(Ko::CacheRef<Ko::Image>), width, Ko::String(header));
}
inline Ko::ListColumn IntColumn(Ko::UInt offset, Ko::Flt width, const Ko::Char *header) {
  return Ko::ListColumn(Ko::MEMBER_INT, offset, sizeof(Ko::Int), width, Ko::String(header));
}
template <typename Row>
void Columns(Ko::List<Row> &list, std::initializer_list<Ko::ListColumn> columns, Ko::Bool hidden = false) {
  list.create().setColumns(columns.begin(), Ko::Int(columns.size()), hidden);
}

inline Ko::String Real(Ko::Dbl value, Ko::Int precision) {
  char buffer[Ko::NumberTextBuffer];
  return Ko::String(Ko::FormatReal(value, buffer, precision));
}

inline const ListElm *Selected(Ko::List<ListElm> &list) { return list.visToData(list.cursor); }
}  // namespace EditorLists
