#pragma once
// Writes package archives in every format version the reader takes: folders, removal entries,
// compressed entries and any names (asset-id texts included). Used by the build's tools and by
// tests that need archives of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/file.h"

namespace Ko::Tool {
struct PakEntry {
  std::u16string name;
  std::string data;
  // Type bits as the reader reports them (bit 0 removes the name); written as flags by the
  // versions that store flags.
  std::uint8_t type = 0;
  // Versions 1 to 3: the flags byte written as it is, in place of the one made from `type`.
  int flags = -1;
  // Codec for a compressed entry (-1 stored as is): the entry's codec in version 4, a stream
  // header at the front of the data in versions 2 and 3.
  int codec = -1;
  std::uint32_t value = 0;  // version 4 only
  std::uint8_t second = 0, minute = 0, hour = 0, day = 0, month = 0;
  std::int32_t year = 0;
  std::vector<PakEntry> children;

  static PakEntry File(std::u16string name, std::string data, int codec = -1);
  static PakEntry Folder(std::u16string name, std::vector<PakEntry> children);
  static PakEntry Removal(std::u16string name);
};

struct PakWriteOptions {
  int version = 4;
  std::uint8_t fourthByte = 0;   // after "PAK"
  std::uint32_t offsetBase = 0;  // version 0: added to every stored data offset
  // Entries whose stored bytes are equal share one copy of them (the reader allows it).
  bool shareEqualData = false;
  // Version 4: every entry's value is the CRC-32 of its stored bytes, for a later check.
  bool crcValues = false;
};

// Where the parts of a written archive lie.
struct PakLayout {
  std::size_t namesAt = 0;    // the first name unit
  std::size_t namesUnits = 0;
  std::size_t tableAt = 0;    // the first entry
  std::size_t entrySize = 0;
  std::size_t dataStart = 0;  // right after the table
  std::size_t entries = 0;
  // Entries in table order (top level first, each folder's children together).
  std::vector<std::u16string> names;
  std::vector<std::size_t> dataAt;      // where each entry's stored bytes begin
  std::vector<std::size_t> storedSize;  // and how many there are
  std::size_t entry(std::size_t i) const { return tableAt + i * entrySize; }
};

std::string WritePak(const std::vector<PakEntry> &roots, const PakWriteOptions &options = {},
                     PakLayout *layout = nullptr);
bool WritePakFile(const std::string &path, const std::vector<PakEntry> &roots, const PakWriteOptions &options = {});

// Enciphers a written archive as the reader expects it of `cipher`: the header and table by
// their stream positions, entry data from position 0 per entry or by stream position.
std::string EncipherPak(const std::string &pak, const PakLayout &layout, Cipher &cipher, bool perEntry);

// Little-endian patching of written archives.
void Poke32(std::string &bytes, std::size_t at, std::uint32_t value);
void Poke64(std::string &bytes, std::size_t at, std::uint64_t value);
}  // namespace Ko::Tool
