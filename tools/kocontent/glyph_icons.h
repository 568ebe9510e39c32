#pragma once
// Icons drawn from the glyphs of the icon and emoji fonts that Debian ships, rendered with
// FreeType (colour bitmaps included), on a tinted badge; and symbols drawn where no glyph fits.
// The icon table (content/tables/icons.txt) gives each image key its picture, one text-data node
// a key:
//   resource.lager={emoji=1F37A tint=[0.85 0.6 0.2]}
//   icon.star3={symbol=stars count=3 tint=[0.3 0.25 0.2]}
//   icon.aviaryX={emoji=1F426 tint=[0.5 0.6 0.8] mark=cross}
//   recipe.onionSoup={emoji=1F372 with=1F9C5 tint=[0.8 0.6 0.4]}
//   button.home={mdi=home}
// "emoji" takes a code point of Noto Color Emoji, "mdi" a glyph name of Material Design Icons,
// "with" a second emoji drawn small in a corner, "bare=1" the glyph alone without a badge (the
// game draws such icons in a colour of its own, their shapes show).
// Buttons ("button." keys) are the GUI element images' families: their states are drawn by the
// skin around the glyph.
#include <map>
#include <string>
#include <vector>

#include "tools/kocontent/images.h"

namespace Ko::Tool {
inline constexpr char EmojiFontPath[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr char IconFontPath[] = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
inline constexpr int IconSize = 64;

struct IconRow {
  std::string glyph;   // "emoji:1F37A", "mdi:home" or empty (the font and the glyph)
  std::string symbol;  // "stars", "arrow", "coin", "question" ... or empty
  std::string with;    // a second glyph, small in the lower right corner, or empty
  std::string mark;    // "cross" or empty
  std::string dir;     // the arrow's way: "up", "down", "flat"
  int count = 0;
  float tint[3] = {0.55f, 0.45f, 0.35f};
  bool tinted = false;
  bool plate = false;  // drawn on a square plate (the dishes) rather than a round badge
  bool bare = false;   // the picture alone, filling the icon, for pictures the game tints
};

// The table by key; false with "file: key: reason" for a damaged table, a row with not exactly
// one of a glyph and a symbol, a code point that is no hexadecimal number, a tint that is not
// three channels of 0 to 1, or a field of another name.
bool ReadIconTable(const std::string &file, std::map<std::string, IconRow> &out, std::string &error);

// The glyph alone, fitted into a size x size canvas (colour glyphs in their colours, others in
// white coverage); false with the reason when the font or the glyph is missing.
bool GlyphPicture(const std::string &glyph, int size, Canvas &out, std::string &reason);
// The icon of a row: badge, glyph or symbol, mark.
bool DrawTableIcon(const IconRow &row, int size, Canvas &out, std::string &reason);
// A badge of the tint with the picture (already fitted) in its middle.
void DrawBadge(Canvas &c, const float tint[3], bool round);
void LayOver(Canvas &c, const Canvas &pic, int x, int y, bool outline);
}  // namespace Ko::Tool
