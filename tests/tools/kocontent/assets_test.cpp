// What the content tool writes, read back through the engine: the pictures, the font (measured
// and drawn), the text styles and the skin the GUI comes up with, GUI object files from their
// descriptions, the language file, and the line form of the descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "content_fixtures.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/font.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"
#include "engine/graphics/mesh.h"
#include "engine/io/pak.h"
#include "engine/math/mesh_link.h"
#include "engine/world/object.h"
#include "engine/io/file.h"
#include "game/base/game_hooks.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/fonts.h"
#include "tools/kocontent/language.h"
#include "tools/kocontent/world_map.h"
#include "tools/kocontent/references.h"
#include "tools/lib/utf8_text.h"

namespace Ko::ContentTest {
namespace {
// Gives the bytes stored under an id. An id that can't be read and an entry of no bytes both come
// back as an empty string, so callers learn of a missing entry only when they try to load the
// result.
std::string Entry(const UID &id) {
  File f;
  if (!f.read(id)) return std::string();
  std::string out(size_t(f.size()), '\0');
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}

// An image of the archive as a software image, whatever mode it is stored for.
bool LoadSoft(const std::string &bytes, Image &image) {
  // The hook is shared by the whole process, so the one in place is kept and put back before the
  // return. Were ours left in, the font test further down would get a software image where it
  // expects none.
  const ImageLoadHookFunc old = ImageLoadHook;
  // Changes the mode in the header as the load passes it through, whatever the archive says, so
  // that the pixels can be read with color() in plain tests that set up no drawing device.
  ImageLoadHook = [](ImageHeader &h, const String &) -> Int {
    h.mode = IMAGE_SOFT;
    return 0;
  };
  File f(bytes.data(), Int(bytes.size()));
  // The lock is tried only after a successful load, and it is still held on return: callers read
  // color() straight away without locking first.
  const bool ok = image.load(f) && image.lockRead();
  ImageLoadHook = old;
  return ok;
}

// A content folder built in this process; the payload of one of its entries.
std::string BuiltPayload(const ContentFolder &c, const std::string &kind, const std::string &key, Tool::Build &b) {
  Tool::Built built;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // a string. After a failed step the code runs on to the search below, and the callers' own
  // ASSERT on the payload ends the test.
  EXPECT_TRUE(Tool::ReadContent(c.content().string(), b, error)) << error;
  EXPECT_TRUE(Tool::BuildContent(b, built, error)) << error;
  // Kind and key must both match, since one key may stand under several kinds, as Default does for
  // fonts and text styles. No match gives an empty string.
  for (const Tool::BuiltEntry &e : built.entries)
    if (e.entry->kind == kind && e.entry->key == key) return e.payload;
  return std::string();
}

TEST(ContentImages, ThePlaceholdersOfEachLook) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  // Two images no table draws yet keep the placeholder icon.
  Image cursor, splash, gold, star;
  ASSERT_TRUE(LoadSoft(Entry(AssetIds::Image::Cursor), cursor));
  ASSERT_TRUE(LoadSoft(Entry(AssetIds::Image::Splash1), splash));
  ASSERT_TRUE(LoadSoft(Entry(AssetIds::Image::tile_door0), gold));
  ASSERT_TRUE(LoadSoft(Entry(AssetIds::Image::tile_door1), star));
  // The list holds pointers, as a list of the images themselves would copy them.
  for (Image *i : {&cursor, &splash, &gold, &star}) EXPECT_EQ(i->type, R8G8B8A8);

  // The cursor: an arrow whose tip is the top-left pixel, the hot spot the game gives it.
  EXPECT_EQ(cursor.size, VecI(32, 32, 1));
  // Both start at 32, one past the last pixel, so a wholly transparent picture leaves them there
  // and fails the two checks below. The comma in the loop's last line keeps both updates under the
  // one condition.
  Int top = 32, left = 32;
  for (Int y = 0; y < 32; ++y)
    for (Int x = 0; x < 32; ++x)
      if (cursor.color(x, y).a) top = std::min(top, y), left = std::min(left, x);
  EXPECT_EQ(left, 0);
  EXPECT_LE(top, 1);
  EXPECT_EQ(cursor.color(2, 8), Color(255, 255, 255, 255));  // inside the arrow
  EXPECT_EQ(cursor.color(0, 8).a, 255);                      // its outline
  EXPECT_EQ(cursor.color(31, 0).a, 0);
  EXPECT_EQ(cursor.color(0, 31).a, 0);

