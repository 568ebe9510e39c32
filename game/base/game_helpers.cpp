/*
 * Turns spiral indices into grid points, does small range, rounding, text and path sums, and keeps
 * the window assets and the mouse cursor loaded. The value helpers hold no state. The asset part
 * shares one set of file-level references: preloading first releases them and then fills the
 * lists, while setCursor keeps its own image beside them. Releasing drops the lists and the cursor
 * image together, so a setCursor after it acquires its image again.
 */
#include "game/base/game_helpers.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "game/base/game_log.h"

using namespace Ko;

// Ring k ends at index e = (2k + 1)², on the corner (k, -k), and each of its four sides covers 2k
// indices. The tests walk back from that end, one side at a time. For index 12, k is 2 and e is
// 25; 12 lies below 21, 17 and 13, so the last line gives (2, 12 - 25 + 14) = (2, 1). Index 13 is
// the next corner, (2, 2). The index must not be negative, as its square root is taken.
VecI2 spiralPoint(Int index) {
  Int i = index;
  // Rounding up puts an odd square in the ring it closes: 9 gives k = 1, while 10 already gives k
  // = 2.
  Int k = Int(std::ceil((std::sqrt(Dbl(i)) - 1) / 2));
  Int e = (2 * k + 1) * (2 * k + 1);
  if (i >= e - 2 * k) return VecI2(k + i - e, -k);
  if (i >= e - 4 * k) return VecI2(-k, e - 3 * k - i);
  if (i >= e - 6 * k) return VecI2(e - 5 * k - i, k);
  return VecI2(k, i - e + 7 * k);
}

// Writes the result back into value. a0 must be below a1, since their difference is the divisor,
// but c0 may be above c1: 5 mapped from (0, 10) onto (1, 0) becomes 0.5.
void remapClamped(Flt &value, Flt a0, Flt a1, Flt c0, Flt c1) {
  if (value < a0) value = c0;
  else if (value > a1) value = c1;
  else value = c0 + (value - a0) * (c1 - c0) / (a1 - a0);
}

Flt absDifference(Flt a, Flt b) { return std::fabs(a - b); }

Flt distanceOutside(Flt value, Flt low, Flt high) {
  if (value < low) return low - value;
  if (value > high) return value - high;
  return 0;
}

Bool inRangeInclusive(Int value, Int low, Int high) { return low <= value && value <= high; }

VecI2 roundToInt2(Flt x, Flt y) { return VecI2(Int(std::lround(x)), Int(std::lround(y))); }

// Separators go only between elements, so an empty list gives an empty string and a single element
// comes back unchanged.
String joinStrings(const Memc<String> &list, const String &separator) {
  String out;
  for (Int i = 0; i < list.count(); ++i) {
    if (i) out += separator;
    out += list[i];
  }
  return out;
}

Flt pathLength(const Memc<Vec> &points) {
  Flt length = 0;
  // Starts at the second point, so a path of no points or one has length 0.
  for (Int i = 1; i < points.count(); ++i) length += Dist(points[i - 1], points[i]);
  return length;
}

void logNullPointer() { LogWarning(String(u"NULL POINTER ERROR")); }

namespace {
// The fixed assets of the windows, kept by one reference each.
Memc<CacheRef<Image>> preloadImages;
CacheRef<Image> cursorImage;  // the one the mouse shows
// The kind last set with success; -1 until then. It counts only while cursorImage holds an image.
Int cursorKind = -1;
Memc<CacheRef<TextStyle>> preloadStyles;
}  // namespace

