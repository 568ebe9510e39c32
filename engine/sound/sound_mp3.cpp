// The MP3 reader over libmpg123 fed one frame at a time: its own read-ahead, gapless trimming and
// info-frame parsing are off, so each frame in gives one frame of samples out.
#include "engine/sound/sound_mp3.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/core/log.h"

namespace Ko {
namespace {
// In kbit/s, indexed by MPEG-1 or not, layer minus one and the header's 4-bit index: index 9 of
// MPEG-1 layer III is 128. Index 15 has no column, so it must be refused before the lookup.
constexpr Short kBitRates[2][3][15] = {
    // MPEG-1: layers I, II, III
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG-2 and 2.5
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
// The MPEG-1 rates; the header parser shifts them right for the lower versions, so 44100 becomes
// 22050 for MPEG-2 and 11025 for 2.5.
constexpr Int kRates[3] = {44100, 48000, 32000};

// The same stream: version, layer and sample rate agree.
Bool SameKind(const Byte *a, const Byte *b) { return (a[1] & 0xFE) == (b[1] & 0xFE) && (a[2] & 0x0C) == (b[2] & 0x0C); }

// Decoders opening at the same moment on different threads wait here for the one mpg123_init.
void LibraryInit() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}
}  // namespace

Int Mp3FrameHeader(const Byte *p, Mp3FrameInfo &info) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  Int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  // The two layer bits count downwards: 3 is layer I, 1 is layer III, and the reserved 0 comes out
  // as 4, which is refused below.
  Int layer = 4 - ((p[1] >> 1) & 3);
  Int rateIndex = (p[2] >> 2) & 3, bitIndex = p[2] >> 4;
  // Free-format frames (bit rate index 0) are not taken.
  if (version == 1 || layer == 4 || rateIndex == 3 || bitIndex == 0 || bitIndex == 15) return 0;
  Bool mpeg1 = version == 3;
  Int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  Int kbps = kBitRates[mpeg1 ? 0 : 1][layer - 1][bitIndex];
  Int pad = (p[2] >> 1) & 1;
  Int samples, length;
  if (layer == 1) {
    samples = 384;
    length = (12000 * kbps / rate + pad) * 4;
  } else if (layer == 2 || mpeg1) {
    samples = 1152;
    // 1152 samples are 144 bytes per bit of rate: 128 kbit/s at 44100 Hz gives 417 bytes, or 418
    // with padding.
    length = 144000 * kbps / rate + pad;
  } else {
    samples = 576;
    length = 72000 * kbps / rate + pad;
  }
  info.length = length;
  info.channels = (p[3] >> 6) == 3 ? 1 : 2;
  info.rate = rate;
  info.layer = layer;
  info.bitRate = kbps;
  return samples;
}

void Mp3FrameReservoir(const Byte *p, const Mp3FrameInfo &info, UShort &reach, UShort &carried) {
  reach = carried = 0;
  if (info.layer != 3) return;
  // The protection bit is inverted: 0 means that two CRC bytes sit between the header and the side
  // information.
  Bool mpeg1 = (p[1] & 0x18) == 0x18, crc = !(p[1] & 1);
  Int side = mpeg1 ? (info.channels == 1 ? 17 : 32) : (info.channels == 1 ? 9 : 17);
  Int head = 4 + (crc ? 2 : 0);
  if (info.length < head + side) return;
  const Byte *q = p + head;
  // The back pointer opens the side information, with 9 bits in MPEG-1 and 8 otherwise. A 417-byte
  // MPEG-1 stereo frame without CRC carries 417 - 4 - 32 = 381 bytes of main data.
  reach = UShort(mpeg1 ? (q[0] << 1 | q[1] >> 7) : q[0]);
  carried = UShort(info.length - head - side);
}

Mp3FrameDecoder::~Mp3FrameDecoder() {
  if (handle_) mpg123_delete(handle_);
}

Bool Mp3FrameDecoder::open() {
  LibraryInit();
  handle_ = mpg123_new(nullptr, nullptr);
  if (!handle_) return false;
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_NO_READAHEAD | MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
  mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS | MPG123_AUTO_RESAMPLE, 0);
  // All output formats are cleared, then only 16-bit is allowed, at any rate (0) and in mono or
  // stereo, so a frame's output size follows from its header.
  mpg123_format_none(handle_);
  mpg123_format2(handle_, 0, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(handle_) == MPG123_OK) return true;
  mpg123_delete(handle_);
  handle_ = nullptr;
  return false;
}

void Mp3FrameDecoder::reset() {
  // A reopened feed starts with no bytes, no reservoir and no filter history.
  if (handle_ && mpg123_open_feed(handle_) != MPG123_OK) {
    // With the handle gone, the next decode that needs one opens it afresh.
    mpg123_delete(handle_);
    handle_ = nullptr;
  }
  std::memset(header_, 0, sizeof(header_));
}