  // The full-screen picture: a gradient with the name across its middle.
  EXPECT_EQ(splash.size, VecI(256, 144, 1));
  // True as soon as one pixel of the row has all three channels above 230. The gradient must stay
  // below that for the test to tell it from the lettering: row 10 holds gradient only.
  auto whiteIn = [&](Int y) {
    for (Int x = 0; x < 256; ++x) {
      Color c = splash.color(x, y);
      if (c.r > 230 && c.g > 230 && c.b > 230) return true;
    }
    return false;
  };
  EXPECT_FALSE(whiteIn(10));
  // The picture is 144 rows high, so its middle is row 72. Rows two above and two below count as
  // well, which leaves the lettering a little room to shift.
  EXPECT_TRUE(whiteIn(72) || whiteIn(70) || whiteIn(74));
  EXPECT_NE(splash.color(0, 0), splash.color(0, 143));

  // Icons: 16 x 16 in their id's colour, a darker border around it.
  EXPECT_EQ(gold.size, VecI(16, 16, 1));
  const Color edge = gold.color(0, 0), middle = gold.color(8, 8);
  EXPECT_LT(edge.r + edge.g + edge.b, middle.r + middle.g + middle.b);
  // With (1, 1) below already in the middle colour and column 15 still in the edge colour, the
  // border is held to a width of one pixel.
  EXPECT_EQ(gold.color(15, 7), edge);
  EXPECT_EQ(gold.color(1, 1), middle);
  // The two icons differ only in their ids, so this fails if the colour stops depending on the id.
  EXPECT_NE(middle, star.color(8, 8));
}

TEST(ContentImages, AStripHasItsFramesSideBySide) {
  ContentFolder c;
  c.write("manifest/a.txt", "Image={\n\tSpin=derive\n\tBig=derive\n}\n");
  // Spin gives no size and takes the default of 16, so its 12 frames make a strip of 192 x 16. Big
  // gives 24 and 4 frames, which makes 96 x 24.
  c.write("assets/a.txt", "Image Spin frames=12\nImage Big look=strip size=24 frames=4\n");
  Tool::Build b;
  Image spin, big;
  ASSERT_TRUE(LoadSoft(BuiltPayload(c, "Image", "Spin", b), spin));
  ASSERT_TRUE(LoadSoft(BuiltPayload(c, "Image", "Big", b), big));
  EXPECT_EQ(spin.size, VecI(16 * 12, 16, 1));
  EXPECT_EQ(big.size, VecI(24 * 4, 24, 1));
  // The dot moves from frame to frame.
  auto dotAt = [&](Int frame) {
    // Averages the positions of the frame's mostly opaque pixels, relative to the frame: frame 3
    // covers columns 48 to 63 of the strip, and column 50 counts as x = 2. A frame without such
    // pixels gives (-1, -1), which no real average can be.
    VecI2 sum(0, 0);
    Int n = 0;
    for (Int y = 0; y < 16; ++y)
      for (Int x = 0; x < 16; ++x)
        if (spin.color(frame * 16 + x, y).a > 128) sum += VecI2(x, y), ++n;
    return n ? VecI2(sum.x / n, sum.y / n) : VecI2(-1, -1);
  };
  // Frame 0 must hold a dot before the comparisons mean anything, as an empty frame would also
  // differ from a filled one.
  EXPECT_NE(dotAt(0), VecI2(-1, -1));
  EXPECT_NE(dotAt(0), dotAt(3));
  EXPECT_NE(dotAt(3), dotAt(6));
}

// Tests that draw or load on the null device. The GUI goes before the base class takes the drawing
// down, and this runs after tests that never created it and after the one that has already deleted
// it, so GUI.del() must bear being called on an empty manager.
class ContentOnNullDevice : public Ko::Test::NullDrawing {
 protected:
  void TearDown() override {
    GUI.del();
    Ko::Test::NullDrawing::TearDown();
  }
};

TEST_F(ContentOnNullDevice, TheFontMeasuresAndFallsBack) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  Font font;
  ASSERT_TRUE(font.load(AssetIds::Font::Default.toText()));
  EXPECT_EQ(font.height, Tool::FontCellHeight);
  ASSERT_EQ(font.imageCount, 1);
  EXPECT_EQ(font.images[0].type, R8G8);
  EXPECT_FALSE(font.images[0].soft());
  Int count = 0;
  // The second text is the first without its last letter, so the widths must differ by what the o
  // adds. The count is only there to be filled in; the test does not look at it.
  const Int hello = font.textWidth(u"Hello", -1, 2, count), hell = font.textWidth(u"Hell", -1, 2, count);
  EXPECT_GT(hell, 0);
  EXPECT_GT(hello, hell);
  // Latin Extended-A has glyphs of its own; a character the font lacks takes U+FFFD's.
  for (Char c : {Char(u'ł'), Char(u'ż'), Char(0x2013), Char(0x2026), Char(0xFFFD), Char(u'?')}) {
    ASSERT_NE(font.glyph(c), nullptr) << Int(c);
    // Not null is too little to ask, because a missing character is answered with another glyph:
    // without an ł of its own the font would return the one whose character is 0xFFFD, and this
    // comparison would fail.
    EXPECT_EQ(font.glyph(c)->character, c) << Int(c);
  }
  // Compares addresses: a Chinese character must lead to the very same glyph record as U+FFFD, and
  // the next line makes sure that this record is not simply the question mark's.
  EXPECT_EQ(font.glyph(Char(0x4E00)), font.glyph(Char(0xFFFD)));
  EXPECT_NE(font.glyph(Char(0xFFFD)), font.glyph(u'?'));
  font.del();
}

