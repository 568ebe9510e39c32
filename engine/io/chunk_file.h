#pragma once
// Chunked files: named, versioned, length-prefixed blocks behind the tag "CHNK", so that a reader
// skips blocks it does not know and every block keeps its own version.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;

class ChunkWriter {
 public:
  // Binds the File (not owned); the tag is written only at position 0, so chunks can be
  // appended to a stream that has its tag already.
  void create(File &f);
  // Starts a chunk and returns the File to write its data into; null when none is bound.
  File *beginChunk(const String &name, UInt version);
  // Writes the open chunk's size.
  void endChunk();
  // Closes an open chunk, writes the end mark and unbinds the File.
  void endChunkList();
  // Closes an open chunk and unbinds the File without the end mark.
  void del();

  File *file() const { return file_; }

 private:
  Long size_pos_ = 0;  // the open chunk's size field, 0 when none is open
  File *file_ = nullptr;
};

class ChunkReader {
 public:
  // Binds the File (not owned) when it starts with the tag.
  Bool read(File &f);
  // The File limited to the next chunk's data, or null at the end. Data the caller leaves
  // unread is skipped by the next call.
  File *operator()();

  const String &name() const { return name_; }
  UInt version() const { return version_; }

 private:
  File *end();
  void endRange();

  UInt version_ = 0;
  Long next_ = 0;
  Long old_size_ = 0, applied_ = 0;
  Bool in_range_ = false;
  String name_;
  File *file_ = nullptr;
};
}  // namespace Ko
