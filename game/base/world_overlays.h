#pragma once
// Small records drawn over the world and the screen: floating texts that rise and fade, bubbles
// with an icon or an animated strip over a world point, and the strips themselves (a sheet of
// frames side by side). The game frame keeps their lists: the play-like modes' overlay tick
// ages them, the game state's draw draws them after the world.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

// A change that takes over a floating text's motion once its life drops below `time`.
struct FloatingTextKey {
  Ko::Flt time = 0;
  Ko::Flt reserved0 = 0;
  Ko::Flt velocityX = 0, velocityY = 0;  // screen units a second
  Ko::Flt reserved1 = 0, reserved2 = 0;
  Ko::Flt red = 0, green = 0, blue = 0, alpha = 0;  // colour change a second
};

class WorldFloatingText {
 public:
  Ko::String text;
  Ko::Flt life = 0;  // seconds left
  Ko::Vec2 screenPos, offset;
  Ko::Vec worldPos;
  Ko::Byte atWorld = 0;
  Ko::TextStyle style;
  Ko::Vec4 colour = Ko::Vec4(0, 0, 0, 1);
  FloatingTextKey motion;
  Ko::Memc<FloatingTextKey> keys;

  // A second's rise from the screen point; styled: the floating-text style and its colour.
  void startOnScreen(const Ko::String &shown, const Ko::Vec2 &at, Ko::Bool styled);
  void startAtWorldPos(const Ko::String &shown, const Ko::Vec &at, Ko::Bool styled);
  // Five seconds in the title style, scaled, fading out in the last one.
  void startTitle(const Ko::String &shown, const Ko::Vec2 &at, Ko::Flt scale);
  // Ages by dt seconds; false once expired. Without dt: the real frame step.
  Ko::Bool update(Ko::Flt dt);
  Ko::Bool update();
  // False when its world point lies behind the camera.
  Ko::Bool draw();
};

// A sprite sheet of frames side by side, run at a speed, optionally back and forth.
struct AnimatedStrip {
  Ko::CacheRef<Ko::Image> image;
  Ko::Int frames = 10;
  Ko::Flt speed = 12.0f;  // frames a second
  Ko::Flt position = 0;   // in frames
  Ko::Byte pingPong = 0;

  void set(const Ko::UID &imageId, Ko::Int frameCount, Ko::Flt framesPerSecond, Ko::Bool randomStart, Ko::Bool backAndForth);
  // The frame of the position: back and forth runs 0 to n-1, then down to 1.
  Ko::Int frame() const;
  // Advances by the real frame step and draws the frame stretched into the rectangle.
  void draw(const Ko::Rect &rect);
};

// An icon or an animated strip over a world point, rising for a second.
struct Bubble {
  Ko::CacheRef<Ko::Image> icon, background;
  AnimatedStrip strip;
  Ko::Byte animated = 0;
  Ko::Flt life = 1;
  Ko::Vec2 screenPos;
  Ko::Vec worldPos;
  Ko::Byte atWorld = 1;

  void setEmote(const Ko::CacheRef<Ko::Image> &image, const Ko::Vec &at, const Ko::CacheRef<Ko::Image> &frame);
  void setAnimated(const AnimatedStrip &from, const Ko::Vec &at, const Ko::CacheRef<Ko::Image> &frame);
  // Ages by the real frame step; false once expired.
  Ko::Bool update();
  void draw();
};

inline Ko::Memc<WorldFloatingText> floatingTexts;
inline Ko::Memc<Bubble> bubbles;
// A still bubble with the image of the id (none for a zero id) over the point, without a frame.
void showEmote(const Ko::UID &icon, const Ko::Vec &at);

// A bubble over the world point running the strip's frames, without a background.
void showAnimatedBubble(const Ko::UID &strip, Ko::Int frames, Ko::Flt speed, Ko::Bool pingPong, const Ko::Vec &at);

// What the world put in its queue made bubbles and floating texts, in its order; the steps
// below begin with it, so a show appears in the frame it was put in.
void takeWorldShows();
// The overlay tick's steps: each record aged, the expired ones removed.
void updateFloatingTexts();
void updateBubbles();
void drawFloatingTexts();
void drawBubbles();
// The scripts' timed texts, aged by the game step (so they wait while the game stands) and
// drawn; each goes once its time ran out.
void drawScreenTexts();
// The texts and bubbles still rising, with their memory and their images, for the shut-down.
void freeOverlays();