TEST_F(ContentOnNullDevice, EveryTextStyleLoadsWithTheFont) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  Int styles = 0;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    if (std::string(e.kind) != "TextStyle") continue;
    SCOPED_TRACE(e.key);
    ++styles;
    TextStyle style;
    ASSERT_TRUE(style.load(e.id.toText()));
    ASSERT_TRUE(style.font.is());
    EXPECT_EQ(style.font.id(), AssetIds::Font::Default);
    EXPECT_GT(style.font->glyphs.size(), 300u);
  }
  // Guards the loop above, which would pass without checking anything if no entry were of this
  // kind. Three are loaded by name just below.
  EXPECT_GE(styles, 3);
  TextStyle title, normal, small;
  ASSERT_TRUE(title.load(AssetIds::TextStyle::Title.toText()) && normal.load(AssetIds::TextStyle::Default.toText()) &&
              small.load(AssetIds::TextStyle::Small.toText()));
  EXPECT_GT(title.size.y, normal.size.y);
  EXPECT_GT(normal.size.y, small.size.y);
  EXPECT_GT(normal.textWidth(String(u"Hello")), 0);
}

TEST_F(ContentOnNullDevice, TheGuiCreatedAfterTheProjectSetUpHoldsTheDefaultSkin) {
  Ko::Test::TempFolder folder("ko_content_skin_");
  fs::create_directories(folder.path("Bin"));
  fs::copy_file(KO_PROJECT_PAK, folder.path("Bin/Project.pak"));
  const fs::path old = fs::current_path();
  // The archive is looked for as Bin/Project.pak from the current directory, so the test moves
  // into a folder laid out that way. The directory belongs to the whole process and is put back
  // right after the set-up.
  fs::current_path(folder.root());
  // Cleared first, so that the check on it below proves that the set-up filled it in and not an
  // earlier test.
  GUI.defaultSkinId.zero();
  setupProject(String(), true);
  fs::current_path(old);
  Mounted engine(KO_ENGINE_PAK);  // the engine's images, after the game archive
  ImageFilesInstall();
  EXPECT_EQ(GUI.defaultSkinId, AssetIds::GuiSkin::Default);

  // Comes after the set-up and the image reader, since creating the GUI loads the skin named by
  // defaultSkinId and the manager's own images.
  GUI.create();
  ASSERT_TRUE(GUI.defaultSkin.is());
  const GuiSkin &skin = *GUI.defaultSkin;
  EXPECT_EQ(GUI.defaultSkin.id(), AssetIds::GuiSkin::Default);
  ASSERT_TRUE(skin.font.is() && skin.textStyle.is());
  EXPECT_EQ(skin.font.id(), AssetIds::Font::Default);
  EXPECT_EQ(skin.textStyle.id(), AssetIds::TextStyle::Default);
  EXPECT_EQ(skin.textStyle->font.get(), skin.font.get());  // one font, shared by the cache
  // The colours the content gives, every section at the toolkit's defaults but the buttons'
  // words, which stand about half their height.
  const Tool::SkinColours colours;
  EXPECT_EQ(skin.baseColor, colours.base);
  EXPECT_EQ(skin.keyboardHighlightColor, colours.keyboardHighlight);
  // A freshly made skin serves as the reference, so these checks follow the toolkit when its
  // defaults change. Only the button text size is compared with a number.
  const GuiSkin defaults;
  EXPECT_FLOAT_EQ(skin.button.textSize, 0.55f);
  EXPECT_EQ(skin.menu.size1, defaults.menu.size1);
  EXPECT_EQ(skin.progress.factor, defaults.progress.factor);
  EXPECT_EQ(skin.textline.colors[4], defaults.textline.colors[4]);
  EXPECT_EQ(skin.window.textSize, defaults.window.textSize);
  // The drawn pieces: buttons of panel images in their four states, windows of panels.
  ASSERT_TRUE(skin.button.normal.is() && skin.button.pushed.is() && skin.button.disabled.is());
  EXPECT_EQ(skin.button.normal.id(), AssetIds::PanelImage::skin_button_normal);
  EXPECT_NE(skin.button.normal.get(), skin.button.pushed.get());
  EXPECT_GT(skin.button.normal->image.w(), 0);
  EXPECT_TRUE(skin.window.barNormal.is() && skin.window.barActive.is() && skin.window.noBarNormal.is());
  EXPECT_TRUE(skin.progress.progress.is() && skin.slider.slider.is() && skin.textline.normal.is());
  EXPECT_TRUE(skin.checkbox.on.is() && skin.slidebar.background.is() && skin.tabs.buttons[0].normal.is());
  // Every section that draws words names its style (a section without one draws none): the
  // skin's own, the title style for window titles and the small one for tooltips; a window's
  // list skin names its cells' style.
  for (const CacheRef<TextStyle> *style : {&skin.button.textStyle, &skin.combobox.button.textStyle, &skin.list.textStyle,
                                    &skin.list.column.textStyle, &skin.tabs.buttons[1].textStyle, &skin.text.textStyle,
                                    &skin.textline.textStyle, &skin.menubar.textStyle, &skin.progress.textStyle,
                                    &skin.imm.textStyle})
    EXPECT_EQ(style->id(), AssetIds::TextStyle::Default);
  EXPECT_EQ(skin.window.textStyleNormal.id(), AssetIds::TextStyle::Title);
  EXPECT_EQ(skin.desc.textStyle.id(), AssetIds::TextStyle::Small);
  {
    // The inner block lets go of this reference before the GUI is deleted and the image cache
    // emptied.
    const CacheRef<GuiSkin> listSkin(AssetIds::GuiSkin::kitchen_list);
    ASSERT_TRUE(listSkin->list.textStyle.is());
    EXPECT_EQ(listSkin->list.textStyle.id(), AssetIds::TextStyle::kitchen_list);
    EXPECT_EQ(listSkin->textStyle.id(), AssetIds::TextStyle::Default);
  }
  // The manager's own images came from the engine's archive.
  ASSERT_NE(GUI.images[0], nullptr);
  EXPECT_EQ(GUI.images[0]->size, VecI(48, 48, 1));
  for (Int i = 1; i < GuiManager::ImageCount; ++i) EXPECT_NE(GUI.images[i], nullptr) << i;
  // The GUI goes first because it holds images, then the reader is taken out, and the cache is
  // emptied last, when the skin no longer refers to it.
  GUI.del();
  ImageFileReader = nullptr;
  Images.freeAll();
}

