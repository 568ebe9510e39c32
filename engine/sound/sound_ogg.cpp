// Vorbis and Opus in Ogg over vorbisfile and opusfile, both reading the stream's File.
#include <opus/opusfile.h>
#include <vorbis/vorbisfile.h>

#include "engine/core/log.h"

#include "engine/sound/sound_decoders.h"

namespace Ko {
namespace {
// The decoders' data source: the File moves with its stream, this record does not.
struct OggSource {
  File *file = nullptr;
};

struct VorbisDecoder {
  OggSource source;
  OggVorbis_File vf{};
  // After a failed decoder start the library keeps half-built codebooks and would use them on the
  // next start (a seek), dividing by their zero sizes: a failed stream is never touched again.
  Bool broken = false;
};

struct OpusDecoder {
  OggSource source;
  OggOpusFile *of = nullptr;
};

int SeekTo(OggSource &src, Long offset, int whence) {
  File &f = *src.file;
  Long p = whence == SEEK_CUR ? offset + f.pos() : whence == SEEK_END ? offset + f.size() : offset;
  return f.pos(p) ? 0 : -1;
}

size_t VorbisReadCb(void *ptr, size_t size, size_t count, void *data) {
  File &f = *static_cast<OggSource *>(data)->file;
  Long got = f.getRaw(ptr, Long(size * count));
  return got > 0 ? size_t(got) : 0;
}
int VorbisSeekCb(void *data, ogg_int64_t offset, int whence) {
  return SeekTo(*static_cast<OggSource *>(data), Long(offset), whence);
}
long VorbisTellCb(void *data) { return long(static_cast<OggSource *>(data)->file->pos()); }
int CloseCb(void *) { return 0; }

int OpusReadCb(void *data, unsigned char *ptr, int n) {
  Long got = static_cast<OggSource *>(data)->file->getRaw(ptr, n);
  return got > 0 ? int(got) : 0;
}
int OpusSeekCb(void *data, opus_int64 offset, int whence) {
  return SeekTo(*static_cast<OggSource *>(data), Long(offset), whence);
}
opus_int64 OpusTellCb(void *data) { return static_cast<OggSource *>(data)->file->pos(); }

}  // namespace

Bool SoundOpenVorbis(SoundStream &s) {
  auto *d = new VorbisDecoder;
  d->source.file = &s.file_;
  ov_callbacks callbacks{VorbisReadCb, VorbisSeekCb, CloseCb, VorbisTellCb};
  if (ov_open_callbacks(&d->source, &d->vf, nullptr, 0, callbacks) != 0) {
    delete d;
    return false;
  }
  vorbis_info *vi = ov_info(&d->vf, -1);
  // A frame of every channel in 16 bits must fit the stream's block size.
  if (!vi || vi->channels < 1 || vi->channels > 127) {
    if (vi) WriteLogLine(u"Ogg Vorbis stream refused: too many channels");
    ov_clear(&d->vf);
    delete d;
    return false;
  }
  SoundStreamInfo &info = s.info_;
  info.frequency = Int(vi->rate);
  info.channels = Byte(vi->channels);
  if (vi->bitrate_nominal > 0) info.bitRate = UInt(vi->bitrate_nominal);
  else if (vi->bitrate_lower > 0 && vi->bitrate_upper > 0)
    info.bitRate = (UInt(vi->bitrate_lower) + UInt(vi->bitrate_upper) + 1) / 2;
  else info.bitRate = 0;
  info.bytesPerSample = 2;
  info.block = Byte(info.channels * 2);
  Long total = Long(ov_pcm_total(&d->vf, -1));
  if (total > SoundMaxFrames) {
    WriteLogLine(u"Ogg Vorbis stream refused: its length is out of range");
    ov_clear(&d->vf);
    delete d;
    info.zero();
    return false;
  }
  info.size = total * info.block;
  s.decoder_ = d;
  s.kind_ = SOUND_STREAM_VORBIS;
  return true;
}

Bool SoundOpenOpus(SoundStream &s) {
  auto *d = new OpusDecoder;
  d->source.file = &s.file_;
  OpusFileCallbacks callbacks{OpusReadCb, OpusSeekCb, OpusTellCb, CloseCb};
  int error = 0;
  d->of = op_open_callbacks(&d->source, &callbacks, nullptr, 0, &error);
  if (!d->of) {
    delete d;
    return false;
  }
  SoundStreamInfo &info = s.info_;
  info.frequency = 48000;
  info.bytesPerSample = 2;
  Int channels = op_channel_count(d->of, 0);
  info.channels = Byte(channels > 2 ? 2 : channels);
  info.block = Byte(info.channels * 2);
  Long total = Long(op_pcm_total(d->of, -1));
  if (total > SoundMaxFrames) {
    WriteLogLine(u"Ogg Opus stream refused: its length is out of range");
    op_free(d->of);
    delete d;
    info.zero();
    return false;
  }
  info.size = total * info.block;
  info.bitRate = total > 0 ? UInt(48000ull * ULong(s.file_.size()) * 8 / ULong(total)) : 0;
  s.decoder_ = d;
  s.kind_ = SOUND_STREAM_OPUS;
  return true;
}

Bool SoundOpenOgg(SoundStream &s) {
  if (SoundOpenVorbis(s)) return true;
  s.info_.zero();
  s.file_.ok = true;
  if (!s.file_.pos(0)) return false;
  if (SoundOpenOpus(s)) return true;
  s.info_.zero();
  return false;
}

namespace SoundDecoders {
Int VorbisRead(SoundStream &s, void *buffer, Int n) {
  auto *d = static_cast<VorbisDecoder *>(s.decoder_);
  if (d->broken) return 0;
  int bitstream = 0;
  long got = ov_read(&d->vf, static_cast<char *>(buffer), n, 0, 2, 1, &bitstream);
  // A hole in the data is skipped over by the next read; any other error ends the stream.
  if (got < 0 && got != OV_HOLE) d->broken = true;
  return Int(got);
}

Bool VorbisSeek(SoundStream &s, Long pos) {
  auto *d = static_cast<VorbisDecoder *>(s.decoder_);
  if (d->broken) return false;
  int result = ov_pcm_seek(&d->vf, ogg_int64_t(pos / s.info_.block));
  if (result != 0 && result != OV_EINVAL) d->broken = true;
  return result == 0;
}

void VorbisDel(SoundStream &s) {
  auto *d = static_cast<VorbisDecoder *>(s.decoder_);
  if (!d) return;
  ov_clear(&d->vf);
  delete d;
  s.decoder_ = nullptr;
}

Int OpusRead(SoundStream &s, void *buffer, Int n) {
  auto *d = static_cast<OpusDecoder *>(s.decoder_);
  auto *pcm = static_cast<opus_int16 *>(buffer);
  if (s.info_.channels == 1) {
    int link = 0;
    int got = op_read(d->of, pcm, n / 2, &link);
    // A later link of more channels would interleave them: it counts as the end.
    if (got > 0 && op_channel_count(d->of, link) != 1) return 0;
    return got > 0 ? got * s.info_.block : got;
  }
  int got = op_read_stereo(d->of, pcm, n / 2);
  return got > 0 ? got * s.info_.block : got;
}

Bool OpusSeek(SoundStream &s, Long pos) {
  auto *d = static_cast<OpusDecoder *>(s.decoder_);
  return op_pcm_seek(d->of, ogg_int64_t(pos / s.info_.block)) == 0;
}

void OpusDel(SoundStream &s) {
  auto *d = static_cast<OpusDecoder *>(s.decoder_);
  if (!d) return;
  op_free(d->of);
  delete d;
  s.decoder_ = nullptr;
}

void OggRelink(SoundStream &s) {
  if (s.decoder_) static_cast<OggSource *>(s.decoder_)->file = &s.file_;
}
}  // namespace SoundDecoders
}  // namespace Ko
