/*
 * Writes a requirement as a version 4 record and reads versions 1 to 4 back, branching where an
 * older layout differs.
 */
#include "game/ai/requirement.h"

#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/base/part_assets.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char RequirementTag[] = u"Requirement";
}  // namespace

Bool Requirement::save(File &f) const {
  Put(f, Int(4));
  f.putStr(text);
  f.putStr(name);
  f.putStr(secondText);
  Put(f, value);
  Put(f, kind);
  Put(f, icon);
  f.putStr(RequirementTag);
  return f.ok;
}

Bool Requirement::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version >= 1 && version <= 4) {
    f.getStr(text);
    if (version == 1) {
      f.getStr();  // the icon's name
      f.getStr();
    } else {
      f.getStr(name);
      f.getStr(secondText);
      // Version 2 holds a text here and versions 3 and 4 the float; the text is read only to move
      // the stream on.
      if (version == 2) f.getStr();
      else Get(f, value);
    }
    Get(f, kind);
    if (version == 4) Get(f, icon);
  }
  return ReadEndTag(f, RequirementTag);
}