TEST_F(ContentOnNullDevice, TheCutsceneLayersShowTheOneCardOfTheArchive) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  // Objects find their meshes through this shared link, so it has to point at the engine's cache
  // before the first load. The old value is put back once the cache is emptied.
  _Cache *const link = MeshAssetServices.meshes;
  MeshAssetServices.meshes = &Meshes;
  {
    // Layers of two scenes and of both ends of one: each Object shows the card by its id.
    for (const UID &id : {AssetIds::Object::scene1_1, AssetIds::Object::scene1_10, AssetIds::Object::scene23a_9}) {
      Object o;
      ASSERT_TRUE(o.load(id.toText()));
      EXPECT_TRUE(o.flags & OBJ_OWN_MESH);
      ASSERT_TRUE(o.mesh.is());
      EXPECT_EQ(o.mesh.id(), AssetIds::Mesh::cutscene_layer);
    }
    Mesh card;
    ASSERT_TRUE(card.load(AssetIds::Mesh::cutscene_layer.toText()));
    ASSERT_EQ(card.lod0.parts.count(), 1);
    const MeshPart &p = card.lod0.parts[0];
    EXPECT_EQ(p.render.tris, 2);  // one quad, with its buffers
    EXPECT_EQ(p.render.vtxs(), 4);
    // The extent holds half sizes: 0.5 each way is a card one unit wide and high, with no depth.
    EXPECT_EQ(card.extent.ext, Vec(0.5f, 0.5f, 0));
  }
  // The Objects and the card lived in the block above and are gone by now, so nothing refers to
  // the cache when it is emptied.
  Meshes.freeAll();
  MeshAssetServices.meshes = link;
  // One Object payload for all the layers.
  Pak pak;
  ASSERT_EQ(pak.load(String(KO_PROJECT_PAK)), PAK_LOAD_OK);
  // Stays negative until the first layer is found. That layer's offset then becomes the one the
  // others must share: equal offsets mean that the archive stores the payload once and lets many
  // names point to it.
  Long offset = -1;
  Int layers = 0;
  for (const AssetIds::Entry &e : AssetIds::Table) {
    if (std::string(e.kind) != "Object" || std::string(e.key).compare(0, 5, "scene") != 0) continue;
    ++layers;
    // Archive entries are named by the text form of their id, not by the key, so that is what the
    // names are compared with.
    for (Int i = 0; i < pak.entryCount(); ++i)
      if (Tool::Utf8(String(pak.entry(i).name)) == Tool::Utf8(e.id.toText())) {
        if (offset < 0) offset = Long(pak.entry(i).dataOffset);
        EXPECT_EQ(Long(pak.entry(i).dataOffset), offset) << e.key;
      }
  }
  // Besides fixing the number of layers, this keeps the loop from passing because no key began
  // with "scene".
  EXPECT_EQ(layers, 227);
}