Int Mp3FrameDecoder::decode(const Byte *bytes, Int length, void *pcm, Mp3FrameInfo &info) {
  // The first frame whole within the bytes; while scanning it must also be followed by a frame
  // of the same stream, or end the bytes, or lie right behind the frame found last.
  for (Int i = 0; i + 4 <= length; ++i) {
    Int samples = Mp3FrameHeader(bytes + i, info);
    if (!samples || info.length > length - i) continue;
    const Byte *p = bytes + i;
    info.skip = i;
    if (!pcm) {
      Int next = i + info.length;
      Mp3FrameInfo after;
      Bool follows = next + 4 <= length && Mp3FrameHeader(bytes + next, after) && SameKind(p, bytes + next);
      // Frame data can contain bytes that look like a header; a candidate that passes none of the
      // three tests is dropped and the search moves on one byte.
      if (!follows && next != length && !(i == 0 && header_[0] == 0xFF && SameKind(header_, p))) continue;
      std::memcpy(header_, p, 4);
      return samples;
    }
    if (info.layer != 3) return 0;
    if (!handle_ && !open()) return 0;
    if (mpg123_feed(handle_, p, size_t(info.length)) != MPG123_OK) {
      reset();
      return 0;
    }
    for (;;) {
      off_t num = 0;
      unsigned char *audio = nullptr;
      size_t got = 0;
      int r = mpg123_decode_frame(handle_, &num, &audio, &got);
      // The library reports the format before the first samples, so the loop asks again for the
      // frame itself. Another channel count would not match the size the caller expects.
      if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle_, &rate, &channels, &encoding);
        if (channels != info.channels || encoding != MPG123_ENC_SIGNED_16) {
          reset();
          return 0;
        }
        continue;
      }
      // Usual just after a restart, when the main data begins in a frame that was not fed. The
      // decoder is not reset, because the next frame may need the bytes of this one.
      if (r == MPG123_NEED_MORE || (r == MPG123_OK && got == 0)) return -1;
      if (r != MPG123_OK || got != size_t(samples) * size_t(info.channels) * 2) {
        reset();
        return 0;
      }
      std::memcpy(pcm, audio, got);
      return samples;
    }
  }
  // The last three bytes may be the start of a header, so they stay for the next call. With three
  // bytes or fewer skip is 0 as well, which tells the scan to stop.
  info.skip = length > 3 ? length - 3 : 0;
  info.length = 0;
  return 0;
}

Bool SoundOpenMp3File(SoundStream &s, Long data_size) {
  File &f = s.file_;
  SoundStreamInfo &info = s.info_;
  auto refuse = [&](const Char *why) {
    WriteLogLine(String(u"MP3 stream refused: ") + why);
    info.zero();
    return false;
  };
  Long end = f.size();
  // A negative data_size means that the stream runs to the end of the file.
  if (data_size >= 0 && data_size < end - f.pos()) end = f.pos() + data_size;
  // The longest frame the header parser accepts is 2881 bytes (layer II, 160 kbit/s at 8000 Hz,
  // padded), so kRefill leaves room for a frame and the header after it.
  constexpr Int kScan = 65536, kRefill = 18432;
  Mema<Byte> buffer;
  buffer.setNum(kScan);
  Int a = Int(end - f.pos() < kScan ? end - f.pos() : kScan);
  if (a <= 0 || f.getRaw(buffer.data(), a) != a) return refuse(u"nothing to read");
  Int r = 0;
  const Byte *b = buffer.data();
  if (a > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    // The tag size holds 7 bits per byte and leaves out the 10-byte tag header: size bytes 0, 0,
    // 2, 1 mean 257, so the audio starts at 267.
    Int tag = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    if (tag > a) return refuse(u"its ID3 tag does not end in the first 64 KB");
    r = tag;
    a -= tag;
  }
  Mp3FrameDecoder scan;
  Memc<Long> offsets;
  Memc<UShort> reach, carried;
  offsets.reserve(16384);
  Int channels = 0, rate = 0, samples = 0;
  Long kbps = 0;
  // Throughout the loop r is the start of the unscanned bytes in the buffer and a is their count;
  // the file position is where they end.
  for (;;) {
    if (a < kRefill && f.pos() < end) {
      std::memmove(buffer.data(), buffer.data() + r, size_t(a));
      r = 0;
      Int m = Int(end - f.pos() < kScan - a ? end - f.pos() : kScan - a);
      if (f.getRaw(buffer.data() + a, m) != m) return refuse(u"a read failed");
      a += m;
    }
    Mp3FrameInfo frame;
    Int g = scan.decode(buffer.data() + r, a, nullptr, frame);
    Int consumed = frame.skip + frame.length;
    if (consumed == 0) break;
    if (g > 0) {
      if (offsets.count() == 0) {
        if ((frame.channels != 1 && frame.channels != 2) || (g != 1152 && g != 576))
          return refuse(u"its first frame is not layer III");
        channels = frame.channels, rate = frame.rate, samples = g;
      } else if (frame.channels != channels || frame.rate != rate || g != samples) {
        return refuse(u"its frames change format");
      }
      // The file stands a bytes past the scan point: after a first read of 65536 bytes and a
      // 267-byte tag, a is 65269 and the offset is 267 plus skip.
      offsets.add(f.pos() - a + frame.skip);
      Mp3FrameReservoir(buffer.data() + r + frame.skip, frame, reach.New(), carried.New());
      kbps += frame.bitRate;
    }
    a -= consumed;
    r += consumed;
  }
  if (offsets.count() == 0) return refuse(u"no frame found");
  info.bytesPerSample = 2;
  info.channels = Byte(channels);
  info.frequency = rate;
  info.block = Byte(channels * 2);
  // The dropped delay is not part of the size: 100 stereo frames of 1152 samples give (115200 -
  // 529) * 4 = 458684 bytes.
  info.size = Long(info.block) * (Long(offsets.count()) * samples - Mp3File::kDelay);
  info.bitRate = UInt(kbps * 1000 / offsets.count());
  if (!f.pos(offsets[0])) return refuse(u"a read failed");
  auto *m = new Mp3File;
  m->file = &f;
  m->offsets = std::move(offsets);
  m->reach = std::move(reach);
  m->carried = std::move(carried);
  m->block = info.block;
  m->samplesPerFrame = samples;
  m->nextFrame = 0;
  m->pending = 0;
  // The first read drops this many bytes, 2116 in stereo.
  m->offset = Mp3File::kDelay * info.block;
  m->end = end;
  m->decoder.reset();
  s.decoder_ = static_cast<SoundReader *>(m);
  s.kind_ = SOUND_STREAM_MP3;
  return true;
}

