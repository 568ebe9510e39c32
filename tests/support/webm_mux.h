#pragma once
// A small EBML writer that muxes WebM files in memory: the EBML header, a segment with its info
// (timecode scale, optional duration), tracks and clusters of simple blocks (several frames in
// Xiph lacing), or block groups where a block has a duration or discard padding.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/sound_encode.h"

namespace Ko::Test {
// One element: its id bytes, an 8-byte size and the body.
inline void PutElement(Bytes &out, uint32_t id, const Bytes &body) {
  int n = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
  for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(id >> (8 * i)));
  out.push_back(0x01);
  for (int i = 6; i >= 0; --i) out.push_back(uint8_t(uint64_t(body.size()) >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
}
inline void PutUintElement(Bytes &out, uint32_t id, uint64_t v) {
  Bytes b;
  for (int i = 7; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
  PutElement(out, id, b);
}
inline void PutFloatElement(Bytes &out, uint32_t id, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  Bytes b;
  for (int i = 7; i >= 0; --i) b.push_back(uint8_t(bits >> (8 * i)));
  PutElement(out, id, b);
}
inline void PutStringElement(Bytes &out, uint32_t id, const std::string &s) { PutElement(out, id, Bytes(s.begin(), s.end())); }

// Three packets in Xiph lacing, as a Vorbis track's codec private data.
inline Bytes XiphLace(const Bytes &a, const Bytes &b, const Bytes &c) {
  Bytes out = {2};
  for (const Bytes *p : {&a, &b}) {
    size_t n = p->size();
    while (n >= 255) {
      out.push_back(255);
      n -= 255;
    }
    out.push_back(uint8_t(n));
  }
  for (const Bytes *p : {&a, &b, &c}) out.insert(out.end(), p->begin(), p->end());
  return out;
}

// An OpusHead of a channel count and pre-skip.
inline Bytes OpusHead(int channels, int pre_skip) {
  Bytes h = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, uint8_t(channels)};
  PutLE(h, uint64_t(pre_skip), 2);
  PutLE(h, 48000, 4);
  PutLE(h, 0, 2);
  h.push_back(0);
  return h;
}

class WebmMuxer {
 public:
  struct Track {
    uint64_t number;
    int type;  // 1 video, 2 audio
    std::string codec;
    Bytes codecPrivate;
    double rate = 0;
    int channels = 0;
    int width = 0, height = 0;
    int64_t codecDelayNs = 0, seekPreRollNs = 0, defaultDurationNs = 0;  // 0: not written
  };
  struct Block {
    uint64_t track;
    int64_t time;  // ns
    std::vector<Bytes> frames;
    int64_t durationUnits = -1;    // of the timecode scale; below 0: not written
    int64_t discardPaddingNs = 0;  // 0: not written
  };

  uint64_t timecodeScale = 1000000;
  double durationNs = -1;  // below 0: not written
  std::vector<Track> tracks;
  std::vector<Block> blocks;  // in time order

  WebmMuxer &audio(uint64_t number, const std::string &codec, double rate, int channels, const Bytes &priv = {}) {
    tracks.push_back({number, 2, codec, priv, rate, channels, 0, 0});
    return *this;
  }
  WebmMuxer &video(uint64_t number, const std::string &codec, int width, int height) {
    tracks.push_back({number, 1, codec, {}, 0, 0, width, height});
    return *this;
  }
  WebmMuxer &block(uint64_t track, int64_t timeNs, const Bytes &frame) {
    blocks.push_back({track, timeNs, {frame}});
    return *this;
  }
  WebmMuxer &laced(uint64_t track, int64_t timeNs, const std::vector<Bytes> &frames) {
    blocks.push_back({track, timeNs, frames});
    return *this;
  }
  Track &last() { return tracks.back(); }

  Bytes bytes() const {
    Bytes out, ebml;
    PutUintElement(ebml, 0x4286, 1);
    PutUintElement(ebml, 0x42F7, 1);
    PutUintElement(ebml, 0x42F2, 4);
    PutUintElement(ebml, 0x42F3, 8);
    PutStringElement(ebml, 0x4282, "webm");
    PutUintElement(ebml, 0x4287, 4);
    PutUintElement(ebml, 0x4285, 2);
    PutElement(out, 0x1A45DFA3, ebml);
    Bytes segment, info, tracksBody;
    PutUintElement(info, 0x2AD7B1, timecodeScale);
    if (durationNs >= 0) PutFloatElement(info, 0x4489, durationNs / double(timecodeScale));
    PutStringElement(info, 0x4D80, "ko test");
    PutStringElement(info, 0x5741, "ko test");
    PutElement(segment, 0x1549A966, info);
    for (const Track &t : tracks) {
      Bytes e;
      PutUintElement(e, 0xD7, t.number);
      PutUintElement(e, 0x73C5, t.number + 100);
      PutUintElement(e, 0x83, uint64_t(t.type));
      PutStringElement(e, 0x86, t.codec);
      if (!t.codecPrivate.empty()) PutElement(e, 0x63A2, t.codecPrivate);
      if (t.defaultDurationNs) PutUintElement(e, 0x23E383, uint64_t(t.defaultDurationNs));
      if (t.codecDelayNs) PutUintElement(e, 0x56AA, uint64_t(t.codecDelayNs));
      if (t.seekPreRollNs) PutUintElement(e, 0x56BB, uint64_t(t.seekPreRollNs));
      Bytes sub;
      if (t.type == 2) {
        PutFloatElement(sub, 0xB5, t.rate);
        PutUintElement(sub, 0x9F, uint64_t(t.channels));
        PutElement(e, 0xE1, sub);
      } else {
        PutUintElement(sub, 0xB0, uint64_t(t.width));
        PutUintElement(sub, 0xBA, uint64_t(t.height));
        PutElement(e, 0xE0, sub);
      }
      PutElement(tracksBody, 0xAE, e);
    }
    PutElement(segment, 0x1654AE6B, tracksBody);
    // A new cluster whenever a block's time no longer fits the 16-bit relative timecode.
    size_t i = 0;
    while (i < blocks.size()) {
      int64_t base = blocks[i].time / int64_t(timecodeScale);
      Bytes cluster;
      PutUintElement(cluster, 0xE7, uint64_t(base));
      for (; i < blocks.size(); ++i) {
        int64_t rel = blocks[i].time / int64_t(timecodeScale) - base;
        if (rel > 32767 || rel < 0) break;
        const Block &k = blocks[i];
        bool group = k.durationUnits >= 0 || k.discardPaddingNs != 0;
        Bytes b = {uint8_t(0x80 | k.track), uint8_t(rel >> 8), uint8_t(rel), uint8_t(group ? 0 : 0x80)};
        if (k.frames.size() > 1) {
          b[3] |= 0x02;
          b.push_back(uint8_t(k.frames.size() - 1));
          for (size_t f = 0; f + 1 < k.frames.size(); ++f) {
            size_t n = k.frames[f].size();
            for (; n >= 255; n -= 255) b.push_back(255);
            b.push_back(uint8_t(n));
          }
        }
        for (const Bytes &f : k.frames) b.insert(b.end(), f.begin(), f.end());
        if (!group) {
          PutElement(cluster, 0xA3, b);
          continue;
        }
        Bytes g;
        PutElement(g, 0xA1, b);
        if (k.durationUnits >= 0) PutUintElement(g, 0x9B, uint64_t(k.durationUnits));
        if (k.discardPaddingNs) PutUintElement(g, 0x75A2, uint64_t(k.discardPaddingNs));
        PutElement(cluster, 0xA0, g);
      }
      PutElement(segment, 0x1F43B675, cluster);
    }
    PutElement(out, 0x18538067, segment);
    return out;
  }
};

// Rounded to the nearest whole number, halves away from zero (as muxers scale their times).
inline int64_t RoundHalfAway(int64_t num, int64_t den) {
  return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

// Vorbis packets as a muxer writes them: block times in milliseconds, `perBlock` packets laced
// into each block, the first packet timed a window's half before the sound's start and every
// time shifted by that rounded delay so that none is negative; the delay is the codec delay.
inline Bytes MuxedVorbisWebm(const VorbisPackets &v, int perBlock, double durationNs) {
  int64_t delay = v.blocksize[0] / 2;
  int64_t shift = RoundHalfAway(delay * 1000, v.rate);
  WebmMuxer m;
  m.audio(1, "A_VORBIS", v.rate, v.channels, XiphLace(v.headers[0], v.headers[1], v.headers[2]));
  m.last().codecDelayNs = RoundHalfAway(delay * 1000000000, v.rate);
  m.durationNs = durationNs;
  for (size_t k = 0; k < v.audio.size(); k += size_t(perBlock)) {
    int64_t pts = k == 0 ? -delay : v.start[k];
    int64_t ms = RoundHalfAway(pts * 1000, v.rate) + shift;
    size_t end = k + size_t(perBlock) < v.audio.size() ? k + size_t(perBlock) : v.audio.size();
    m.laced(1, ms * 1000000, std::vector<Bytes>(v.audio.begin() + long(k), v.audio.begin() + long(end)));
  }
  return m.bytes();
}

// Opus packets of `frame` sample frames as a muxer writes them: block times in milliseconds of
// each packet's presentation time (the pre-skip before 0), shifted by the pre-skip rounded to a
// millisecond; the codec delay and the seek pre-roll given; the last block's padding discarded.
inline Bytes MuxedOpusWebm(const std::vector<Bytes> &packets, int channels, int preSkip, int64_t padding,
                           int frame = 960) {
  int64_t shift = RoundHalfAway(int64_t(preSkip) * 1000, 48000);
  WebmMuxer m;
  m.audio(1, "A_OPUS", 48000, channels, OpusHead(channels, preSkip));
  m.last().codecDelayNs = RoundHalfAway(int64_t(preSkip) * 1000000000, 48000);
  m.last().seekPreRollNs = 80000000;
  int64_t frames = int64_t(packets.size()) * frame - preSkip - padding;
  m.durationNs = double(RoundHalfAway(frames * 1000, 48000)) * 1e6;
  for (size_t k = 0; k < packets.size(); ++k) {
    int64_t ms = RoundHalfAway((int64_t(k) * frame - preSkip) * 1000, 48000) + shift;
    m.block(1, ms * 1000000, packets[k]);
  }
  m.blocks.back().discardPaddingNs = RoundHalfAway(padding * 1000000000, 48000);
  return m.bytes();
}

// A time in ns that a timecode scale keeps exact to the sample: rounded up to the scale's unit.
inline int64_t SampleTimeNs(int64_t sample, int rate, uint64_t scale) {
  int64_t ns = (sample * 1000000000 + rate - 1) / rate;
  return (ns + int64_t(scale) - 1) / int64_t(scale) * int64_t(scale);
}
}  // namespace Ko::Test
