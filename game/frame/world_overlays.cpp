/*
 * Runs the short-lived overlays on top of the world: floating texts, titles, bubbles with icons or
 * animated strips, and timed screen texts. Other code queues requests in worldShows, and
 * takeWorldShows turns them into entries of the overlay lists before each update or draw of texts
 * and bubbles. Every entry counts its life down in seconds and is removed from its list once that
 * has run out. Texts and bubbles follow real time, the screen texts game time.
 */
#include "game/base/world_overlays.h"

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/math/random.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/settings.h"
#include "game/base/world_mouse.h"
#include "game/characters/world_shows.h"

using namespace Ko;

namespace {
Flt RealStep() { return Flt(Time.step()); }

Byte ColourByte(Flt c) {
  // Rounds to the nearest step, so 0.5 becomes 128. The clamp is needed because a fade can push a
  // channel below 0 or above 1.
  const Int v = Int(c * 255 + 0.5f);
  return Byte(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The style of the id copied in, or the default style when the archive lacks it.
void CopyStyle(TextStyle &to, const UID &id) {
  CacheRef<TextStyle> style;
  to = acquireOptional(style, id) ? *style : TextStyle();
}

void Start(WorldFloatingText &t, const String &shown, Bool styled) {
  // One second of life, during which the text drifts by 0.2 in y. Old keys are cleared so that
  // none from an earlier use can change the motion.
  t.life = 1.0f;
  t.text = shown;
  t.offset = Vec2();
  t.keys.clear();
  t.motion = FloatingTextKey();
  t.motion.velocityY = 0.2f;
  // Without styled, the style and colour already in the text stay as they are.
  if (styled) {
    CopyStyle(t.style, AssetIds::TextStyle::overlay_floatingText);
    const Color &c = t.style.color;
    t.colour = Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
  }
}
}  // namespace

void WorldFloatingText::startOnScreen(const String &shown, const Vec2 &at, Bool styled) {
  Start(*this, shown, styled);
  screenPos = at;
  atWorld = 0;
}

void WorldFloatingText::startAtWorldPos(const String &shown, const Vec &at, Bool styled) {
  Start(*this, shown, styled);
  worldPos = at;
  atWorld = 1;
}

void WorldFloatingText::startTitle(const String &shown, const Vec2 &at, Flt scale) {
  life = 5.0f;
  text = shown;
  screenPos = at;
  atWorld = 0;
  offset = Vec2();
  motion = FloatingTextKey();
  CopyStyle(style, AssetIds::TextStyle::overlay_title);
  colour = Vec4(177 / 255.0f, 170 / 255.0f, 114 / 255.0f, 1);
  keys.clear();
  FloatingTextKey &fade = keys.New();
  // Key times are measured in life left. The title stands still for four seconds, then this key
  // takes over at one second left and lowers alpha from 1 to 0 by the end.
  fade.time = 1.0f;
  fade.alpha = -1;
  // Must follow CopyStyle, which overwrites the size.
  style.size = style.size * scale;
}

Bool WorldFloatingText::update(Flt dt) {
  life -= dt;
  // A key falls due when life drops below its time; it becomes the current motion and is removed,
  // so it fires once. Walking backwards keeps the remaining indices valid, and if several fall due
  // in one step, the one with the lowest index stays in force.
  for (Int i = keys.count() - 1; i >= 0; --i)
    if (keys[i].time > life) {
      motion = keys[i];
      keys.remove(i, true);
    }
  offset += Vec2(motion.velocityX, motion.velocityY) * dt;
  // The colour is kept in floats and turned into bytes only for the style, so small changes per
  // frame are not lost to rounding.
  colour += Vec4(motion.red, motion.green, motion.blue, motion.alpha) * dt;
  style.color = Color(ColourByte(colour.x), ColourByte(colour.y), ColourByte(colour.z), ColourByte(colour.w));
  return life > 0;
}

Bool WorldFloatingText::update() { return update(RealStep()); }

Bool WorldFloatingText::draw() {
  // A text whose world position has no place on the screen is not drawn, but its life goes on
  // running.
  if (atWorld && !PosToScreen(worldPos, screenPos)) return false;
  const Vec2 at = screenPos + offset;
  style.drawText(at.x, at.y, text());
  return true;
}

void AnimatedStrip::set(const UID &imageId, Int frameCount, Flt framesPerSecond, Bool randomStart, Bool backAndForth) {
  acquireOptional(image, imageId);
  frames = frameCount;
  speed = framesPerSecond;
  pingPong = backAndForth;
  // Without randomStart the position is left alone, so a strip that is set again goes on from
  // where it was.
  if (randomStart) position = Random.randomFloat(0, 10);
}

Int AnimatedStrip::frame() const {
  if (frames <= 0) return 0;
  // Back and forth over 4 frames gives a cycle of 7: positions 0 to 6 show frames 0, 1, 2, 3, 3,
  // 2, 1. The plain cycle is 0, 1, 2, 3.
  const Int cycle = pingPong ? 2 * frames - 1 : frames;
  Int k = Int(position) % cycle;
  // The remainder of a negative position is negative, as with a negative speed; adding the cycle
  // brings it back into range.
  if (k < 0) k += cycle;
  return pingPong && k >= frames ? cycle - k : k;
}

void AnimatedStrip::draw(const Rect &rect) {
  // Drawing is what moves the strip on, so it should be drawn once per frame; a second draw would
  // double its speed.
  position += RealStep() * speed;
  if (!image.is() || frames <= 0) return;
  const Flt f = Flt(frame());
  // The frames lie side by side in the image: frame 1 of 4 covers the part from 0.25 to 0.5 of the
  // width.
  image->drawPart(rect, Rect(f / frames, 0, (f + 1) / frames, 1));
}

void Bubble::setEmote(const CacheRef<Image> &image, const Vec &at, const CacheRef<Image> &frame) {
  worldPos = at;
  atWorld = 1;
  life = 1.0f;
  icon = image;
  background = frame;
}

void Bubble::setAnimated(const AnimatedStrip &from, const Vec &at, const CacheRef<Image> &frame) {
  worldPos = at;
  atWorld = 1;
  animated = 1;
  life = 1.0f;
  // The bubble gets its own strip with its own position, so bubbles made from one strip run
  // independently.
  strip = from;
  background = frame;
}

Bool Bubble::update() {
  life -= RealStep();
  return life > 0;
}

void Bubble::draw() {
  if (atWorld) PosToScreen(worldPos, screenPos);
  const Flt s = userSettings.iconSize;
  // The offset shrinks with life: 0.2 at the start, 0.1 at half life and 0 at the end.
  const Vec2 c(screenPos.x, screenPos.y - life * 0.2f);
  const Rect square(c.x - s / 2, c.y - s / 2, c.x + s / 2, c.y + s / 2);
  if (background.is()) background->draw(square);
  if (animated) strip.draw(square);
  else if (icon.is()) icon->draw(square);
}

void showAnimatedBubble(const UID &strip, Int frames, Flt speed, Bool pingPong, const Vec &at) {
  AnimatedStrip run;
  run.set(strip, frames, speed, false, pingPong);
  bubbles.New().setAnimated(run, at, CacheRef<Image>());
}

void showEmote(const UID &icon, const Vec &at) {
  CacheRef<Image> image;
  // An invalid id leaves the image empty, and the bubble then draws no icon.
  if (icon.valid()) image = icon;
  bubbles.New().setEmote(image, at, {});
}

void takeWorldShows() {
  for (Int i = 0; i < worldShows.count(); ++i) {
    const WorldShow &s = worldShows[i];
    switch (s.kind) {
      case WorldShow::Kind::Emote: bubbles.New().setEmote(s.image, s.at, {}); break;
      case WorldShow::Kind::Strip: showAnimatedBubble(s.strip, s.frames, s.speed, s.pingPong, s.at); break;
      case WorldShow::Kind::Text: floatTextAt(s.text, s.at); break;
    }
  }
  // Clearing the queue makes each request show once. Both updates and draws call this, so a
  // request made after the update still appears in the same frame, and a call with nothing queued
  // does nothing.
  worldShows.clear();
}

void updateFloatingTexts() {
  takeWorldShows();
  for (Int i = floatingTexts.count() - 1; i >= 0; --i)
    if (!floatingTexts[i].update()) floatingTexts.remove(i, true);
}

void updateBubbles() {
  takeWorldShows();
  for (Int i = bubbles.count() - 1; i >= 0; --i)
    if (!bubbles[i].update()) bubbles.remove(i, true);
}

void freeOverlays() {
  // The queue is freed too; otherwise requests still waiting would turn into overlays at the next
  // update or draw.
  worldShows.freeAll();
  floatingTexts.freeAll();
  bubbles.freeAll();
}

void drawFloatingTexts() {
  takeWorldShows();
  for (Int i = 0; i < floatingTexts.count(); ++i) floatingTexts[i].draw();
}

void drawBubbles() {
  takeWorldShows();
  for (Int i = 0; i < bubbles.count(); ++i) bubbles[i].draw();
}

void drawScreenTexts() {
  const Flt dt = Flt(Time.gameStep());
  for (Int i = screenTexts.count() - 1; i >= 0; --i) {
    // Each text is drawn before its time is tested, so it still shows in the frame in which it
    // runs out. The reference must not be used after the removal.
    ScreenText &t = screenTexts[i];
    t.seconds -= dt;
    Ko::drawText(t.pos.x, t.pos.y, t.text());
    if (t.seconds < 0) screenTexts.remove(i, true);
  }
}
