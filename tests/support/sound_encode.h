#pragma once
// Sound files made in memory for tests and benchmarks: WAV and SND written by hand, FLAC, Ogg
// Vorbis, Ogg Opus, raw Opus and Vorbis packets and MP3 through the encoder libraries.
#include <FLAC/stream_encoder.h>
#include <lame/lame.h>
#include <ogg/ogg.h>
#include <opus/opus.h>
#include <opus/opus_multistream.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/writers/ogg_pages.h"

namespace Ko::Test {
using Bytes = std::vector<uint8_t>;

inline void PutLE(Bytes &b, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A RIFF WAVE file assembled chunk by chunk; odd chunks get their pad byte.
class WavWriter {
 public:
  WavWriter &chunk(const char *id, const Bytes &payload, bool pad = true) {
    body_.insert(body_.end(), id, id + 4);
    PutLE(body_, payload.size(), 4);
    body_.insert(body_.end(), payload.begin(), payload.end());
    if (pad && payload.size() % 2) body_.push_back(0);
    return *this;
  }
  WavWriter &fmt(int format, int channels, int rate, int bits) {
    Bytes f;
    int block = channels * bits / 8;
    PutLE(f, format, 2);
    PutLE(f, channels, 2);
    PutLE(f, rate, 4);
    PutLE(f, uint64_t(rate) * block, 4);
    PutLE(f, block, 2);
    PutLE(f, bits, 2);
    return chunk("fmt ", f);
  }
  WavWriter &data(const Bytes &pcm) { return chunk("data", pcm); }
  Bytes bytes() const {
    Bytes out = {'R', 'I', 'F', 'F'};
    PutLE(out, body_.size() + 4, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
  }

 private:
  Bytes body_;
};

// A sine of the given frequency and peak (of full scale), the same on every channel.
inline std::vector<int32_t> Tone(int frames, int channels, int rate, double hz, double peak, int bits) {
  std::vector<int32_t> s(size_t(frames) * channels);
  double full = double((1 << (bits - 1)) - 1);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[size_t(i) * channels + c] = int32_t(std::lround(peak * full * std::sin(2 * M_PI * hz * i / rate)));
  return s;
}

// Interleaved samples as PCM bytes: 8 bits unsigned, wider ones signed little-endian.
inline Bytes Pcm(const std::vector<int32_t> &samples, int bits) {
  Bytes b;
  for (int32_t v : samples) {
    if (bits == 8) b.push_back(uint8_t(v + 128));
    else PutLE(b, uint32_t(v), bits / 8);
  }
  return b;
}

inline Bytes EncodeFlac(const std::vector<int32_t> &samples, int channels, int bits, int rate, int block = 0) {
  struct Out {
    Bytes bytes;
    size_t pos = 0;
  } out;
  FLAC__StreamEncoder *e = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(e, unsigned(channels));
  FLAC__stream_encoder_set_bits_per_sample(e, unsigned(bits));
  FLAC__stream_encoder_set_sample_rate(e, unsigned(rate));
  FLAC__stream_encoder_set_compression_level(e, 5);
  if (block) FLAC__stream_encoder_set_blocksize(e, unsigned(block));
  FLAC__stream_encoder_set_total_samples_estimate(e, samples.size() / channels);
  auto write = [](const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                  void *data) {
    Out &o = *static_cast<Out *>(data);
    if (o.pos + bytes > o.bytes.size()) o.bytes.resize(o.pos + bytes);
    std::memcpy(o.bytes.data() + o.pos, buffer, bytes);
    o.pos += bytes;
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  };
  auto seek = [](const FLAC__StreamEncoder *, FLAC__uint64 offset, void *data) {
    static_cast<Out *>(data)->pos = size_t(offset);
    return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
  };
  auto tell = [](const FLAC__StreamEncoder *, FLAC__uint64 *offset, void *data) {
    *offset = static_cast<Out *>(data)->pos;
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
  };
  FLAC__stream_encoder_init_stream(e, write, seek, tell, nullptr, &out);
  FLAC__stream_encoder_process_interleaved(e, samples.data(), unsigned(samples.size() / channels));
  FLAC__stream_encoder_finish(e);
  FLAC__stream_encoder_delete(e);
  return out.bytes;
}

using OggWriter::OggFlush;

// Runs the Vorbis encoder over interleaved 16-bit samples in blocks of 1024 frames: `headers`
// gets the three header packets, `packet` each audio packet as the encoder gives it out.
template <typename Headers, typename Packet>
void RunVorbisEncoder(const std::vector<int32_t> &samples16, int channels, int rate, float quality, Headers headers,
                      Packet packet) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, quality);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_packet h[3];
  vorbis_analysis_headerout(&vd, &vc, &h[0], &h[1], &h[2]);
  headers(h);
  size_t frames = samples16.size() / channels, at = 0;
  bool eos = false;
  while (!eos) {
    size_t n = frames - at < 1024 ? frames - at : 1024;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float **buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = float(samples16[(at + i) * channels + c]) / 32768.f;
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet p;
      while (vorbis_bitrate_flushpacket(&vd, &p)) {
        packet(vi, p);
        if (p.e_o_s) eos = true;
      }
    }
  }
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

inline Bytes EncodeVorbis(const std::vector<int32_t> &samples16, int channels, int rate, float quality = 0.4f) {
  Bytes out;
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  RunVorbisEncoder(
      samples16, channels, rate, quality,
      [&](ogg_packet *h) {
        for (int k = 0; k < 3; ++k) ogg_stream_packetin(&os, &h[k]);
        OggFlush(os, out, true);
      },
      [&](vorbis_info &, ogg_packet &p) {
        ogg_stream_packetin(&os, &p);
        OggFlush(os, out, false);
      });
  OggFlush(os, out, true);
  ogg_stream_clear(&os);
  return out;
}

// The frame of interleaved samples from frame `at` on, as long as `pcm` holds; silence past the end.
inline void OpusFrame(const std::vector<int32_t> &samples16, int channels, size_t at, std::vector<opus_int16> &pcm) {
  size_t frames = samples16.size() / channels, length = pcm.size() / channels;
  for (size_t i = 0; i < length; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * channels + c] = at + i < frames ? opus_int16(samples16[(at + i) * channels + c]) : 0;
}

// Ogg Opus at 48000 Hz: family 0 for one or two channels, the surround family above.
inline Bytes EncodeOpus(const std::vector<int32_t> &samples16, int channels) {
  int streams = 1, coupled = channels == 2 ? 1 : 0, family = channels > 2 ? 1 : 0;
  unsigned char mapping[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  int err = 0;
  OpusMSEncoder *enc =
      family ? opus_multistream_surround_encoder_create(48000, channels, family, &streams, &coupled, mapping,
                                                        OPUS_APPLICATION_AUDIO, &err)
             : opus_multistream_encoder_create(48000, channels, streams, coupled, mapping, OPUS_APPLICATION_AUDIO,
                                               &err);
  opus_int32 lookahead = 0;
  opus_multistream_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&lookahead));
  Bytes out;
  ogg_stream_state os;
  ogg_stream_init(&os, 2);
  Bytes head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, uint8_t(channels)};
  PutLE(head, uint64_t(lookahead), 2);
  PutLE(head, 48000, 4);
  PutLE(head, 0, 2);
  head.push_back(uint8_t(family));
  if (family) {
    head.push_back(uint8_t(streams));
    head.push_back(uint8_t(coupled));
    head.insert(head.end(), mapping, mapping + channels);
  }
  Bytes tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
  PutLE(tags, 2, 4);
  tags.insert(tags.end(), {'k', 'o'});
  PutLE(tags, 0, 4);
  ogg_int64_t packetno = 0;
  auto packet = [&](const Bytes &data, ogg_int64_t granule, bool bos, bool eos) {
    ogg_packet p{};
    p.packet = const_cast<unsigned char *>(data.data());
    p.bytes = long(data.size());
    p.b_o_s = bos;
    p.e_o_s = eos;
    p.granulepos = granule;
    p.packetno = packetno++;
    ogg_stream_packetin(&os, &p);
  };
  packet(head, 0, true, false);
  OggFlush(os, out, true);
  packet(tags, 0, false, false);
  OggFlush(os, out, true);
  const int frame = 960;
  size_t frames = samples16.size() / channels;
  std::vector<opus_int16> pcm(size_t(frame) * channels);
  Bytes data(4000);
  // Pre-skip samples come first, so the packets cover the length plus the encoder's delay.
  size_t total = frames + size_t(lookahead);
  for (size_t at = 0; at < total; at += frame) {
    OpusFrame(samples16, channels, at, pcm);
    int n = opus_multistream_encode(enc, pcm.data(), frame, data.data(), opus_int32(data.size()));
    bool last = at + frame >= total;
    ogg_int64_t granule = last ? ogg_int64_t(total) : ogg_int64_t(at + frame);
    packet(Bytes(data.begin(), data.begin() + n), granule, false, last);
    OggFlush(os, out, false);
  }
  OggFlush(os, out, true);
  ogg_stream_clear(&os);
  opus_multistream_encoder_destroy(enc);
  return out;
}

