/*
 * Recognises a sound by its first four bytes, lets the matching opener fill kind_, info_ and
 * decoder_ or data_offset_, and from then on routes each call by kind_. Raw PCM comes straight
 * from file_, some kinds go through the SoundDecoders functions, and the rest through a
 * SoundReader behind decoder_. position_ is the PCM byte offset of the next read and is moved by
 * read and seek alone while a sound is open. Decoders refer to file_, so they are freed before it
 * and relinked after a swap.
 */
#include "engine/sound/sound_stream.h"

#include <utility>

#include "engine/sound/sound_decoders.h"

namespace Ko {
namespace {
// Puts the first character in the lowest byte, the order in which GetU32 builds its value, so
// 'R','I','F','F' is 0x46464952.
constexpr UInt Tag(char a, char b, char c, char d) {
  return UInt(Byte(a)) | UInt(Byte(b)) << 8 | UInt(Byte(c)) << 16 | UInt(Byte(d)) << 24;
}

// Gives no error of its own: callers look at f.ok, once after a run of reads.
UInt GetU32(File &f) {
  Byte b[4] = {};
  f.get(b, 4);
  return UInt(b[0]) | UInt(b[1]) << 8 | UInt(b[2]) << 16 | UInt(b[3]) << 24;
}
UShort GetU16(File &f) {
  Byte b[2] = {};
  f.get(b, 2);
  return UShort(b[0] | b[1] << 8);
}
}  // namespace

Bool SoundOpenWav(SoundStream &s) {
  File &f = s.file_;
  SoundStreamInfo &info = s.info_;
  auto fail = [&] {
    info.zero();
    return false;
  };
  if (GetU32(f) != Tag('R', 'I', 'F', 'F')) return fail();
  GetU32(f);
  if (GetU32(f) != Tag('W', 'A', 'V', 'E') || !f.ok) return fail();
  Bool fmt = false;
  UShort format = 0;
  while (f.pos() < f.size()) {
    UInt id = GetU32(f);
    UInt declared = GetU32(f);
    if (!f.ok) return fail();
    Long size = declared;
    if (id == Tag('f', 'm', 't', ' ')) {
      format = GetU16(f);
      if (format != 1 && format != 85) return fail();
      UShort channels = GetU16(f);
      if (channels != 1 && channels != 2) return fail();
      info.channels = Byte(channels);
      info.frequency = Int(GetU32(f));
      // The stored byte rate and block alignment are passed over; both are worked out from the
      // sample size and channels when the data chunk is met.
      GetU32(f);
      GetU16(f);
      UShort bits = GetU16(f);
      if (format == 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return fail();
      if (!f.ok) return fail();
      info.bytesPerSample = Byte(bits / 8);
      fmt = true;
      // A chunk shorter than its fields is not read backwards.
      size = size > 16 ? size - 16 : 0;
    } else if (id == Tag('d', 'a', 't', 'a')) {
      // The data chunk ends the walk, so the format chunk has to come before it.
      if (!fmt) return fail();
      info.size = Long(declared);
      info.block = Byte(info.bytesPerSample * info.channels);
      info.bitRate = UInt(info.bytesPerSample) * UInt(info.frequency) * info.channels * 8;
      if (format == 85) {
        // The MP3 reader fills info afresh. It takes over with the file at the first data byte and
        // must keep to the declared size, as other chunks may follow.
        info.zero();
        return SoundOpenMp3 && SoundOpenMp3(s, Long(declared));
      }
      s.kind_ = SOUND_STREAM_RAW;
      s.data_offset_ = f.pos();
      return true;
    }
    // Chunks of odd size are followed by a pad byte.
    if (!f.pos(f.pos() + size + (declared & 1))) return fail();
  }
  return fail();
}

Bool SoundStream::open(const String &name) {
  del();
  if (!name.is()) return false;
  if (!file_.read(name)) return false;
  return openFile();
}

Bool SoundStream::open(File &file) {
  del();
  // Swapping after del() leaves the caller's File holding this stream's closed one.
  file_.swap(file);
  return openFile();
}

Bool SoundStream::openFile() {
  Byte b[4] = {};
  file_.get(b, 4);
  UInt id = UInt(b[0]) | UInt(b[1]) << 8 | UInt(b[2]) << 16 | UInt(b[3]) << 24;
  // Clears a failure of the probe, such as a file under four bytes, so that the opener's own
  // checks of ok start clean and from position 0.
  file_.ok = true;
  file_.pos(0);
  Bool ok = false;
  if (id == Tag('S', 'N', 'D', '\0')) ok = SoundOpenSnd && SoundOpenSnd(*this);
  else if (id == Tag('f', 'L', 'a', 'C')) ok = SoundOpenFlac(*this);
  else if (id == Tag('R', 'I', 'F', 'F')) ok = SoundOpenWav(*this);
  else if (id == Tag('O', 'g', 'g', 'S')) ok = SoundOpenOgg(*this);
  else if (id == 0xA3DF451Au) ok = SoundOpenWebm && SoundOpenWebm(*this);
  else if ((b[0] == 'I' && b[1] == 'D' && b[2] == '3') || (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0))
    ok = SoundOpenMp3 && SoundOpenMp3(*this, -1);
  // del() frees by kind_ and clears info_, so whatever a failed opener left behind goes with it.
  if (!ok || kind_ == SOUND_STREAM_NONE) {
    del();
    return false;
  }
  position_ = 0;
  return true;
}

Int SoundStream::read(void *buffer, Int n) {
  if (n <= 0) return 0;
  Int got = 0;
  switch (kind_) {
    case SOUND_STREAM_RAW: got = Int(file_.getRaw(buffer, n)); break;
    case SOUND_STREAM_FLAC: got = SoundDecoders::FlacRead(*this, buffer, n); break;
    case SOUND_STREAM_VORBIS: got = SoundDecoders::VorbisRead(*this, buffer, n); break;
    case SOUND_STREAM_OPUS: got = SoundDecoders::OpusRead(*this, buffer, n); break;
    case SOUND_STREAM_WEBM_VORBIS:
    case SOUND_STREAM_SND_OPUS: {
      // These readers can decode beyond the sound's end, as their last packet may be longer than
      // what is left. With size 1000 and position 900, a request for 400 bytes is cut to 100.
      Long left = info_.size - position_;
      if (left < n) n = left > 0 ? Int(left) : 0;
      if (n <= 0) return 0;
      got = static_cast<SoundReader *>(decoder_)->read(buffer, n);
      break;
    }
    case SOUND_STREAM_WEBM_OPUS:
    case SOUND_STREAM_MP3: got = static_cast<SoundReader *>(decoder_)->read(buffer, n); break;
    default: return 0;
  }
  if (got > 0) position_ += got;
  return got;
}

Bool SoundStream::seek(Long pos) {
  // The sound thread seeks before every read, so in steady play this test spares the decoder a
  // reset and its pre-roll each time.
  if (pos == position_) return true;
  Bool ok = false;
  switch (kind_) {
    case SOUND_STREAM_RAW: ok = pos >= 0 && file_.pos(data_offset_ + pos); break;
    case SOUND_STREAM_FLAC: ok = SoundDecoders::FlacSeek(*this, pos); break;
    case SOUND_STREAM_VORBIS: ok = SoundDecoders::VorbisSeek(*this, pos); break;
    case SOUND_STREAM_OPUS: ok = SoundDecoders::OpusSeek(*this, pos); break;
    case SOUND_STREAM_WEBM_VORBIS:
    case SOUND_STREAM_WEBM_OPUS:
    case SOUND_STREAM_SND_OPUS:
    case SOUND_STREAM_MP3: ok = static_cast<SoundReader *>(decoder_)->seek(pos); break;
    default: break;
  }
  if (ok) position_ = pos;
  return ok;
}

Flt SoundStream::length() const {
  // Bytes per second: block 4 at 48000 Hz is 192000, so 384000 bytes last 2 seconds.
  Long rate = Long(info_.block) * info_.frequency;
  if (!rate) return 0;
  return Flt(Dbl(info_.size) / Dbl(rate));
}

void SoundStream::del() {
  // The cast is valid because openers store decoder_ as a SoundReader pointer. A second call finds
  // SOUND_STREAM_NONE and frees nothing.
  switch (kind_) {
    case SOUND_STREAM_FLAC: SoundDecoders::FlacDel(*this); break;
    case SOUND_STREAM_VORBIS: SoundDecoders::VorbisDel(*this); break;
    case SOUND_STREAM_OPUS: SoundDecoders::OpusDel(*this); break;
    case SOUND_STREAM_WEBM_VORBIS:
    case SOUND_STREAM_WEBM_OPUS:
    case SOUND_STREAM_SND_OPUS:
    case SOUND_STREAM_MP3: delete static_cast<SoundReader *>(decoder_); break;
    default: break;
  }
  kind_ = SOUND_STREAM_NONE;
  decoder_ = nullptr;
  data_offset_ = 0;
  position_ = 0;
  file_.del();
  info_.zero();
}

void SoundStream::relink() {
  switch (kind_) {
    case SOUND_STREAM_FLAC: SoundDecoders::FlacRelink(*this); break;
    case SOUND_STREAM_VORBIS:
    case SOUND_STREAM_OPUS: SoundDecoders::OggRelink(*this); break;
    case SOUND_STREAM_WEBM_VORBIS:
    case SOUND_STREAM_WEBM_OPUS:
    case SOUND_STREAM_SND_OPUS:
    case SOUND_STREAM_MP3: static_cast<SoundReader *>(decoder_)->relink(file_); break;
    default: break;
  }
}

void SoundStream::swap(SoundStream &other) {
  std::swap(kind_, other.kind_);
  std::swap(data_offset_, other.data_offset_);
  // The decoders change streams but still refer to the file_ of the stream they left, until both
  // streams are relinked.
  std::swap(decoder_, other.decoder_);
  std::swap(position_, other.position_);
  std::swap(info_, other.info_);
  file_.swap(other.file_);
}

void SoundStream::fastSeek() {
  if (kind_ == SOUND_STREAM_WEBM_OPUS || kind_ == SOUND_STREAM_SND_OPUS)
    static_cast<SoundReader *>(decoder_)->fastSeek();
}
}  // namespace Ko