class ContentFontOnGl : public Ko::Test::GlDrawing {
 protected:
  void SetUp() override { open(160, 64); }
};

TEST_F(ContentFontOnGl, HiDrawsCoverageInsideItsCellsAndNoneBetweenThem) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  TextStyle style;
  style.font.set(AssetIds::Font::Default);
  const Font &font = *style.font;
  const Int cell = font.height, gap = 8;
  style.size = Vec2(cell * D.unitsPerPixel.x, cell * D.unitsPerPixel.y);  // a font pixel a screen pixel
  style.spacingMode = 1;
  // Spacing is a share of the text size, so the wanted pixels are divided by the cell height. If
  // the cell were 32 high, a gap of 8 would be 0.25.
  style.spacing = Flt(gap) / cell;
  style.shade = 0;
  style.align = Vec2(1, -1);
  style.color = Color(255, 255, 255, 255);
  // A middle grey, so that both the white letters and anything darker stand out from the
  // background.
  const Color grey(128, 128, 128, 255);
  D.clear(grey);
  const Int left = 10, top = 10;
  // Turns pixels counted from the top-left corner into display units, whose origin is the centre
  // and whose y points up: hence left is added to -half.x and top is taken from half.y.
  style.drawText(-D.half.x + left * D.unitsPerPixel.x, D.half.y - top * D.unitsPerPixel.y, u"Hi");
  std::vector<Byte> px = pixels();
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);

  // Finds the range of the red channel down one pixel column, over the height of the text. Pixels
  // take four bytes and rows are width pixels long: at a width of 160, pixel (10, 10) starts at
  // byte (10 * 160 + 10) * 4 = 6440.
  auto column = [&](Int x, Int &brightest, Int &darkest) {
    brightest = 0, darkest = 255;
    for (Int y = top; y < top + cell; ++y) {
      const Int r = px[size_t(y * width + x) * 4];
      brightest = std::max(brightest, r), darkest = std::min(darkest, r);
    }
  };
  const Int h = font.glyph(u'H')->advance, i = font.glyph(u'i')->advance;
  // The end of each range is one past its last column. The second cell begins after the H's
  // advance and the gap, so a change in how spacing is applied moves the i out of its range.
  const Int cells[2][2] = {{left, left + h}, {left + h + gap, left + h + gap + i}};
  for (const auto &c : cells) {
    Int ink = 0;
    for (Int x = c[0]; x < c[1]; ++x) {
      Int bright, dark;
      column(x, bright, dark);
      // Adds one for each column with a pixel above 220, far brighter than the grey of 128.
      ink += bright > 220;
    }
    EXPECT_GT(ink, 0) << "no coverage in the cell at " << c[0];
  }
  // Between the cells (past the one pixel of the H's shadow) only the clear colour shows.
  for (Int x = left + h + 2; x < left + h + gap - 1; ++x) {
    // With a gap of 8 the loop covers five columns, from 2 to 6 past the H's cell, and leaves out
    // the last one before the i. Brightest and darkest are both held near the grey, so neither ink
    // nor shadow can hide.
    Int bright, dark;
    column(x, bright, dark);
    EXPECT_NEAR(bright, grey.r, 3) << x;
    EXPECT_NEAR(dark, grey.r, 3) << x;
  }
  style.font.clear();
}