// The next frame into dest: the bytes it produced, 0 when it cannot be read or decoded.
Int Mp3File::decodeFrame(Byte *dest) {
  UInt i = nextFrame;
  if (i >= UInt(offsets.count())) return 0;
  Long frameEnd = i + 1 < UInt(offsets.count()) ? offsets[Int(i) + 1] : end;
  // Advanced before anything can fail, so a bad frame is passed over by the next call and not
  // tried again.
  nextFrame = i + 1;
  if (file->pos() != offsets[Int(i)] && !file->pos(offsets[Int(i)])) return 0;
  Long n = frameEnd - file->pos();
  if (n > Long(sizeof(bytes_))) n = sizeof(bytes_);
  if (n <= 0 || file->getRaw(bytes_, n) != n) return 0;
  Mp3FrameInfo info;
  Int got = decoder.decode(bytes_, Int(n), dest, info);
  Int produced = samplesPerFrame * block;
  // Silence of a full frame's length keeps the later samples at their right time.
  if (got == -1) {
    std::memset(dest, 0, size_t(produced));
    return produced;
  }
  return got == samplesPerFrame ? produced : 0;
}

Int Mp3File::read(void *buffer, Int n) {
  Byte *out = static_cast<Byte *>(buffer);
  Int done = 0;
  while (n > 0) {
    if (pending > 0) {
      Int m = pending < n ? pending : n;
      std::memcpy(out, frame + offset, size_t(m));
      out += m, done += m, n -= m;
      pending -= m;
      offset = pending ? offset + m : 0;
      continue;
    }
    // Whole frames go straight to the caller, but only when nothing is to be dropped and the
    // largest possible frame fits; otherwise they pass through the frame buffer.
    if (offset > 0 || n < Int(sizeof(frame))) {
      Int produced = decodeFrame(frame);
      if (!produced) break;
      pending = produced - offset;
      if (pending <= 0) {
        pending = 0;
        // The whole frame was to be dropped: an offset of 9616 with 4608-byte frames uses up two
        // frames, then skips 400 bytes of the third.
        offset -= produced;
      }
    } else {
      Int produced = decodeFrame(out);
      if (!produced) break;
      out += produced, done += produced, n -= produced;
    }
  }
  return done;
}

Bool Mp3File::seek(Long pos) {
  if (pos < 0) return false;
  Long s = pos / block;
  // Sample 0 of the stream is decoded sample 529. For byte 40000 in stereo, s is 10000 and the
  // target is frame 10529 / 1152 = 9.
  Long f = (s + kDelay) / samplesPerFrame;
  if (f >= offsets.count()) return false;
  pending = 0;
  decoder.reset();
  // The target frame's samples depend on the frame before it (their windows overlap), and both
  // need their main data whole: decoding restarts where the bytes the earlier of them reaches
  // back to begin, and at least two frames early.
  auto restartFor = [&](Long k) {
    // Walks back until the frames before k carry enough: a reach of 500 with 381 bytes per frame
    // goes back two frames.
    Long need = reach[Int(k)], r = k;
    while (r > 0 && need > 0) need -= carried[Int(--r)];
    return r;
  };
  Long first = f > 2 ? f - 2 : 0;
  if (f >= 1) first = std::min(first, restartFor(f - 1));
  first = std::min(first, restartFor(f));
  nextFrame = UInt(first);
  // Read decodes and drops everything from the restart point to the target: restarting at frame 7
  // for sample 10000 drops (10529 - 8064) * 4 = 9860 bytes.
  offset = Int((s + kDelay - first * samplesPerFrame) * block);
  return file->pos(offsets[Int(first)]);
}
}  // namespace Ko
