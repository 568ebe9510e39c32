// The new-day report's category page with a chosen category's chart, drawn on the OpenGL device
// from the game's archive and written as a picture into the test output folder to be looked at.
#include "gui_picture_fixture.h"

#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;

class ReportChartPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    createWindows({GameWindowId::GUI_NewDayPage1, GameWindowId::GUI_NewDayPage4});
    layOut();
  }
  void TearDown() override {
    guiNewDayPage4.series = nullptr;
    guiNewDayPage4.text.clear();
    statistics.clear();
    GuiPicture::TearDown();
  }
  std::vector<Byte> draw() {
    D.clear(Color(0, 0, 0, 255));
    GUI.draw();
    Batcher.end();
    return pixels();
  }
};

TEST_F(ReportChartPicture, TheChosenCategoryIsChartedOnPageFour) {
  Statistic &food = *statistics.income.getOrCreate(1);
  for (Int day = 1; day <= 120; ++day) food.values.add(Flt(day % 30 + 5));
  guiNewDayPage4.show();
  guiNewDayPage4.update();
  const std::vector<Byte> bare = draw();
  guiNewDayPage4.list.cursor = 0;  // "foodSales"
  guiNewDayPage4.onSelect();
  guiNewDayPage4.update();
  const std::vector<Byte> charted = draw();
  writePicture(charted, "report_page4_chart.png");
  ASSERT_EQ(guiNewDayPage4.series, &food);
  // The chart's upper middle lies under the tallest bars only once the chart is drawn.
  const Rect r = guiNewDayPage4.get(u"chart", GO_IMAGE).screenRect();
  Int differing = 0;
  for (Int i = 1; i < 10; ++i) {
    const Vec2 p(r.min.x + r.w() * Flt(i) / 10, r.min.y + r.h() * 0.25f);
    if (at(bare, p) != at(charted, p)) ++differing;
  }
  EXPECT_GT(differing, 0);
}
}  // namespace
