#include "tools/lib/pak_writer.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/hash.h"
#include "engine/core/memc.h"
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "tools/lib/put_le.h"

namespace Ko::Tool {
namespace {
void PutVar(std::string &out, std::uint32_t v) {
  while (v >= 0x80) {
    Put8(out, (v & 0x7F) | 0x80);
    v >>= 7;
  }
  Put8(out, v);
}
void PutZeros(std::string &out, int n) { out.append(std::size_t(n), '\0'); }
void PutCount(std::string &out, int version, std::uint32_t v) {
  if (version >= 4) PutVar(out, v);
  else Put32(out, v);
}

std::uint8_t TypeToFlags(std::uint8_t type) {
  return std::uint8_t((type & 1) << 1 | (type & 2) << 1 | (type & 4) << 2);
}

// Through the engine's own codecs: the payload alone, or a whole stream with its header.
std::string Pack(const std::string &data, int codec, bool header) {
  File src(data.data(), Int(data.size()));
  File dest;
  dest.writeMem();
  Bool done = header ? compress(src, dest, CompressionType(codec), 5) : compressRaw(src, dest, CompressionType(codec), 5);
  if (!done) throw std::runtime_error("compression failed");
  dest.pos(0);
  Mema<Byte> bytes;
  if (!dest.getRest(bytes)) throw std::runtime_error("compression output unreadable");
  return std::string(reinterpret_cast<const char *>(bytes.data()), std::size_t(bytes.count()));
}

struct Flat {
  Flat(const PakEntry *e, int p) : entry(e), parent(p) {}
  const PakEntry *entry;
  int parent;
  int firstChild = 0;
  int childrenCount = 0;
  std::uint32_t nameOffset = 0;
  std::uint64_t dataOffset = 0;
  std::uint32_t fullSize = 0;
  std::uint32_t storedSize = 0;
  std::uint32_t value = 0;
  std::uint8_t compression = 0;
  bool copy = false;  // its bytes are another entry's, already in the data
  std::string stored;
};
}  // namespace

PakEntry PakEntry::File(std::u16string name, std::string data, int codec) {
  PakEntry e;
  e.name = std::move(name);
  e.data = std::move(data);
  e.codec = codec;
  return e;
}

PakEntry PakEntry::Folder(std::u16string name, std::vector<PakEntry> children) {
  PakEntry e;
  e.name = std::move(name);
  e.children = std::move(children);
  return e;
}

PakEntry PakEntry::Removal(std::u16string name) {
  PakEntry e;
  e.name = std::move(name);
  e.type = 1;
  return e;
}

std::string WritePak(const std::vector<PakEntry> &roots, const PakWriteOptions &options, PakLayout *layout) {
  const int version = options.version;
  if (version < 0 || version > 4) throw std::invalid_argument("archive version");
  static const int kEntrySize[5] = {36, 48, 52, 49, 45};

  // The flat table: the top level first, then every folder's children as one block, in the
  // order their folders appear.
  std::vector<Flat> flat;
  for (const PakEntry &e : roots) flat.emplace_back(&e, -1);
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const PakEntry &e = *flat[i].entry;
    if (e.children.empty()) continue;
    flat[i].firstChild = int(flat.size());
    flat[i].childrenCount = int(e.children.size());
    for (const PakEntry &c : e.children) flat.emplace_back(&c, int(i));
  }

  std::u16string names;
  std::uint64_t data_size = 0;
  std::map<std::string, std::uint64_t> stored_at;  // the shared copies by their bytes
  for (Flat &f : flat) {
    const PakEntry &e = *f.entry;
    f.nameOffset = std::uint32_t(names.size());
    names += e.name;
    names.push_back(0);
    f.fullSize = std::uint32_t(e.data.size());
    if (e.codec >= 0 && version == 4) {
      f.stored = Pack(e.data, e.codec, false);
      f.compression = std::uint8_t(e.codec);
    } else if (e.codec >= 0 && (version == 2 || version == 3)) {
      f.stored = Pack(e.data, e.codec, true);
    } else {
      f.stored = e.data;
    }
    f.storedSize = std::uint32_t(f.stored.size());
    f.value = options.crcValues ? CRC32(f.stored.data(), Long(f.stored.size())) : e.value;
    if (options.shareEqualData && !e.children.size() && !f.stored.empty()) {
      auto [at, added] = stored_at.emplace(f.stored, data_size);
      if (!added) {
        f.dataOffset = at->second;
        f.copy = true;
        continue;
      }
    }
    f.dataOffset = data_size;
    data_size += f.stored.size();
  }

