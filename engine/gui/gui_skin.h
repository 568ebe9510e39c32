#pragma once
// The look of the whole toolkit: for every control kind the panel images or panels it draws,
// the colours of its states, its text style and a few sizes; read from "GSKN" files.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/gui/text_style.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
class GuiObj;

// The style byte of a button and the skin record it draws with.
enum ButtonStyle : Byte {
  BUTTON_STYLE_DEFAULT = 0,
  BUTTON_STYLE_COMBOBOX = 1,
  BUTTON_STYLE_LIST = 2,
  BUTTON_STYLE_LIST_COLUMN = 2,
  BUTTON_STYLE_PROPERTY = 3,
  BUTTON_STYLE_REGION = 4,
  BUTTON_STYLE_REGION_CORNER = 4,
  BUTTON_STYLE_SLIDEBAR_LEFT = 5,
  BUTTON_STYLE_SLIDEBAR_CENTER = 6,
  BUTTON_STYLE_SLIDEBAR_RIGHT = 7,
  BUTTON_STYLE_TAB = 8,  // to 17
  BUTTON_STYLE_TAB_HORIZONTAL_LEFT = 8,
  BUTTON_STYLE_TAB_HORIZONTAL = 9,
  BUTTON_STYLE_TAB_HORIZONTAL_RIGHT = 10,
  BUTTON_STYLE_TAB_VERTICAL_TOP = 11,
  BUTTON_STYLE_TAB_VERTICAL = 12,
  BUTTON_STYLE_TAB_VERTICAL_BOTTOM = 13,
  BUTTON_STYLE_TAB_TOP_LEFT = 14,
  BUTTON_STYLE_TAB_TOP_RIGHT = 15,
  BUTTON_STYLE_TAB_BOTTOM_LEFT = 16,
  BUTTON_STYLE_TAB_BOTTOM_RIGHT = 17,
  BUTTON_STYLE_TEXTLINE = 18,
  BUTTON_STYLE_TEXTLINE_CLEAR = 18,
  BUTTON_STYLE_WINDOW = 19,  // to 21
  BUTTON_STYLE_WINDOW_MINIMIZE = 19,
  BUTTON_STYLE_WINDOW_MAXIMIZE = 20,
  BUTTON_STYLE_WINDOW_CLOSE = 21,
};

class GuiSkin {
 public:
  using PanelImageRef = CacheRef<PanelImage>;
  using PanelRef = CacheRef<Panel>;
  using TextStyleRef = CacheRef<TextStyle>;
  using ImageRef = CacheRef<Image>;

