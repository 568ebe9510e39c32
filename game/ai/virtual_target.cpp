#include "game/ai/virtual_target.h"

#include <cmath>

#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/text_style.h"
#include "engine/math/rect.h"
#include "game/ai/record_io.h"
#include "game/frame/settings.h"
#include "game/objects/object_hooks.h"
#include "game/objects/part_assets.h"
#include "game/script/game_links.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char TargetTag[] = u"VirtualTarget";
// A name and the oldest record: version, position and tag.
constexpr Int LeastEntry = LeastText + 4 + 12 + LeastText;
}  // namespace

VirtualTarget::VirtualTarget() { setId(UID().makeNew()); }

Int VirtualTarget::roomId() const { return objectHooks.roomAt ? objectHooks.roomAt(position) : -1; }

void VirtualTarget::draw() const {
  Vec2 at;
  if (!PosToScreen(position, at)) return;
  if (const Image *icon_image = image.get()) {
    const Flt s = userSettings.iconSize;
    const Flt top = at.y + 0.015f * Flt(std::sin(Time.appTime()));
    icon_image->draw(Rect(at.x - s / 2, top, at.x + s / 2, top + s));
  }
  if (label.is()) drawText(at.x, at.y - 0.015f, label());
}

Bool VirtualTarget::save(File &f) const {
  Put(f, Int(1));
  Put(f, explored);
  Put(f, position);
  f.putStr(TargetTag);
  return f.ok;
}

Bool VirtualTarget::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 0) Get(f, position);
  if (f.ok && version == 1) {
    Get(f, explored);
    Get(f, position);
  }
  return ReadEndTag(f, TargetTag);
}

VirtualTarget &virtualTarget(const String &name) {
  VirtualTarget &target = *virtualTargets.getOrCreate(name);
  target.name = name;
  return target;
}

VirtualTarget &newVirtualTarget(const Vec &at) {
  VirtualTarget &target = virtualTarget(UID().makeNew().toText());
  target.position = at;
  return target;
}

void removeVirtualTarget(const String &name) { virtualTargets.removeKey(name); }

void drawVirtualTargets() {
  for (Int i = 0; i < virtualTargets.count(); ++i) virtualTargets[i].draw();
}

Bool saveVirtualTargets(File &f) {
  Put(f, Int(virtualTargets.count()));
  for (Int i = 0; i < virtualTargets.count(); ++i) {
    f.putStr(virtualTargets.key(i));
    if (!virtualTargets[i].save(f)) return false;
  }
  return f.ok;
}

Bool loadVirtualTargets(File &f) {
  virtualTargets.clear();
  Int count = 0;
  Get(f, count);
  if (!CountFits(f, count, LeastEntry)) {
    LogWarning(String(u"Loading failed at data: ") + TargetTag);
    return false;
  }
  for (Int i = 0; i < count; ++i) {
    const String name = f.getStr();
    if (!f.ok || !virtualTarget(name).load(f)) {
      virtualTargets.clear();
      return false;
    }
  }
  return true;
}
