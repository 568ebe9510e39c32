#pragma once
// Streams over bytes in memory and what the reader tests compare them with.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

#include "engine/sound/sound_stream.h"
#include "support/sound_encode.h"

namespace Ko::Test {
// Opens a stream over a copy of the bytes; the copies live as long as the program.
inline Bool OpenStream(SoundStream &s, const Bytes &bytes) {
  static std::list<Bytes> kept;
  const Bytes &copy = kept.emplace_back(bytes);
  File f;
  f.readMem(copy.data(), Int(copy.size()));
  return s.open(f);
}

// Reads in reads of `chunk` bytes until a read gives nothing (or `limit` bytes came).
inline Bytes ReadToEnd(SoundStream &s, Int chunk, Long limit = Long(1) << 40) {
  Bytes out;
  std::vector<Byte> buf(static_cast<size_t>(chunk));
  while (Long(out.size()) < limit) {
    Long want = limit - Long(out.size()) < chunk ? limit - Long(out.size()) : chunk;
    Int got = s.read(buf.data(), Int(want));
    if (got <= 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  return out;
}

inline std::vector<int16_t> Samples(const Bytes &b) {
  std::vector<int16_t> s(b.size() / 2);
  std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}
inline Bytes AsBytes(const std::vector<int16_t> &s, size_t from = 0, size_t count = size_t(-1)) {
  if (from > s.size()) from = s.size();
  if (count > s.size() - from) count = s.size() - from;
  Bytes b(count * 2);
  std::memcpy(b.data(), s.data() + from, b.size());
  return b;
}

// The lag (in samples, within +-range) at which b matches a best: the normalised
// cross-correlation's peak.
inline int BestLag(const std::vector<int16_t> &a, const std::vector<int16_t> &b, int range) {
  int best = 0;
  double top = -2;
  for (int lag = -range; lag <= range; ++lag) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = size_t(range); i + size_t(range) < a.size() && i + size_t(range) < b.size(); ++i) {
      double x = a[i], y = b[size_t(int64_t(i) + lag)];
      ab += x * y, aa += x * x, bb += y * y;
    }
    double c = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    if (c > top) top = c, best = lag;
  }
  return best;
}

// A tone with a slow sweep, so that no two places of it look alike.
inline std::vector<int32_t> Sweep(int frames, int channels, int rate) {
  std::vector<int32_t> s(size_t(frames) * channels);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    double hz = 200 + 1800.0 * i / frames;
    phase += 2 * M_PI * hz / rate;
    for (int c = 0; c < channels; ++c)
      s[size_t(i) * channels + c] = int32_t(9000 * std::sin(phase + c) + 2000 * std::sin(phase * 3.1));
  }
  return s;
}
}  // namespace Ko::Test
