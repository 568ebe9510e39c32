#pragma once
// One sound reader over arbitrary bytes: the open must fail or succeed without faults, and an
// open stream must read, seek and read again within its size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/sound_stream.h"

namespace KoFuzz {
inline int RunSoundReader(Ko::Bool (*open)(Ko::SoundStream &), const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  Ko::SoundStream s;
  s.file_.readMem(data, Ko::Int(size));
  if (!open(s) || s.kind() == Ko::SOUND_STREAM_NONE) {
    s.del();
    return 0;
  }
  s.position_ = 0;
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
