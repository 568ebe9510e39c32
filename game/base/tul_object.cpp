/*
 * Finds an object's screen position through the view's hook, and stores menu entries as a version,
 * the fields and an end tag. The save and load of an entry must keep the same field order.
 */
#include "game/base/tul_object.h"

#include "engine/io/file.h"
#include "game/base/part_assets.h"

using namespace Ko;

Vec2 TulObject::screenPos() const { return TulPosToScreen ? TulPosToScreen(pos()) : Vec2(); }

namespace {
const Char CommandTag[] = u"Command";
}

// target is not written, so load leaves it as it was.
Bool CentextMenuElem::save(File &f) const {
  const Int version = 1;
  f.put(&version, 4);
  f.putStr(key);
  f.put(&action, 4);
  f.putUID(icon.id());
  f.putStr(label);
  if (!param.save(f)) return false;
  f.putStr(CommandTag);
  return f.ok;
}

Bool CentextMenuElem::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  if (!f.ok) return ReadEndTag(f, CommandTag);
  if (version == 0 || version == 1) {
    if (version == 1) f.getStr(key);
    f.get(&action, 4);
    const UID iconId = f.getUID();
    f.getStr(label);
    if (!f.ok) return ReadEndTag(f, CommandTag);
    // A record cut before this point keeps its old icon.
    SetStoredImage(icon, iconId);
    if (!param.load(f)) return false;
  }
  return ReadEndTag(f, CommandTag);
}
