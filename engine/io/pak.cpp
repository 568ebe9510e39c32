#include "engine/io/pak.h"

#include <utility>

#include "engine/core/path.h"
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"

namespace Ko {
namespace {
constexpr Int kStackTable = 65536;
// Deeper folders than this cannot be named by a path that fits a path buffer, and the set merges
// one level per call, so a damaged archive must not be able to ask for more.
constexpr Int kMaxDepth = 512;
// No real archive places data this far out; a larger offset is damage (and would overflow sums).
constexpr Long kMaxDataOffset = Long(1) << 56;

constexpr Int kEntrySize[5] = {36, 48, 52, 49, 45};

UInt U32(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16 | UInt(p[3]) << 24; }
Int I32(const Byte *p) { return Int(U32(p)); }
Long I64(const Byte *p) { return Long(ULong(U32(p)) | ULong(U32(p + 4)) << 32); }

// Flags of the older formats to type bits: 1 -> 0, 2 -> 1, 4 -> 2; the other flags are dropped.
Byte FlagsToType(Byte flags) { return Byte((flags >> 1 & 1) | (flags >> 1 & 2) | (flags >> 2 & 4)); }

void ReadTime(DateTime &t, const Byte *p, Int year) {
  t.second = p[0];
  t.minute = p[1];
  t.hour = p[2];
  t.day = p[3];
  t.month = p[4];
  t.year = year;
}

// One stored entry into its in-memory form; the fields are checked by the caller.
void ParseEntry(PakFile &e, const Byte *p, UInt version, UInt offset_base, Int &name_offset) {
  switch (version) {
    case 4:
      e.type = p[0];
      e.compression = p[1];
      name_offset = I32(p + 2);
      e.parent = I32(p + 6);
      e.firstChild = I32(p + 10);
      e.childrenCount = I32(p + 14);
      e.dataOffset = I64(p + 18);
      e.fullSize = U32(p + 26);
      e.storedSize = U32(p + 30);
      e.value = U32(p + 34);
      ReadTime(e.modified, p + 38, Int(p[43] | p[44] << 8));
      break;
    case 3:
      e.type = FlagsToType(p[0]);
      name_offset = I32(p + 1);
      e.parent = I32(p + 5);
      e.firstChild = I32(p + 9);
      e.childrenCount = I32(p + 13);
      e.dataOffset = I64(p + 17);
      e.fullSize = U32(p + 25);
      e.storedSize = U32(p + 29);
      ReadTime(e.modified, p + 37, I32(p + 45));
      break;
    case 2:
      e.type = FlagsToType(p[0]);
      name_offset = I32(p + 4);
      e.parent = I32(p + 8);
      e.firstChild = I32(p + 12);
      e.childrenCount = I32(p + 16);
      e.dataOffset = I64(p + 20);
      e.fullSize = U32(p + 28);
      e.storedSize = U32(p + 32);
      ReadTime(e.modified, p + 40, I32(p + 48));
      break;
    case 1:
      e.type = FlagsToType(p[0]);
      name_offset = I32(p + 4);
      e.parent = I32(p + 8);
      e.firstChild = I32(p + 12);
      e.childrenCount = I32(p + 16);
      e.dataOffset = I64(p + 20);
      e.fullSize = e.storedSize = U32(p + 28);
      ReadTime(e.modified, p + 36, I32(p + 44));
      break;
    default:
      name_offset = I32(p);
      e.parent = I32(p + 4);
      e.firstChild = I32(p + 8);
      e.childrenCount = I32(p + 12);
      e.dataOffset = Long(UInt(U32(p + 16) - offset_base));
      e.fullSize = e.storedSize = U32(p + 20);
      ReadTime(e.modified, p + 24, I32(p + 32));
      break;
  }
}

// A count field: a varint in the newest format, 4 bytes before it.
UInt ReadCount(File &f, UInt version) {
  UInt v = 0;
  if (version >= 4) f.getUInt(v);
  else f.get(&v, 4);
  return v;
}
}  // namespace

void Pak::swap(Pak &other) {
  std::swap(root_count_, other.root_count_);
  std::swap(data_start_, other.data_start_);
  std::swap(owned_, other.owned_);
  std::swap(names_, other.names_);
  std::swap(entries_, other.entries_);
  std::swap(per_entry_cipher_, other.per_entry_cipher_);
  std::swap(source_kind_, other.source_kind_);
  std::swap(cipher_start_, other.cipher_start_);
  std::swap(cipher_, other.cipher_);
  std::swap(path_, other.path_);
  std::swap(memory_, other.memory_);
  std::swap(memory_size_, other.memory_size_);
}

Pak &Pak::del() {
  root_count_ = 0;
  data_start_ = 0;
  owned_.del();
  names_.del();
  entries_.del();
  per_entry_cipher_ = true;
  source_kind_ = 0;
  cipher_start_ = 0;
  cipher_ = nullptr;
  path_.free();
  memory_ = nullptr;
  memory_size_ = 0;
  return *this;
}

// Every entry is reached at most once from the top level, and no deeper than kMaxDepth, so the
// tree can be walked without loops or unbounded recursion.
Bool Pak::checkTree() const {
  Int count = entries_.count();
  Mema<Byte> seen;
  seen.setNum(count);
  if (count) ZeroMem(seen.data(), count);
  Memc<Int> level, next;
  for (Int i = 0; i < root_count_; ++i) {
    seen[i] = 1;
    level.add(i);
  }
  for (Int depth = 1; level.count(); ++depth) {
    if (depth > kMaxDepth) return false;
    next.clear();
    for (Int i : level) {
      const PakFile &e = entries_[i];
      for (Int c = e.firstChild, end = e.firstChild + e.childrenCount; c < end; ++c) {
        if (seen[c]) return false;
        seen[c] = 1;
        next.add(c);
      }
    }
    std::swap(level, next);
  }
  return true;
}

PakLoadResult Pak::readTable(File &f, UInt version) {
  UInt roots = ReadCount(f, version), count = 0, offset_base = 0;
  if (version <= 1) {
    f.get(&count, 4);
    if (version == 0) {
      f.get(&offset_base, 4);
      f.getRaw(nullptr, 4);
    }
  }
  UInt names = ReadCount(f, version);
  if (!f.ok || !CountFits(f, names, sizeof(Char))) return PAK_LOAD_READ_ERROR;
  names_.setNum(Int(names));
  if (names && !f.getFast(names_.data(), Long(names) * Long(sizeof(Char)))) return PAK_LOAD_READ_ERROR;
  if (version >= 2) count = ReadCount(f, version);
  Long entry_size = kEntrySize[version];
  if (!f.ok || !CountFits(f, count, ULong(entry_size))) return PAK_LOAD_READ_ERROR;
  if (roots > count) return PAK_LOAD_READ_ERROR;

  // The table comes in one read: onto the stack while it is small.
  Long table_bytes = Long(count) * entry_size;
  alignas(8) Byte stack[kStackTable];
  Mema<Byte> heap;
  Byte *table = stack;
  if (table_bytes > kStackTable) {
    heap.setNum(Int(table_bytes));
    table = heap.data();
  }
  if (table_bytes && !f.getFast(table, table_bytes)) return PAK_LOAD_READ_ERROR;

  // A name is usable when a terminator follows its offset inside the block.
  Int last_zero = -1;
  for (Int i = Int(names) - 1; i >= 0; --i)
    if (!names_[i]) {
      last_zero = i;
      break;
    }

  root_count_ = Int(roots);
  entries_.setNum(Int(count));
  for (Int i = 0; i < Int(count); ++i) {
    PakFile &e = entries_[i];
    Int name_offset = 0;
    ParseEntry(e, table + Long(i) * entry_size, version, offset_base, name_offset);
    if (name_offset < 0 || name_offset > last_zero) return PAK_LOAD_READ_ERROR;
    e.name = names_.data() + name_offset;
    if (e.parent < -1 || e.parent >= Int(count)) return PAK_LOAD_READ_ERROR;
    if (e.childrenCount < 0) return PAK_LOAD_READ_ERROR;
    if (e.childrenCount == 0) {
      e.firstChild = 0;
    } else if (e.firstChild < 0 || Long(e.firstChild) + e.childrenCount > Long(count)) {
      return PAK_LOAD_READ_ERROR;
    }
    if (e.dataOffset < 0 || e.dataOffset > kMaxDataOffset) return PAK_LOAD_READ_ERROR;
  }
  if (!checkTree()) return PAK_LOAD_READ_ERROR;
  return PAK_LOAD_OK;
}

// Older formats keep an entry's codec in a stream header at the front of its data.
Bool Pak::readInlineHeaders(File &f, Long table_end) {
  for (PakFile &e : entries_) {
    if (e.fullSize == e.storedSize) continue;
    // With per-entry positions the header is enciphered from the entry's start, which this
    // stream cannot see.
    if (f.cipher() && per_entry_cipher_) return false;
    Long at = table_end + e.dataOffset;
    if (!f.pos(at)) return false;
    CompressionType codec = CODEC_COPY;
    Long packed = 0, full = 0;
    if (!decompressHeader(f, codec, packed, full)) return false;
    Long header = f.pos() - at;
    if (packed < 0 || full < 0 || packed > 0xFFFFFFFFll || full > 0xFFFFFFFFll) return false;
    // The payload has to lie inside the bytes stored for the entry.
    if (header + packed > Long(e.storedSize)) return false;
    e.compression = codec;
    e.storedSize = UInt(packed);
    e.fullSize = UInt(full);
    e.dataOffset += header;
  }
  return f.pos(table_end);
}

PakLoadResult Pak::loadHeader(File &f, Long *needed, Long *streamSize) {
  del();
  if (needed) *needed = 0;
  if (streamSize) *streamSize = 0;
  f.ok = true;
  Byte magic[4];
  Bool whole = f.get(magic, 4);
  if (!whole || magic[0] != 'P' || magic[1] != 'A' || magic[2] != 'K' || magic[3] > 1) return fail(PAK_LOAD_NOT_PAK);
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok) return fail(PAK_LOAD_READ_ERROR);
  if (version > 4) return fail(PAK_LOAD_UNSUPPORTED);
  PakLoadResult read = readTable(f, version);
  if (read != PAK_LOAD_OK) return fail(read);

