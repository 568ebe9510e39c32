#pragma once
// The GUI's skin drawn from noise: wooden buttons with bevels, parchment window panes in wooden
// frames, grooves, bars, knobs, tabs and boxes, each in its states (normal, lit, pressed,
// disabled) visibly apart. Two sets come out: the game's element images ("button.<family>.<state>",
// the families' glyphs from the icon table) and the toolkit skin's panel images and panels
// ("skin.<piece>"), which the skin names.
#include <string>
#include <vector>

#include "tools/kocontent/content_build.h"
#include "tools/kocontent/images.h"

namespace Ko::Tool {
inline constexpr char ElementImagePrefix[] = "button.";
inline constexpr char SkinPrefix[] = "skin.";

// One drawn piece: an Image or PanelImage entry with its family and state.
struct SkinPiece {
  std::string kind, key, family, state;
};
// Every piece the build draws, families together in state order.
std::vector<SkinPiece> SkinPieces(const Build &b);

// The picture of a piece; false with the reason for a key that is no piece.
bool DrawSkinPiece(Build &b, const SkinPiece &piece, Canvas &out, std::string &error);

// The image file of a "button." Image entry; `drawn` false for other images.
bool WriteSkinImage(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &drawn);
// The "PIMG" file of a "skin." PanelImage entry.
bool WritePanelImage(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadPanelImage(const std::string &payload, std::string &reason);
// The "GSTL" file of a "skin." Panel entry: a panel over its panel image with a shadow.
bool WritePanel(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadPanel(const std::string &payload, std::string &reason);
// The pixels of a panel image file's texture.
bool CanvasOfPanelImageFile(const std::string &bytes, Canvas &out);

// The skin's references to its pieces, by id; zero ids where the manifest lists none.
struct SkinPanels {
  UID button[4], tab[4], progress[2], slider[3], slideBack, slideKnob, slideArrow, textline[2], check[3], window[4], desc,
      combo, list[3];
};
SkinPanels SkinPanelsOf(const Build &b);
}  // namespace Ko::Tool