TEST(ContentGui, ADescribedWindowLoadsBackThroughTheEngine) {
  ContentFolder c;
  // The note line asks for the style Default, so the manifest has to name a TextStyle, along with
  // the Font, beside the Gui file itself.
  c.write("manifest/a.txt", "Font={\n\tDefault=derive\n}\nTextStyle={\n\tDefault=derive\n}\nGui={\n\tTest=derive\n}\n");
  c.write("gui/Test.txt",
          "# The window and what it holds\n"
          "Window bg rect=-0.6,-0.4,0.6,0.4 title=\"Sandbox\" close=1\n"
          "Button bs1 parent=bg rect=0.05,-0.15,0.35,-0.05 text=\"Easy\"\n"
          "TextLine name parent=bg rect=0.05,-0.3,0.55,-0.2 text=\"Quellmarsh\" hint=\"Name\"\n"
          "List guests rect=0.05,-0.7,0.55,-0.35\n"  // a list lays itself out once it has a parent
          "Text note parent=bg text=\"[col=f00]Hot[/col] soup\" style=Default tooltip=\"What is cooking\"\n"
          "Tabs pages parent=bg rect=0.6,-0.7,1.1,-0.05 tabs=\"One\",\"Two\"\n"
          "Button second parent=pages tab=1 text=\"Second\" hidden=1\n");
  Tool::Build b;
  const std::string payload = BuiltPayload(c, "Gui", "Test", b);
  ASSERT_FALSE(payload.empty());

  GuiRegisterClasses();
  // Must exist before the load, as it notes the references that the manifest cannot answer while
  // the objects are read. The last check expects that list to be empty.
  Tool::ReferenceCaches references(b.manifest);
  GuiObjs objs;
  File f(payload.data(), Int(payload.size()));
  ASSERT_TRUE(objs.load(f, u""));
  // One entry for each described line. The two tabs of pages belong to their control and are not
  // counted.
  EXPECT_EQ(objs.entries.count(), 7);
  Window *bg = objs.find<Window>(u"bg", GO_WINDOW);
  Button *bs1 = objs.find<Button>(u"bs1", GO_BUTTON), *second = objs.find<Button>(u"second", GO_BUTTON);
  TextLine *name = objs.find<TextLine>(u"name", GO_TEXTLINE);
  GuiObj *guests = objs.find(u"guests", GO_LIST), *pages = objs.find(u"pages", GO_TABS);
  Text *note = objs.find<Text>(u"note", GO_TEXT);
  ASSERT_TRUE(bg && bs1 && second && name && guests && pages && note);
  auto same = [](const Rect &a, const Rect &r) { return SameRect(a, r); };
  EXPECT_TRUE(same(bg->rect_, Rect(-0.6f, -0.4f, 0.6f, 0.4f)));
  EXPECT_TRUE(same(bs1->rect_, Rect(0.05f, -0.15f, 0.35f, -0.05f)));
  EXPECT_TRUE(same(name->rect_, Rect(0.05f, -0.3f, 0.55f, -0.2f)));
  EXPECT_TRUE(same(guests->rect_, Rect(0.05f, -0.7f, 0.55f, -0.35f)));
  EXPECT_EQ(Tool::Utf8(bg->title), "Sandbox");
  // The close=1 of the description shows up as the third of the window's own buttons.
  EXPECT_TRUE(bg->buttons[2].visible);
  EXPECT_EQ(Tool::Utf8(bs1->text), "Easy");
  EXPECT_EQ(Tool::Utf8(name->text), "Quellmarsh");
  EXPECT_EQ(Tool::Utf8(name->hint), "Name");
  EXPECT_EQ(Tool::Utf8(note->text), "Hot soup");
  // The markup is taken out of the text and kept apart: "[col=f00]Hot[/col] soup" leaves "Hot
  // soup" and two codes, one where the colour starts and one where it ends.
  EXPECT_EQ(note->codes.count(), 2);
  EXPECT_EQ(Tool::Utf8(note->desc), "What is cooking");
  // The id is taken from this build, because the folder has a manifest of its own and the ids in
  // AssetIds belong to the game's.
  EXPECT_EQ(note->textStyle.id(), b.find("TextStyle", "Default")->id);
  EXPECT_FALSE(second->visible);
  // The children hang from their parents, the tab's child from the second tab.
  EXPECT_EQ(bs1->parent(), bg);
  EXPECT_EQ(guests->parent(), nullptr);
  EXPECT_EQ(pages->tabCount(), 2);
  EXPECT_EQ(second->parent(), pages->tab(1));
  EXPECT_TRUE(references.unknown.empty());
}

