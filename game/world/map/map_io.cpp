/*
 * Gives the map's records their image lookup and end-tag check: a missing image is only a warning
 * that leaves the reference empty, while a wrong tag goes through Fail and comes back as false.
 */
#include "game/world/map/map_io.h"

#include "engine/core/cache.h"
#include "engine/graphics/image.h"
#include "game/base/game_log.h"

using namespace Ko;

void MapIo::SetImage(CacheRef<Image> &image, const UID &id) {
  Image *found = id.valid() ? Images.acquire(id) : nullptr;
  if (id.valid() && !found) LogWarning(String(u"Image not found: ") + id.toText());
  if (found) {
    image.set(found);  // the new reference is taken before the old one goes
    Images.releaseRef(found);
  } else {
    image.clear();
  }
}

Bool MapIo::Fail(const Char8 *tag) {
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}

Bool MapIo::EndTag(File &f, const Char8 *tag) {
  // After an earlier read failure nothing more is read and the check fails at once.
  const String read = f.ok ? f.getStr() : String();
  if (!f.ok || !Equal(read, tag)) return Fail(tag);
  return true;
}
