/*
 * Opens SND sounds and decodes their Opus packets on demand. SoundOpenSndFile checks the header,
 * fills the stream's info, then either leaves the file standing at raw PCM or gives the stream a
 * SndOpusFile that holds the packet sizes. Its read and seek share nextPacket, offset and the
 * file's own position: the file must stand at packet nextPacket whenever read runs, and seek sets
 * all three together.
 */
#include "engine/sound/sound_snd.h"

#include <cstring>

#include "engine/core/log.h"

namespace Ko {
namespace {
Bool Refuse(const Char *why) {
  WriteLogLine(String(u"SND file refused: ") + why);
  return false;
}
}  // namespace

Bool SoundOpenSndFile(SoundStream &s) {
  File &f = s.file_;
  SoundStreamInfo &info = s.info_;
  f.pos(0);
  Byte magic[4] = {};
  f.get(magic, 4);
  // Four bytes are compared, so the zero that ends the literal must be in the file too.
  if (std::memcmp(magic, "SND", 4)) return Refuse(u"not an SND file");
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) return Refuse(u"unknown version");
  Byte head[6] = {};
  f.get(head, 6);
  Byte codec = head[0], channels = head[1];
  Int frequency = Int(UInt(head[2]) | UInt(head[3]) << 8 | UInt(head[4]) << 16 | UInt(head[5]) << 24);
  ULong frames = 0;
  f.getULong(frames);
  if (!f.ok) return Refuse(u"the header is cut short");
  if (codec != 0 && codec != 2) return Refuse(u"unknown codec");
  if (frames > ULong(SoundMaxFrames)) return Refuse(u"its length is out of range");
  info.bytesPerSample = 2;
  info.channels = channels;
  info.block = Byte(channels * 2);
  info.frequency = frequency;
  info.size = Long(info.block) * Long(frames);
  using U128 = unsigned __int128;
  // File bits over seconds: 48000 Hz, 160000 bytes and 480000 frames give 128000. The product can
  // pass 64 bits, hence U128.
  info.bitRate = frames ? UInt(U128(ULong(Long(frequency))) * U128(ULong(f.size())) * 8 / frames) : 0;
  if (codec == 0) {
    s.kind_ = SOUND_STREAM_RAW;
    s.data_offset_ = f.pos();
    return true;
  }
  auto *r = new SndOpusFile;
  auto fail = [&](const Char *why) {
    delete r;
    info.zero();
    return Refuse(why);
  };
  if (!r->decoder.create(channels, frequency)) return fail(u"no Opus decoder for its channels");
  UInt pre = 0;
  f.getUInt(pre);
  pre &= 0xFFFF;
  // Rounds (frames + pre) / 960 up: 48000 frames and a pre of 312 give 50 + 1271 / 960 = 51
  // packets.
  ULong packets = frames / 960 + (frames % 960 + pre + 959) / 960;
  // The size table must lie in the file before it is made.
  if (!f.ok || !CountFits(f, packets, 2)) return fail(u"its packet table runs past the end");
  Mema<Byte> table;
  table.setNum(Int(packets * 2));
  if (packets && !f.get(table.data(), Long(table.count()))) return fail(u"its packet table runs past the end");
  r->sizes.setNum(Int(packets));
  for (Int i = 0; i < r->sizes.count(); ++i) r->sizes[i] = UShort(table[2 * i] | table[2 * i + 1] << 8);
  r->file = &f;
  r->preRoll = 32;
  r->preSkipBytes = UShort(pre * info.block);
  r->nextPacket = 0;
  r->offset = r->preSkipBytes;
  r->bytesPerPacket = UInt(info.block) * 960;
  r->dataStart = f.pos();
  s.decoder_ = static_cast<SoundReader *>(r);
  s.kind_ = SOUND_STREAM_SND_OPUS;
  return true;
}

Int SndOpusFile::read(void *buffer, Int n) {
  Byte *out = static_cast<Byte *>(buffer);
  Int done = 0;
  while (n > 0) {
    if (pcm.count() > offset) {
      Int m = pcm.count() - offset;
      if (m > n) m = n;
      std::memcpy(out, pcm.data() + offset, size_t(m));
      out += m, done += m, n -= m, offset += m;
      if (offset >= pcm.count()) {
        offset = 0;
        pcm.clear();
      }
      continue;
    }
    if (nextPacket >= sizes.count()) break;
    Int length = sizes[nextPacket++];
    packet_.setNum(length);
    if (length && file->getRaw(packet_.data(), length) != length) break;
    // Bytes still to drop, or a request smaller than a packet, need pcm in between; otherwise the
    // packet is decoded straight into the caller's buffer.
    if (offset != 0 || UInt(n) < bytesPerPacket) {
      if (!decoder.decode(packet_.data(), length, pcm)) break;
      if (offset >= pcm.count()) {
        // The whole packet lies within the bytes to drop; the remaining count carries over to the
        // next one.
        offset -= pcm.count();
        pcm.clear();
      }
    } else {
      if (!length) break;
      Int got = decoder.decode(packet_.data(), length, out, n);
      if (got <= 0) break;
      out += got, done += got, n -= got;
    }
  }
  return done;
}

Bool SndOpusFile::seek(Long pos) {
  if (pos < 0) return false;
  decoder.reset();
  ULong target = ULong(pos) + preSkipBytes;
  ULong packet = target / bytesPerPacket;
  // Decoding restarts early so that the reset decoder settles before the target. With 3840-byte
  // packets, 1248 pre-skip bytes and pos 384000, the target is 385248 in packet 100; first is 68
  // and offset becomes 124128 bytes to drop.
  ULong first = packet > preRoll ? packet - preRoll : 0;
  ULong count = ULong(sizes.count());
  pcm.clear();
  if (first > count) {
    // Past the last packet: nothing more to read.
    nextPacket = Int(count);
    offset = 0;
  } else {
    nextPacket = Int(first);
    offset = Int(target - first * bytesPerPacket);
  }
  Long at = dataStart;
  // Packets differ in size, so the file position is the sum of all sizes before nextPacket.
  for (Int i = 0; i < nextPacket; ++i) at += sizes[i];
  return file->pos(at);
}
}  // namespace Ko