// Opus packets of `frame` sample frames (960 unless asked) at 48000 Hz; `lookahead` receives the
// encoder's delay. With `whole`, packets go on until they hold the encoder's delay too, as an
// encoder's flush does.
inline std::vector<Bytes> EncodeOpusPackets(const std::vector<int32_t> &samples16, int channels, int *lookahead = nullptr,
                                            int bitrate = 96000, bool whole = false, int frame = 960) {
  int err = 0;
  OpusEncoder *enc = opus_encoder_create(48000, channels, OPUS_APPLICATION_AUDIO, &err);
  opus_encoder_ctl(enc, OPUS_SET_BITRATE(bitrate));
  opus_int32 delay = 0;
  opus_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&delay));
  if (lookahead) *lookahead = delay;
  std::vector<Bytes> packets;
  size_t frames = samples16.size() / channels, total = frames + (whole ? size_t(delay) : 0);
  std::vector<opus_int16> pcm(size_t(frame) * channels);
  Bytes data(8000);
  for (size_t at = 0; at < total; at += size_t(frame)) {
    OpusFrame(samples16, channels, at, pcm);
    int n = opus_encode(enc, pcm.data(), frame, data.data(), opus_int32(data.size()));
    packets.emplace_back(data.begin(), data.begin() + n);
  }
  opus_encoder_destroy(enc);
  return packets;
}