  Long table_end = f.pos();
  Long last_end = 0;
  for (const PakFile &e : entries_) {
    Long end = e.dataOffset + Long(e.storedSize);
    if (end > last_end) last_end = end;
  }
  per_entry_cipher_ = version >= 3 || !f.cipher();
  source_kind_ = f.kind();
  cipher_start_ = Int(UInt(f.cipherOffset()) + UInt(ULong(table_end)));
  cipher_ = f.cipher();
  data_start_ = f.offset() + table_end;
  if (f.kind() == FILE_KIND_MEMORY) {
    memory_ = f.memory();
    memory_size_ = f.offset() + f.size();
  }
  if (version <= 3 && !readInlineHeaders(f, table_end)) return fail(PAK_LOAD_UNSUPPORTED);

  Long need = table_end + last_end;
  if (needed) *needed = need;
  if (streamSize) *streamSize = f.size();
  return f.size() >= need ? PAK_LOAD_OK : PAK_LOAD_INCOMPLETE;
}

PakLoadResult Pak::load(const void *data, Int size, Cipher *cipher, Long *needed, Long *streamSize) {
  del();
  if (needed) *needed = 0;
  if (streamSize) *streamSize = 0;
  File f;
  f.readMem(data, size, cipher);
  if (f.kind() != FILE_KIND_MEMORY) return PAK_LOAD_NOT_FOUND;
  return loadHeader(f, needed, streamSize);
}

