// The message box drawn on the OpenGL device in the game's skin from its archive: its close
// button, at the box's top edge, must draw its label (its picture) over the bare button.
#include "game/gui/game_controls.h"
#include "game/gui/gui_element_images.h"
#include "gui_picture_fixture.h"

namespace {
using namespace Ko;

class AlertPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    // As the game starts: the element images, then the box.
    initGuiElementAssets();
    createWindows({GameWindowId::GUI_Alert});
    layOut();
  }
};

TEST_F(AlertPicture, TheCloseButtonDrawsItsLabel) {
  guiAlert.show(String(u"Persuasion successful!"), GUI_Alert::CLOSE_ONLY, false);
  guiAlert.update();
  TulButton &close = guiAlert.get<TulButton>(u"close", GO_BUTTON);
  const std::vector<Byte> labelled = draw();
  writePicture(labelled, "alert_close.png");
  // The same button with nothing on it: its images and its words taken away.
  const Byte hadImages = close.hasImages;
  const String words = close.text;
  close.hasImages = 0;
  close.text.clear();
  const std::vector<Byte> bare = draw();
  close.hasImages = hadImages;
  close.text = words;

  const RectI px = D.screenToPixelRect(close.screenRect());
  Int ink = 0, all = 0;
  for (Int y = Max(px.min.y, 0); y < Min(px.max.y, Int(height)); ++y)
    for (Int x = Max(px.min.x, 0); x < Min(px.max.x, Int(width)); ++x, ++all) {
      const Byte *p = &labelled[size_t(y * width + x) * 4], *q = &bare[size_t(y * width + x) * 4];
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48) ++ink;
    }
  ASSERT_GT(all, 0);
  EXPECT_GT(double(ink) / all, 0.05) << ink << " of " << all << " pixels; images " << Int(hadImages);
}
}  // namespace
