/*
 * Opens the first usable Vorbis or Opus track of a WebM file and decodes it frame by frame. layout
 * gives each frame its place on a raw timeline of samples and works out which part of each block
 * is kept; decodeNext cuts the decoder's output to that plan, and read hands it out. seek finds
 * its block in the same tables and moves skipTo. layout must therefore run before the first read
 * or seek, and after the Vorbis headers or the Opus pre-skip are set, as it depends on them.
 */
#include "engine/sound/sound_webm.h"

#include <opus/opus.h>

#include <cstring>

#include "engine/core/log.h"

namespace Ko {
namespace {
// Only letters of a are raised to capitals, so b must be given in capitals: "a_opus" matches
// "A_OPUS".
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
  // A block of -1 means there is nothing to decode, and read then returns 0.
  block = index.blocks.count() ? 0 : -1;
}

// Returns the kept sample count. Three blocks of 960 with a pre-skip of 312 and 480 samples of
// padding on the last give keptEnd 648, 1608 and 2088, while the raw timeline runs to 2880.
Long WebmFile::layout() {
  Int frames = index.frames.count(), blocks = index.blocks.count();
  frameStart.setNum(frames);
  frameEnd.setNum(frames);
  keepTo.setNum(blocks);
  keptEnd.setNum(blocks);
  Long raw = 0, kept = 0;
  Int previous = -1;
  for (Int b = 0; b < blocks; ++b) {
    const MkvBlock &k = index.blocks[b];
    Long start = raw;
    for (Int i = k.frame; i < k.frame + k.frames; ++i) {
      Long n = frameSamples(i, previous);
      frameStart[i] = raw;
      raw += n > 0 ? n : 0;
      frameEnd[i] = raw;
      previous = i;
    }
    // The padding's samples at the block's own rate, rounded; never more than the block gives.
    Long pad = Long((I128(k.discardPadding) * frequency + 500000000) / 1000000000);
    if (pad > raw - start) pad = raw - start;
    keepTo[b] = raw - pad;
    Long from = start > preSkip ? start : Long(preSkip);
    if (keepTo[b] > from) kept += keepTo[b] - from;
    // The running total never falls, which the binary search in seek relies on; a block that keeps
    // nothing repeats the value before it.
    keptEnd[b] = kept;
  }
  skipTo = preSkip;
  return kept;
}

Bool WebmFile::nextBlock() {
  if (block >= 0 && block + 1 < index.blocks.count()) {
    ++block;
    return true;
  }
  block = -1;
  return false;
}

Bool WebmFile::decodeNext() {
  for (;;) {
    if (block < 0) return false;
    // A loop, because a block may hold no frames at all and is then stepped over.
    if (frameIndex < index.blocks[block].frames) break;
    if (!nextBlock()) return false;
    frameIndex = 0;
  }
  Int i = index.blocks[block].frame + frameIndex++;
  const MkvFrame &f = index.frames[i];
  auto stop = [&] {
    // Makes the stop last: further reads give nothing until a seek sets a block again.
    block = -1;
    return false;
  };
  // Checked before the size is narrowed to Int and used to make the buffer.
  if (f.size > kMaxFrame) return stop();
  frame_.setNum(Int(f.size));
  if (reader.read(f.position, f.size, frame_.data()) != 0) return stop();
  pcm.clear();
  offset = 0;
  if (!decodeFrame(frame_.data(), frame_.count(), pcm)) return stop();
  // The frame's output ends where the layout puts it; a decoder that gives more than the
  // packet's length (it should not) has its surplus taken from the front.
  Long got = pcm.count() / blockSize, end = frameEnd[i];
  // Output is lined up with the end of the frame's place, so a decoder that gives fewer samples
  // than planned leaves the gap at the front.
  Long n = got < end - frameStart[i] ? got : end - frameStart[i];
  Long lo = end - n, hi = end;
  if (lo < skipTo) lo = skipTo;
  if (hi > keepTo[block]) hi = keepTo[block];
  if (hi <= lo) {
    pcm.clear();
    // A frame wholly before skipTo is still decoded for the decoder's state. True with an empty
    // pcm makes read ask for the next frame.
    return true;
  }
  // For a frame laid out at 0 to 960 with skipTo 312 and 4-byte blocks, offset is (960 - 648) * 4
  // = 1248, and pcm keeps all 3840 bytes.
  offset = Int((got - (end - lo)) * blockSize);
  pcm.setNum(Int((got - (end - hi)) * blockSize));
  return true;
}

Int WebmFile::read(void *buffer, Int n) {
  if (n < 1) return 0;
  Byte *out = static_cast<Byte *>(buffer);
  Int written = 0;
  while (written < n) {
    if (offset < pcm.count()) {
      Int m = pcm.count() - offset;
      if (m > n - written) m = n - written;
      std::memcpy(out + written, pcm.data() + offset, size_t(m));
      offset += m;
      written += m;
      continue;
    }
    if (!decodeNext()) break;
  }
  return written;
}

void WebmFile::startFor(Int b, Int &startBlock, Int &startFrame) const {
  // The pre-roll is counted in blocks: target block 40 with a preRoll of 32 starts at block 8.
  startBlock = b > preRoll ? b - preRoll : 0;
  startFrame = 0;
}

// Turns a kept position into a raw one. In layout's example, sample 1000 falls in block 1, and
// skipTo becomes 1920 - (1608 - 1000) = 1312, the pre-skip added back. A target at or past the end
// fails and stops reading.
Bool WebmFile::seek(Long pos) {
  pcm.clear();
  offset = 0;
  auto fail = [&] {
    block = -1;
    return false;
  };
  if (pos < 0 || blockSize <= 0) return fail();
  Long s = pos / blockSize;
  // The first block whose kept output reaches past the target.
  Int lo = 0, hi = keptEnd.count();
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (keptEnd[mid] <= s) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= keptEnd.count()) return fail();
  skipTo = keepTo[lo] - (keptEnd[lo] - s);
  startFor(lo, block, frameIndex);
  // Drops decoder state from the old position, which would otherwise blend into the first samples
  // decoded here.
  restart();
  return true;
}

