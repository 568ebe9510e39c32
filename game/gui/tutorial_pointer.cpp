#include "game/gui/tutorial_pointer.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/script/game_links.h"

using namespace Ko;

TutorialPointer Tutorial;

namespace {
const Char8 TutorialTag[] = "Tutorial";

Bool Failed() {
  LogWarning(String(u"Loading failed at data: ") + TutorialTag);
  return false;
}

Bool TagRead(File &f) { return f.ok && Equal(f.getStr(), TutorialTag); }

// The fewest bytes one stored arrow takes: its version and the end tag's length byte.
constexpr Long LeastArrowBytes = 5;

Bool LoadArrows(File &f, Memc<TutorialArrow> &arrows) {
  UInt count = 0;
  f.getUInt(count);
  if (!f.ok || Long(count) > f.left() / LeastArrowBytes) {
    arrows.clear();
    f.ok = false;
    return Failed();
  }
  arrows.setNum(Int(count));
  for (TutorialArrow &a : arrows) {
    Int version = 0;
    f.get(&version, 4);
    if (version == 1) {
      f.get(&a.arrow, 4);
      f.get(&a.subArrow, 4);
      f.getStr(a.text);
    }
    if (!TagRead(f)) {
      arrows.clear();
      return Failed();
    }
  }
  if (f.ok) return true;
  arrows.clear();
  return false;
}
}  // namespace

Bool TutorialPointer::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  if (f.ok && version >= 0 && version <= 2) {
    f.get(&flagA, 1);
    f.get(&blocking, 1);
    f.get(&rect, 16);
    f.get(&shown, 1);
    f.get(&flagB, 1);
    f.get(&flagC, 1);
    Byte skipped[16];
    if (version == 1) f.get(skipped, 16);
    if (version == 2) {
      LoadArrows(f, arrows);
      f.get(skipped, 16);
    }
    if (f.ok) picture = CacheRef<Image>(AssetIds::Image::tutorial_pointer);
  }
  if (!TagRead(f)) return Failed();
  return true;
}
