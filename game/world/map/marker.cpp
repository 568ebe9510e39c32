#include "game/world/map/marker.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/script/game_links.h"
#include "game/world/map/map_io.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

namespace {
const Char MarkerTag[] = u"Marker";

void SetStyleAndSymbol(Marker &m) {
  CacheRef<TextStyle> fixed(AssetIds::TextStyle::world_marker);
  m.style = *fixed;
  m.frame.set(AssetIds::Image::world_markerFrame);
  m.phase = Random.unitFloat();
}
}  // namespace

Marker::Marker() { phase = Random.unitFloat(); }

void Marker::place(const Vec2 &where, const String &label) {
  text = label;
  position = where;
  SetStyleAndSymbol(*this);
  imageId = AssetIds::Image::world_markerPicture;
  picture.set(imageId);
}

Bool Marker::save(File &f) const {
  Put<Int>(f, 1);
  f.putStr(name);
  Put(f, position);
  f.putStr(text);
  Put(f, color);
  Put(f, size);
  Put(f, showFrom);
  Put(f, showTo);
  f.put(imageId.b, 16);
  f.putStr(MarkerTag);
  return true;
}

Bool Marker::load(File &f) {
  Int version = Get<Int>(f);
  if (version == 0 || version == 1) {
    f.getStr(name);
    position = Get<Vec2>(f);
    f.getStr(text);
    color = Get<Color>(f);
    size = Get<Flt>(f);
    showFrom = Get<Flt>(f);
    showTo = Get<Flt>(f);
    if (version == 1) {
      f.get(imageId.b, 16);
      if (f.ok) MapIo::SetImage(picture, imageId);
    }
  }
  SetStyleAndSymbol(*this);
  if (!f.ok || !Equal(f.getStr(), MarkerTag)) {
    LogWarning(String(u"Loading failed at data: ") + MarkerTag);
    return false;
  }
  return true;
}
