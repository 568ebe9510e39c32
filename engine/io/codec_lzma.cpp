// The LZMA method: 5 property bytes, then raw LZMA data without end mark.
#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>

#include "engine/io/codec_common.h"

namespace Ko::Codecs {
namespace {
ISzAlloc kAlloc = {LibAlloc, LibFree};

struct InStream {
  ISeqInStream vt;
  File *file;
};
struct OutStream {
  ISeqOutStream vt;
  File *file;
};

SRes ReadIn(void *p, void *buf, size_t *size) {
  File &f = *static_cast<InStream *>(p)->file;
  Long want = Long(*size);
  Long got = f.getRaw(buf, want);
  *size = size_t(got);
  // Fewer bytes while some remain is a read error, not the end of the input.
  return got < want && f.left() > 0 ? SZ_ERROR_READ : SZ_OK;
}

size_t WriteOut(void *p, const void *buf, size_t size) {
  return size_t(static_cast<OutStream *>(p)->file->putRaw(buf, Long(size)));
}

constexpr UInt kDicMin = 1u << 12;

// Input that lies in memory is encoded where it lies, straight into dest's block when that has
// room, else into a heap block. Both encoders give the same bytes.
enum MemResult { MEM_DONE, MEM_FAILED, MEM_NO_ROOM };

MemResult EncodeInMemory(CLzmaEncHandle enc, File &src, File &dest, Long size) {
  const Byte *in = src.memory() + src.offset() + src.pos();
  Long bound = size + size / 3 + 128;
  Bool direct = dest.kind() == FILE_KIND_MEMORY && dest.writable() && dest.memory() && !dest.cipher() &&
                dest.left() >= bound;
  HeapBuffer temp(direct ? 0 : bound);
  Byte *out = direct ? dest.memory() + dest.offset() + dest.pos() : temp.data();
  SizeT out_len = SizeT(bound);
  SRes r = LzmaEnc_MemEncode(enc, out, &out_len, in, SizeT(size), 0, nullptr, &kAlloc, &kAlloc);
  if (r == SZ_ERROR_OUTPUT_EOF) return MEM_NO_ROOM;
  if (r != SZ_OK) return MEM_FAILED;
  Bool good = direct ? dest.pos(dest.pos() + Long(out_len)) : dest.put(out, Long(out_len));
  return good && src.pos(src.pos() + size) ? MEM_DONE : MEM_FAILED;
}

// An encoder with the stream's properties; the 5 property bytes go to dest first.
class Encoder {
 public:
  explicit Encoder(const CLzmaEncProps &props) : enc_(LzmaEnc_Create(&kAlloc)) {
    good_ = enc_ && LzmaEnc_SetProps(enc_, &props) == SZ_OK;
  }
  ~Encoder() {
    if (enc_) LzmaEnc_Destroy(enc_, &kAlloc, &kAlloc);
  }
  Encoder(const Encoder &) = delete;
  Encoder &operator=(const Encoder &) = delete;
  CLzmaEncHandle handle() const { return enc_; }
  Bool writeProperties(File &dest) {
    Byte header[LZMA_PROPS_SIZE];
    SizeT n = LZMA_PROPS_SIZE;
    return good_ && LzmaEnc_WriteProperties(enc_, header, &n) == SZ_OK && dest.put(header, Long(n));
  }