TEST(ContentLanguage, TheFileHoldsTheTextsAndTheCatalogueKeys) {
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  LangTexts english, polish;
  ASSERT_TRUE(english.load(AssetIds::Language::English));
  ASSERT_TRUE(polish.load(AssetIds::Language::Polish));
  // rfind from position 0 can only match at the start, so a result of 0 means that the text begins
  // with these words.
  EXPECT_EQ(Tool::Utf8(english.get(u"basic.recom", true)).rfind("We recommend", 0), 0u);
  EXPECT_EQ(Tool::Utf8(english.get(u"resources.water", true)), "Water");
  // Keys the catalogues make, texts from their keys.
  EXPECT_EQ(Tool::Utf8(english.get(u"resources.strangeMeat", true)), "Strange meat");
  EXPECT_EQ(Tool::Utf8(english.get(u"recipe.breadSoupDesc", true)), "Bread soup desc");
  for (const std::u16string &key : Tool::CatalogueKeys()) {
    String k;
    k.appendRaw(key.data(), Int(key.size()));
    EXPECT_TRUE(english.has(k)) << Tool::Utf8(k);
  }
  // As many keys as were written.
  LangTexts built;
  // Builds the English texts again from the sources, with the names from the world map added, to
  // learn how many keys the archive should hold. The archive must therefore have been built from
  // the same sources as this test.
  std::string reason;
  Tool::WorldMapRows map;
  ASSERT_TRUE(Tool::ReadWorldMap(std::string(KO_SOURCE_DIR) + "/content/tables/world_map.txt", map, reason)) << reason;
  ASSERT_TRUE(Tool::BuildLanguage(std::string(KO_SOURCE_DIR) + "/content/lang/english.txt", built, reason,
                                  Tool::WorldMapTexts(map)))
      << reason;
  EXPECT_GT(built.map.count(), Int(Tool::CatalogueKeys().size()));
  EXPECT_EQ(english.map.count(), built.map.count());
  // Polish is measured against the count of the English build: both languages must carry the same
  // number of keys.
  EXPECT_EQ(polish.map.count(), built.map.count());
}

TEST(ContentLanguage, AKeyWithoutATextTakesItsLastPartAsWords) {
  // The cases fix the rules: only the part after the dot counts, a capital or a number starts a
  // new word, an underscore becomes a space, the first letter is raised and later words are
  // lowered, but a run of capitals such as HUD stays.
  const struct {
    const char16_t *key, *words;
  } cases[] = {
      {u"resources.strangeMeat", u"Strange meat"}, {u"basic.recom", u"Recom"},
      {u"gui.loadingTip8", u"Loading tip 8"},      {u"object.ntable2", u"Ntable 2"},
      {u"icon.HUD_open", u"HUD open"},             {u"plain", u"Plain"},
  };
  for (const auto &c : cases) EXPECT_TRUE(Tool::KeyWords(c.key) == c.words) << Tool::Utf8(String(c.key));
}