  struct Button {
    Color normalColor = Color(255, 255, 255, 255), pushedColor = Color(192, 192, 192, 255),
          disabledColor = Color(255, 255, 255, 127), pushedDisabledColor = Color(192, 192, 192, 127);
    Flt textSize = 0.85f, textMargin = 0.15f;
    PanelImageRef normal, pushed, disabled, pushedDisabled;
    TextStyleRef textStyle;
    void reset() { *this = Button(); }
    Bool load(File &f, const Char *path);
  };
  struct ButtonImage : Button {
    ImageRef image;
    Color imageColor = Color(255, 255, 255, 255);
    void reset() { *this = ButtonImage(); }
    Bool load(File &f, const Char *path);
  };
  struct CheckBox {
    Color normalColor = Color(255, 255, 255, 255), disabledColor = Color(255, 255, 255, 127);
    PanelImageRef off, on, multi;
  };
  struct Menu {
    Color normalColor = Color(255, 255, 255, 255), color1 = Color(255, 255, 255, 255),
          color2 = Color(255, 255, 255, 255);
    Flt size0 = 0.01f, size1 = 0.043f;
    PanelRef panel;
    ImageRef image0, image1;
  };
  struct ComboBox {
    ButtonImage button;
  };
  struct Desc {
    Color color = Color(255, 255, 255, 255);
    Flt margin = 0.01f;
    PanelRef panel;
    TextStyleRef textStyle;
  };
  struct List {
    Color color0 = Color(0, 108, 255, 56), color1 = Color(0, 108, 255, 29), color2 = Color(0, 108, 255, 56);
    PanelImageRef image0, image1, image2;
    TextStyleRef textStyle;
    Button column;
    ImageRef image;
  };
  struct MenuBar {
    Color color = Color(255, 255, 255, 255), highlightColor = Color(0, 108, 255, 64);
    Flt barHeight = 0.055f, factor0 = 0.9f, factor1 = 0.8f;
    PanelImageRef background, highlight;
    TextStyleRef textStyle;
  };
  struct Progress {
    Byte mode = 0;
    Color color0 = Color(255, 255, 255, 255), color1 = Color(255, 255, 255, 255);
    Flt factor = 0.8f;
    PanelImageRef background, progress;
    TextStyleRef textStyle;
  };
  struct Property {
    ButtonImage button;
  };
  struct Region {
    Color color = Color(255, 255, 255, 255);
    PanelRef panel;
    ButtonImage button;
  };
  struct SlideBar {
    Color color = Color(255, 255, 255, 255);
    PanelImageRef background;
    ButtonImage left, center, right;
  };
  struct Slider {
    Byte mode = 0;
    Color color0 = Color(255, 255, 255, 255), color1 = Color(255, 255, 255, 255), color2 = Color(255, 255, 255, 255);
    Flt value = 0;
    PanelImageRef background, progress, slider;
  };
  struct Tabs {
    Button buttons[10];
  };
  struct Text {
    TextStyleRef textStyle;
  };
  struct TextLine {
    Color colors[5] = {Color(255, 255, 255, 255), Color(255, 255, 255, 255), Color(255, 255, 255, 127),
                       Color(255, 255, 255, 127), Color(0, 0, 0, 112)};
    Flt factor = 0.8f;
    PanelImageRef normal, disabled;
    TextStyleRef textStyle;
    ImageRef image;
    ButtonImage button;
  };
  struct Window {
    Color normalColor = Color(255, 255, 255, 255), activeColor = Color(255, 255, 255, 255);
    Flt textSize = 0.87f, textMargin = 0.15f;
    Vec2 buttonOffset;
    PanelRef barNormal, barActive, noBarNormal, noBarActive;
    TextStyleRef textStyleNormal, textStyleActive;
    ButtonImage buttons[3];
  };

  Color baseColor = Color(128, 128, 128, 255);
  Color borderColor = Color(0, 0, 0, 112);
  Color mouseHighlightColor = Color(20, 20, 20, 0);
  Color keyboardHighlightColor = Color(86, 157, 229, 255);
  CacheRef<Font> font;
  TextStyleRef textStyle;
  Button button;
  CheckBox checkbox;
  Menu menu;
  ComboBox combobox;
  Desc desc;
  Desc imm;
  List list;
  MenuBar menubar;
  Progress progress;
  Property property;
  Region region;
  SlideBar slidebar;
  Slider slider;
  Tabs tabs;
  Text text;
  TextLine textline;
  Window window;

  GuiSkin() = default;
  GuiSkin(const GuiSkin &) = delete;
  GuiSkin &operator=(const GuiSkin &) = delete;

  GuiSkin &reset();
  // A "GSKN" stream, names found relative to path; a failure resets the skin.
  Bool load(File &f, const Char *path);
  Bool loadFile(const String &name);

  // The record a button of that style draws with.
  const Button &buttonOf(Int style) const;
  // The same record when that style's look has an extra image, else null.
  const ButtonImage *buttonImageOf(Int style) const;
};

extern Cache<GuiSkin> GuiSkins;
template <> Cache<GuiSkin> &CacheOf<GuiSkin>();

// The default draws of the manager: the tooltip, the input-method composition box and the
// keyboard highlight.
void GuiDrawTooltip(GuiObj &obj, const Vec2 &pos, const String &text, Bool mouse);
void GuiDrawComposition(GuiObj &obj);
void GuiDrawKeyboardHighlight(const Rect &rect, const GuiSkin *skin);
// A box of lines at a position, kept on the screen; with `mouse` it starts below the cursor.
void GuiDrawTooltipBox(const Panel *panel, const Color &color, Flt margin, const TextStyle &style, const Vec2 &pos,
                       const String &text, Bool mouse);
// Where that box goes.
Rect GuiTooltipRect(const TextStyle &style, Flt margin, const Vec2 &pos, const String &text, Bool mouse);
}  // namespace Ko
