#pragma once
// The font, text styles and skin of the content. The font is rasterised with FreeType: one cell
// height, coverage and a one-pixel shadow in R8G8, the characters of FontCharacters and pair
// margins from the bitmaps. Text styles come in three looks over a font; the skin names a font
// and a text style and draws every control flat.
#include <string>

#include "engine/core/uid.h"
#include "engine/graphics/color.h"

namespace Ko::Tool {
constexpr int FontCellHeight = 32;

// U+0020 to U+017F, the dashes, quotes, bullet and ellipsis of U+2013 to U+2026, "?" and U+FFFD.
std::u16string FontCharacters();

// A "FONT" file of version 6 from the face (a TrueType file) at that cell height; false with the
// reason when the face cannot be read.
bool BuildFont(const std::string &face, int cellHeight, std::string &out, std::string &reason);

enum class StyleLook { Normal, Title, Small };
// A "TXDS" file of version 4 over the font of that id.
std::string BuildStyle(StyleLook look, const UID &font);

// The content's four skin colours.
struct SkinColours {
  Color base = Color(92, 64, 40, 255);
  Color border = Color(0, 0, 0, 112);
  Color mouseHighlight = Color(20, 20, 20, 0);
  Color keyboardHighlight = Color(86, 157, 229, 255);
};
struct SkinPanels;
// The text styles a skin names: its own, which every section that draws a text takes unless
// one below names another; the lists' cells, the window titles and the tooltips.
struct SkinStyles {
  UID text, list, title, tip;
};
// A "GSKN" file of version 1: the colours, the font and text style, every section at the
// toolkit's defaults, and the panels and panel images of `panels` where it names them (every
// control flat without). With panels, every section that draws a text names its text style:
// a control whose section names none draws no words.
std::string BuildSkin(const SkinColours &colours, const UID &font, const SkinStyles &styles,
                      const SkinPanels *panels = nullptr);
}  // namespace Ko::Tool