// Vorbis

WebmVorbisFile::WebmVorbisFile(const SoundStreamInfo &info, File &file, ULong trackNumber, MkvIndex &&idx)
    : WebmFile(info, file, trackNumber, std::move(idx), 1) {
  // Set up here so that the destructor can clear both even if headers was never called or failed.
  vorbis_info_init(&vi);
  vorbis_comment_init(&vc);
}

WebmVorbisFile::~WebmVorbisFile() {
  // vb and vd exist only once headers has succeeded. They go before vi, which the decoder state
  // still refers to.
  if (started) {
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
  }
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

// Splits the codec's private data into the three Vorbis header packets. The leading 2 is the
// packet count less one; the first two sizes are stored and the third is what remains.
Bool WebmVorbisFile::headers(const Memc<Byte> &data, Int channels, UInt &bitRate) {
  Int n = data.count();
  if (n < 1 || data[0] != 2) return false;
  Int at = 1;
  Long sizes[3] = {};
  for (Int k = 0; k < 2; ++k) {
    // A size is a run of bytes added up, ended by the first one below 255: 255 and 45 make 300.
    for (;;) {
      if (at >= n) return false;
      Byte v = data[at++];
      sizes[k] += v;
      if (v < 255) break;
    }
  }
  sizes[2] = Long(n) - at - sizes[0] - sizes[1];
  // A remainder above 0 also proves that the first two sizes fit, so the packet pointers below
  // stay inside data.
  if (sizes[2] <= 0) return false;
  Long pos = at;
  for (Int k = 0; k < 3; ++k) {
    ogg_packet op{};
    op.packet = const_cast<unsigned char *>(data.data() + pos);
    op.bytes = long(sizes[k]);
    // The library accepts the identification header only in a packet marked as the beginning of
    // the stream.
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
    // started is still false, so the destructor would not clear vd.
    vorbis_dsp_clear(&vd);
    return false;
  }
  started = true;
  // Without any rate in the headers bitRate stays as passed in, and the caller falls back on the
  // file's size.
  if (vi.bitrate_nominal > 0) bitRate = UInt(vi.bitrate_nominal);
  else if (vi.bitrate_lower > 0 && vi.bitrate_upper > 0)
    bitRate = (UInt(vi.bitrate_lower) + UInt(vi.bitrate_upper) + 1) / 2;
  return true;
}

Long WebmVorbisFile::blockSizeOf(Int frame) {
  // The packet type and mode lie in its first byte (at most 64 modes: 6 bits after the type).
  const MkvFrame &f = index.frames[frame];
  ogg_packet op{};
  op.packet = const_cast<unsigned char *>(f.head);
  op.bytes = long(f.size < 2 ? f.size : 2);
  return vorbis_packet_blocksize(&vi, &op);
}

Long WebmVorbisFile::frameSamples(Int frame, Int previous) {
  // The sizes are kept by frame number, and each call reads the previous frame's, so layout has to
  // ask in playing order.
  if (sizes_.count() != index.frames.count()) sizes_.setNumZero(index.frames.count());
  Long size = started ? blockSizeOf(frame) : 0;
  // A packet that is no audio ends decoding there; its neighbours are laid out as if it were not.
  if (size <= 0) size = previous >= 0 ? sizes_[previous] : 0;
  sizes_[frame] = size;
  // Neighbouring Vorbis packets overlap, so each gives a quarter of both block sizes: 256 followed
  // by 2048 yields 576 samples. The first packet gives none.
  return previous >= 0 ? (sizes_[previous] + size) / 4 : 0;
}

void WebmVorbisFile::startFor(Int b, Int &startBlock, Int &startFrame) const {
  startBlock = b;
  startFrame = 0;
  // The packet before the block's first, which after a restart gives no samples of its own.
  for (Int p = b - 1; p >= 0; --p)
    if (index.blocks[p].frames > 0) {
      startBlock = p;
      startFrame = index.blocks[p].frames - 1;
      return;
    }
}

void WebmVorbisFile::restart() {
  if (started) vorbis_synthesis_restart(&vd);
}

Bool WebmVorbisFile::decodeFrame(const Byte *data, Int length, Memc<Byte> &out) {
  if (!started) return false;
  ogg_packet op{};
  op.packet = const_cast<unsigned char *>(data);
  op.bytes = length;
  op.granulepos = -1;
  op.packetno = -1;
  // A packet that is not audio fails here, which ends decoding until the next seek.
  if (vorbis_synthesis(&vb, &op) != 0 || vorbis_synthesis_blockin(&vd, &vb) != 0) return false;
  Int channels = vi.channels;
  for (;;) {
    float **planes = nullptr;
    Int frames = vorbis_synthesis_pcmout(&vd, &planes);
    if (frames <= 0) return true;
    Int had = out.count();
    // blockSize comes from the track's channels and the loop runs over vi.channels; headers has
    // made sure that they agree, so dst stays within the new space.
    out.setNum(had + frames * blockSize);
    Byte *dst = out.data() + had;
    for (Int i = 0; i < frames; ++i)
      for (Int c = 0; c < channels; ++c) {
        float x = planes[c][i] * 32768.f;
        // Limits to 16 bits: 1.0 becomes 32767, -1.0 becomes -32768, and a NaN becomes 0 rather
        // than an undefined conversion.
        Int v = x >= 32767.f ? 32767 : x <= -32768.f ? -32768 : x == x ? Int(x) : 0;
        *dst++ = Byte(v);
        *dst++ = Byte(UInt(v) >> 8);
      }
    // Tells the library that the samples were taken; otherwise pcmout would offer the same ones
    // again.
    if (vorbis_synthesis_read(&vd, frames) != 0) return false;
  }
}

// Opus

WebmOpusFile::WebmOpusFile(const SoundStreamInfo &info, File &file, ULong trackNumber, MkvIndex &&idx)
    : WebmFile(info, file, trackNumber, std::move(idx), 32) {}

Long WebmOpusFile::frameSamples(Int frame, Int) {
  const MkvFrame &f = index.frames[frame];
  // An Opus packet states its length in its first one or two bytes, so the previous frame plays no
  // part. An invalid packet gives a negative result and counts as 0 samples.
  Int n = opus_packet_get_nb_samples(f.head, opus_int32(f.size < 2 ? f.size : 2), 48000);
  return n > 0 ? n : 0;
}

Bool WebmOpusFile::decodeFrame(const Byte *data, Int length, Memc<Byte> &out) {
  return decoder.decode(data, length, out);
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
  // Unsuitable tracks are passed over, but once one is chosen a failure refuses the file, since
  // the index has been moved into its reader.
  for (Int i = 0; i < index.tracks.count(); ++i) {
    const MkvTrack &t = index.tracks[i];
    if (t.type != 2) continue;
    Bool vorbis = SameText(t.codec, "A_VORBIS"), opus = SameText(t.codec, "A_OPUS");
    if (!vorbis && !opus) continue;
    Dbl r = t.rate + 0.5;
    // Tested before the conversion to Int, which could not hold a larger rate; a NaN fails the
    // test too.
    if (!(r >= 1 && r < 2147483648.0)) continue;
    if (t.channels != 1 && t.channels != 2) continue;
    Int rate = Int(r), channels = Int(t.channels);
    ULong number = t.number;
    Memc<Byte> codecPrivate = t.codecPrivate;  // the index moves into the reader
    info.bytesPerSample = 2;
    info.channels = Byte(channels);
    info.frequency = rate;
    info.block = Byte(channels * 2);
    // 2.5 seconds at 48000 Hz give 120000 frames. The product can exceed 64 bits before the
    // division.
    I128 frames = I128(index.durationNs()) * rate / 1000000000;
    if (frames > SoundMaxFrames) return refuse(u"its length is out of range");
    info.size = Long(frames) * info.block;
    // The bit rate over the stream's length in bytes, once that is known.
    auto bitRate = [&] { return info.size > 0 ? UInt(I128(info.block) * rate * f.size() * 8 / info.size) : 0; };
    if (vorbis) {
      auto *v = new WebmVorbisFile(info, f, number, std::move(index));
      UInt nominal = 0;
      if (!v->headers(codecPrivate, channels, nominal)) {
        delete v;
        return refuse(u"its Vorbis headers are damaged");
      }
      // The segment's duration ends the sound (the last packet decodes past it); without one,
      // or when the packets end first, the packets do.
      Long data = v->layout() * info.block;
      if (info.size <= 0 || info.size > data) info.size = data;
      info.bitRate = nominal ? nominal : bitRate();
      s.decoder_ = static_cast<SoundReader *>(v);
      s.kind_ = SOUND_STREAM_WEBM_VORBIS;
      return true;
    }
    auto *o = new WebmOpusFile(info, f, number, std::move(index));
    // Bytes 10 and 11 hold the pre-skip, low byte first: 0x38 and 0x01 make 312. It must be set
    // before layout, which takes it off the kept samples.
    if (codecPrivate.count() > 11 && !std::memcmp(codecPrivate.data(), "OpusHead", 8))
      o->preSkip = UShort(codecPrivate[10] | codecPrivate[11] << 8);
    if (!o->decoder.create(channels, 48000)) {
      delete o;
      return refuse(u"no Opus decoder for its channels");
    }
    // Exact to the sample: the packets' lengths less the pre-skip and every block's padding.
    info.size = o->layout() * info.block;
    // Comes after size, since bitRate divides by it.
    info.bitRate = bitRate();
    s.decoder_ = static_cast<SoundReader *>(o);
    s.kind_ = SOUND_STREAM_WEBM_OPUS;
    return true;
  }
  return refuse(u"no Vorbis or Opus track of one or two channels");
}
}  // namespace Ko
