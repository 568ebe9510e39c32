// FLAC streams over the FLAC stream decoder. Decoded frames go straight into the caller's
// buffer; what does not fit waits in an overflow buffer for the next read.
#include <FLAC/stream_decoder.h>

#include <cstring>

#include "engine/core/memc.h"
#include "engine/sound/sound_decoders.h"

namespace Ko {
// The state behind one FLAC stream, handed to the library as the callbacks' data pointer. wanted
// acts as the mode switch: only while it is positive, during a read, does WriteCb store samples.
struct FlacFile {
  FLAC__StreamDecoder *decoder = nullptr;
  File *file = nullptr;
  // Whole sample frames left over from the last decoded block; the bytes before readOffset have
  // been handed out.
  Memc<Byte> overflow;
  Int readOffset = 0;
  // Bytes WriteCb has put into the caller's buffer during this read.
  Int written = 0;
  Int wanted = -1;       // -1 while opening, 0 between reads
  Long seekTarget = -1;  // sample frames, -1 = none
  SoundStreamInfo *info = nullptr;  // while opening
  Byte *out = nullptr;              // during a read
};

namespace {
FLAC__StreamDecoderReadStatus ReadCb(const FLAC__StreamDecoder *, FLAC__byte buffer[], size_t *bytes, void *data) {
  FlacFile &ff = *static_cast<FlacFile *>(data);
  if (*bytes == 0) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
  Long got = ff.file->getRaw(buffer, Long(*bytes));
  *bytes = got > 0 ? size_t(got) : 0;
  // A failed read is reported as the end of the stream, just like a real end.
  return *bytes ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderSeekStatus SeekCb(const FLAC__StreamDecoder *, FLAC__uint64 offset, void *data) {
  FlacFile &ff = *static_cast<FlacFile *>(data);
  // The offset is unsigned, so a value above the largest signed 64-bit number would turn negative
  // in the cast to Long.
  if (offset > FLAC__uint64(0x7FFFFFFFFFFFFFFFll) || !ff.file->pos(Long(offset)))
    return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
  return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus TellCb(const FLAC__StreamDecoder *, FLAC__uint64 *offset, void *data) {
  *offset = FLAC__uint64(static_cast<FlacFile *>(data)->file->pos());
  return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus LengthCb(const FLAC__StreamDecoder *, FLAC__uint64 *length, void *data) {
  *length = FLAC__uint64(static_cast<FlacFile *>(data)->file->size());
  return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool EofCb(const FLAC__StreamDecoder *, void *data) {
  File &f = *static_cast<FlacFile *>(data)->file;
  return f.pos() >= f.size();
}

// One frame's samples from `from` on, interleaved in the file's width.
void Interleave(Byte *dst, const FLAC__int32 *const channels[], Int from, Int frames, Int count, Int bytes) {
  for (Int i = from; i < from + frames; ++i)
    for (Int c = 0; c < count; ++c) {
      FLAC__int32 v = channels[c][i];
      switch (bytes) {
        // 8-bit PCM is unsigned while FLAC samples are signed: -128 becomes 0, 0 becomes 128 and
        // 127 becomes 255.
        case 1: *dst++ = Byte(v + 128); break;
        // Low byte first: 0x1234 is stored as 34 12.
        case 2:
          *dst++ = Byte(v);
          *dst++ = Byte(v >> 8);
          break;
        default:
          *dst++ = Byte(v);
          *dst++ = Byte(v >> 8);
          *dst++ = Byte(v >> 16);
          break;
      }
    }
}

FLAC__StreamDecoderWriteStatus WriteCb(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                       const FLAC__int32 *const buffer[], void *data) {
  FlacFile &ff = *static_cast<FlacFile *>(data);
  if (ff.wanted <= 0) return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  UInt bits = frame->header.bits_per_sample;
  if (bits != 8 && bits != 16 && bits != 24) {
    // Other widths have no output form here. Clearing wanted also drops further frames of this
    // read, which then returns what it already has.
    ff.wanted = 0;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }
  Int bytes = Int(bits / 8), count = Int(frame->header.channels), c = count * bytes;
  Int size = Int(frame->header.blocksize);
  // Only whole sample frames are stored. In 16-bit stereo c is 4, so 4000 wanted bytes take 1000
  // frames of a 4096-frame block, and the other 3096 go to the overflow as 12384 bytes.
  Int n = ff.wanted / c;
  if (n > size) n = size;
  Interleave(ff.out, buffer, 0, n, count, bytes);
  ff.out += n * c;
  ff.written += n * c;
  ff.wanted -= n * c;
  if (n < size) {
    Int at = ff.overflow.count();
    ff.overflow.setNum(at + (size - n) * c);
    Interleave(ff.overflow.data() + at, buffer, n, size - n, count, bytes);
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void MetadataCb(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *meta, void *data) {
  FlacFile &ff = *static_cast<FlacFile *>(data);
  // The format is taken only while the stream is opening; afterwards info is null, and a later
  // metadata block must not change it.
  if (meta->type != FLAC__METADATA_TYPE_STREAMINFO || ff.wanted >= 0 || !ff.info) return;
  const FLAC__StreamMetadata_StreamInfo &si = meta->data.stream_info;
  SoundStreamInfo &info = *ff.info;
  info.frequency = Int(si.sample_rate);
  info.channels = Byte(si.channels);
  info.bytesPerSample = Byte(si.bits_per_sample / 8);
  info.block = Byte(info.channels * info.bytesPerSample);
  // total_samples counts per channel, so multiplying by the block gives bytes. FLAC uses 0 for an
  // unknown total, which leaves the size and the bit rate at 0.
  info.size = Long(info.block) * Long(si.total_samples);
  // File bits divided by duration: 1000000 bytes holding 441000 samples at 44100 Hz last 10 s,
  // which gives 800000 bits per second.
  info.bitRate = si.total_samples ? UInt(ULong(info.frequency) * ULong(ff.file->size()) * 8 / si.total_samples) : 0;
}

// The library refuses to start without an error callback. Nothing is noted here; a damaged frame
// shows only as fewer bytes read.
void ErrorCb(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *) {}

FlacFile &Of(SoundStream &s) { return *static_cast<FlacFile *>(s.decoder_); }
}  // namespace

// Reading the metadata runs MetadataCb, which fills s.info_ through ff->info. The stream takes
// ownership of the FlacFile only on success; on failure everything is freed and the info cleared,
// as it may be partly filled.
Bool SoundOpenFlac(SoundStream &s) {
  FlacFile *ff = new FlacFile;
  ff->info = &s.info_;
  ff->file = &s.file_;
  ff->decoder = FLAC__stream_decoder_new();
  Bool ok = ff->decoder != nullptr;
  if (ok) {
    FLAC__stream_decoder_set_md5_checking(ff->decoder, false);
    ok = FLAC__stream_decoder_init_stream(ff->decoder, ReadCb, SeekCb, TellCb, LengthCb, EofCb, WriteCb, MetadataCb,
                                          ErrorCb, ff) == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
         FLAC__stream_decoder_process_until_end_of_metadata(ff->decoder);
  }
  if (!ok) {
    if (ff->decoder) FLAC__stream_decoder_delete(ff->decoder);
    delete ff;
    s.info_.zero();
    return false;
  }
  ff->info = nullptr;
  ff->wanted = 0;
  s.decoder_ = ff;
  s.kind_ = SOUND_STREAM_FLAC;
  return true;
}

namespace SoundDecoders {
// Serves the overflow first and then decodes about one more block, so a result shorter than n does
// not by itself mean the end. A request for 65536 bytes may return 16384 when a block holds 4096
// stereo 16-bit frames.
Int FlacRead(SoundStream &s, void *buffer, Int n) {
  FlacFile &ff = Of(s);
  Byte *dst = static_cast<Byte *>(buffer);
  Int result = 0;
  Int buffered = ff.overflow.count() - ff.readOffset;
  if (buffered > 0) {
    Int take = n < buffered ? n : buffered;
    std::memcpy(dst, ff.overflow.data() + ff.readOffset, size_t(take));
    ff.readOffset += take;
    result = take;
  }
  if (ff.readOffset >= ff.overflow.count()) {
    ff.readOffset = 0;
    ff.overflow.clear();
  }
  // Getting here means the overflow was used up and cleared above, so what WriteCb appends starts
  // at offset 0 and the order of samples holds.
  if (result < n) {
    ff.out = dst + result;
    ff.written = 0;
    ff.wanted = n - result;
    if (ff.seekTarget >= 0) {
      Long target = ff.seekTarget;
      ff.seekTarget = -1;
      // The seek waits until a read because the library delivers the target's samples through
      // WriteCb during this very call, and they need out and wanted to be set.
      if (FLAC__stream_decoder_seek_absolute(ff.decoder, FLAC__uint64(target))) {
        if (!ff.written) FLAC__stream_decoder_process_single(ff.decoder);
      } else {
        // Recover the decoder for later seeks; this read decodes nothing more.
        FLAC__stream_decoder_flush(ff.decoder);
      }
    } else {
      FLAC__stream_decoder_process_single(ff.decoder);
    }
    result += ff.written;
    // Closes the write window: the caller's buffer must not be written to after this returns.
    ff.wanted = 0;
    ff.out = nullptr;
  }
  return result;
}

Bool FlacSeek(SoundStream &s, Long pos) {
  FlacFile &ff = Of(s);
  // The leftover samples belong to the old position and would otherwise be heard first after the
  // seek.
  ff.readOffset = 0;
  ff.overflow.clear();
  if (!s.info_.block) return false;
  // Turns a byte position in the PCM into a sample frame: 10000 with a block of 4 is frame 2500.
  // The block was checked first, as it is the divisor.
  Long target = pos / s.info_.block;
  if (target < 0) return false;
  ff.seekTarget = target;
  return true;
}

void FlacDel(SoundStream &s) {
  FlacFile *ff = static_cast<FlacFile *>(s.decoder_);
  if (!ff) return;
  // The decoder goes first because it holds the FlacFile as its callback data. Clearing decoder_
  // afterwards makes a second call harmless.
  FLAC__stream_decoder_delete(ff->decoder);
  delete ff;
  s.decoder_ = nullptr;
}

// The callbacks read through this stored address, so it has to be renewed before the next read
// when the decoder passes to a stream at another address.
void FlacRelink(SoundStream &s) { Of(s).file = &s.file_; }
}  // namespace SoundDecoders
}  // namespace Ko
