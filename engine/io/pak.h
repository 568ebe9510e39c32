#pragma once
// Package archives: one file or memory block holding a tree of named folders and files with
// their data. Archives are only read here; the package set merges several of them.
#include "engine/core/datetime.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class Cipher;
class File;

enum PakLoadResult : Byte {
  PAK_LOAD_NOT_FOUND = 0,    // the file cannot be opened, or the start offset cannot be reached
  PAK_LOAD_NOT_PAK = 1,      // no "PAK" followed by 0 or 1
  PAK_LOAD_UNSUPPORTED = 2,  // unknown version, or an unreadable inline compression header
  PAK_LOAD_READ_ERROR = 3,   // the header, names or entry table are cut short or damaged
  PAK_LOAD_INCOMPLETE = 4,   // entries read, but the stream is shorter than their data
  PAK_LOAD_OK = 5,
};

// Entry type bits.
enum PAK_FILE_TYPE : Byte {
  PAK_FILE_REMOVE = 0x01,  // deletes its name from the archives merged before; cannot be opened
};

// One entry of a loaded archive.
struct PakFile {
  const Char *name = nullptr;  // into the archive's names, not owned
  Byte type = 0;               // PAK_FILE_TYPE bits; the others are carried as stored
  Byte compression = 0;        // CompressionType, 0 for stored as is
  Int parent = -1;
  Int firstChild = 0;
  Int childrenCount = 0;
  Long dataOffset = 0;  // from the archive's data start
  UInt fullSize = 0;    // after decompression
  UInt storedSize = 0;  // bytes in the archive
  UInt value = 0;       // kept from the newest format, 0 for older ones
  DateTime modified;

  Bool removes() const { return type & PAK_FILE_REMOVE; }
};

class Pak {
 public:
  Pak() = default;
  Pak(const Pak &) = delete;
  Pak &operator=(const Pak &) = delete;
  ~Pak() { del(); }
  // Exchanges two archives; entries keep pointing into their own names.
  void swap(Pak &other);

  // Reads the header and the entry table from a File standing at the archive's start. needed
  // receives the bytes the stream must hold for all entry data, streamSize the stream's size.
  PakLoadResult loadHeader(File &f, Long *needed = nullptr, Long *streamSize = nullptr);
  // Opens the named file (package set first, then the disk) and reads the archive that begins
  // at start.
  PakLoadResult load(const String &name, Cipher *cipher = nullptr, Long start = 0, Long *needed = nullptr,
                     Long *streamSize = nullptr);
  // An archive in a block the caller keeps valid and unchanged while the archive is used.
  PakLoadResult load(const void *data, Int size, Cipher *cipher = nullptr, Long *needed = nullptr,
                     Long *streamSize = nullptr);
  // Back to the empty archive; every failed load ends here too.
  Pak &del();

  Int rootCount() const { return root_count_; }
  Int entryCount() const { return entries_.count(); }
  const PakFile &entry(Int i) const { return entries_[i]; }
  const PakFile *entries() const { return entries_.data(); }
  // The names block as stored, terminators included.
  const Char *names() const { return names_.data(); }
  Int namesLength() const { return names_.count(); }

  // Absolute position of the data area in the disk file or memory block.
  Long dataStart() const { return data_start_; }
  // Each entry's data is enciphered as if it began at position 0.
  Bool perEntryCipher() const { return per_entry_cipher_; }
  // The File kind the archive was read from: 1 a disk file, 3 a memory block.
  Byte sourceKind() const { return source_kind_; }
  // Cipher position of the data start when positions run through the whole archive.
  Int cipherStart() const { return cipher_start_; }
  Cipher *cipher() const { return cipher_; }
  // The disk file that holds the data (disk archives).
  const String &path() const { return path_; }
  // The memory block that holds the archive (memory archives), and its extent.
  const Byte *memory() const { return memory_; }
  Long memorySize() const { return memory_size_; }

 private:
  PakLoadResult fail(PakLoadResult result) {
    del();
    return result;
  }
  PakLoadResult readTable(File &f, UInt version);
  Bool checkTree() const;
  Bool readInlineHeaders(File &f, Long table_end);

  Int root_count_ = 0;
  Long data_start_ = 0;
  Mema<Byte> owned_;  // the archive's bytes when they were copied into memory
  Mema<Char> names_;
  Mema<PakFile> entries_;
  Bool per_entry_cipher_ = true;
  Byte source_kind_ = 0;
  Int cipher_start_ = 0;
  Cipher *cipher_ = nullptr;
  String path_;
  const Byte *memory_ = nullptr;
  Long memory_size_ = 0;
};
}  // namespace Ko
