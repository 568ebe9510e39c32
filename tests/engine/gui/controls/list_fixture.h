#pragma once
// What the list and menu tests share: a font whose every character is as wide as its size, a
// default skin whose lists, headers and menus measure with it, and frames of input over a
// window that holds the control under test.
#include <cstddef>

#include "engine/core/string.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui_skin.h"
#include "tests/engine/gui/cell_font.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::ListTests {
// USB HID usages.
enum : Int {
  HID_A = 4, HID_B = 5, HID_ENTER = 40, HID_ESCAPE = 41, HID_RIGHT = 79, HID_LEFT = 80, HID_DOWN = 81, HID_UP = 82,
  HID_PAGE_UP = 75, HID_PAGE_DOWN = 78, HID_HOME = 74, HID_END = 77, HID_LCTRL = 224, HID_LSHIFT = 225,
};

// The control tests' font with capitals too.
inline Bool LoadListFont(Font &font, const String &, void *) {
  return Test::LoadCellGlyphs(font, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789%.");
}
using Test::LoadCellStyle;
inline Bool LoadListSkin(GuiSkin &skin, const String &, void *) {
  skin.list.textStyle = u"cells";
  skin.list.column.textStyle = u"cells";
  skin.list.column.textSize = 1;
  skin.menu.size1 = 0.05f;
  skin.menu.size0 = 0;
  return true;
}

// A record of the list tests.
struct Row {
  Int key = 0;
  Int other = 0;
  Char name[16] = {};
  Row() = default;
  Row(Int k, Int o, const char16_t *n) : key(k), other(o) {
    for (Int i = 0; n[i] && i < 15; ++i) name[i] = n[i];
  }
};

inline ListColumn IntColumn(const String &header, Int offset, Flt width = 0.2f) {
  return ListColumn(MEMBER_INT, UInt(offset), 4, width, header);
}
inline ListColumn NameColumn(const String &header, Flt width = 0.3f) {
  return ListColumn(MEMBER_TEXT_ARRAY, UInt(offsetof(Row, name)), sizeof(Row::name), width, header);
}

class ListFrames : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    PanelImages.setLoadUser([](PanelImage &, const String &, void *) { return true; }, nullptr);
    Fonts.setLoadUser(LoadListFont, nullptr);
    TextStyles.setLoadUser(LoadCellStyle, nullptr);
    GuiSkins.setLoadUser(LoadListSkin, nullptr);
    GUI.defaultSkin = u"skin";
    calls = 0;
  }
  void TearDown() override {
    GuiFrames::TearDown();
    Ko::Test::DropGuiAssets();
  }

  Int calls = 0;
};
}  // namespace Ko::ListTests
