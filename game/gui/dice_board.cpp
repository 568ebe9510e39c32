/*
 * Builds the dice board window: each cell is an image laid over a region of the window file and
 * given a random die face once, at creation.
 */
#include "content/asset_ids.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/math/random.h"
#include "game/gui/game_gui.h"

using namespace Ko;

void GUI_DiceBoard::create() {
  static const UID faces[6] = {AssetIds::Image::dice_1, AssetIds::Image::dice_2, AssetIds::Image::dice_3,
                               AssetIds::Image::dice_4, AssetIds::Image::dice_5, AssetIds::Image::dice_6};
  loadFile(AssetIds::Gui::DiceBoard);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  Window &board = get<Window>(u"", GO_WINDOW);
  board.buttons[2].func(closeWindowCallback, this).show();
  for (Int n = Cells; n >= 1; --n) {
    GuiImage &cell = cells[n - 1];
    cell.create();
    String region(u"d");
    region += n;
    cell.rect(get(region(), GO_REGION).rect_);
    board.add(cell);
  }
  for (GuiImage &cell : cells) {
    // Random(1, 6) gives a face number and the table counts from 0, so a 4 takes faces[3], dice_4.
    CacheRef<Image> face(faces[Random(1, 6) - 1]);
    cell.setImage(face);
  }
  hide();
}

void GUI_DiceBoard::release() {
  for (GuiImage &cell : cells) cell.clear();
  image.clear();
}
