/*
 * Fills, saves and restores a single impression and adds up a list of them. Text and colour are
 * not stored: loading derives them from the key and the negative flag.
 */
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/base/lang_texts.h"
#include "game/base/part_assets.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char Tag[] = u"Impression";

String OpinionText(const String &key) { return langTexts.get(String(u"opinion.") + key, false); }
}  // namespace

void Impression::set(const String &opinion, const String &about, Flt change, Bool complaint) {
  key = opinion;
  value = change;
  text = OpinionText(key);
  detail = about;
  negative = complaint ? 1 : 0;
  if (negative) colour = Red;
}

Bool Impression::save(File &f) const {
  Put(f, Int(2));
  f.putStr(key);
  Put(f, value);
  Put(f, weight);
  f.putStr(detail);
  Put(f, negative);
  f.putStr(Tag);
  return f.ok;
}

Bool Impression::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && (version == 1 || version == 2)) {
    f.getStr(key);
    Get(f, value);
    Get(f, weight);
    f.getStr(detail);
    // Version 1 lacks this flag, so the value already in the object decides the colour.
    if (version == 2) Get(f, negative);
    text = OpinionText(key);
    colour = negative ? Red : Green;
  }
  return ReadEndTag(f, Tag);
}

// Each value loses its fraction before adding: 0.6 and 0.6 give 0, 2.9 and -1.5 give 1.
Int impressionSum(const Memx<Impression> &impressions) {
  Int sum = 0;
  for (Int i = 0; i < impressions.count(); ++i) sum += Int(impressions[i].value);
  return sum;
}
