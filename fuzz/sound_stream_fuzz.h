#pragma once
// One sound reader over arbitrary bytes: the open must fail or succeed without faults, and an
// open stream must read, seek and read again within its size.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/sound_stream.h"

namespace KoFuzz {
// Gives every whole Ogg page in the bytes its right checksum, so that mutations reach the
// decoders behind the page layer.
inline void FixOggPages(std::vector<uint8_t> &b) {
  for (size_t i = 0; i + 27 <= b.size(); ++i) {
    if (std::memcmp(&b[i], "OggS", 4)) continue;
    size_t segments = b[i + 26], header = 27 + segments;
    if (i + header > b.size()) break;
    size_t body = 0;
    for (size_t k = 0; k < segments; ++k) body += b[i + 27 + k];
    if (i + header + body > b.size()) break;
    ogg_page page{&b[i], long(header), &b[i + header], long(body)};
    ogg_page_checksum_set(&page);
    i += header + body - 1;
  }
}

inline int RunSoundReader(Ko::Bool (*open)(Ko::SoundStream &), const uint8_t *data, size_t size,
                          bool ogg = false) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  if (ogg) FixOggPages(bytes);
  Ko::SoundStream s;
  s.file_.readMem(bytes.data(), Ko::Int(bytes.size()));
  if (!open(s) || s.kind() == Ko::SOUND_STREAM_NONE) {
    s.del();
    return 0;
  }
  s.position_ = 0;
  // As the sound layer does after every open.
  s.fastSeek();
  std::vector<uint8_t> buf(9000);
  Ko::Long total = 0;
  // Decoding may give far more than the file's bytes: a cap keeps each run short.
  auto drain = [&](int reads) {
    for (int i = 0; i < reads && total < (16 << 20); ++i) {
      Ko::Int got = s.read(buf.data(), Ko::Int(buf.size()) - i % 7);
      if (got <= 0) break;
      if (got > Ko::Int(buf.size())) __builtin_trap();
      total += got;
    }
  };
  drain(1 << 20);
  Ko::Long block = s.info().block ? s.info().block : 1;
  for (Ko::Long pos : {Ko::Long(0), s.info().size / 2 / block * block, -block, s.info().size + block}) {
    Ko::Long before = s.position();
    if (!s.seek(pos) && s.position() != before) __builtin_trap();
    drain(4);
  }
  s.length();
  return 0;
}
}  // namespace KoFuzz
