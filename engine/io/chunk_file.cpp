/*
 * Stores data as a run of chunks, each with a kind, name, version and 32-bit size ahead of its
 * bytes. The writer puts a zero size first and goes back to fill it in when the chunk closes, so
 * its File must allow seeking. The reader narrows the File to one chunk at a time and keeps the
 * next one's position.
 */
#include "engine/io/chunk_file.h"

#include <cstring>

#include "engine/io/file.h"

namespace Ko {
namespace {
constexpr Byte kTag[4] = {'C', 'H', 'N', 'K'};
constexpr UInt kKindWritten = 3;
}  // namespace

// Writer

void ChunkWriter::create(File &f) {
  endChunk();
  file_ = &f;
  if (f.pos() == 0) f.put(kTag, 4);
}

File *ChunkWriter::beginChunk(const String &name, UInt version) {
  if (!file_) return nullptr;
  endChunk();
  file_->putUInt(kKindWritten);
  file_->putStr(name);
  file_->putUInt(version);
  size_pos_ = file_->pos();
  UInt placeholder = 0;
  file_->put(&placeholder, 4);
  return file_;
}

void ChunkWriter::endChunk() {
  if (!file_ || !size_pos_) return;
  Long p = file_->pos();
  // The 4 leaves out the size field itself: with the field at 20 and the data ending at 34, n is
  // 10.
  Long n = p - size_pos_ - 4;
  // The size field holds 32 bits: a larger block cannot be stored.
  if (n < 0 || n > Long(0xFFFFFFFFu)) file_->ok = false;
  UInt size = UInt(ULong(n));
  file_->pos(size_pos_);
  file_->put(&size, 4);
  file_->pos(p);
  size_pos_ = 0;
}

void ChunkWriter::endChunkList() {
  if (!file_) return;
  endChunk();
  // Kind 0 matches no case in the reader's switch, so its walk ends here.
  file_->putUInt(0);
  file_ = nullptr;
}

void ChunkWriter::del() {
  endChunk();
  file_ = nullptr;
  size_pos_ = 0;
}

// Reader

void ChunkReader::endRange() {
  if (in_range_ && file_) file_->endRange(old_size_, applied_);
  in_range_ = false;
}

File *ChunkReader::end() {
  name_.clear();
  version_ = 0;
  return nullptr;
}

Bool ChunkReader::read(File &f) {
  // Runs before file_ is cleared, since undoing the old range needs that pointer.
  endRange();
  file_ = nullptr;
  version_ = 0;
  next_ = old_size_ = applied_ = 0;
  name_.clear();
  Byte tag[4];
  if (!f.get(tag, 4) || std::memcmp(tag, kTag, 4) != 0) return false;
  file_ = &f;
  next_ = f.pos();
  return true;
}

File *ChunkReader::operator()() {
  if (!file_) return end();
  // The full size must be back before the test below, because next_ is not inside the finished
  // chunk's range.
  endRange();
  File &f = *file_;
  if (next_ >= f.size() || !f.pos(next_)) return end();

  UInt kind = 0;
  f.getUInt(kind);
  switch (kind) {
    case 1:
      f.getStr32(name_);
      f.get(&version_, 4);
      break;
    case 2:
      f.getStrPrevious(name_);
      f.getUInt(version_);
      break;
    case 3:
      f.getStr(name_);
      f.getUInt(version_);
      break;
    default: return end();
  }
  UInt size = 0;
  f.get(&size, 4);
  if (!f.ok) return end();
  next_ = f.pos() + Long(size);
  // A size past the end is cut to what the File holds; the walk then ends after this chunk.
  f.beginRange(old_size_, applied_, Long(size));
  in_range_ = true;
  return &f;
}
}  // namespace Ko
