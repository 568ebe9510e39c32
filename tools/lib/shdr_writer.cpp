/*
 * Serialises an ShdrFile into one byte string, front to back. Lists carry their counts in front,
 * and techniques and links refer to other records by index. There are no section offsets, so a
 * changed order or field width shifts everything behind it and needs the same change in the
 * reader.
 */
#include "tools/lib/shdr_writer.h"

#include "tools/lib/put_le.h"

namespace Ko::Tool {
// Seven bits a byte, lowest first, with the high bit meaning more follows: 300 becomes AC 02.
// After four such bytes the last 4 bits fit the fifth.
void PutVarUInt(std::string &out, std::uint32_t v) {
  for (int n = 0; n < 4 && v >= 0x80; ++n, v >>= 7) Put8(out, (v & 0x7F) | 0x80);
  Put8(out, v);
}

// The first byte holds six bits, the sign at 0x40 and the continuation at 0x80. Negative values
// are stored inverted, so -1 is the single byte 40, while 100 becomes A4 01.
void PutVarSInt(std::string &out, std::int32_t v) {
  std::uint32_t m = v < 0 ? ~std::uint32_t(v) : std::uint32_t(v);
  std::uint8_t first = std::uint8_t((m & 0x3F) | (v < 0 ? 0x40 : 0) | (m >= 0x40 ? 0x80 : 0));
  Put8(out, first);
  m >>= 6;
  if (first & 0x80) {
    int n = 1;
    for (; n < 4 && m >= 0x80; ++n, m >>= 7) Put8(out, m | 0x80);
    Put8(out, m);
  }
}

void PutName(std::string &out, const std::string &name) {
  PutVarSInt(out, std::int32_t(name.size()));
  out += name;
}

std::string WriteShdr(const ShdrFile &file) {
  std::string out = "SHDR";
  Put8(out, file.format);
  PutVarUInt(out, file.version);

  PutVarUInt(out, std::uint32_t(file.buffers.size()));
  for (const ShdrBuffer &b : file.buffers) {
    PutName(out, b.name);
    PutVarUInt(out, b.size);
    Put8(out, std::uint8_t(b.slot));
    PutVarUInt(out, std::uint32_t(b.params.size()));
    for (const ShdrParam &p : b.params) {
      PutName(out, p.name);
      Put32(out, p.cpuSize);
      Put32(out, p.gpuSize);
      Put32(out, p.elements);
      // The entry count is variable in length here but 16 bits wide for arrays, where the two
      // strides precede it.
      if (p.elements <= 1) {
        PutVarUInt(out, std::uint32_t(p.entries.size()));
      } else {
        Put16(out, p.gpuStride);
        Put16(out, p.cpuStride);
        Put16(out, std::uint32_t(p.entries.size()));
      }
      for (const ShdrTranslation &t : p.entries) {
        Put32(out, std::uint32_t(t.cpu));
        Put32(out, std::uint32_t(t.gpu));
        Put32(out, std::uint32_t(t.size));
      }
      // Only a flag is written, no length; the reader has to take gpuSize bytes.
      Put8(out, p.defaults.empty() ? 0 : 1);
      out += p.defaults;
    }
  }

  PutVarUInt(out, std::uint32_t(file.images.size()));
  for (const std::string &name : file.images) PutName(out, name);

  for (const auto *sets : {&file.bufferSets, &file.imageSets}) {
    PutVarUInt(out, std::uint32_t(sets->size()));
    for (const std::vector<ShdrLink> &set : *sets) {
      PutVarUInt(out, std::uint32_t(set.size()));
      for (const ShdrLink &l : set) {
        Put8(out, l.slot);
        Put16(out, l.index);
      }
    }
  }

  for (const std::vector<std::string> &list : file.elements) {
    PutVarUInt(out, std::uint32_t(list.size()));
    for (const std::string &e : list) {
      PutVarUInt(out, std::uint32_t(e.size()));
      out += e;
    }
  }

  PutVarUInt(out, std::uint32_t(file.techniques.size()));
  for (const ShdrTechnique &t : file.techniques) {
    PutName(out, t.name);
    for (std::uint32_t d : t.data) Put32(out, d);
    for (std::uint16_t s : t.bufferSets) Put16(out, s);
    for (std::uint16_t s : t.imageSets) Put16(out, s);
    PutVarUInt(out, std::uint32_t(t.uploads.size()));
    for (std::uint16_t u : t.uploads) Put16(out, u);
  }
  return out;
}
}  // namespace Ko::Tool
