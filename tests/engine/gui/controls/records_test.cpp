// Every stored version of every control loads the fields it holds; a version past the newest
// and a record cut short fail and leave the control cleared.
#include <gtest/gtest.h>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/text_style.h"
#include "tests/engine/gui/control_records.h"

namespace Ko {
namespace {
using Ko::Test::Bytes;

// Builds each control from byte records made by the helper builders and checks the fields that
// come out, one version at a time. Load wraps the bytes in a File and calls the control's own
// load. Most tests loop from version 0 up to the newest, declaring the control inside the loop so
// that no field survives from an earlier pass, and then give the same builder and the newest
// number to ExpectFailures. When a control gains a version, both the loop bound and that number
// have to move together.
template <typename T> Bool Load(T &obj, const Bytes &data) {
  File f(data.data(), Int(data.size()));
  return obj.load(f, u"");
}

// The newest version plus one fails, and so does every shortened copy of the newest.
template <typename T> void ExpectFailures(Bytes (*record)(UInt), UInt newest) {
  T obj;
  EXPECT_FALSE(Load(obj, record(newest + 1)));
  EXPECT_EQ(obj.kind, GO_NONE);
  Bytes full = record(newest);
  // The cut starts at 1 because the uncut record is valid, and stays below the size, so at least
  // one byte is left. A record of 10 bytes is tried at 9, 6 and 3 bytes. Steps of 3 keep the run
  // short.
  for (size_t cut = 1; cut < full.size(); cut += 3) {
    Bytes part(full.begin(), full.end() - Long(cut));
    // A new object for each cut: the kind checked below then comes from this load and not from an
    // earlier one.
    T o;
    EXPECT_FALSE(Load(o, part)) << "cut by " << cut;
    EXPECT_EQ(o.kind, GO_NONE);
  }
}

TEST(ControlRecords, Buttons) {
  for (UInt v = 0; v <= 7; ++v) {
    // The same expectations run for every version, so the trace is what tells a failure in version
    // 2 from one in version 6.
    SCOPED_TRACE(v);
    Button b;
    // ASSERT leaves the whole test here, since the fields of a control that failed to load would
    // only add misleading failures.
    ASSERT_TRUE(Load(b, Ko::Test::ButtonRecord(v)));
    EXPECT_EQ(b.kind, GO_BUTTON);
    EXPECT_EQ(b.text, String(u"go"));
    EXPECT_EQ(b.mode, BUTTON_TOGGLE);
    EXPECT_EQ(b.on, 1);
    EXPECT_EQ(b.focusable_, 0);
    EXPECT_EQ(b.color.r, 1);
    EXPECT_EQ(b.color.b, 3);
    // Versions 0 to 3 come out at scale 1, versions 4 to 7 at the stored 2.
    EXPECT_EQ(b.textScale, v >= 4 ? 2.0f : 1.0f);
  }
  ExpectFailures<Button>(Ko::Test::ButtonRecord, 7);
}

TEST(ControlRecords, ComboBoxes) {
  for (UInt v = 0; v <= 2; ++v) {
    SCOPED_TRACE(v);
    ComboBox c;
    ASSERT_TRUE(Load(c, Ko::Test::ComboBoxRecord(v)));
    EXPECT_EQ(c.kind, GO_COMBOBOX);
    EXPECT_EQ(c.style, BUTTON_STYLE_COMBOBOX);
    EXPECT_EQ(c.text, String(u"go"));
    EXPECT_EQ(c.comboFlags, 5);
    EXPECT_EQ(c.selected, 2);
    // Only the current form keeps the menu alignment and the button's own focus byte.
    EXPECT_EQ(c.menuAlign, v == 2 ? -1.0f : 1.0f);
    EXPECT_EQ(c.focusable_, 0);
    EXPECT_EQ(c.menu.kind, GO_MENU);
    // A record cannot hold an address, so the load itself has to point the embedded menu at the
    // box that contains it.
    EXPECT_EQ(c.menu.owner, &c);
  }
  ExpectFailures<ComboBox>(Ko::Test::ComboBoxRecord, 2);
  // A saved box loads back equal.
  ComboBox a, b;
  ASSERT_TRUE(Load(a, Ko::Test::ComboBoxRecord(2)));
  File f;
  // The file is switched to writing in memory, so the round trip needs no file on disk.
  f.writeMem();
  ASSERT_TRUE(a.save(f));
  // Saving leaves the position after the last byte written; without going back to 0 the load would
  // find nothing to read.
  f.pos(0);
  ASSERT_TRUE(b.load(f, u""));
  EXPECT_EQ(b.comboFlags, 5);
  EXPECT_EQ(b.selected, 2);
  EXPECT_EQ(b.menuAlign, -1.0f);
}

TEST(ControlRecords, HeaderOnlyControls) {
  for (UInt v = 0; v <= 4; ++v) {
    SCOPED_TRACE(v);
    _List l;
    Menu m;
    MenuBar b;
    // One record serves three types: the kind and the layer are set by the class that loads, not
    // taken from the bytes.
    ASSERT_TRUE(Load(l, Ko::Test::HeaderOnlyRecord(v)));
    ASSERT_TRUE(Load(m, Ko::Test::HeaderOnlyRecord(v)));
    ASSERT_TRUE(Load(b, Ko::Test::HeaderOnlyRecord(v)));
    EXPECT_EQ(l.kind, GO_LIST);
    EXPECT_EQ(m.kind, GO_MENU);
    EXPECT_EQ(m.layer, GUI_LAYER_MENU);
    EXPECT_EQ(b.kind, GO_MENU_BAR);
    // The width of 0.2 loses 0.01 on each side, leaving 0.18. The subtraction rounds, hence the
    // tolerance.
    EXPECT_NEAR(m.clientRect().w(), 0.2f - 2 * 0.01f, 1e-6f);
  }
  ExpectFailures<_List>(Ko::Test::HeaderOnlyRecord, 4);
  ExpectFailures<Menu>(Ko::Test::HeaderOnlyRecord, 4);
  ExpectFailures<MenuBar>(Ko::Test::HeaderOnlyRecord, 4);
}

TEST(ControlRecords, CheckBoxes) {
  for (UInt v = 0; v <= 1; ++v) {
    CheckBox c;
    ASSERT_TRUE(Load(c, Ko::Test::CheckBoxRecord(v)));
    EXPECT_EQ(c.on, 1);
    EXPECT_EQ(c.focusable_, 1);
    // Version 0 has to come out as not mixed, version 1 as mixed.
    EXPECT_EQ(c.mixed, v == 1);
  }
  ExpectFailures<CheckBox>(Ko::Test::CheckBoxRecord, 1);
}

TEST(ControlRecords, ProgressBarsAndSliders) {
  for (UInt v = 0; v <= 4; ++v) {
    SCOPED_TRACE(v);
    Progress p;
    ASSERT_TRUE(Load(p, Ko::Test::ProgressRecord(v)));
    // Exact comparison is fine for floats here: 0.25 has an exact binary form and nothing is
    // computed from it on the way.
    EXPECT_EQ(p.value, 0.25f);
    EXPECT_EQ(p.mode, PROGRESS_PERCENT);
  }
  ExpectFailures<Progress>(Ko::Test::ProgressRecord, 4);
  for (UInt v = 0; v <= 2; ++v) {
    SCOPED_TRACE(v);
    Slider s;
    ASSERT_TRUE(Load(s, Ko::Test::SliderRecord(v)));
    EXPECT_EQ(s.value, 0.5f);
    EXPECT_EQ(s.highlight, 0.75f);
    EXPECT_EQ(s.focusable_, 1);
  }
  ExpectFailures<Slider>(Ko::Test::SliderRecord, 2);
}

TEST(ControlRecords, SlideBars) {
  for (UInt v = 0; v <= 6; ++v) {
    SCOPED_TRACE(v);
    SlideBar s;
    ASSERT_TRUE(Load(s, Ko::Test::SlideBarRecord(v)));
    EXPECT_EQ(s.kind, GO_SLIDEBAR);
    EXPECT_EQ(s.offset, 3);
    EXPECT_EQ(s.page, 10);
    EXPECT_EQ(s.total, 40);
    EXPECT_EQ(s.instantScroll, 1);
    EXPECT_EQ(s.scrollable, 1);
    // Versions 0 to 2 give 1.5, versions 3 to 6 give 2.
    EXPECT_EQ(s.arrowSpeed, v >= 3 ? 2.0f : 1.5f);
    // Versions before 4 page towards the pointer.
    EXPECT_EQ(s.clickMode, v >= 4 ? 3 : 1);
    // Iterating by reference matters: the buttons inside the bar are checked, and each must point
    // back at this very bar.
    for (Button &b : s.button) EXPECT_EQ(b.parent_, &s);
  }
  ExpectFailures<SlideBar>(Ko::Test::SlideBarRecord, 6);
}

TEST(ControlRecords, TextLines) {
  for (UInt v = 0; v <= 7; ++v) {
    SCOPED_TRACE(v);
    TextLine t;
    ASSERT_TRUE(Load(t, Ko::Test::TextLineRecord(v)));
    EXPECT_EQ(t.kind, GO_TEXTLINE);
    EXPECT_EQ(t.text, String(u"abc"));
    // The fields arrive in steps: versions 0 and 1 give the text alone, 2 adds the password
    // setting, 3 the maximum length of 8, and 6 the hint together with the visible clear button.
    // Below version 3 the length reads -1.
    EXPECT_EQ(t.edit.password, v >= 2);
    EXPECT_EQ(t.maxLength(), v >= 3 ? 8 : -1);
    EXPECT_EQ(t.hint, String(v >= 6 ? u"h" : u""));
    EXPECT_EQ(t.clearButton.visible, v >= 6);
    EXPECT_EQ(t.clearButton.parent_, &t);
  }
  ExpectFailures<TextLine>(Ko::Test::TextLineRecord, 7);
}

TEST(ControlRecords, TextsAndImages) {
  for (UInt v = 0; v <= 6; ++v) {
    SCOPED_TRACE(v);
    Text t;
    ASSERT_TRUE(Load(t, Ko::Test::TextRecord(v)));
    EXPECT_EQ(t.kind, GO_TEXT);
    EXPECT_EQ(t.text, String(u"label"));
    // ASSERT, because codes[0] is read next and would not exist with a count of 0.
    ASSERT_EQ(t.codes.count(), v >= 3 ? 1 : 0);
    if (v >= 3) {
      EXPECT_EQ(t.codes[0].colorMode, 2);
      EXPECT_EQ(t.codes[0].nocodeMode, 3);  // set for version 3, stored as 3 by the later ones
      EXPECT_EQ(t.codes[0].shadow, 4);
      EXPECT_EQ(t.codes[0].color.r, 9);
      // The position is a pointer into the text's own characters, so it must follow the loaded
      // string: two in from the start of "label", at the "b".
      EXPECT_EQ(t.codes[0].position, t.text() + 2);
    }
  }
  ExpectFailures<Text>(Ko::Test::TextRecord, 6);
  // The older records name their text style in full; it resolves through the style cache.
  TextStyles.setLoadUser([](TextStyle &, const String &, void *) { return true; }, nullptr);
  for (UInt v = 0; v <= 4; ++v) {
    SCOPED_TRACE(v);
    Text t;
    ASSERT_TRUE(Load(t, Ko::Test::TextRecord(v, u"Gui/caption")));
    ASSERT_TRUE(t.textStyle.is());
    EXPECT_EQ(String(t.textStyle.name()), String(u"Gui/caption"));
  }
  // Each text lived only inside the loop body, so none still refers to a style when the cache is
  // emptied. The callback is then withdrawn so that later tests do not inherit it.
  TextStyles.freeAll();
  TextStyles.setLoadUser(nullptr, nullptr);
  for (UInt v = 0; v <= 5; ++v) {
    SCOPED_TRACE(v);
    GuiImage i;
    ASSERT_TRUE(Load(i, Ko::Test::ImageRecord(v)));
    EXPECT_EQ(i.blendMode, 2);
    EXPECT_EQ(i.frameColor.r, 5);
    EXPECT_EQ(i.frameColor.b, 7);
    // Version 0 gives 255 for the channels checked here, while the later versions give the stored
    // 1 and 3.
    EXPECT_EQ(i.color.r, v ? 1 : 255);
    EXPECT_EQ(i.color.b, v ? 3 : 255);
  }
  ExpectFailures<GuiImage>(Ko::Test::ImageRecord, 5);
}

TEST(ControlRecords, Tabs) {
  for (UInt v = 0; v <= 1; ++v) {
    SCOPED_TRACE(v);
    Tabs t;
    ASSERT_TRUE(Load(t, Ko::Test::TabsRecord(v)));
    // The loop below indexes two tabs, so a wrong count has to stop the test first.
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.selected, 1);
    EXPECT_EQ(t.lockSelected, 1);
    EXPECT_EQ(t.layoutInEffect, TABS_VERTICAL);
    for (Int i = 0; i < 2; ++i) {
      EXPECT_EQ(t[i].kind, GO_TAB);
      EXPECT_EQ(t[i].parent_, &t);
      EXPECT_FALSE(t[i].isDisabled());  // loaded tabs are enabled
    }
  }
  ExpectFailures<Tabs>(Ko::Test::TabsRecord, 1);
}

TEST(ControlRecords, RegionsAndTextBoxes) {
  for (UInt v = 0; v <= 3; ++v) {
    SCOPED_TRACE(v);
    Region r;
    ASSERT_TRUE(Load(r, Ko::Test::RegionRecord(v)));
    EXPECT_EQ(r.kind, GO_REGION);
    EXPECT_EQ(r.showKeyboardFocus, 0);
    // The same float literal is expected as was stored, so even a value like 0.04, which has no
    // exact binary form, compares equal.
    EXPECT_EQ(r.area.size, 0.04f);
    EXPECT_EQ(r.client.min.y, -0.1f);
    EXPECT_EQ(r.client.max.x, 0.2f);
    // The stored bars stand: no layout runs on load.
    EXPECT_EQ(r.area.vertical.total, 40);
    EXPECT_EQ(r.area.corner.style, BUTTON_STYLE_REGION_CORNER);
    // The corner and the bars have different types; the casts give the braced list one element
    // type to loop over.
    for (GuiObj *part : {static_cast<GuiObj *>(&r.area.corner), static_cast<GuiObj *>(&r.area.horizontal),
                         static_cast<GuiObj *>(&r.area.vertical)})
      EXPECT_EQ(part->parent_, &r);
  }
  ExpectFailures<Region>(Ko::Test::RegionRecord, 3);
  for (UInt v = 0; v <= 1; ++v) {
    SCOPED_TRACE(v);
    TextBox t;
    ASSERT_TRUE(Load(t, Ko::Test::TextBoxRecord(v)));
    EXPECT_EQ(t.kind, GO_TEXTBOX);
    EXPECT_EQ(t.text, String(u"abc"));
    EXPECT_EQ(t.hint, String(u"h"));
    EXPECT_EQ(t.maxLength, 5);
    EXPECT_EQ(t.wordWrap, 0);
    EXPECT_EQ(t.area.size, 0.04f);
    EXPECT_EQ(t.area.vertical.parent_, &t);
  }
  ExpectFailures<TextBox>(Ko::Test::TextBoxRecord, 1);
}

TEST(ControlRecords, Windows) {
  for (UInt v = 0; v <= 5; ++v) {
    SCOPED_TRACE(v);
    Window w;
    ASSERT_TRUE(Load(w, Ko::Test::WindowRecord(v)));
    EXPECT_EQ(w.kind, GO_WINDOW);
    EXPECT_EQ(w.layer, GUI_LAYER_WINDOW);
    EXPECT_EQ(w.title, String(u"win"));
    EXPECT_EQ(w.flags, WIN_MOVABLE | WIN_RESIZABLE);
    // The older records store no sides: all four stay.
    EXPECT_EQ(w.resizeSides, v >= 3 ? 0x05 : 0x0F);
    EXPECT_EQ(w.level, 7);
    EXPECT_EQ(w.bar, 0);
    EXPECT_EQ(w.fadeState, GUI_FADE_IN);
    EXPECT_EQ(w.fade, 0.5f);
    Flt alpha = v >= 4 ? 0.75f : 1.0f;
    EXPECT_EQ(w.alpha, alpha);
    // The alpha in effect is the product of fade and alpha: 0.5 * 0.75 = 0.375 for versions 4 and
    // 5, and 0.5 for the older ones.
    EXPECT_EQ(w.currentAlpha, 0.5f * alpha);
    EXPECT_EQ(w.clientRect_.max.x, 0.19f);
    EXPECT_EQ(w.clientRect_.min.y, -0.09f);
    for (Int i = 0; i < 3; ++i) {
      EXPECT_EQ(w.buttons[i].kind, GO_BUTTON);
      EXPECT_EQ(w.buttons[i].parent_, &w);
      // The three buttons take consecutive styles in array order, so the order of the style values
      // and of the array must stay in step.
      EXPECT_EQ(w.buttons[i].style, BUTTON_STYLE_WINDOW + i);
    }
    // Callbacks are addresses too and cannot come from the record; the load has to attach them
    // again for buttons 1 and 2.
    EXPECT_NE(w.buttons[1].func_, nullptr);
    EXPECT_NE(w.buttons[2].func_, nullptr);
  }
  ExpectFailures<Window>(Ko::Test::WindowRecord, 5);
}

TEST(ControlRecords, ViewportsAndCustomObjects) {
  for (UInt v = 0; v <= 1; ++v) {
    Viewport p;
    ASSERT_TRUE(Load(p, Ko::Test::ViewportRecord(v)));
    EXPECT_EQ(p.kind, GO_VIEWPORT);
    EXPECT_EQ(p.frameColor.r, 1) << v;
    EXPECT_EQ(p.frameColor.b, 3) << v;
    // Loading leaves no draw callback; whoever owns the viewport has to set one afterwards.
    EXPECT_EQ(p.drawFunc, nullptr);
  }
  ExpectFailures<Viewport>(Ko::Test::ViewportRecord, 1);
  GuiCustom c;
  ASSERT_TRUE(Load(c, Ko::Test::CustomRecord(0)));
  EXPECT_EQ(c.kind, GO_CUSTOM);
  EXPECT_EQ(c.option, 9);
  // With 0 as the newest version, the unknown version tried is 1.
  ExpectFailures<GuiCustom>(Ko::Test::CustomRecord, 0);
}
}  // namespace
}  // namespace Ko
