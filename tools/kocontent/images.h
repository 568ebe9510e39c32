#pragma once
// The pictures of the content: the placeholders drawn for image ids (icons, full-screen
// pictures, the cursor, frame strips), pictures read from PNG files, and the engine's own named
// images. Every one is written as an "IMG" file of one level stored for the device.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/uid.h"

namespace Ko::Tool {
// 8-bit RGBA pixels, rows from the top.
struct Canvas {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;

  Canvas() = default;
  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0) {}
  std::uint8_t *at(int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
  void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Lays a colour over the pixel with that coverage (0 to 255).
  void blend(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, int coverage);
};

enum class ImageLook { Icon, Picture, Cursor, Strip, Sun, ShadeLeft, ShadeRight, Ring };

// The defaults of each look: icons 16 x 16, pictures 256 x 144, the cursor 32 x 32, strips of
// 12 frames of 16 x 16, the sun 64 x 64, the shades 64 x 16, the ring 64 x 64.
void LookSize(ImageLook look, int &w, int &h);
constexpr int StripFrames = 12;

// An icon in a colour taken from the id with a one-pixel border.
Canvas DrawIcon(const UID &id, int w, int h);
// A gradient with the game's name across its middle.
Canvas DrawPicture(int w, int h);
// An arrow pointing up-left with its tip at the hot spot.
Canvas DrawCursor(int w, int h, int hotX, int hotY);
// `frames` frames of w x h side by side: a dot in the id's colour going round.
Canvas DrawStrip(const UID &id, int w, int h, int frames);
// The sun in the sky: a warm white disc whose edge fades out, in a glow that fades to nothing
// before the image's border, so the billboard shows no square.
Canvas DrawSun(int w, int h);
// A dark wash laid over a picture, dense at the left edge (or the right) and gone at the other,
// so that light words read over it and the picture shows beside them.
Canvas DrawShade(int w, int h, bool fromLeft);
// A round wooden frame, empty inside and out, for a picture set into it.
Canvas DrawRing(int w, int h);
// The title screen's scene: a dusk over the marsh, the inn's dark outline on the far bank and
// the game's name over it, in the middle, which the menu shows right of its buttons.
Canvas DrawTitleScene(int w, int h);

// The text in DejaVu Sans `height` pixels high, centred on (cx, cy), in the colour over a dark
// shadow one pixel right and down; false when the face cannot be read.
bool DrawText(Canvas &canvas, const std::u16string &text, int height, int cx, int cy,
              std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255);
// The canvas as a PNG file; false with the reason when it cannot be written.
bool WritePng(const Canvas &c, const std::string &path, std::string &reason);

// A PNG file as RGBA; false with the reason for a file that cannot be read as one.
bool ReadPng(const std::string &path, Canvas &out, std::string &reason);
// The canvas scaled to w x h with the engine's filter.
bool Resample(Canvas &c, int w, int h);

// The "IMG" file of the canvas: R8G8B8A8, one level, stored for the device. Drawn pictures and
// surfaces are marked sRGB-encoded, so that the shaders read them linear and the screen shows
// the colours as drawn; the placeholders keep the plain type.
std::string ImageFileOf(const Canvas &c, bool surface = false);

// The pixels of an "IMG" file as RGBA; false for a file the image reader refuses.
bool CanvasOfImageFile(const std::string &bytes, Canvas &out);

// The images the engine reads by name ("Gui/shadow.img" ...), in name order.
struct NamedImage {
  std::string path;  // folder "/" file
  std::string bytes;
};
std::vector<NamedImage> EngineImages();
}  // namespace Ko::Tool
