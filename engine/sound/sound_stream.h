#pragma once
// Decoded sound streams: a sound file opened by name, recognised by its first bytes, read as
// interleaved PCM from a byte position. Readers: raw PCM in WAV, FLAC, Vorbis and Opus in Ogg;
// SND, WebM and MP3 behind the hooks below.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/io/file.h"

namespace Ko {
struct SoundStreamInfo {
  Byte bytesPerSample = 0;  // 1 (unsigned, silence 128), 2, 3 or 4 (signed little-endian)
  Byte channels = 0;
  Byte block = 0;           // bytes per sample frame
  Int frequency = 0;        // sample frames per second
  UInt bitRate = 0;         // of the file, for information
  Long size = 0;            // PCM bytes of the whole stream

  void zero() { *this = SoundStreamInfo(); }
};

enum SOUND_STREAM_KIND : Byte {
  SOUND_STREAM_NONE = 0,
  SOUND_STREAM_RAW = 1,          // PCM straight from the file (WAV, SND codec 0)
  SOUND_STREAM_FLAC = 2,
  SOUND_STREAM_VORBIS = 3,       // Ogg
  SOUND_STREAM_OPUS = 4,         // Ogg
  SOUND_STREAM_WEBM_VORBIS = 5,
  SOUND_STREAM_WEBM_OPUS = 6,
  SOUND_STREAM_SND_OPUS = 8,
  SOUND_STREAM_MP3 = 9,
};

// A decoder that a later reader puts behind a stream (kinds 5, 6, 8 and 9).
class SoundReader {
 public:
  virtual ~SoundReader() = default;
  virtual Int read(void *buffer, Int n) = 0;
  virtual Bool seek(Long pos) = 0;
  // The stream's bytes moved: its File now lives here.
  virtual void relink(File &file) = 0;
  // Lowers the seek pre-roll (Opus readers).
  virtual void fastSeek() {}
};

class SoundStream {
 public:
  SoundStream() = default;
  ~SoundStream() { del(); }
  SoundStream(const SoundStream &) = delete;
  SoundStream &operator=(const SoundStream &) = delete;

  // Closes what was open, then opens the named file (the package set first, then the disk) and
  // its reader. False leaves the stream closed.
  Bool open(const String &name);
  // The same over a File already open (taken over; left closed). The fuzz targets use it.
  Bool open(File &file);
  // Copies up to n bytes of PCM; 0 or less: nothing more. May return less than asked.
  Int read(void *buffer, Int n);
  // Makes pos (a byte offset in the PCM) the position of the next read.
  Bool seek(Long pos);
  // Seconds, 0 without a format.
  Flt length() const;
  void del();
  // After the stream's bytes changed places with another stream's: the reader's File reference
  // follows this stream's file.
  void relink();
  // Exchanges the whole streams (readers, files, positions and formats); relink both after it.
  void swap(SoundStream &other);
  void fastSeek();

  Byte kind() const { return kind_; }
  Long position() const { return position_; }
  const SoundStreamInfo &info() const { return info_; }

  // What a reader that opens a stream fills.
  Byte kind_ = SOUND_STREAM_NONE;
  Long data_offset_ = 0;          // kind 1: file offset of the PCM
  void *decoder_ = nullptr;       // kinds 2 to 9: the reader's object
  Long position_ = 0;
  File file_;
  SoundStreamInfo info_;

 private:
  Bool openFile();
};

// The most sample frames a stream may claim: far beyond any sound, far below an overflow.
constexpr Long SoundMaxFrames = Long(1) << 40;

// The readers of SND files (sound_snd.cpp), WebM audio (sound_webm.cpp) and MP3 (sound_mp3.cpp).
// MP3 data may be the "data" chunk of a WAV: data_size is its size, -1 for a whole MP3 file.
Bool SoundOpenSndFile(SoundStream &stream);
Bool SoundOpenWebmFile(SoundStream &stream);
Bool SoundOpenMp3File(SoundStream &stream, Long data_size);

// The readers of the formats behind a reader object. Each gets the stream with its file at the
// start (MP3 from WAV: at the first byte of the "data" chunk, with that chunk's size) and, on
// success, sets kind, info and decoder (a SoundReader) or, for raw PCM, kind 1 with the data
// offset. Null: that format does not open.
inline Bool (*SoundOpenSnd)(SoundStream &stream) = SoundOpenSndFile;
inline Bool (*SoundOpenWebm)(SoundStream &stream) = SoundOpenWebmFile;
inline Bool (*SoundOpenMp3)(SoundStream &stream, Long data_size) = SoundOpenMp3File;

// The readers of this library, opened on a stream whose file stands at 0.
Bool SoundOpenWav(SoundStream &stream);
Bool SoundOpenFlac(SoundStream &stream);
// Ogg: Vorbis first, then Opus.
Bool SoundOpenOgg(SoundStream &stream);
Bool SoundOpenVorbis(SoundStream &stream);
Bool SoundOpenOpus(SoundStream &stream);
}  // namespace Ko
