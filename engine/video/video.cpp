/*
 * Opens a video by offering its file to the VP9 decoder and then to the Theora one, and keeps
 * whichever accepts it. The caller passes playback time to update, which decodes until a frame
 * ends after that time and then has the codec hand that one frame back through setPlanes. From
 * there the planes go into images, and in mode 1 straight on into the colour target. Drawing reads
 * the images rather than the codec, so the last uploaded picture can still be drawn after playback
 * has finished. The file position and decoder state move forward together, so a loop has to rewind
 * the file and create the codec again.
 */
#include "engine/video/video.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/sync.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/video/video_codecs.h"

namespace Ko {
namespace {
// The bound colour target's two views swapped, bound again.
void swapBoundSRGB(RenderTarget &target) {
  target.swapSRGB();
  Renderer.set(Renderer.bound());
}
}  // namespace

void Video::closeCodec() {
  // The codec goes before the file because the VP9 one holds a reader built on a pointer to
  // `file`.
  delete codec;
  codec = nullptr;
  file.del();
}

void Video::del() {
  closeCodec();
  Y.del();
  U.del();
  V.del();
  output.del();
  kind = VIDEO_NONE;
  loop = false;
  mode = 0;
  width = height = 0;
  nextTime = timeOffset = 0;
}

Bool Video::create(const UID &id, Bool loopIt, Int m) {
  // An invalid id becomes an empty name, so it counts as success with nothing open.
  return create(id.valid() ? id.toText() : String(), loopIt, m);
}

Bool Video::create(const String &name, Bool loopIt, Int m) {
  del();
  if (!name.is()) return true;
  if (!file.read(name)) {
    del();
    return false;
  }
  return openCodec(name, loopIt, m);
}

Bool Video::create(File &f, Bool loopIt, Int m) {
  // This has to come before the swap: it closes `file`, which afterwards is the one just taken
  // over.
  del();
  file.swap(f);
  f.del();
  return openCodec(String(u"(open file)"), loopIt, m);
}

Bool Video::openCodec(const String &name, Bool loopIt, Int m) {
  file.ok = true;
  file.pos(0);
  auto *vp = new VP;
  if (vp->create(*this)) {
    kind = VIDEO_VP9;
    width = vp->input.width;
    height = vp->input.height;
    codec = vp;
  } else {
    delete vp;
    // The failed VP9 attempt has read from the file and may have left its error flag set, so both
    // are put back for the second try.
    file.ok = true;
    file.pos(0);
    auto *th = new Theora;
    if (th->create(*this)) {
      kind = VIDEO_THEORA;
      width = Int(th->info.pic_width);
      height = Int(th->info.pic_height);
      codec = th;
    } else {
      delete th;
    }
  }
  if (!codec) {
    WriteLogLine(String(u"Video refused: neither VP9 in WebM nor Theora in Ogg: ") + name);
    del();
    return false;
  }
  loop = loopIt;
  mode = m;
  return true;
}

// Frame times are end times. With frames ending at 0.04, 0.08 and 0.12, a call with 0.05 decodes
// two and shows the second; calls below 0.08 then return at once, and 0.08 itself brings the
// third.
Bool Video::update(Flt t) {
  if (!codec) return false;
  if (t < nextTime) return true;
  Bool decoded = false;
  for (;;) {
    Flt frameTime = 0;
    Int r = codec->nextFrame(*this, frameTime);
    if (r == 1) {
      nextTime = frameTime + timeOffset;
      decoded = true;
      if (nextTime > t) break;
      continue;
    }
    if (r == 2 && loop) {
      Flt before = timeOffset;
      file.ok = true;
      if (file.pos(0)) {
        // The last frame's end is where the next pass begins, so playback time runs on without a
        // gap.
        timeOffset = nextTime;
        // Whole passes that end before t would show nothing: they are stepped over rather than
        // decoded (one is left to decode, so rounding never skips the frame t falls in).
        Flt pass = timeOffset - before;
        // With a 10 s pass, an offset of 10 and t = 47, floor(3.7) - 1 = 2 passes are skipped and
        // the offset becomes 30. The pass from 30 to 40 is decoded, and the next one holds 47.
        if (pass > 0 && t - timeOffset >= 2 * pass)
          timeOffset += (std::floor((t - timeOffset) / pass) - 1) * pass;
        if (codec->create(*this) && codec->nextFrame(*this, frameTime) == 1) {
          nextTime = frameTime + timeOffset;
          decoded = true;
          // A pass that added no time would loop for ever: the update ends on this frame.
          if (nextTime > t || timeOffset <= before) break;
          continue;
        }
      }
    }
    // Reached at the end without looping, on a decoding error, or when the restart fails. The next
    // update returns false because the codec is gone.
    closeCodec();
    return decoded;
  }
  codec->frameToImage(*this);
  return true;
}

Bool Video::upload(Image &image, Int w, Int h, const Byte *data, Int pitch) {
  if (w <= 0 || h <= 0 || !data) return false;
  // The image is made anew when the size differs, so frames of one size reuse the same image.
  if (image.w() != w || image.h() != h || !image.is()) {
    if (!image.createTry(w, h, 1, R8, IMAGE_2D, 1)) return false;
  }
  if (pitch < 0) {
    // Rows going up in memory: laid out top down first.
    rows_.setNum(w * h);
    // The data pointer is at the top row and the negative pitch steps back from it: with w = 4 and
    // pitch -8, row 2 is read at -16 and written at 8.
    for (Int r = 0; r < h; ++r) CopyMem(rows_.data() + Long(r) * w, data + Long(r) * pitch, w);
    return image.setMipData(rows_.data(), w, 0);
  }
  return image.setMipData(data, pitch, 0);
}

Bool Video::setPlanes(Int w, Int h, Int chromaW, Int chromaH, const Byte *y, const Byte *u, const Byte *v, Int yPitch,
                      Int uPitch, Int vPitch) {
  // The display lock is held over the uploads and the conversion.
  SyncLocker lock(DisplayLock());
  if (!upload(Y, w, h, y, yPitch)) return false;
  if (mode == 2) return true;
  if (!upload(U, chromaW, chromaH, u, uPitch) || !upload(V, chromaW, chromaH, v, vPitch)) return false;
  if (mode == 1) return convert(w, h);
  return true;
}

Bool Video::convert(Int w, Int h) {
  if (!output.is() || output.w() != w || output.h() != h)
    if (!output.create(VecI2(w, h), R8G8B8A8_SRGB, IMAGE_RT, 1)) return false;
  // Taken before `output` is bound, since draw paints into whatever target is bound at slot 0.
  RendererTargets previous = Renderer.bound();
  Renderer.set(&output, nullptr, nullptr, nullptr, nullptr, false);
  Byte blend = D.alpha(0);
  // The same rectangle that draw measures against, so the picture covers the target from -1 to 1
  // on both axes.
  draw(VideoScreenRect ? VideoScreenRect() : Rect(-1, -1, 1, 1));
  D.alpha(blend);
  Renderer.set(previous);
  return true;
}

void Video::draw(const Rect &rect) {
  Platform::GpuDevice *device = Display::device;
  RenderTarget *target = Renderer.boundColor[0];
  if (!Y.is() || !device || !MainShaders.main || !target) return;
  // A target with a second view is drawn through its linear twin, the colour stored as it is
  // (flag 0); any other gets linear colour, which an sRGB target encodes (flag 1).
  Bool second = target->hasSecondView();
  if (second) swapBoundSRGB(*target);
  Int flag = second ? 0 : 1;
  // The cached techniques came from one main shader file; when another takes its place they are
  // dropped and looked up again.
  if (techniquesOf_ != MainShaders.main) {
    techniques_[0] = techniques_[1] = nullptr;
    techniquesOf_ = MainShaders.main;
  }
  if (!techniques_[flag]) techniques_[flag] = MainShaders.main->get(flag ? "YUV10" : "YUV00");
  MainShaders.ImgX->image = &Y;
  MainShaders.ImgX1->image = &U;
  MainShaders.ImgX2->image = &V;
  // Screen units to clip units.
  Rect screen = VideoScreenRect ? VideoScreenRect() : Rect(-1, -1, 1, 1);
  Vec2 half = screen.size() * 0.5f, centre = screen.center();
  // An empty screen rectangle would divide by zero below. For a screen from -1.6 to 1.6, a
  // rectangle from 0 to 1.6 becomes 0 to 1 in x.
  if (half.x > 0 && half.y > 0) {
    if (ShaderParam *p = FindShaderParam("VideoRect"))
      p->set(Vec4((rect.min.x - centre.x) / half.x, (rect.min.y - centre.y) / half.y, (rect.max.x - centre.x) / half.x,
                  (rect.max.y - centre.y) / half.y));
    techniques_[flag]->begin();
    D.topology(Platform::GPU_TOPOLOGY_TRIANGLE_STRIP);
    device->draw(4, 0);
  }
  // The shader images are shared, so they must not go on pointing at this video's planes.
  MainShaders.ImgX->image = MainShaders.ImgX1->image = MainShaders.ImgX2->image = nullptr;
  if (second) swapBoundSRGB(*target);
}

void VideoInstall() {
  // The size is read at each call, so a later change of D.half is followed.
  VideoScreenRect = [] { return Rect(-D.half.x, -D.half.y, D.half.x, D.half.y); };
}

void Video::drawFit(const Rect &rect) {
  if (height > 0) draw(Rect::fitAspect(rect, Flt(width) / Flt(height), 0));
}
void Video::drawFs(Int fit) {
  // The height test guards the division, and nothing is drawn until the screen hook is filled.
  if (height > 0 && VideoScreenRect) draw(Rect::fitAspect(VideoScreenRect(), Flt(width) / Flt(height), fit));
}
}  // namespace Ko