TEST(ContentDescriptions, LinesFieldsAndTheirFaults) {
  Tool::DescFile d;
  std::string error;
  ASSERT_TRUE(Tool::ParseDescription("\n# a comment\nButton \"a b\" text=\"say \\\"hi\\\" # not a comment\" "
                                     "rect=1,-2.5,3,4 tabs=\"x, y\",z  # the end\n",
                                     "f.txt", d, error))
      << error;
  ASSERT_EQ(d.lines.size(), 1u);
  const Tool::DescLine &l = d.lines[0];
  EXPECT_EQ(l.line, 3);
  EXPECT_EQ(l.kind, "Button");
  EXPECT_EQ(l.name, "a b");
  ASSERT_EQ(l.fields.size(), 3u);
  EXPECT_EQ(l.field("text")->values, std::vector<std::string>{"say \"hi\" # not a comment"});
  EXPECT_EQ(l.field("rect")->values, (std::vector<std::string>{"1", "-2.5", "3", "4"}));
  EXPECT_EQ(l.field("tabs")->values, (std::vector<std::string>{"x, y", "z"}));

  const struct {
    const char *text, *error;
  } faults[] = {
      {"Image A\nImage\n", "f.txt:2: \"Image\" has no name"},
      {"Image A size\n", "f.txt:1: expected field=value at \"size\""},
      {"Image A size=1 size=2\n", "f.txt:1: the field size is given twice"},
      {"Text t text=\"open\n", "f.txt:1: a quote is not closed"},
      {"Text t text=\"\\q\"\n", "f.txt:1: unknown escape \\q"},
      {"Text t text=a\"b\"\n", "f.txt:1: a quote inside a word"},
  };
  for (const auto &f : faults) {
    Tool::DescFile out;
    EXPECT_FALSE(Tool::ParseDescription(f.text, "f.txt", out, error)) << f.text;
    // The whole message is compared, with its file name and a line number counted from 1, so
    // changing the wording of an error means changing this table.
    EXPECT_EQ(error, f.error);
  }
}
// A stored Object naming a base that no entry answers is read, and its base reported: the verify
// run never goes to the real Object cache, whose failed load ends the program.
TEST(ContentVerify, AnObjectsUnknownBaseIsReportedInsteadOfLoaded) {
  // Left empty, so its manifest knows no Object at all and the base set below cannot be found.
  Tool::Build b;
  Tool::ReferenceCaches references(b.manifest);
  std::string payload;
  {
    Object o;
    o.base = UID(1, 2, 3, 4);
    File f;
    f.writeMem();
    // Four bytes: the three letters and the zero that ends the string. They stand before what
    // save() writes, as the reader used below takes a payload with this mark in front.
    ASSERT_TRUE(f.put("OBJ", 4));
    ASSERT_TRUE(o.save(f));
    payload.resize(size_t(f.size()));
    // Writing leaves the position at the end, so it goes back to the start before the bytes are
    // copied out.
    f.pos(0);
    ASSERT_TRUE(f.get(payload.data(), Long(payload.size())));
  }
  // Drops whatever was noted while the Object was made and saved, so that the count of one below
  // comes from the read alone.
  references.unknown.clear();
  const std::vector<Tool::KindWriter> &kinds = Tool::KindWriters();
  auto object = std::find_if(kinds.begin(), kinds.end(), [](const Tool::KindWriter &k) { return std::string(k.kind) == "Object"; });
  ASSERT_NE(object, kinds.end());
  std::string reason;
  // An unknown base does not make the read fail. It succeeds, and the base is reported only
  // through the list of unknown references.
  EXPECT_TRUE(object->read(payload, reason)) << reason;
  ASSERT_EQ(references.unknown.size(), 1u);
  EXPECT_EQ(references.unknown[0].rfind("Object ", 0), 0u) << references.unknown[0];
}
}  // namespace
}  // namespace Ko::ContentTest