void preloadGuiAssets() {
  static const UID images[] = {
      AssetIds::Image::preload_image1,  AssetIds::Image::preload_image2,  AssetIds::Image::preload_image3,  AssetIds::Image::preload_image4,
      AssetIds::Image::preload_image5,  AssetIds::Image::preload_image6,  AssetIds::Image::preload_image7,  AssetIds::Image::preload_image8,
      AssetIds::Image::preload_image9,  AssetIds::Image::preload_image10, AssetIds::Image::preload_image11, AssetIds::Image::preload_image12,
      AssetIds::Image::preload_image13, AssetIds::Image::preload_image14, AssetIds::Image::preload_image15, AssetIds::Image::preload_image16,
      AssetIds::Image::preload_image17, AssetIds::Image::preload_image18, AssetIds::Image::preload_image19, AssetIds::Image::preload_image20,
      AssetIds::Image::preload_image21, AssetIds::Image::preload_image22, AssetIds::Image::preload_image23, AssetIds::Image::preload_image24,
      AssetIds::Image::preload_image25, AssetIds::Image::preload_image26, AssetIds::Image::preload_image27, AssetIds::Image::preload_image28,
      AssetIds::Image::preload_image29, AssetIds::Image::preload_image30, AssetIds::Image::preload_image31, AssetIds::Image::preload_image32,
      AssetIds::Image::preload_image33, AssetIds::Image::preload_image34, AssetIds::Image::preload_image35, AssetIds::Image::preload_image36,
      AssetIds::Image::preload_image37, AssetIds::Image::preload_image38, AssetIds::Image::preload_image39, AssetIds::Image::preload_image40,
      AssetIds::Image::preload_image41,
  };
  static const UID styles[] = {
      AssetIds::TextStyle::preload_style1,  AssetIds::TextStyle::preload_style2,  AssetIds::TextStyle::preload_style3,  AssetIds::TextStyle::preload_style4,
      AssetIds::TextStyle::preload_style5,  AssetIds::TextStyle::preload_style6,  AssetIds::TextStyle::preload_style7,  AssetIds::TextStyle::preload_style8,
      AssetIds::TextStyle::preload_style9,  AssetIds::TextStyle::preload_style10, AssetIds::TextStyle::preload_style11, AssetIds::TextStyle::preload_style12,
      AssetIds::TextStyle::preload_style13, AssetIds::TextStyle::preload_style14, AssetIds::TextStyle::preload_style15, AssetIds::TextStyle::preload_style16,
      AssetIds::TextStyle::preload_style17, AssetIds::TextStyle::preload_style18, AssetIds::TextStyle::preload_style19, AssetIds::TextStyle::preload_style20,
      AssetIds::TextStyle::preload_style21, AssetIds::TextStyle::preload_style22, AssetIds::TextStyle::preload_style23, AssetIds::TextStyle::preload_style24,
      AssetIds::TextStyle::preload_style25, AssetIds::TextStyle::preload_style26, AssetIds::TextStyle::preload_style27, AssetIds::TextStyle::preload_style28,
      AssetIds::TextStyle::preload_style29, AssetIds::TextStyle::preload_style30, AssetIds::TextStyle::preload_style31, AssetIds::TextStyle::preload_style32,
      AssetIds::TextStyle::preload_style33, AssetIds::TextStyle::preload_style34, AssetIds::TextStyle::preload_style35, AssetIds::TextStyle::preload_style36,
      AssetIds::TextStyle::preload_style37, AssetIds::TextStyle::preload_style38, AssetIds::TextStyle::preload_style39, AssetIds::TextStyle::preload_style40,
      AssetIds::TextStyle::preload_style41, AssetIds::TextStyle::preload_style42, AssetIds::TextStyle::preload_style43, AssetIds::TextStyle::preload_style44,
      AssetIds::TextStyle::preload_style45, AssetIds::TextStyle::preload_style46,
  };
  // Without this a second call would append every asset again and double the counts.
  releaseGuiAssets();
  for (const UID &id : images) preloadImages.New().set(id);
  for (const UID &id : styles) preloadStyles.New().set(id);
}

// cursorKind keeps its value here; the emptied cursorImage is enough to make the next setCursor do
// its work.
void releaseGuiAssets() {
  preloadImages.freeAll();
  preloadStyles.freeAll();
  cursorImage.clear();
}

// Any kind other than 1 shows the normal cursor.
void setCursor(Int kind) {
  const UID &id = kind == 1 ? AssetIds::Image::CursorRemove : AssetIds::Image::Cursor;
  // Nothing to do only if the kind matches, its image is still held and the mouse still shows that
  // image. The last test notices a cursor that was changed elsewhere.
  if (kind == cursorKind && cursorImage.is() && Mouse.record.image == cursorImage.get()) return;
  CacheRef<Image> image;
  // On failure the held image and kind stay as they were, so the next call tries again.
  if (!acquireOptional(image, id)) return;
  // The mouse switches to the new image before the assignment below lets go of the old one, so the
  // old one stays referenced while it is still shown.
  Mouse.setCursor(image.get(), VecI2(0, 0), true);
  // Held here while the mouse shows it, whether or not the mouse counts one of its own.
  cursorImage = image;
  cursorKind = kind;
}

// Counts the list's entries, one for each id asked for.
Int preloadedImages() { return preloadImages.count(); }
Int preloadedTextStyles() { return preloadStyles.count(); }
