#pragma once
// WebM (Matroska) files over a Ko::File: libwebm's parser reads the file once and lists the
// segment's info, its tracks and every block with its frames, so that reading and time look-ups
// need no further parsing.
#include <webm/reader.h>

#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/io/file.h"

namespace Ko {
// The parser's data source: reads go through the File from its position on.
class MkvReader : public webm::Reader {
 public:
  File *file = nullptr;

  explicit MkvReader(File *f = nullptr) : file(f) {}

  webm::Status Read(std::size_t n, std::uint8_t *buffer, std::uint64_t *got) override;
  webm::Status Skip(std::uint64_t n, std::uint64_t *skipped) override;
  std::uint64_t Position() const override;

  // Length bytes at a file position, all or nothing: 0, or -1 when they are not all there.
  Int read(Long position, Long length, void *buffer);
  Long length() const { return file ? file->size() : 0; }
};

struct MkvTrack {
  ULong number = 0;
  Int type = 0;  // 1 video, 2 audio
  String8 codec;
  Memc<Byte> codecPrivate;
  Dbl rate = 0;  // audio sampling frequency
  Long channels = 0;
  Long defaultDuration = 0;  // ns of one frame, 0 when not given
  Long width = 0, height = 0;  // video pixels
};

struct MkvBlock {
  ULong track = 0;
  Long time = 0;   // ns
  Int frame = 0;   // first of its frames in MkvIndex::frames
  Int frames = 0;
  Long duration = 0;        // ns, 0 when the block gives none
  Long discardPadding = 0;  // ns of decoded output to drop at the block's end
};

struct MkvFrame {
  Long position = 0;
  Long size = 0;
  Byte head[2] = {};  // the first bytes (the codecs' packet headers), zero past the frame's end
};

class MkvIndex {
 public:
  Bool ebml = false, segment = false, info = false, tracksFound = false;
  ULong timecodeScale = 1000000;
  Dbl duration = -1;  // in timecode units, below 0 when not given
  Memc<MkvTrack> tracks;
  Memc<MkvBlock> blocks;  // in file order
  Memc<MkvFrame> frames;  // empty frames carry nothing and are not listed

  // One pass over the file from position 0. False when it holds no EBML header with a segment
  // carrying its info and tracks; a damaged or cut rest ends the lists where it begins.
  Bool read(MkvReader &reader);
  // The segment's duration in ns, 0 when not given or out of range.
  Long durationNs() const;
  // Drops the blocks and frames of every other track.
  void keepTrack(ULong number);
};
}  // namespace Ko
