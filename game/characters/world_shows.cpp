/*
 * Each call appends one entry to the shared worldShows list, sets its kind and fills the fields
 * that kind uses; the others keep their defaults.
 */
#include "game/characters/world_shows.h"

using namespace Ko;

void queueEmote(const CacheRef<Image> &image, const Vec &at) {
  WorldShow &s = worldShows.New();
  s.kind = WorldShow::Kind::Emote;
  s.image = image;
  s.at = at;
}

void queueEmote(const UID &icon, const Vec &at) {
  // An invalid id still queues an entry, its image left empty.
  CacheRef<Image> image;
  if (icon.valid()) image = icon;
  queueEmote(image, at);
}

void queueStrip(const UID &strip, Int frames, Flt speed, Bool pingPong, const Vec &at) {
  WorldShow &s = worldShows.New();
  s.kind = WorldShow::Kind::Strip;
  s.strip = strip;
  s.frames = frames;
  s.speed = speed;
  s.pingPong = pingPong;
  s.at = at;
}

void queueFloatingText(const String &text, const Vec &at) {
  WorldShow &s = worldShows.New();
  s.kind = WorldShow::Kind::Text;
  s.text = text;
  s.at = at;
}
