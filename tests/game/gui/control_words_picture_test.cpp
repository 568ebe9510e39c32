// The words of every kind of control, drawn on the OpenGL device in the game's skin from its
// archive: each control is drawn with its text and again with the text taken away, and the
// pixels inside its rect must differ, as they do where a player reads a word.
#include <functional>
#include <memory>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/region.h"
#include "gui_picture_fixture.h"

namespace {
using namespace Ko;

class ControlWords : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GUI.desktop);
  }
  // Pixels inside the screen rect whose colour moved by more than a faint shade between the
  // two frames.
  Int changed(const std::vector<Byte> &a, const std::vector<Byte> &b, const Rect &r) const {
    const RectI px = D.screenToPixelRect(r);
    Int n = 0;
    for (Int y = Max(px.min.y, 0); y < Min(px.max.y, Int(height)); ++y)
      for (Int x = Max(px.min.x, 0); x < Min(px.max.x, Int(width)); ++x) {
        const Byte *p = &a[size_t(y * width + x) * 4], *q = &b[size_t(y * width + x) * 4];
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48) ++n;
      }
    return n;
  }
};

struct Row {
  String text;
};

TEST_F(ControlWords, EveryKindOfControlDrawsItsWordsInTheGamesSkin) {
  // One control of each kind that carries a text, with the way to take its text away.
  struct Case {
    const char *kind;
    std::function<GuiObj &()> make;
    std::function<void()> clearText;
    std::function<Rect()> where;
  };
  Button button;
  Tabs tabs;
  const Char *tabTexts[] = {u"General", u"Sound"};
  TextLine line;
  TextBox box;
  Text label;
  ComboBox combo;
  Region region;
  _List list;
  Memc<Row> rows;
  rows.New().text = u"Lager barrel";
  rows.New().text = u"Oatmeal";
  const ListColumn columns[] = {ListColumn(MEMBER_STRING, offsetof(Row, text), sizeof(String), 0.8f, String(u"Goods"))};

  const Case cases[] = {
      {"button",
       [&]() -> GuiObj & {
         button.create(String(u"Hire"));
         button.rect(Rect(-1.5f, 0.6f, -1.1f, 0.7f));
         return button;
       },
       [&] { button.setText(String()); }, [&] { return button.screenRect(); }},
      {"tab",
       [&]() -> GuiObj & {
         tabs.create(Rect(-1.0f, 0.6f, -0.2f, 0.7f), tabTexts, 2, 0);
         return tabs;
       },
       [&] {
         for (Int i = 0; i < tabs.tabs.count(); ++i) tabs.tabs[i].setText(String());
       },
       [&] { return tabs.tabs[1].screenRect(); }},
      {"text line",
       [&]() -> GuiObj & {
         line.create(String(u"Quellmarsh"));
         line.rect(Rect(0.0f, 0.6f, 0.8f, 0.68f));
         return line;
       },
       [&] { line.set(String()); }, [&] { return line.screenRect(); }},
      {"text box",
       [&]() -> GuiObj & {
         box.create(Rect(0.9f, 0.4f, 1.6f, 0.7f), String(u"A warm room for two nights"));
         return box;
       },
       [&] { box.set(String()); }, [&] { return box.screenRect(); }},
      {"label without a style of its own",
       [&]() -> GuiObj & {
         label.create(String(u"Snap to grid"));
         label.rect(Rect(-1.5f, 0.3f, -0.9f, 0.4f));
         return label;
       },
       [&] { label.set(String()); }, [&] { return label.screenRect(); }},
      {"combo box",
       [&]() -> GuiObj & {
         combo.create();
         combo.setText(String(u"1920, 1080"));
         combo.rect(Rect(-0.8f, 0.3f, -0.1f, 0.4f));
         return combo;
       },
       [&] { combo.setText(String()); }, [&] { return combo.screenRect(); }},
      {"list rows",
       [&]() -> GuiObj & {
         // As the windows hold their lists: in a region.
         region.create(Rect(-1.5f, -0.8f, -0.5f, 0.1f));
         list.create().setColumns(columns, 1, false);
         list.headerHeight = 0.1f;
         region.add(list);
         list.setData(rows);
         return region;
       },
       [&] { rows[0].text.clear(), rows[1].text.clear(); }, [&] { return list.elementScreenRect(1); }},
      {"list column head",
       [&]() -> GuiObj & { return list; }, [&] { list.column(0).setText(String()); },
       [&] { return list.column(0).screenRect(); }},
  };
  for (const Case &c : cases) {
    GuiObj &o = c.make();
    if (!o.parent()) GUI.desktop->add(o);
  }
  for (const Case &c : cases) {
    const std::vector<Byte> with = draw();
    const Rect r = c.where();
    c.clearText();
    const std::vector<Byte> without = draw();
    EXPECT_GT(changed(with, without, r), 20) << "the " << c.kind << " draws no words";
    if (std::string(c.kind) == "button") writePicture(with, "control_words.png");
  }

  // A tooltip, drawn by the manager where the pointer rests, against one of blanks: the box is
  // there in both, the words only in one.
  const GuiSkin &skin = *GUI.defaultSkin;
  ASSERT_TRUE(skin.desc.textStyle);
  const String words(u"Sells for half"), blanks(u"              ");
  const Vec2 at(0.2f, -0.6f);
  auto tipFrame = [&](const String &text) {
    D.clear(Color(0, 0, 0, 255));
    GUI.draw();
    GuiDrawTooltip(*GUI.desktop, at, text, false);
    Batcher.end();
    return pixels();
  };
  Rect inside = GuiTooltipRect(*skin.desc.textStyle, skin.desc.margin, at, words, false);
  inside &= GuiTooltipRect(*skin.desc.textStyle, skin.desc.margin, at, blanks, false);
  inside.extend(-skin.desc.margin);
  EXPECT_GT(changed(tipFrame(words), tipFrame(blanks), inside), 20) << "the tooltip draws no words";
}
}  // namespace
