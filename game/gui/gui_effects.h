#pragma once
// Small animations of the game's windows and minigames: a card that flips and shows another
// image, an object that slides by an offset and hides, an icon that flies to a point and pops, a
// number counting in a text, and a wobble of an object's size. Their owners start them and call
// update once a frame while they run. The flip, the slide, the count and the wobble keep real
// time, so they go on while the game stands; the flying icon keeps game time.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui_obj.h"
#include "engine/math/noise.h"
#include "engine/math/vec.h"

class GuiEffect {
 public:
  virtual ~GuiEffect() = default;
  virtual void update() = 0;
};

// The target narrows to nothing and opens mirrored, showing the swap image from half-way on.
class GUISpinEffect : public GuiEffect {
 public:
  Ko::CacheRef<Ko::Image> swapImage;
  Ko::Byte active = 0, swapped = 0;
  Ko::Dbl startTime = 0;
  Ko::Flt duration = 0, width = 0;
  Ko::Vec2 centre;
  Ko::GuiObj *target = nullptr;

  // The swap image is shown by an image control; null keeps the target's.
  void start(Ko::GuiObj &target, Ko::Flt duration, Ko::Image *swapImage);
  void update() override;
};

// After its delay the target shows and slides by the offset over the duration, then goes back to
// where it began and hides.
class GuiFloatingText : public GuiEffect {
 public:
  Ko::Vec2 startPos;
  Ko::Dbl startTime = 0;
  Ko::Vec2 offset;
  Ko::Flt duration = 0;
  Ko::GuiObj *target = nullptr;
  Ko::Byte active = 0;

  void start(Ko::GuiObj &target, const Ko::Vec2 &offset, Ko::Flt duration, Ko::Flt delay);
  void update() override;
};

// An image launched in a random direction that steers to the target point, growing as it comes
// near, then pops; the motion is a step a frame. Its completion runs once, when the pop ends or
// the time runs out.
class GuiImageTween : public GuiEffect {
 public:
  Ko::CacheRef<Ko::Image> image;
  void (*completion)() = nullptr;
  Ko::Vec2 target, position;
  Ko::Dbl startTime = 0;
  Ko::Byte flying = 0, popping = 0;
  Ko::Dbl popStartTime = 0;
  Ko::Vec2 velocity;
  Ko::Flt startDistance = 0;
  Ko::Flt acceleration = 0.015f;
  Ko::Flt maxSpeed = 0.04f;
  Ko::Flt arrivalDistance = 0.04f;
  Ko::Flt launchSpeed = 2.8f;
  Ko::Flt startSize = 0.06f;
  Ko::Flt endSize = 0.12f;
  Ko::Flt popDuration = 0.5f;
  Ko::Flt side = 0;  // of the square drawn last

  // Speeds are percents of a unit a frame.
  void start(Ko::Image *image, const Ko::Vec2 &from, const Ko::Vec2 &target, void (*completion)(), Ko::Flt size,
             Ko::Flt accelerationPercent, Ko::Flt maxSpeedPercent, Ko::Flt arrivalDistance, Ko::Flt popDuration);
  Ko::Bool isRunning() const { return flying || popping; }
  void update() override;

 private:
  void drawAt(Ko::Flt side);
  void finish();
};

// The text counts from one value to another, with a number of decimals and a suffix.
class GuiNumberTween : public GuiEffect {
 public:
  Ko::Text *target = nullptr;
  Ko::Byte active = 0;
  Ko::Flt from = 0, to = 0;
  Ko::Int precision = 0;
  Ko::Dbl startTime = 0;
  Ko::Flt duration = 0;
  Ko::String suffix;
  void (*completion)() = nullptr;

  void start(Ko::Text &target, Ko::Flt from, Ko::Flt to, void (*completion)(), Ko::Flt duration, Ko::Flt delay,
             Ko::Int precision, const Ko::String &suffix);
  void update() override;
};

// The target's size (mode 0) or its text style's text size (mode 1) wobbles about where it began.
class GuiObjNoise : public GuiEffect {
 public:
  Ko::SimplexNoise noise{0x51D3u};
  Ko::GuiObj *target = nullptr;
  Ko::Int mode = 0;
  Ko::Vec2 base;
  Ko::Flt amplitude = 0, frequency = 0;

  void start(Ko::GuiObj &target, Ko::Flt amplitude, Ko::Flt frequency, Ko::Int mode);
  void update() override;
};
