/*
 * Keeps named points in a map from name to pooled object, draws them and moves them to and from a
 * save stream. get takes an object from the retired list first and from the pool second; remove
 * and clear hand it back to the retired list, and only freeAll gives up the pool. Loading empties
 * the map, then has get make the target of each stored name, which reads its own record.
 */
#include "game/ai/virtual_target.h"

#include <cmath>

#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/text_style.h"
#include "engine/math/rect.h"
#include "game/ai/record_io.h"
#include "game/base/settings.h"
#include "game/objects/display_lookups.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char TargetTag[] = u"VirtualTarget";
// A name and the oldest record: version, position and tag.
constexpr Int LeastEntry = LeastText + 4 + 12 + LeastText;
}  // namespace

Int VirtualTarget::roomId() const { return roomIdUnder(position); }

void VirtualTarget::draw() const {
  Vec2 at;
  if (!PosToScreen(position, at)) return;
  if (const Image *icon_image = image.get()) {
    const Flt s = userSettings.iconSize;
    // The edge the icon grows from by its size; the sine shifts it by at most 0.015 either way.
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
  // An unknown version reads no fields, and version 0 leaves explored as it was.
  if (f.ok && version == 0) Get(f, position);
  if (f.ok && version == 1) {
    Get(f, explored);
    Get(f, position);
  }
  return ReadEndTag(f, TargetTag);
}

VirtualTarget *VirtualTargets::find(const String &name) const {
  VirtualTarget *const *found = byName_.find(name);
  return found ? *found : nullptr;
}

VirtualTarget &VirtualTargets::get(const String &name) {
  if (VirtualTarget *found = find(name)) return *found;
  VirtualTarget *target = nullptr;
  if (retired_.count()) {
    target = retired_.last();
    retired_.removeLast();
  } else {
    target = &pool_.New();
  }
  // An id of its own, so that references tell it from the target that was here before.
  target->setId(UID().makeNew());
  target->name = name;
  *byName_.getOrCreate(name) = target;
  return *target;
}

VirtualTarget &VirtualTargets::add(const Vec &at) {
  VirtualTarget &target = get(UID().makeNew().toText());
  target.position = at;
  return target;
}

// Leaves the map entry alone: the caller must drop it, or the name would go on finding a blank
// target.
void VirtualTargets::retire(VirtualTarget &target) {
  target.setId(UID());
  target.name.clear();
  target.label.clear();
  target.image.clear();
  target.position = Vec();
  target.explored = 0;
  retired_.add(&target);
}

void VirtualTargets::remove(const String &name) {
  Int index = 0;
  if (VirtualTarget *const *found = byName_.findIndex(name, index)) {
    retire(**found);
    // By index, since the name passed in may be the target's own, which retire has just emptied.
    byName_.removeAt(index);
  }
}

void VirtualTargets::clear() {
  for (Int i = 0; i < byName_.count(); ++i) retire(*byName_[i]);
  byName_.clear();
}

void VirtualTargets::freeAll() {
  // The map and the retired list point into the pool, so they go before it.
  byName_.freeAll();
  retired_.freeAll();
  pool_.freeAll();
}

void VirtualTargets::draw() const {
  for (Int i = 0; i < byName_.count(); ++i) byName_[i]->draw();
}

Bool VirtualTargets::save(File &f) const {
  Put(f, Int(byName_.count()));
  for (Int i = 0; i < byName_.count(); ++i) {
    f.putStr(byName_.key(i));
    if (!byName_[i]->save(f)) return false;
  }
  return f.ok;
}

Bool VirtualTargets::load(File &f) {
  clear();
  Int count = 0;
  Get(f, count);
  if (!CountFits(f, count, LeastEntry)) {
    LogWarning(String(u"Loading failed at data: ") + TargetTag);
    return false;
  }
  for (Int i = 0; i < count; ++i) {
    const String name = f.getStr();
    if (!f.ok || !get(name).load(f)) {
      // get has entered the target before its record is read, so this takes out the half-read one
      // together with the earlier ones.
      clear();
      return false;
    }
  }
  return true;
}
