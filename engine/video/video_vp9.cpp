/*
 * Plays VP9 by walking the WebM index frame by frame and giving each frame's bytes to libvpx.
 * Opening narrows the index to one video track, so reading is a plain walk over blocks and the
 * frames inside them. Each read also works out when the frame starts and ends, and the end is the
 * time reported to the video. A read or decode error tears the decoder down, after which further
 * calls report an error until it is created again.
 */
#include <vpx/vp8dx.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/video/video_codecs.h"

namespace Ko {
namespace {
Bool StartsWith(const String8 &s, const char *prefix) {
  for (Int i = 0; prefix[i]; ++i)
    if (s[i] != prefix[i]) return false;
  return true;
}
}  // namespace

Bool WebmVideoInput::open(File &file) {
  reset();
  reader = new MkvReader(&file);
  if (!index.read(*reader)) {
    reset();
    return false;
  }
  for (const MkvTrack &t : index.tracks) {
    // The first video track decides: if its codec is neither VP8 nor VP9, opening fails without
    // trying later tracks. VP8 is recognised here but refused by VP::create.
    if (t.type != 1) continue;
    if (StartsWith(t.codec, "V_VP8")) fourcc = FourCC('V', 'P', '8', '0');
    else if (StartsWith(t.codec, "V_VP9")) fourcc = FourCC('V', 'P', '9', '0');
    else break;
    track = t.number;
    frameDuration = t.defaultDuration;
    width = Int(t.width);
    height = Int(t.height);
    index.keepTrack(track);
    rewind();
    return true;
  }
  reset();
  return false;
}

void WebmVideoInput::rewind() {
  block = -1;
  frameIndex = 0;
  timestamp = endTime = 0;
  ended = false;
}

Int WebmVideoInput::readFrame(Memc<Byte> &buffer, Int &size) {
  if (ended) {
    size = 0;
    return 1;
  }
  // A loop rather than a single step, so blocks without frames are passed over.
  while (block < 0 || frameIndex >= index.blocks[block].frames) {
    if (block + 1 >= index.blocks.count()) {
      size = 0;
      ended = true;
      return 1;
    }
    ++block;
    frameIndex = 0;
  }
  const MkvBlock &b = index.blocks[block];
  Int k = frameIndex++;
  const MkvFrame &f = index.frames[b.frame + k];
  // Frames laced in one block follow each other by the track's frame duration. Times from a
  // damaged file are kept in range rather than wrapped.
  using I128 = __int128;
  const I128 most = I128(Long(1) << 62);
  auto clamp = [&](I128 t) { return Long(t > most ? most : t < -most ? -most : t); };
  // Three frames laced in a block at 100 ms, with a 40 ms duration, start at 100, 140 and 180. The
  // first two end where the next begins; the third ends at the next block's time.
  I128 previous = timestamp, start = I128(b.time) + I128(k) * frameDuration, end;
  if (k + 1 < b.frames) end = start + frameDuration;
  else if (block + 1 < index.blocks.count()) end = index.blocks[block + 1].time;
  else if (b.duration > 0) end = start + b.duration;
  else if (frameDuration > 0) end = start + frameDuration;
  else end = start + (start > previous ? start - previous : 0);  // as long as the one before
  timestamp = clamp(start);
  // A following block stamped earlier than this one would give a negative length, so the frame
  // then ends where it starts.
  endTime = clamp(end < start ? start : end);
  // A frame that runs past the file's end is damage, not a frame to make room for.
  if (f.size > reader->length() - f.position || f.size > 0x7FFFFFFF) return -1;
  // The buffer grows but does not shrink, so its count can exceed the frame and `size` is the
  // length to use.
  if (buffer.count() < f.size) buffer.setNum(Int(f.size));
  size = Int(f.size);
  return reader->read(f.position, f.size, buffer.data()) == 0 ? 0 : -1;
}

void WebmVideoInput::reset() {
  delete reader;
  reader = nullptr;
  index = MkvIndex();
  track = 0;
  fourcc = 0;
  width = height = 0;
  rewind();
}

Bool VP::create(Video &video) {
  del();
  if (!input.open(video.file)) return false;
  if (input.fourcc != FourCC('V', 'P', '9', '0')) {
    WriteLogLine(u"Video refused: its WebM video is not VP9");
    del();
    return false;
  }
  input.rewind();
  vpx_codec_dec_cfg_t cfg{};
  UInt cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, which also gives one thread.
  cfg.threads = cores < 2 ? 1 : 2;
  if (vpx_codec_dec_init(&decoder, vpx_codec_vp9_dx(), &cfg, 0) != VPX_CODEC_OK) {
    del();
    return false;
  }
  // Set once the context is initialised, so del destroys a decoder that really exists.
  decoderMade_ = true;
  ready = true;
  return true;
}

Int VP::nextFrame(Video &, Flt &time) {
  if (!ready) return 0;
  Int r = input.readFrame(frame, frameSize);
  // The end leaves the decoder in place, unlike an error.
  if (r == 1) return 2;
  if (r < 0 || vpx_codec_decode(&decoder, frame.data(), UInt(frameSize), nullptr, 0) != VPX_CODEC_OK) {
    del();
    return 0;
  }
  // Timed at its end, as Theora's frames are: the frame shows until the next one starts.
  time = Flt(Dbl(input.endTime) * 1e-9);
  return 1;
}

void VP::frameToImage(Video &video) {
  if (!ready) return;
  vpx_codec_iter_t iter = nullptr;
  // One image is taken per call. A packet may decode without giving a picture to show, and then
  // the planes keep the one before.
  vpx_image_t *img = vpx_codec_get_frame(&decoder, &iter);
  // 8-bit planes only; chroma as large as the subsampling leaves it (4:4:4 whole, 4:2:0 halved).
  if (!img || (img->fmt & VPX_IMG_FMT_HIGHBITDEPTH) || !(img->fmt & VPX_IMG_FMT_PLANAR)) return;
  if (img->x_chroma_shift > 1 || img->y_chroma_shift > 1) return;
  Int w = Int(img->d_w), h = Int(img->d_h);
  Int xs = Int(img->x_chroma_shift), ys = Int(img->y_chroma_shift);
  // Halved sizes round up so an odd edge keeps its chroma: a width of 5 gives (5 + 1) >> 1 = 3,
  // while an unshifted plane stays 5.
  video.setPlanes(w, h, (w + xs) >> xs, (h + ys) >> ys, img->planes[VPX_PLANE_Y], img->planes[VPX_PLANE_U],
                  img->planes[VPX_PLANE_V], img->stride[VPX_PLANE_Y], img->stride[VPX_PLANE_U],
                  img->stride[VPX_PLANE_V]);
}

void VP::del() {
  if (decoderMade_) vpx_codec_destroy(&decoder);
  decoderMade_ = false;
  decoder = vpx_codec_ctx_t{};
  ready = false;
  // Lets go of the reader and index as well, so the next create indexes the file afresh.
  input.reset();
  frame.freeAll();
  frameSize = 0;
}
}  // namespace Ko
