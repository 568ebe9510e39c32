// The toolkit's asset readers from arbitrary bytes: the first byte picks fonts, text styles,
// panel images, skin panels or skins, the rest is the file. Every cache answers any name with an
// empty element, so references never end the run. A failed load leaves the record at its
// defaults; a good one measures and lays out without reading outside what it holds.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/writers/gui_asset_writers.h"

// Each input passes through a single reader: the first byte chooses it, the remaining bytes become
// a memory file, and the loaded or refused record is then put to use. Outside the font case, that
// use also follows a failed load, so a record at its defaults has to stand up to it too.
// References resolve through the caches set up once at start, which are shared by all inputs and
// emptied after each one.
#define Check(condition) Ko::Fuzz::CheckAt((condition), "gui assets", __LINE__)

namespace {
using namespace Ko;

// Returning true without touching the element tells the cache that the load succeeded, so a
// reference to any name resolves to a default element.
template <typename T> Bool Empty(T &, const String &, void *) { return true; }
Bool EmptyImage(Image &, const String &) { return true; }

// A failed load must leave an empty font and ends the check there. A loaded one has its tables
// checked before any text is measured, since measuring goes through those same indices.
void CheckFont(Font &font, Bool ok) {
  if (!ok) {
    Check(font.glyphs.empty() && font.imageCount == 0 && font.height == 0 && font.charMap16[u'A'] == 0);
    return;
  }
  for (UShort g : font.charMap16) Check(g == NO_GLYPH || g < font.glyphs.size());
  for (UShort g : font.charMap8) Check(g == NO_GLYPH || g < font.glyphs.size());
  for (const Glyph &g : font.glyphs) {
    Image *img = font.imageOf(g);
    // A glyph may have no image, but one it does have must lie within the font's own image array,
    // at the glyph's index.
    Check(!img || (g.image < font.imageCount && img == &font.images[g.image]));
  }
  Int count;
  for (Int mode = 0; mode < 3; ++mode) {
    // The first text holds a combining Thai vowel and ends in a no-break space. The second is cut
    // to 3 of its 5 characters, so the count may not pass 3.
    font.textWidth(u"Hello, w\u0E34orld?\u00A0", -1, mode, count);
    font.textWidth("Hello", 3, mode, count);
    Check(count <= 3);
  }
  TextStyle style;
  // The reference is emptied before the local font's address is put in its place. It goes back to
  // null after the loop, so that the style's destructor does not find a font the cache never gave
  // out.
  style.font.clear();
  *reinterpret_cast<Font **>(&style.font) = &font;  // measured without the cache
  Memc<TextSpan> spans;
  for (Int wrap = 0; wrap < 4; ++wrap) {
    style.split(u"one two three\nfour", 0.3f, wrap, spans);
    Check(spans.count() >= 1);
    Bool past;
    style.textIndex(u"one two three\nfour", 0.1f, 0.2f, true, 0.3f, wrap, past);
    style.textSize(u"one two three\nfour", 9, 0.3f, wrap);
  }
  *reinterpret_cast<Font **>(&style.font) = nullptr;
}
}  // namespace

// The loaders are installed before the seeds are made and stay for the whole run. A run that asks
// for seeds ends inside WriteSeedsWhenAsked.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  ImageFileReader = EmptyImage;
  Fonts.setLoadUser(Empty<Font>, nullptr);
  TextStyles.setLoadUser(Empty<TextStyle>, nullptr);
  PanelImages.setLoadUser(Empty<PanelImage>, nullptr);
  Panels.setLoadUser(Empty<Panel>, nullptr);
  GuiSkins.setLoadUser(Empty<GuiSkin>, nullptr);
  // Each reader's files in a current and an older version, behind the byte that picks it.
  Fuzz::WriteSeedsWhenAsked([] {
    using namespace Tool;
    Image texture;
    texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
    texture.clear();
    FontFixture font;
    font.height = 10;
    font.images = {&texture};
    for (Char c : {u'?', u'A', u' '}) {
      Glyph g;
      g.character = c;
      g.advance = 5;
      g.glyphHeight = 10;
      g.drawWidth = 7;
      g.drawHeight = 12;
      std::memset(g.leftMargin, 10, 8);
      std::memset(g.rightMargin, 10, 8);
      g.tex[2] = g.tex[3] = 1;
      font.glyphs.push_back(g);
    }
    StyleFixture style;
    style.font = u"Gui/main.font";
    PanelFixture panel;
    panel.names[0] = u"Gui/centre.img";
    SkinFixture skin, older;
    older.version = 0, older.menuVersion = 0, older.textLineVersion = 0;
    Fuzz::Seeds out;
    // The leading numbers must match the cases of the switch below: 0 font, 1 text style, 2 panel
    // image, 3 panel, 4 skin.
    for (UInt v : {6u, 3u}) out.push_back(Fuzz::Prefixed(0, FontFile(font, v)));
    for (UInt v : {4u, 1u}) out.push_back(Fuzz::Prefixed(1, StyleFile(style, v)));
    out.push_back(Fuzz::Prefixed(2, PanelImageFile(PanelImageFixture(), 1, texture)));
    for (UInt v : {6u, 4u, 1u}) out.push_back(Fuzz::Prefixed(3, PanelFile(panel, v)));
    for (const SkinFixture &s : {skin, older}) out.push_back(Fuzz::Prefixed(4, SkinFile(s)));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  File f(data + 1, Int(size - 1));
  const Rect rect(-0.3f, -0.2f, 0.4f, 0.1f);
  // With five readers, a first byte of 7 picks case 2, the panel image.
  switch (data[0] % 5) {
    case 0: {
      Font font;
      CheckFont(font, font.load(f));
      break;
    }
    case 1: {
      TextStyle style;
      if (!style.load(f, u"Gui")) Check(style.size.x == 0.08f && !style.font);
      style.textWidth(u"abc");
      break;
    }
    case 2: {
      PanelImage p;
      if (!p.load(f)) Check(!p.image.is() && p.minSize.x == 0);
      PanelImage::Grid g;
      Flt cut = 0.1f;
      // Both calls fill the same grid, so the count checked is that of the second, which gets the
      // cut.
      p.grid(rect, false, nullptr, g);
      p.grid(rect, true, &cut, g);
      Check(g.count == 16 || g.count == 20);
      break;
    }
    case 3: {
      Panel p;
      if (!p.load(f, u"Gui")) Check(p.shadowOpacity == 170 && !p.centerImage && !p.panelImage);
      Panel::Piece pieces[10];
      Check(p.pieces(rect, pieces) <= 10);
      p.extendedRect(rect);
      p.padding(rect);
      break;
    }
    default: {
      GuiSkin skin;
      if (!skin.load(f, u"Gui")) Check(skin.button.textSize == 0.85f && !skin.font && !skin.textStyle);
      for (Int s = 0; s < 30; ++s) skin.buttonOf(s);
      break;
    }
  }
  // The case's own record is already destroyed here. Users go before what they refer to: skins
  // before text styles, panels before panel images, styles before fonts.
  GuiSkins.freeAll();
  Panels.freeAll();
  PanelImages.freeAll();
  TextStyles.freeAll();
  Fonts.freeAll();
  Images.freeAll();
  return 0;
}