  std::string out = "PAK";
  Put8(out, options.fourthByte);
  PutVar(out, std::uint32_t(version));
  const std::uint32_t count = std::uint32_t(flat.size());
  PutCount(out, version, std::uint32_t(roots.size()));
  if (version <= 1) {
    Put32(out, count);
    if (version == 0) {
      Put32(out, options.offsetBase);
      PutZeros(out, 4);
    }
  }
  PutCount(out, version, std::uint32_t(names.size()));
  std::size_t names_at = out.size();
  for (char16_t c : names) Put16(out, c);
  if (version >= 2) PutCount(out, version, count);
  std::size_t table_at = out.size();

  for (const Flat &f : flat) {
    const PakEntry &e = *f.entry;
    std::uint8_t flags = e.flags >= 0 ? std::uint8_t(e.flags) : TypeToFlags(e.type);
    auto time = [&](std::string &o) {
      Put8(o, e.second);
      Put8(o, e.minute);
      Put8(o, e.hour);
      Put8(o, e.day);
      Put8(o, e.month);
    };
    switch (version) {
      case 4:
        Put8(out, e.type);
        Put8(out, f.compression);
        Put32(out, f.nameOffset);
        Put32(out, std::uint32_t(f.parent));
        Put32(out, std::uint32_t(f.firstChild));
        Put32(out, std::uint32_t(f.childrenCount));
        Put64(out, f.dataOffset);
        Put32(out, f.fullSize);
        Put32(out, f.storedSize);
        Put32(out, f.value);
        time(out);
        Put16(out, std::uint32_t(e.year));
        break;
      case 3:
        Put8(out, flags);
        Put32(out, f.nameOffset);
        Put32(out, std::uint32_t(f.parent));
        Put32(out, std::uint32_t(f.firstChild));
        Put32(out, std::uint32_t(f.childrenCount));
        Put64(out, f.dataOffset);
        Put32(out, f.fullSize);
        Put32(out, f.storedSize);
        PutZeros(out, 4);
        time(out);
        PutZeros(out, 3);
        Put32(out, std::uint32_t(e.year));
        break;
      case 2:
      case 1:
        Put8(out, flags);
        PutZeros(out, 3);
        Put32(out, f.nameOffset);
        Put32(out, std::uint32_t(f.parent));
        Put32(out, std::uint32_t(f.firstChild));
        Put32(out, std::uint32_t(f.childrenCount));
        Put64(out, f.dataOffset);
        if (version == 2) {
          Put32(out, f.fullSize);
          Put32(out, f.storedSize);
        } else {
          Put32(out, f.storedSize);
        }
        PutZeros(out, 4);
        time(out);
        PutZeros(out, 3);
        Put32(out, std::uint32_t(e.year));
        break;
      default:
        Put32(out, f.nameOffset);
        Put32(out, std::uint32_t(f.parent));
        Put32(out, std::uint32_t(f.firstChild));
        Put32(out, std::uint32_t(f.childrenCount));
        Put32(out, std::uint32_t(f.dataOffset) + options.offsetBase);
        Put32(out, f.storedSize);
        time(out);
        PutZeros(out, 3);
        Put32(out, std::uint32_t(e.year));
        break;
    }
  }
  std::size_t data_start = out.size();
  if (data_start - table_at != flat.size() * std::size_t(kEntrySize[version])) throw std::logic_error("entry size");
  for (const Flat &f : flat)
    if (!f.copy) out += f.stored;

  if (layout) {
    layout->namesAt = names_at;
    layout->namesUnits = names.size();
    layout->tableAt = table_at;
    layout->entrySize = std::size_t(kEntrySize[version]);
    layout->dataStart = data_start;
    layout->entries = flat.size();
    layout->names.clear();
    layout->dataAt.clear();
    layout->storedSize.clear();
    for (const Flat &f : flat) {
      layout->names.push_back(f.entry->name);
      layout->dataAt.push_back(data_start + std::size_t(f.dataOffset));
      layout->storedSize.push_back(f.stored.size());
    }
  }
  return out;
}

bool WritePakFile(const std::string &path, const std::vector<PakEntry> &roots, const PakWriteOptions &options) {
  std::string bytes = WritePak(roots, options);
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool done = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && done;
}

std::string EncipherPak(const std::string &pak, const PakLayout &layout, Cipher &cipher, bool perEntry) {
  std::string out = pak;
  cipher.encrypt(out.data(), pak.data(), Long(layout.dataStart), 0);
  for (std::size_t i = 0; i < layout.entries; ++i) {
    std::size_t at = layout.dataAt[i], n = layout.storedSize[i];
    if (n) cipher.encrypt(out.data() + at, pak.data() + at, Long(n), perEntry ? 0 : Int(at));
  }
  return out;
}

void Poke32(std::string &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + std::size_t(i)) = char(value >> (8 * i) & 0xFF);
}

void Poke64(std::string &bytes, std::size_t at, std::uint64_t value) {
  Poke32(bytes, at, std::uint32_t(value));
  Poke32(bytes, at + 4, std::uint32_t(value >> 32));
}
}  // namespace Ko::Tool
