/*
 * Drives the animations from the clock: start records the target and the beginning, and each
 * update works out the present state from the time passed, so a skipped frame does no harm to
 * them. The flying image differs, as its velocity and position build up from update to update.
 * Targets are held as plain pointers and must outlive the run. A wobble has no end of its own,
 * while the others clear their flags when done.
 */
#include "game/gui/gui_effects.h"

#include <cmath>

#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"

using namespace Ko;

namespace {

Vec2 LeftTop(const GuiObj &o) { return Vec2(o.rect_.min.x, o.rect_.max.y); }
}  // namespace

// GUISpinEffect.
void GUISpinEffect::start(GuiObj &t, Flt d, Image *swap) {
  target = &t;
  startTime = Time.now();
  duration = d;
  width = t.rect_.w();
  centre = t.rect_.center();
  swapImage.set(swap);
  active = 1;
  swapped = 0;
}

void GUISpinEffect::update() {
  if (!active || !target) return;
  Dbl now = Time.now();
  Dbl t = now - startTime;
  // One full cosine turn: a width of 0.4 over 2 seconds is 0 at 0.5, -0.4 at 1 and 0.4 again at 2.
  target->size(Flt(std::cos(t * 2 * PiD / duration) * width), target->rect_.h());
  if (t > duration * 0.5 && !swapped) {
    if (swapImage && target->kind == GO_IMAGE) static_cast<GuiImage *>(target)->setImage(swapImage);
    swapped = 1;
  }
  if (now > startTime + duration) {
    target->size(width, target->rect_.h());
    active = 0;
    swapImage.clear();
  }
  target->moveCenterTo(centre);
}

// GuiFloatingText.
void GuiFloatingText::start(GuiObj &t, const Vec2 &o, Flt d, Flt delay) {
  target = &t;
  offset = o;
  duration = d;
  // The delay puts the start in the future, so update sees a negative time and keeps the target
  // hidden until then.
  startTime = Time.now() + delay;
  startPos = LeftTop(t);
  active = 1;
}

void GuiFloatingText::update() {
  if (!active || !target) return;
  Dbl t = Time.now() - startTime;
  if (t < 0) {
    target->hide();
    return;
  }
  target->show();
  target->moveLeftTopTo(startPos + offset * Flt(t / duration));
  if (t > duration) {
    target->moveLeftTopTo(startPos);
    target->hide();
    active = 0;
  }
}

// GuiImageTween.
void GuiImageTween::start(Image *img, const Vec2 &from, const Vec2 &to, void (*done)(), Flt size, Flt accelerationPercent,
                          Flt maxSpeedPercent, Flt arrival, Flt pop) {
  image.set(img);
  position = from;
  target = to;
  completion = done;
  acceleration = accelerationPercent * 0.01f;
  maxSpeed = maxSpeedPercent * 0.01f;
  arrivalDistance = arrival;
  popDuration = pop;
  startSize = size * 0.6f;
  endSize = size * 1.4f;
  flying = 1;
  popping = 0;
  startTime = Time.gameTime();
  velocity = Random.randomVec2(-1, 1) * launchSpeed;
  startDistance = (target - position).length();
}

void GuiImageTween::drawAt(Flt s) {
  side = s;
  if (image) image->draw(Rect(position.x - s * 0.5f, position.y - s * 0.5f, position.x + s * 0.5f, position.y + s * 0.5f));
}

void GuiImageTween::finish() {
  // The flags are cleared before the completion runs, so it may start this tween again.
  flying = popping = 0;
  if (completion) completion();
}

void GuiImageTween::update() {
  if (!isRunning()) return;
  Dbl now = Time.gameTime();
  if (flying) {
    Vec2 d = target - position;
    d.normalize();
    velocity += d * acceleration;
    // The cap also applies to the launch speed: a launch faster than maxSpeed keeps mainly its
    // direction from the first update on.
    if (velocity.length() > maxSpeed) {
      velocity.normalize();
      velocity *= maxSpeed;
    }
    position += velocity;
    Flt distance = (target - position).length();
    // The side shrinks with the distance left: for sizes 0.06 to 0.14 and a start 1 away, half-way
    // gives 0.5 * 0.08 + 0.06 = 0.10.
    Flt s = distance < startSize       ? startSize
            : distance > startDistance ? endSize
                                       : distance * (endSize - startSize) / startDistance + startSize;
    drawAt(s);
    if (distance <= arrivalDistance || now > startTime + 1) {
      flying = 0;
      popping = 1;
      popStartTime = now;
    }
  }
  if (popping) {
    Dbl p = now - popStartTime;
    // The pop begins at about 0.71 of endSize, peaks at a third of popDuration and reaches 0 at
    // its end.
    drawAt(Flt(std::cos(p * 3 * PiD / 4 / popDuration - PiD / 4)) * endSize);
    if (p >= popDuration) {
      finish();
      return;
    }
  }
  // Ends a tween whose updates paused so long that the pop has only just begun.
  if (isRunning() && now >= startTime + popDuration + 3) finish();
}

// GuiNumberTween.
void GuiNumberTween::start(Text &t, Flt f, Flt tt, void (*done)(), Flt d, Flt delay, Int decimals, const String &s) {
  target = &t;
  from = f;
  to = tt;
  completion = done;
  duration = d;
  precision = decimals;
  suffix = s;
  active = 1;
  startTime = Time.now() + delay;
}

void GuiNumberTween::update() {
  if (!active || !target) return;
  Dbl t = Time.now() - startTime;
  Dbl f = t / duration;
  // During the delay the text stands at the first value.
  if (f < 0) f = 0;
  if (t > duration) {
    target->set(FormatReal(to, precision) + suffix);
    active = 0;
    if (completion) completion();
    return;
  }
  target->set(FormatReal(from + (to - from) * f, precision) + suffix);
}

// GuiObjNoise.
void GuiObjNoise::start(GuiObj &t, Flt amp, Flt freq, Int m) {
  target = &t;
  amplitude = amp;
  frequency = freq;
  mode = m;
  if (m == 1) {
    const TextStyle *s = t.kind == GO_TEXT ? static_cast<Text &>(t).style() : nullptr;
    base = s ? s->size : Vec2();
  } else {
    base = t.rect_.size();
  }
}

void GuiObjNoise::update() {
  if (!target) return;
  Dbl now = Time.now();
  // Sine and cosine feed the noise, so the wobble repeats every 2 pi / frequency seconds, with
  // width and height out of step.
  Flt x = noise.noise(std::sin(now * frequency)) * amplitude + base.x;
  Flt y = noise.noise(std::cos(now * frequency)) * amplitude + base.y;
  if (mode == 1) {
    if (target->kind == GO_TEXT)
      if (TextStyle *s = static_cast<Text *>(target)->textStyle.get()) s->size = Vec2(x, y);
  } else {
    target->size(x, y);
  }
}