PakLoadResult Pak::load(const String &name, Cipher *cipher, Long start, Long *needed, Long *streamSize) {
  del();
  if (needed) *needed = 0;
  if (streamSize) *streamSize = 0;
  File f;
  Bool converted = false;
  if (!f.read(name, cipher, &converted)) return PAK_LOAD_NOT_FOUND;
  if (start < 0 || start > f.size()) return PAK_LOAD_NOT_FOUND;

  if (converted) {
    // A decoded copy in memory: the archive is read from that block, which it then keeps. The
    // bytes stay enciphered with the caller's cipher, which the memory read applies again.
    f.setCipher(nullptr);
    Mema<Byte> bytes;
    if (!f.getRest(bytes)) return PAK_LOAD_NOT_PAK;
    PakLoadResult r = load(bytes.data() + start, bytes.count() - Int(start), cipher, needed, streamSize);
    if (r >= PAK_LOAD_INCOMPLETE) owned_ = std::move(bytes);
    return r;
  }

  if (start) {
    if (!f.pos(start)) return PAK_LOAD_NOT_FOUND;
    f.setCipherOffset(Int(UInt(f.cipherOffset()) - UInt(ULong(start))));
  }
  PakLoadResult r = loadHeader(f, needed, streamSize);
  if (r < PAK_LOAD_INCOMPLETE) return r;
  if (f.pak) path_ = f.pak->path();  // a window on an archive of the set: its file holds the data
  else path_ = NormalizePath(MakeFullPath(name, f.fromDataPath ? 1 : 0));
  // Inside an enciphered archive, positions run through the outer stream.
  if (f.cipher() && !cipher) per_entry_cipher_ = false;
  return r;
}
}  // namespace Ko
