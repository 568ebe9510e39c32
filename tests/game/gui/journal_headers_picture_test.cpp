// The journal's tavern page drawn on the OpenGL device in the game's skin from its archive, with
#include <climits>
// the game's English words and an upgrade chosen: each caption over the upgrade tree and each of
// the chosen upgrade's texts is found by drawing the page with and without it, and no two may
// overlap.
#include "engine/gui/controls/text.h"
#include "game/base/settings.h"
#include "gui_picture_fixture.h"
#include "support/utf8.h"

namespace {
using namespace Ko;

class JournalHeaders : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    createWindows({GameWindowId::GUI_JournalTaverns});
    layOut();
    applyLanguage(0);
    // An upgrade chosen, as the tree's click shows it: its name, its text and the points.
    guiJournalTaverns.get<Text>(u"nameU", GO_TEXT).set(String(u"Beds"));
    guiJournalTaverns.get<Text>(u"textU", GO_TEXT).set(String(u"Unlocks beds for the guests who stay the night."));
    guiJournalTaverns.get<Text>(u"points", GO_TEXT).set(String(u"10"));
    guiJournalTaverns.show();
  }
  // The pixels the element adds to the page: the box around those that change when it goes.
  RectI ink(const std::vector<Byte> &page, const Char *name) {
    GuiObj &o = guiJournalTaverns.get(name, GO_TEXT);
    o.hide();
    const std::vector<Byte> without = draw();
    o.show();
    RectI box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (Int y = 0; y < Int(height); ++y)
      for (Int x = 0; x < Int(width); ++x) {
        const Byte *p = &page[size_t(y * width + x) * 4], *q = &without[size_t(y * width + x) * 4];
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 48) continue;
        box.min.x = Min(box.min.x, x), box.min.y = Min(box.min.y, y);
        box.max.x = Max(box.max.x, x), box.max.y = Max(box.max.y, y);
      }
    return box;
  }
};

TEST_F(JournalHeaders, NoTwoCaptionsOverTheTreeOverlap) {
  const std::vector<Byte> page = draw();
  writePicture(page, "journal_tavern_captions.png");
  const Char *const names[] = {u"titleT", u"nameT",  u"guestT", u"upgradeT", u"availT",
                               u"unlockT", u"fameN", u"points", u"nameU",    u"textU"};
  std::vector<RectI> boxes;
  for (const Char *name : names) {
    const RectI b = ink(page, name);
    EXPECT_LE(b.min.x, b.max.x) << "no ink for " << Ko::Test::Utf8(String(name));
    boxes.push_back(b);
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const RectI &a = boxes[i], &b = boxes[j];
      const bool apart = a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y;
      EXPECT_TRUE(apart) << Ko::Test::Utf8(String(names[i])) << " and " << Ko::Test::Utf8(String(names[j])) << " overlap";
    }
}
}  // namespace