// The packets decoded one after another by a fresh decoder at 48000 Hz, interleaved 16-bit.
inline std::vector<int16_t> DecodeOpusPackets(const std::vector<Bytes> &packets, int channels) {
  int err = 0;
  OpusDecoder *dec = opus_decoder_create(48000, channels, &err);
  std::vector<int16_t> out, pcm(size_t(5760) * channels);
  for (const Bytes &p : packets) {
    int n = opus_decode(dec, p.data(), opus_int32(p.size()), pcm.data(), 5760, 0);
    if (n > 0) out.insert(out.end(), pcm.begin(), pcm.begin() + size_t(n) * channels);
  }
  opus_decoder_destroy(dec);
  return out;
}

inline void PutVarint(Bytes &b, uint64_t v, int max_bytes) {
  for (int i = 0; i < max_bytes - 1; ++i) {
    if (v < 0x80) {
      b.push_back(uint8_t(v));
      return;
    }
    b.push_back(uint8_t(v & 0x7F) | 0x80);
    v >>= 7;
  }
  b.push_back(uint8_t(v));  // the last byte carries what is left
}

// An SND file: magic, version, codec, channels, frequency and frames; then raw PCM (codec 0) or
// the pre-skip, the packet sizes and the packets (codec 2). `packet_count` overrides the number
// of sizes written (for damaged tables).
inline Bytes SndFile(int codec, int channels, int frequency, uint64_t frames, const Bytes &pcm,
                     const std::vector<Bytes> &packets = {}, uint32_t pre_skip = 0, uint32_t version = 0) {
  Bytes b = {'S', 'N', 'D', 0};
  PutVarint(b, version, 5);
  b.push_back(uint8_t(codec));
  b.push_back(uint8_t(channels));
  PutLE(b, uint32_t(frequency), 4);
  PutVarint(b, frames, 9);
  if (codec == 0) {
    b.insert(b.end(), pcm.begin(), pcm.end());
    return b;
  }
  PutVarint(b, pre_skip, 5);
  for (const Bytes &p : packets) PutLE(b, p.size(), 2);
  for (const Bytes &p : packets) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// Encodes with the settings made so far on `l`, writing the info frame's room when `tag`.
inline Bytes LameEncode(lame_t l, const std::vector<int32_t> &samples16, int channels, bool tag) {
  lame_set_mode(l, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_bWriteVbrTag(l, tag ? 1 : 0);
  lame_set_quality(l, 5);
  lame_init_params(l);
  int frames = int(samples16.size() / channels);
  std::vector<short> pcm(samples16.begin(), samples16.end());
  Bytes out(size_t(frames) * 2 + 20000);
  int n = channels == 1 ? lame_encode_buffer(l, pcm.data(), pcm.data(), frames, out.data(), int(out.size()))
                        : lame_encode_buffer_interleaved(l, pcm.data(), frames, out.data(), int(out.size()));
  n += lame_encode_flush(l, out.data() + n, int(out.size()) - n);
  out.resize(size_t(n));
  return out;
}

// Constant bit rate MP3 through LAME, without an info frame.
inline Bytes EncodeMp3(const std::vector<int32_t> &samples16, int channels, int rate, int kbps = 192) {
  lame_t l = lame_init();
  lame_set_num_channels(l, channels);
  lame_set_in_samplerate(l, rate);
  lame_set_out_samplerate(l, rate);
  lame_set_brate(l, kbps);
  Bytes out = LameEncode(l, samples16, channels, false);
  lame_close(l);
  return out;
}

// MP3 as LAME writes a file: its info frame first (the VBR tag, or for constant bit rates the
// "Info" tag), then the frames.
inline Bytes EncodeMp3File(const std::vector<int32_t> &samples16, int channels, int rate, bool vbr, int kbps = 128) {
  lame_t l = lame_init();
  lame_set_num_channels(l, channels);
  lame_set_in_samplerate(l, rate);
  lame_set_out_samplerate(l, rate);
  if (vbr) {
    lame_set_VBR(l, vbr_default);
    lame_set_VBR_quality(l, 6);
  } else {
    lame_set_brate(l, kbps);
  }
  Bytes out = LameEncode(l, samples16, channels, true);
  // The first frame was kept free for the tag.
  unsigned char tag[4096];
  size_t t = lame_get_lametag_frame(l, tag, sizeof(tag));
  if (t > 0 && t <= out.size()) std::memcpy(out.data(), tag, t);
  lame_close(l);
  return out;
}

// Where each MPEG frame of a file without junk starts, from the headers (layer III and II).
inline std::vector<size_t> Mp3FrameStarts(const Bytes &b, size_t from = 0) {
  static const int kbps[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                  {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  static const int rates[3] = {44100, 48000, 32000};
  std::vector<size_t> starts;
  for (size_t p = from; p + 4 <= b.size();) {
    if (b[p] != 0xFF || (b[p + 1] & 0xE0) != 0xE0) break;
    bool mpeg1 = (b[p + 1] & 0x18) == 0x18;
    int rate = rates[(b[p + 2] >> 2) & 3] >> (mpeg1 ? 0 : 1);
    int len = (mpeg1 ? 144000 : 72000) * kbps[mpeg1 ? 0 : 1][b[p + 2] >> 4] / rate + ((b[p + 2] >> 1) & 1);
    starts.push_back(p);
    p += size_t(len);
  }
  return starts;
}

// How far back each layer III frame's main data begins (its bit reservoir), in bytes, and how
// many bytes of main data each frame carries itself.
struct Mp3Reservoir {
  std::vector<int> back, carried;
};
inline Mp3Reservoir Mp3Reservoirs(const Bytes &b, const std::vector<size_t> &starts) {
  Mp3Reservoir r;
  for (size_t i = 0; i < starts.size(); ++i) {
    const uint8_t *p = b.data() + starts[i];
    size_t end = i + 1 < starts.size() ? starts[i + 1] : b.size();
    bool mpeg1 = (p[1] & 0x18) == 0x18, mono = (p[3] >> 6) == 3, crc = !(p[1] & 1);
    const uint8_t *side = p + 4 + (crc ? 2 : 0);
    int side_size = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    r.back.push_back(mpeg1 ? (side[0] << 1 | side[1] >> 7) : side[0]);
    r.carried.push_back(int(end - starts[i]) - 4 - (crc ? 2 : 0) - side_size);
  }
  return r;
}

// Vorbis packets from the encoder: the three headers, then the audio packets.
struct VorbisPackets {
  Bytes headers[3];
  std::vector<Bytes> audio;
  std::vector<int64_t> start;  // sample frames a straight decode gives before each packet
  std::vector<long> blocksize;  // of each packet's window
  int rate = 0, channels = 0;
};

inline VorbisPackets EncodeVorbisPackets(const std::vector<int32_t> &samples16, int channels, int rate,
                                         float quality = 0.4f) {
  VorbisPackets out;
  out.rate = rate, out.channels = channels;
  long previous = 0;
  int64_t pos = 0;
  RunVorbisEncoder(
      samples16, channels, rate, quality,
      [&](ogg_packet *h) {
        for (int k = 0; k < 3; ++k) out.headers[k] = Bytes(h[k].packet, h[k].packet + h[k].bytes);
      },
      [&](vorbis_info &vi, ogg_packet &p) {
        // A packet's output is the overlap of its window with the one before it.
        long size = vorbis_packet_blocksize(&vi, &p);
        out.start.push_back(pos);
        if (!out.audio.empty()) pos += (previous + size) / 4;
        previous = size;
        out.blocksize.push_back(size);
        out.audio.emplace_back(p.packet, p.packet + p.bytes);
      });
  return out;
}
}  // namespace Ko::Test
