#pragma once
// Video playback: the pictures of VP9 video in WebM or Theora video in Ogg, decoded to the time
// the caller gives and uploaded as three 8-bit planes (Y, U, V) into single-channel images, which
// a shader turns into colour when drawn. The sound of a video plays as a sound of the same file.
#include "engine/core/hook_list.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_target.h"
#include "engine/io/file.h"
#include "engine/math/rect.h"

namespace Ko {
namespace Platform {
class GpuView;
}
class Video;
class Shader;

// The decoder of an open video.
class VideoCodec {
 public:
  virtual ~VideoCodec() = default;
  // Opens the codec on the video's file (at position 0).
  virtual Bool create(Video &) { return false; }
  // 1: a frame was decoded, its time in seconds given; 2: the end of the stream; 0: an error.
  virtual Int nextFrame(Video &, Flt &) { return 0; }
  // The last decoded frame into the video's planes.
  virtual void frameToImage(Video &) {}
};

enum VIDEO_KIND : Byte {
  VIDEO_NONE = 0,
  VIDEO_THEORA = 1,
  VIDEO_VP9 = 2,
};

class Video {
 public:
  Byte kind = VIDEO_NONE;
  // 0 the three planes; 1 also each frame converted into the colour target `output`; 2 only
  // the Y plane.
  Int mode = 0;
  Bool loop = false;
  Int width = 0, height = 0;
  Flt nextTime = 0;    // when the next frame is due, in seconds of playback time
  Flt timeOffset = 0;  // added to the codec's frame times; grows by a pass at each loop
  File file;
  Image Y, U, V;
  RenderTarget output;  // mode 1: the frame in colour
  VideoCodec *codec = nullptr;

  Video() = default;
  Video(const Video &) = delete;
  Video &operator=(const Video &) = delete;
  ~Video() { del(); }

  // An empty name (or a zero id) gives true with no video open.
  Bool create(const String &name, Bool loop = false, Int mode = 0);
  Bool create(const UID &id, Bool loop = false, Int mode = 0);
  // The same over a File already open (taken over; left closed). The fuzz target uses it.
  Bool create(File &f, Bool loop = false, Int mode = 0);
  // Decodes up to the time: the picture shown afterwards is the first frame whose end lies after
  // it, which is the last frame that starts at or before it.
  // True while playing; false once finished or never opened.
  Bool update(Flt time);
  // Draws the planes over the rectangle; inside it with the picture's aspect; over the whole
  // screen fitted as Rect::fitAspect's mode says.
  void draw(const Rect &rect);
  void drawFit(const Rect &rect);
  void drawFs(Int fit);
  void del();

  // The codecs' upload of a decoded frame. Pitches may be negative (rows bottom up in memory).
  Bool setPlanes(Int w, Int h, Int chromaW, Int chromaH, const Byte *y, const Byte *u, const Byte *v, Int yPitch,
                 Int uPitch, Int vPitch);

 private:
  Bool openCodec(const String &name, Bool loop, Int mode);
  void closeCodec();
  Bool upload(Image &image, Int w, Int h, const Byte *data, Int pitch);
  // The planes drawn into `output` alone, the bound targets and blending kept.
  Bool convert(Int w, Int h);
  Memc<Byte> rows_;        // a plane stored bottom up, turned for its upload
  Shader *techniques_[2] = {};  // "YUV00" and "YUV10", found at their first draw
  const void *techniquesOf_ = nullptr;  // in this main shader file
};

// The whole screen in screen units, for drawFs; the display's hook, none until it is filled.
inline Rect (*VideoScreenRect)() = nullptr;

// Fills VideoScreenRect from the display's screen.
void VideoInstall();
}  // namespace Ko
