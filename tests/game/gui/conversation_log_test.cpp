// The conversation log inside a Region, on a font whose characters all advance alike: entry
// heights from the wrapped line count, the scroll to the newest entry, the entries in view and
// the text entries' lead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gui/controls/region.h"
#include "game/content/conversation.h"
#include "game/gui/conversation_log.h"
#include "tests/engine/gui/cell_font.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace {
using namespace Ko;

// Characters and lines 0.05 apart: a region client 1.1 wide less the margin holds 20.
class ConversationLog : public Ko::Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    Ko::Test::UnitAdvance = 10;
    Fonts.setLoadUser(Ko::Test::LoadUnitFont, nullptr);
    TextStyles.setLoadUser(Ko::Test::LoadUnitStyle, nullptr);
    region.create(Rect(-0.55f, -0.5f, 0.55f, 0.5f));
    desktop().add(region);
    log.setup();
    log.style.font = u"units";
    log.style.spacing = 0;
    log.style.spacingMode = 1;
    log.style.size = Vec2(0.05f, 0.05f);
    region.add(log);
  }
  void TearDown() override {
    log.detach();
    region.clear();
    GuiFrames::TearDown();
    // The caches load from files again, as the other window tests expect.
    log.style = TextStyle();
    TextStyles.freeAll();
    Fonts.freeAll();
    TextStyles.setLoadUser([](TextStyle &s, const String &name, void *) { return s.load(name); }, nullptr);
    Fonts.setLoadUser([](Font &f, const String &name, void *) { return f.load(name); }, nullptr);
  }
  static Flt lines(Flt n) { return n * 0.05f; }

  Region region;
  ChatMessages log;
};

TEST_F(ConversationLog, AnEntryIsOneLineTallerThanItsWrappedText) {
  struct Case {
    const Char *text;
    Flt height;
  } cases[] = {
      {u"", lines(2)},
      {u"short", lines(2)},
      // 20 characters a line: three lines.
      {u"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeee", lines(4)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(String8(String(c.text))()));
    log.clearEntries();
    DialogueLine line;
    line.text = c.text;
    log.addLineEntry(line);
    ASSERT_EQ(log.entries.count(), 1);
    EXPECT_FLOAT_EQ(log.entries[0].height, c.height);
    EXPECT_FLOAT_EQ(log.entries[0].top, 0);
    EXPECT_FLOAT_EQ(region.area.vertical.total, c.height + 0.05f);
  }
}

TEST_F(ConversationLog, ATextEntryLeadsWithSevenBlanksInItsColour) {
  log.addTextEntry(String(u"I pay."), nullptr);
  ASSERT_EQ(log.entries.count(), 1);
  EXPECT_EQ(std::string(String8(log.entries[0].text)()), "[color=531]       I pay.[/color]");
  EXPECT_FALSE(log.entries[0].icon.is());
  EXPECT_EQ(log.entries[0].line, nullptr);
  // The blanks count for the wrap: 7 + 14 characters take two lines.
  log.addTextEntry(String(u"aaaaaa bbbbbbb"), nullptr);
  EXPECT_FLOAT_EQ(log.entries[1].height, lines(3));
  EXPECT_FLOAT_EQ(log.entries[1].top, lines(2));
}

TEST_F(ConversationLog, AnAppendBringsTheNewestEntryIntoView) {
  DialogueLine line;
  line.text = u"x";
  for (Int i = 0; i < 30; ++i) log.addLineEntry(line);  // 3.0 deep in a view 1.0 high
  region.area.vertical.setOffset(0);
  frame();
  Int first = 0, end = 0;
  ASSERT_TRUE(log.inView(first, end));
  EXPECT_EQ(first, 0);
  log.addTextEntry(String(u"newest"), nullptr);
  frame();
  ASSERT_TRUE(log.inView(first, end));
  EXPECT_EQ(end, log.entries.count());
  EXPECT_GT(first, 0);
  const ChatMessages::Entry &newest = log.entries.last();
  const Flt s = region.area.vertical.offset, h = region.clientRect().h();
  EXPECT_GE(newest.top, s);
  EXPECT_LE(newest.bottom, s + h + 0.05f + 1e-4f);
}

TEST_F(ConversationLog, OnlyTheEntriesMeetingTheViewAreDrawn) {
  DialogueLine line;
  line.text = u"x";
  for (Int i = 0; i < 30; ++i) log.addLineEntry(line);
  region.area.vertical.setOffset(1.05f);  // entries 10 and on: each is 0.1 tall
  Int first = 0, end = 0;
  ASSERT_TRUE(log.inView(first, end));
  EXPECT_EQ(first, 10);
  const Flt bottom = 1.05f + region.clientRect().h();
  for (Int i = first; i < end; ++i) EXPECT_LT(log.entries[i].top, bottom);
  if (end < log.entries.count()) {
    EXPECT_GE(log.entries[end].top, bottom);
  }

  // Cleared, nothing meets the view, wherever it stands.
  log.clearEntries();
  ASSERT_TRUE(log.inView(first, end));
  EXPECT_EQ(end - first, 0);
}

TEST_F(ConversationLog, OutsideARegionItWrapsAtWidthZeroAndDrawsNothing) {
  ChatMessages alone;
  alone.setup();
  alone.style = log.style;
  DialogueLine line;
  line.text = u"two words";
  alone.addLineEntry(line);
  EXPECT_FLOAT_EQ(alone.wrapWidth(), 0);
  Int first = -1, end = -1;
  EXPECT_FALSE(alone.inView(first, end));
  EXPECT_EQ(end - first, 0);
  // In the region the same text is one line.
  log.addLineEntry(line);
  EXPECT_FLOAT_EQ(log.entries[0].height, lines(2));
  EXPECT_GT(log.wrapWidth(), 0.9f);
}

TEST_F(ConversationLog, AnswerEntriesGoWhileTheOthersStay) {
  DialogueLine said;
  said.text = u"said";
  log.addLineEntry(said);
  log.addTextEntry(String(u"chosen"), nullptr);
  {
    // Answers of a conversation whose lines a scenario load has since freed.
    auto answer = std::make_unique<DialogueLine>();
    answer->text = u"pick";
    answer->answer = 1;
    log.addLineEntry(*answer);
    log.addLineEntry(*answer);
  }
  log.dropAnswers();
  ASSERT_EQ(log.entries.count(), 2);
  EXPECT_EQ(log.entries[0].line, &said);
  EXPECT_EQ(log.entries[1].line, nullptr);
}
}  // namespace
