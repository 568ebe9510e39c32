/*
 * Tests the game's button, window and text controls by saving a plain engine control to a memory
 * file and loading that record into the game's class, which derives keys, images and flags from
 * the saved text. Drawing is checked by comparing the middle pixel of a frame with a reference
 * draw of the expected image; input and timing are checked by stepping frames with a simulated
 * mouse, keyboard or clock. The tests write to process-wide tables and caches, such as the element
 * images, the text styles and the tavern's state, and empty or restore them at their end. Controls
 * are locals, so those added to the desktop are cleared before they go out of scope.
 */
#include "game/gui/game_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/frame/play_fixture.h"
#include "game/gui/gui_element_images.h"
#include "game/script/script_runner.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "support/utf8.h"

namespace {
using namespace Ko;

std::string Text8(const Ko::String &s) { return Ko::Test::Utf8(s); }

// A control's stored record read back into another class's object, as a window's file load does.
template <typename From, typename To> Bool Reload(const From &from, To &to) {
  // One memory file serves both directions. A failed save returns early, so the target object is
  // loaded only from a complete record, and callers assert on the result.
  File f;
  f.writeMem();
  if (!from.save(f)) return false;
  // The save leaves the position behind the record; without the rewind the load would start at the
  // end of the data.
  f.pos(0);
  return to.load(f, u"");
}

Bool LoadButton(TulButton &b, const Char *text) {
  Button saved;
  saved.create(text);
  // The square lies around the origin, so both the middle pixel of a frame and a click at (0, 0)
  // fall on the button. The reference draw below uses the same numbers, so the two have to change
  // together.
  saved.rect(Rect(-0.3f, -0.3f, 0.3f, 0.3f));
  return Reload(saved, b);
}

// ------------------------------------------------------------------------------------------
// The element table's keys

TEST(TulButtonKeys, TheSavedTextNamesTheImagesAndAMarkedKeyShowsNoText) {
  Ko::Test::PlaceholderAssets assets;
  initGuiElementAssets();
  struct Case {
    const Char *saved;
    const char *text;    // shown after the load
    const Char *entry;   // the table's key that gives the images; null: none
  };
  // The '#' is part of the key and hides the text, while letter case does not matter for the
  // lookup: "#OPTIONS" shows nothing and takes the images of "#Options". "#nothing" has no entry,
  // so its text is hidden as well but it gets no images.
  for (const Case &c : {Case{u"#stock", "", u"#stock"}, Case{u"Campaign", "Campaign", u"Campaign"},
                        Case{u"#OPTIONS", "", u"#Options"}, Case{u"Options", "Options", u"Options"},
                        Case{u"#nothing", "", nullptr}}) {
    SCOPED_TRACE(Text8(c.saved));
    TulButton b;
    ASSERT_TRUE(LoadButton(b, c.saved));
    EXPECT_EQ(Text8(b.text), c.text);
    // The key keeps the saved spelling, so "#OPTIONS" stays in capitals although the entry it
    // finds is written "#Options".
    EXPECT_EQ(Text8(b.key), Text8(c.saved));
    // Expected for the key without an entry too: the attention image does not come from the table.
    EXPECT_TRUE(b.attentionImage.is());
    EXPECT_EQ(b.hasImages, c.entry != nullptr);
    // A case without an entry stops here, since the lookup below needs a key to search for.
    if (!c.entry) {
      for (const CacheRef<Image> &i : b.images) EXPECT_FALSE(i.is());
      continue;
    }
    const GuiElementEntry *e = guiElementImages.find(c.entry);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(b.images[TulButton::NORMAL].id(), e->normal);
    EXPECT_EQ(b.images[TulButton::LIT].id(), e->lit);
    EXPECT_EQ(b.images[TulButton::ON].id(), e->on);
    EXPECT_EQ(b.images[TulButton::DISABLED].id(), e->disabled);
  }
  // "#Options" and "Options" are two entries; "openClose" carries a one-line label style.
  EXPECT_NE(guiElementImages.find(u"#Options")->normal, guiElementImages.find(u"Options")->normal);
  const GuiElementEntry *label = guiElementImages.find(u"openClose");
  EXPECT_EQ(label->textStyle, AssetIds::TextStyle::button_label_openClose);
  EXPECT_EQ(label->wrap, 0);
  EXPECT_EQ(label->lit, label->on);
  EXPECT_FALSE(guiElementImages.find(u"#openClose")->textStyle.valid());
  // Pins the size of the whole table, so adding or dropping an entry means changing this number as
  // well.
  EXPECT_EQ(guiElementImages.map.count(), 102);
  guiElementImages.map.freeAll();
}

// ------------------------------------------------------------------------------------------
// The draw, read back from the OpenGL device

// Four solid images under the ids of the dice faces, the attention image yellow.
const std::map<std::string, Color> &Solids() {
  // Keyed by the text of the asset id because the image cache hands its loader a name, not an id.
  // As a function's static, the map is built at the first call, when the ids it reads are already
  // initialised.
  static const std::map<std::string, Color> colours = {
      {Text8(AssetIds::Image::dice_1.toText()), Color(255, 0, 0, 255)},      // normal
      {Text8(AssetIds::Image::dice_2.toText()), Color(0, 255, 0, 255)},      // lit
      {Text8(AssetIds::Image::dice_3.toText()), Color(0, 0, 255, 255)},      // on
      {Text8(AssetIds::Image::dice_4.toText()), Color(255, 255, 255, 255)},  // disabled
      {Text8(AssetIds::Image::button_attention.toText()), Color(255, 255, 0, 255)},
  };
  return colours;
}

// Takes the place of the image cache's loader while the drawing tests run. Any name outside the
// five above fails to load, so a button that asks for an unexpected image cannot show one of the
// test's colours.
Bool LoadSolid(Image &image, const String &name, void *) {
  auto found = Solids().find(Text8(name));
  if (found == Solids().end()) return false;
  const Color &c = found->second;
  std::vector<Byte> px;
  // One colour for each of the 4 x 4 = 16 pixels, so the sampled colour does not depend on where
  // in the image the pixel falls.
  for (Int i = 0; i < 16; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return image.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1) && image.setMipData(px.data(), 16, 0);
}

// Draws buttons on a 64 by 64 display with a "#probe" entry whose four states have four different
// colours, so one pixel tells which image was used.
class TulButtonOnGl : public Ko::Test::GlDrawing {
 protected:
  void SetUp() override {
    InitSRGB();
    Paks.addExeResources();
    openDisplay(64, 64, u"buttons", RendererInstall);
    // A fatal assertion inside openDisplay returns from that function alone. Without this check
    // SetUp would go on to use a device that was not opened.
    if (HasFatalFailure()) return;
    Platform::GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewPixels(nullptr);
    // Has to be in place before a button is loaded, because the button asks the cache for its
    // images by id as it loads.
    Images.setLoadUser(LoadSolid, nullptr);
    GuiElementEntry &e = guiElementImages.get(u"#probe");
    e.normal = AssetIds::Image::dice_1;
    e.lit = AssetIds::Image::dice_2;
    e.on = AssetIds::Image::dice_3;
    e.disabled = AssetIds::Image::dice_4;
    ctx.visible = ctx.enabled = 1;
    // Clip and client area cover the whole screen, so the button is not cut and its middle reaches
    // the sampled pixel.
    ctx.clip = ctx.client = Rect(-D.half.x, -D.half.y, D.half.x, D.half.y);
  }
  void TearDown() override {
    guiElementImages.map.freeAll();
    // The solid images are dropped before the loader is put back; left in the cache, they would be
    // handed out to later users of the same ids.
    Images.freeAll();
    Images.setLoadUser([](Image &image, const String &name, void *) { return image.load(name); }, nullptr);
    // The display keeps its clip and scissor between devices; the next device starts unclipped.
    D.clip(nullptr);
    D.scissorRect = RectI(-1, -1, -1, -1);
    GlDrawing::TearDown();
    Paks.del();
  }
  // The middle pixel of a frame cleared to black with `draw` on it.
  Color middle(const std::function<void()> &draw) {
    D.clear(Color(0, 0, 0, 255));
    draw();
    // The batch is ended before the read-back so that the pixels include what `draw` has queued.
    Batcher.end();
    std::vector<Byte> px = pixels();
    // Four bytes a pixel, row after row: in a 64 by 64 frame the middle pixel starts at (32 * 64 +
    // 32) * 4 = 8320.
    const Byte *p = &px[size_t((height / 2) * width + width / 2) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  // The image of that id drawn over the button's rect in white at that alpha.
  Color reference(const UID &id, Byte alpha) {
    // The expected colour is drawn, not calculated. It passes through the same blending, colour
    // conversion and read-back as the button, so those steps affect both sides alike.
    CacheRef<Image> image(id);
    return middle([&] { image->draw(Color(255, 255, 255, alpha), Color(0, 0, 0, 0), Rect(-0.3f, -0.3f, 0.3f, 0.3f)); });
  }
  GuiContext ctx;
};

// Allows one step of rounding in each colour channel. Alpha is not compared.
void ExpectNear(const Color &a, const Color &b) {
  EXPECT_NEAR(a.r, b.r, 1);
  EXPECT_NEAR(a.g, b.g, 1);
  EXPECT_NEAR(a.b, b.b, 1);
}

TEST_F(TulButtonOnGl, EachStateShowsItsOwnImageAndDisabledWinsAtItsAlpha) {
  struct Case {
    const char *what;
    Bool disabled, on;
    Flt lit;
    UID image;
    Byte alpha;
  };
  // The rows fix the precedence: disabled beats on, and on beats lit. Lit also acts as a strength:
  // at 0.5 the lit image is drawn at half of 255, and the normal image does not show through from
  // below.
  const Case cases[] = {
      {"normal", false, false, 0, AssetIds::Image::dice_1, 255},
      {"lit", false, false, 1, AssetIds::Image::dice_2, 255},
      {"half lit: the lit image alone", false, false, 0.5f, AssetIds::Image::dice_2, 127},
      {"on", false, true, 0, AssetIds::Image::dice_3, 255},
      {"on and lit", false, true, 1, AssetIds::Image::dice_3, 255},
      {"disabled", true, false, 0, AssetIds::Image::dice_4, 166},
      {"disabled while pushed and lit", true, true, 1, AssetIds::Image::dice_4, 166},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TulButton b;
    ASSERT_TRUE(LoadButton(b, u"#probe"));
    b.visible = 1;
    // The states are set directly and no update runs in between, so the picture depends on these
    // values alone.
    b.disabled_ = c.disabled;
    b.on = c.on;
    b.highlight = c.lit;
    Color shown = middle([&] { b.draw(ctx); });
    ExpectNear(shown, reference(c.image, c.alpha));
    if (c.alpha < 255) {
      // Blended, not opaque: the same image at full strength is brighter.
      Color opaque = reference(c.image, 255);
      // The comparison above would still pass if alpha were ignored in both draws. The margin of
      // 30 on the sum of the channels rules that out.
      EXPECT_LT(Int(shown.r) + shown.g + shown.b + 30, Int(opaque.r) + opaque.g + opaque.b);
    }
  }
}

TEST_F(TulButtonOnGl, AttentionPulsesOverTheButtonButAnUnknownKeyDrawsPlainly) {
  TulButton known, unknown;
  ASSERT_TRUE(LoadButton(known, u"#probe"));
  ASSERT_TRUE(LoadButton(unknown, u"#nothing"));
  for (TulButton *b : {&known, &unknown}) b->visible = 1;
  Color without = middle([&] { known.draw(ctx); });
  // The pulse is given by hand because no update runs here to compute it; 1 is its peak, where the
  // overlay is strongest.
  known.attention = 1;
  known.pulse = 1;
  Color with = middle([&] { known.draw(ctx); });
  // The normal image is pure red, so green in the second frame can only come from the yellow
  // overlay.
  EXPECT_EQ(without.g, 0);
  EXPECT_GT(with.g, 200);  // yellow over red
  // No skin to draw with and no overlays: the frame stays black.
  unknown.attention = unknown.alert = 1;
  Color plain = middle([&] { unknown.draw(ctx); });
  ExpectNear(plain, Color(0, 0, 0, 255));
}

// ------------------------------------------------------------------------------------------
// The frame: the pulse, a press under the mouse, and the windows that let the mouse through

TEST(TulButtonPulse, StaysBetweenHalfAndOneWithAPeriodOfTwoPiOverFifteen) {
  Ko::Test::PlaceholderAssets assets;
  PlayTest::TestClock clock(1000);
  TulButton b;
  ASSERT_TRUE(LoadButton(b, u"#nothing"));
  GuiContext ctx;
  ctx.visible = ctx.enabled = 1;
  // Both start outside the possible range, so the first sample replaces them.
  Flt low = 2, high = -1;
  std::vector<Dbl> peaks;
  Flt before = 0, last = 0;
  // 1500 frames of a millisecond make 1.5 seconds. A period of 2 * pi / 15 is about 0.419 seconds,
  // so at least three peaks fall inside.
  for (Int i = 0; i < 1500; ++i) {
    clock.frames(1);
    b.update(ctx);
    low = std::min(low, b.pulse);
    high = std::max(high, b.pulse);
    // A peak is seen one frame late, when the sample after it is no higher, hence the millisecond
    // taken off. From i = 2 on, `before` and `last` both hold real samples instead of their
    // starting zeros.
    if (i >= 2 && last > before && last >= b.pulse) peaks.push_back(Time.appTime() - 0.001);
    before = last;
    last = b.pulse;
  }
  EXPECT_GE(low, 0.5f);
  EXPECT_LE(high, 1.0f);
  EXPECT_LT(low, 0.501f);
  EXPECT_GT(high, 0.999f);
  ASSERT_GE(peaks.size(), 3u);
  // Each peak is known only to the nearest frame, so the distance between two may be off by a few
  // milliseconds.
  for (size_t i = 1; i < peaks.size(); ++i) EXPECT_NEAR(peaks[i] - peaks[i - 1], 2 * 3.14159265 / 15, 0.003);
}

// Shared with the plain callback functions below and reset by the fixture. AttentionAtPress starts
// at 1, so a callback that never ran cannot pass for one that saw the attention cleared.
Int Presses = 0;
Byte AttentionAtPress = 1;
TulButton *Pressed = nullptr;
// Samples the attention from inside the callback; checking it after the click would not show which
// of the two came first.
void OnPress(void *) {
  ++Presses;
  AttentionAtPress = Pressed->attention;
}

class GameControlFrames : public Ko::Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    Presses = 0;
    AttentionAtPress = 1;
  }
  void TearDown() override {
    GuiFrames::TearDown();
    GuiRegisterClasses();  // the frames' stand-ins out of the registry
  }
};

TEST_F(GameControlFrames, APressClearsAttentionBeforeItsCallbackAndRunsTheLessonScriptOnce) {
  Ko::Test::PlaceholderAssets assets;
  Script &lesson = *scenario.scripts.getOrCreate(String(u"lesson"));
  // `or 0` covers the first run, when the global does not exist yet. The count then tells how
  // often the script ran.
  lesson.source = "lessonRuns = (lessonRuns or 0) + 1";
  TulButton b;
  ASSERT_TRUE(LoadButton(b, u"#nothing"));
  b.func(OnPress, nullptr, true);
  Pressed = &b;
  desktop().add(b);
  b.attention = 1;
  b.scriptName = u"lesson";
  click(Vec2(0, 0));
  EXPECT_EQ(Presses, 1);
  EXPECT_EQ(AttentionAtPress, 0);
  // The first click uses up the script's name. The second click therefore still reaches the
  // callback, giving two presses, but leaves lessonRuns at 1.
  EXPECT_FALSE(b.scriptName.is());
  click(Vec2(0, 0));
  EXPECT_EQ(Presses, 2);
  EXPECT_EQ(scriptRunner.getGlobalInt("lessonRuns"), 1);
  // The button is a local that the desktop still knows, so it is cleared before it goes out of
  // scope.
  b.clear();
  scenario.scripts.removeKey(String(u"lesson"));
  scriptRunner.close();
}

TEST_F(GameControlFrames, TurningAToggleOnClearsItsAttention) {
  Ko::Test::PlaceholderAssets assets;
  TulButton b;
  ASSERT_TRUE(LoadButton(b, u"#nothing"));
  b.mode = BUTTON_TOGGLE;
  desktop().add(b);
  b.attention = 1;
  // Away from the mouse, by the keyboard: only the toggle's turning on clears it.
  pointAt(Vec2(1.2f, 0.9f));
  // Keyboard focus is set directly, so the key reaches the button although the pointer is
  // elsewhere.
  GUI.keyboard = &b;
  tap(40);  // Enter
  EXPECT_TRUE(b.on);
  EXPECT_EQ(b.attention, 0);
  b.clear();
}

// OnPress cannot be used for the next test: it reads through Pressed, which may be null or point
// at another test's button that is gone.
void CountPress(void *) { ++Presses; }

TEST_F(GameControlFrames, AWindowTitledWithALeadingPercentLetsTheMouseThrough) {
  struct Case {
    const Char *title;
    Int presses;
  };
  // The percent sign counts only in first place. Through "%hud" the click reaches the button
  // below, one press; "hud%" is an ordinary title and the window keeps the click, no press.
  for (const Case &c : {Case{u"%hud", 1}, Case{u"hud%", 0}}) {
    SCOPED_TRACE(Text8(c.title));
    // The fixture resets the count once per test, but this loop needs it at zero for each title.
    Presses = 0;
    Button below;
    below.create(u"below").func(CountPress, nullptr, true);
    below.rect(Rect(-0.2f, -0.2f, 0.2f, 0.2f));
    desktop().add(below);
    Window saved;
    saved.create(c.title);
    saved.rect(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
    VoskCustomWindow over;
    ASSERT_TRUE(Reload(saved, over));
    EXPECT_EQ(Text8(over.savedTitle), Text8(c.title));
    over.show();
    // Added after the button, so the window lies on top of it and is asked for the mouse first.
    desktop().add(over);
    click(Vec2(0, 0));
    EXPECT_EQ(Presses, c.presses);
    over.clear();
    below.clear();
  }
}

TEST(VoskCustomText, AnOpenLabelTakesTheStyleOfTheTavernsStateWithoutACallAndNeverTheMouse) {
  // Accepts any style name without reading a file, so the style ids resolve without the game's
  // assets.
  TextStyles.setLoadUser([](TextStyle &, const String &, void *) { return true; }, nullptr);
  langTexts.map.clear();
  langTexts.set(String(u"gui.open"), String(u"Open"), false);
  Byte wasOpen = tavernState.tavernOpen;
  Text saved;
  saved.create(u"#Open");
  VoskCustomText label;
  ASSERT_TRUE(Reload(saved, label));
  EXPECT_TRUE(label.openLabel);
  EXPECT_EQ(Text8(label.text), "Open");
  GuiContext ctx;
  ctx.visible = ctx.enabled = 1;
  GuiObj *wheel = nullptr;
  tavernState.tavernOpen = 1;
  // The style is picked during this hit test, from the tavern's state at that moment, so changing
  // the state and testing again is enough to switch it. The null result is what keeps the label
  // from taking the mouse.
  EXPECT_EQ(label.test(ctx, Vec2(), wheel), nullptr);
  EXPECT_EQ(label.textStyle.id(), AssetIds::TextStyle::label_open_tavernOpen);
  tavernState.tavernOpen = 0;
  label.test(ctx, Vec2(), wheel);
  EXPECT_EQ(label.textStyle.id(), AssetIds::TextStyle::label_open_tavernClosed);
  // Any other text is a plain one.
  Text other;
  other.create(u"#Gold");
  VoskCustomText plain;
  ASSERT_TRUE(Reload(other, plain));
  EXPECT_FALSE(plain.openLabel || plain.closeLabel);
  // Unlike a button's key, a leading '#' on an unknown text is kept and shown.
  EXPECT_EQ(Text8(plain.text), "#Gold");
  tavernState.tavernOpen = wasOpen;
  // The label lets go of its style before the style cache is emptied below.
  label.clear();
  langTexts.map.clear();
  TextStyles.freeAll();
  TextStyles.setLoadUser([](TextStyle &s, const String &name, void *) { return s.load(name); }, nullptr);
}
}  // namespace
