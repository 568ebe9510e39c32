#pragma once
// What the list and menu tests share: a font whose every character is as wide as its size, a
// default skin whose lists, headers and menus measure with it, and frames of input over a
// window that holds the control under test.
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/string.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui_skin.h"
#include "tests/engine/gui/gui_asset_writers.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::ListTests {
// USB HID usages.
enum : Int {
  HID_A = 4, HID_B = 5, HID_ENTER = 40, HID_ESCAPE = 41, HID_RIGHT = 79, HID_LEFT = 80, HID_DOWN = 81, HID_UP = 82,
  HID_PAGE_UP = 75, HID_PAGE_DOWN = 78, HID_HOME = 74, HID_END = 77, HID_LCTRL = 224, HID_LSHIFT = 225,
};

inline Bool LoadCellFont(Font &font, const String &, void *) {
  Image texture;
  texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
  Test::FontFixture fx;
  fx.height = 10;
  fx.images = {&texture};
  for (char16_t c : std::u16string(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789%.")) {
    Glyph g;
    g.character = c;
    g.advance = 10;
    g.glyphHeight = 10;
    g.drawWidth = g.drawHeight = 12;
    std::memset(g.leftMargin, 255, 8);
    std::memset(g.rightMargin, 255, 8);
    g.tex[2] = g.tex[3] = 1;
    fx.glyphs.push_back(g);
  }
  Test::AssetBytes b = Test::FontFile(fx, 6);
  File f(b.data(), Int(b.size()));
  return font.load(f);
}
inline Bool LoadCellStyle(TextStyle &style, const String &, void *) {
  style.font = u"cells";
  style.spacing = 0;
  style.spacingMode = 1;
  return true;
}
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
    Fonts.setLoadUser(LoadCellFont, nullptr);
    TextStyles.setLoadUser(LoadCellStyle, nullptr);
    GuiSkins.setLoadUser(LoadListSkin, nullptr);
    GUI.defaultSkin = u"skin";
    calls = 0;
  }
  void TearDown() override {
    GuiFrames::TearDown();
    GUI.defaultSkin.clear();
    GuiSkins.setLoadUser(nullptr, nullptr);
    TextStyles.setLoadUser(nullptr, nullptr);
    Fonts.setLoadUser(nullptr, nullptr);
    PanelImages.setLoadUser(nullptr, nullptr);
  }
  void tap(Int hid) {
    key(hid, true);
    frame();
    key(hid, false);
  }
  void click(const Vec2 &at) {
    pointAt(at);
    frame();
    button(true);
    frame();
    button(false);
    frame();
  }
  static void type(const Char *text) { InputServices.text(text); }

  Int calls = 0;
};
}  // namespace Ko::ListTests
