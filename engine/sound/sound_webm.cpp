#include "engine/sound/sound_webm.h"

#include <cstring>

#include "engine/core/log.h"

namespace Ko {
namespace {
Bool SameText(const String8 &a, const char *b) {
  for (Int i = 0;; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (x != y) return false;
    if (!x) return true;
  }
}

using I128 = __int128;
}  // namespace

WebmFile::WebmFile(const SoundStreamInfo &info, File &file, ULong trackNumber, MkvIndex &&idx, Byte pre)
    : reader(&file), index(std::move(idx)), preRoll(pre), track(trackNumber), blockSize(info.block),
      frequency(info.frequency) {
  index.keepTrack(track);
  block = index.blocks.count() ? 0 : -1;
}

Bool WebmFile::nextBlock() {
  if (block >= 0 && block + 1 < index.blocks.count()) {
    ++block;
    return true;
  }
  block = -1;
  return false;
}

Int WebmFile::read(void *buffer, Int n) {
  if (n < 1) return 0;
  Byte *out = static_cast<Byte *>(buffer);
  Int wanted = n, written = 0;
  for (;;) {
    while (pcm.count() == 0 && block >= 0) {
      const MkvBlock &b = index.blocks[block];
      if (frameIndex >= b.frames) {
        if (!nextBlock()) return written;
        frameIndex = 0;
        continue;
      }
      const MkvFrame &f = index.frames[b.frame + frameIndex++];
      if (f.size > kMaxFrame) return written;
      frame_.setNum(Int(f.size));
      if (reader.read(f.position, f.size, frame_.data()) != 0) return written;
      if (!decodeFrame(out, wanted, frame_.data(), frame_.count(), written)) return written;
      if (written > 0 || pcm.count() > 0) break;
    }
    Int m = pcm.count() - offset;
    if (m > wanted) m = wanted;
    if (m > 0) {
      std::memcpy(out, pcm.data() + offset, size_t(m));
      offset += m;
      if (offset >= pcm.count()) {
        offset = 0;
        pcm.clear();
      }
      return m + written;
    }
    if (pcm.count() == 0 || offset < pcm.count()) return written;
    offset -= pcm.count();
    pcm.clear();
  }
}

Bool WebmFile::seek(Long pos) {
  if (pos < 0) return false;
  offset = 0;
  pcm.clear();
  auto fail = [&] {
    block = -1;
    return false;
  };
  I128 target = I128(pos) + preSkipBytes;
  I128 rate = I128(blockSize) * frequency;
  if (rate <= 0) return fail();
  I128 t = target * 1000000000 / rate;
  if (t > I128(Long(1) << 62)) return fail();
  Int b = index.blockAt(Long(t));
  if (b < 0) return fail();
  // Back by pre-roll blocks of earlier times; the first block when there are none.
  for (Int i = 0; i < preRoll; ++i) {
    Int p = index.blockAt(index.blocks[b].time - 1);
    b = p < 0 ? 0 : p;
  }
  I128 start = I128(startTime(b)) * frequency / 1000000000 * blockSize;
  I128 drop = target - start;
  if (drop < 0 || drop > 0x7FFFFFFF) return fail();
  block = b;
  frameIndex = 0;
  offset = Int(drop);
  return true;
}

// Vorbis

WebmVorbisFile::WebmVorbisFile(const SoundStreamInfo &info, File &file, ULong trackNumber, MkvIndex &&idx)
    : WebmFile(info, file, trackNumber, std::move(idx), 1) {
  vorbis_info_init(&vi);
  vorbis_comment_init(&vc);
}

WebmVorbisFile::~WebmVorbisFile() {
  if (started) {
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
  }
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

Bool WebmVorbisFile::headers(const Memc<Byte> &data, Int channels, UInt &bitRate) {
  Int n = data.count();
  if (n < 1 || data[0] != 2) return false;
  Int at = 1;
  Long sizes[3] = {};
  for (Int k = 0; k < 2; ++k) {
    for (;;) {
      if (at >= n) return false;
      Byte v = data[at++];
      sizes[k] += v;
      if (v < 255) break;
    }
  }
  sizes[2] = Long(n) - at - sizes[0] - sizes[1];
  if (sizes[2] <= 0) return false;
  Long pos = at;
  for (Int k = 0; k < 3; ++k) {
    ogg_packet op{};
    op.packet = const_cast<unsigned char *>(data.data() + pos);
    op.bytes = long(sizes[k]);
    op.b_o_s = k == 0;
    op.packetno = k;
    op.granulepos = -1;
    if (vorbis_synthesis_headerin(&vi, &vc, &op) != 0) return false;
    pos += sizes[k];
  }
  // The samples are laid out in the track's channel count.
  if (vi.channels != channels) return false;
  if (vorbis_synthesis_init(&vd, &vi) != 0) return false;
  if (vorbis_block_init(&vd, &vb) != 0) {
    vorbis_dsp_clear(&vd);
    return false;
  }
  started = true;
  if (vi.bitrate_nominal > 0) bitRate = UInt(vi.bitrate_nominal);
  else if (vi.bitrate_lower > 0 && vi.bitrate_upper > 0)
    bitRate = (UInt(vi.bitrate_lower) + UInt(vi.bitrate_upper) + 1) / 2;
  return true;
}

Bool WebmVorbisFile::decodeFrame(Byte *&out, Int &wanted, const Byte *data, Int length, Int &written) {
  if (!started) return false;
  ogg_packet op{};
  op.packet = const_cast<unsigned char *>(data);
  op.bytes = length;
  op.granulepos = -1;
  op.packetno = -1;
  if (vorbis_synthesis(&vb, &op) != 0 || vorbis_synthesis_blockin(&vd, &vb) != 0) return false;
  Int channels = vi.channels;
  for (;;) {
    float **planes = nullptr;
    Int frames = vorbis_synthesis_pcmout(&vd, &planes);
    if (frames <= 0) return true;
    Int at = 0;
    if (offset > 0) {
      Int d = offset / blockSize;
      if (d > frames) d = frames;
      offset -= d * blockSize;
      at = d;
    }
    auto put = [&](Byte *dst, Int from, Int count) {
      for (Int i = from; i < from + count; ++i)
        for (Int c = 0; c < channels; ++c) {
          float x = planes[c][i] * 32768.f;
          Int v = x >= 32767.f ? 32767 : x <= -32768.f ? -32768 : x == x ? Int(x) : 0;
          *dst++ = Byte(v);
          *dst++ = Byte(UInt(v) >> 8);
        }
    };
    if (wanted > 0 && at < frames) {
      Int k = wanted / blockSize;
      if (k > frames - at) k = frames - at;
      put(out, at, k);
      out += k * blockSize;
      wanted -= k * blockSize;
      written += k * blockSize;
      at += k;
    }
    if (at < frames) {
      Int had = pcm.count();
      pcm.setNum(had + (frames - at) * blockSize);
      put(pcm.data() + had, at, frames - at);
    }
    if (vorbis_synthesis_read(&vd, frames) != 0) return false;
  }
}

Long WebmVorbisFile::startTime(Int first) const {
  Int next = first + 1 < index.blocks.count() ? first + 1 : first;
  return index.blocks[next].time;
}

Bool WebmVorbisFile::seek(Long pos) {
  if (!WebmFile::seek(pos)) return false;
  if (started) vorbis_synthesis_restart(&vd);
  return true;
}

// Opus

WebmOpusFile::WebmOpusFile(const SoundStreamInfo &info, File &file, ULong trackNumber, MkvIndex &&idx)
    : WebmFile(info, file, trackNumber, std::move(idx), 32) {}

Bool WebmOpusFile::decodeFrame(Byte *&out, Int &wanted, const Byte *data, Int length, Int &written) {
  if (offset == 0 && wanted >= decoder.channels * 5760) {
    Int got = decoder.decode(data, length, out, wanted);
    if (got < 1) return false;
    out += got;
    wanted -= got;
    written += got;
    return true;
  }
  return decoder.decode(data, length, pcm);
}

Bool WebmOpusFile::seek(Long pos) {
  if (!WebmFile::seek(pos)) return false;
  decoder.reset();
  return true;
}

// Open

Bool SoundOpenWebmFile(SoundStream &s) {
  File &f = s.file_;
  SoundStreamInfo &info = s.info_;
  auto refuse = [&](const Char *why) {
    WriteLogLine(String(u"WebM sound refused: ") + why);
    info.zero();
    return false;
  };
  MkvReader reader(&f);
  MkvIndex index;
  if (!index.read(reader)) return refuse(u"no segment with its info and tracks");
  for (Int i = 0; i < index.tracks.count(); ++i) {
    const MkvTrack &t = index.tracks[i];
    if (t.type != 2) continue;
    Bool vorbis = SameText(t.codec, "A_VORBIS"), opus = SameText(t.codec, "A_OPUS");
    if (!vorbis && !opus) continue;
    Dbl r = t.rate + 0.5;
    if (!(r >= 1 && r < 2147483648.0)) continue;
    if (t.channels != 1 && t.channels != 2) continue;
    Int rate = Int(r), channels = Int(t.channels);
    ULong number = t.number;
    Memc<Byte> codecPrivate = t.codecPrivate;  // the index moves into the reader
    info.bytesPerSample = 2;
    info.channels = Byte(channels);
    info.frequency = rate;
    info.block = Byte(channels * 2);
    I128 frames = I128(index.durationNs()) * rate / 1000000000;
    if (frames > SoundMaxFrames) return refuse(u"its length is out of range");
    info.size = Long(frames) * info.block;
    info.bitRate = info.size > 0 ? UInt(I128(info.block) * rate * f.size() * 8 / info.size) : 0;
    if (vorbis) {
      auto *v = new WebmVorbisFile(info, f, number, std::move(index));
      if (!v->headers(codecPrivate, channels, info.bitRate)) {
        delete v;
        return refuse(u"its Vorbis headers are damaged");
      }
      s.decoder_ = static_cast<SoundReader *>(v);
      s.kind_ = SOUND_STREAM_WEBM_VORBIS;
      return true;
    }
    auto *o = new WebmOpusFile(info, f, number, std::move(index));
    if (codecPrivate.count() > 11 && !std::memcmp(codecPrivate.data(), "OpusHead", 8)) {
      UInt pre = UInt(codecPrivate[10] | codecPrivate[11] << 8);
      o->preSkipBytes = UShort(pre * info.block);
      o->offset = o->preSkipBytes;
      info.size = info.size > o->preSkipBytes ? info.size - o->preSkipBytes : 0;
    }
    if (!o->decoder.create(channels, 48000)) {
      delete o;
      return refuse(u"no Opus decoder for its channels");
    }
    s.decoder_ = static_cast<SoundReader *>(o);
    s.kind_ = SOUND_STREAM_WEBM_OPUS;
    return true;
  }
  return refuse(u"no Vorbis or Opus track of one or two channels");
}
}  // namespace Ko