 private:
  CLzmaEncHandle enc_;
  Bool good_ = false;
};
}  // namespace

Bool LzmaCompress(File &src, File &dest, Int level) {
  CLzmaEncProps props;
  LzmaEncProps_Init(&props);
  props.level = level < 0 ? 0 : level > 9 ? 9 : level;
  Long size = src.left();
  props.reduceSize = size > Long(0xFFFFFFFF) ? 0xFFFFFFFFu : UInt(MaxL(size, 0));
  props.writeEndMark = 0;
  props.numThreads = 1;
  Long start = dest.pos();
  if (InPlace(src) && size > 0 && size <= Long(1) << 30) {
    Encoder enc(props);
    if (!enc.writeProperties(dest)) return false;
    MemResult r = EncodeInMemory(enc.handle(), src, dest, size);
    if (r != MEM_NO_ROOM) return r == MEM_DONE && dest.ok;
    if (!dest.pos(start)) return false;  // no room for the in-memory call: streaming instead
  }
  Encoder enc(props);
  if (!enc.writeProperties(dest)) return false;
  InStream in{{ReadIn}, &src};
  OutStream out{{WriteOut}, &dest};
  return LzmaEnc_Encode(enc.handle(), &out.vt, &in.vt, nullptr, &kAlloc, &kAlloc) == SZ_OK && dest.ok;
}

Bool LzmaDecompress(File &src, File &dest, Long packed, Long full) {
  DecodeTarget target(dest, full);
  SourceRange range(src, packed);
  Byte props[LZMA_PROPS_SIZE];
  if (!src.getFast(props, LZMA_PROPS_SIZE)) return false;
  CLzmaDec dec;
  LzmaDec_Construct(&dec);
  Bool direct = target.direct();
  if (direct) {
    // dest's block is the dictionary, so only the probabilities are allocated. Its bytes are
    // enciphered once all are there, since later bytes are copied from earlier ones.
    if (LzmaDec_AllocateProbs(&dec, props, LZMA_PROPS_SIZE, &kAlloc) != SZ_OK) return false;
    dec.dic = target.room();
    dec.dicBufSize = SizeT(full);
  } else {
    // The dictionary size comes from the stream. No reference reaches back before the first
    // byte, so a dictionary larger than the whole output is never needed: cap it there instead
    // of allocating what a damaged stream asks for.
    UInt dic = UInt(props[1]) | UInt(props[2]) << 8 | UInt(props[3]) << 16 | UInt(props[4]) << 24;
    UInt cap = full > Long(kDicMin) ? UInt(full) : kDicMin;
    if (dic > cap)
      for (Int i = 0; i < 4; ++i) props[1 + i] = Byte(cap >> (8 * i));
    if (LzmaDec_Allocate(&dec, props, LZMA_PROPS_SIZE, &kAlloc) != SZ_OK) return false;
  }
  LzmaDec_Init(&dec);

  StackBuffer<kPiece> in(kPiece);
  StackBuffer<kPiece> out(direct ? 0 : kPiece);
  const Byte *input = nullptr;
  Long in_pos = 0, in_len = 0, produced = 0, piece = PieceFor(src);
  Bool good = true;
  ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
  // At least one call, so that an empty stream's range coder is read and checked too.
  for (Bool first = true; first || produced < full; first = false) {
    if (in_pos == in_len) {
      in_pos = 0;
      in_len = MinL(src.left(), piece);
      input = Take(src, in_len, in.data());
      if (!input) {
        in_len = 0;
        good = false;
        break;
      }
    }
    Long wanted = full - produced, made;
    SizeT in_used = SizeT(in_len - in_pos);
    SRes r;
    if (direct) {
      r = LzmaDec_DecodeToDic(&dec, SizeT(full), input + in_pos, &in_used, LZMA_FINISH_END,
                              &status);
      made = Long(dec.dicPos) - produced;
    } else {
      Long room = MinL(wanted, kPiece);
      SizeT out_len = SizeT(room);
      r = LzmaDec_DecodeToBuf(&dec, out.data(), &out_len, input + in_pos, &in_used,
                              wanted <= room ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
      made = Long(out_len);
      if (made && !target.put(out.data(), made)) {
        good = false;
        break;
      }
    }
    in_pos += Long(in_used);
    produced += made;
    if (r != SZ_OK || (made == 0 && in_used == 0)) {
      good = false;
      break;
    }
  }
  // Bytes read ahead but not consumed go back.
  if (in_pos < in_len) src.pos(src.pos() - (in_len - in_pos));
  if (direct) {
    dec.dic = nullptr;  // dest's, not the decoder's
    LzmaDec_FreeProbs(&dec, &kAlloc);
    if (good) good = target.commit(produced);
  } else {
    LzmaDec_Free(&dec, &kAlloc);
  }
  // The stream must end here: its end mark, or none with the range coder at its end. Anything
  // else means the full size claims bytes the stream does not hold.
  Bool finished = status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK;
  return good && produced == full && finished;
}
}  // namespace Ko::Codecs
