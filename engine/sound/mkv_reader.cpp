#include "engine/sound/mkv_reader.h"

#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <cmath>

namespace Ko {
webm::Status MkvReader::Read(std::size_t n, std::uint8_t *buffer, std::uint64_t *got) {
  Long r = file ? file->getRaw(buffer, Long(n)) : 0;
  *got = r > 0 ? std::uint64_t(r) : 0;
  if (*got == 0) return webm::Status(webm::Status::kEndOfFile);
  return webm::Status(*got == n ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status MkvReader::Skip(std::uint64_t n, std::uint64_t *skipped) {
  Long left = file ? file->left() : 0;
  std::uint64_t k = left > 0 ? (n < std::uint64_t(left) ? n : std::uint64_t(left)) : 0;
  *skipped = 0;
  if (k == 0) return webm::Status(webm::Status::kEndOfFile);
  if (!file->pos(file->pos() + Long(k))) return webm::Status(webm::Status::kEndOfFile);
  *skipped = k;
  return webm::Status(k == n ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

std::uint64_t MkvReader::Position() const { return file ? std::uint64_t(file->pos()) : 0; }

Int MkvReader::read(Long position, Long length, void *buffer) {
  if (length == 0) return 0;
  if (!file || length < 0 || position < 0 || !file->pos(position)) return -1;
  return file->getRaw(buffer, length) == length ? 0 : -1;
}

namespace {
class IndexCallback : public webm::Callback {
 public:
  IndexCallback(MkvIndex &index, Long fileSize) : x_(index), size_(fileSize) {}

  webm::Status OnElementBegin(const webm::ElementMetadata &m, webm::Action *action) override {
    *action = webm::Action::kRead;
    switch (m.id) {
      case webm::Id::kCues:
      case webm::Id::kTags:
      case webm::Id::kChapters:
      case webm::Id::kSeekHead:
        *action = webm::Action::kSkip;
        break;
      case webm::Id::kSegment:
      case webm::Id::kCluster:
      case webm::Id::kSimpleBlock:
      case webm::Id::kBlockGroup:
      case webm::Id::kBlock:
      case webm::Id::kTracks:
      case webm::Id::kTrackEntry:
      case webm::Id::kInfo:
      case webm::Id::kVideo:
      case webm::Id::kAudio:
        // Containers and blocks cut short by the file's end are still read as far as they go.
        break;
      default:
        // An element claiming more bytes than the file holds is not believed (nor allocated).
        if (m.size != webm::kUnknownElementSize &&
            (m.size > ULong(size_) || m.position + m.header_size + m.size > ULong(size_)))
          *action = webm::Action::kSkip;
        break;
    }
    if (m.id == webm::Id::kTracks) x_.tracksFound = true;
    if (m.id == webm::Id::kSegment) x_.segment = true;
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnEbml(const webm::ElementMetadata &, const webm::Ebml &) override {
    x_.ebml = true;
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnInfo(const webm::ElementMetadata &, const webm::Info &info) override {
    x_.info = true;
    x_.timecodeScale = info.timecode_scale.value();
    x_.duration = info.duration.is_present() ? info.duration.value() : -1;
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnTrackEntry(const webm::ElementMetadata &, const webm::TrackEntry &t) override {
    MkvTrack &k = x_.tracks.New();
    k.number = t.track_number.value();
    k.type = Int(t.track_type.value());
    k.codec = String8(t.codec_id.value().c_str());
    const auto &priv = t.codec_private.value();
    k.codecPrivate.setNum(Int(priv.size()));
    for (Int i = 0; i < k.codecPrivate.count(); ++i) k.codecPrivate[i] = priv[size_t(i)];
    ULong frame = t.default_duration.value();
    k.defaultDuration = frame > (ULong(1) << 40) ? 0 : Long(frame);
    if (t.audio.is_present()) {
      k.rate = t.audio.value().sampling_frequency.value();
      k.channels = Long(t.audio.value().channels.value() > 0xFFFF ? 0 : t.audio.value().channels.value());
    }
    if (t.video.is_present()) {
      ULong w = t.video.value().pixel_width.value(), h = t.video.value().pixel_height.value();
      k.width = w > 0x10000 ? 0 : Long(w);
      k.height = h > 0x10000 ? 0 : Long(h);
    }
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnClusterBegin(const webm::ElementMetadata &, const webm::Cluster &c, webm::Action *action) override {
    *action = webm::Action::kRead;
    cluster_ = c.timecode.value();
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata &, const webm::SimpleBlock &b,
                                  webm::Action *action) override {
    *action = webm::Action::kRead;
    return begin(b);
  }
  webm::Status OnBlockBegin(const webm::ElementMetadata &, const webm::Block &b, webm::Action *action) override {
    *action = webm::Action::kRead;
    return begin(b);
  }
  webm::Status OnBlockGroupEnd(const webm::ElementMetadata &, const webm::BlockGroup &g) override {
    if (g.block.is_present() && x_.blocks.count()) {
      MkvBlock &b = x_.blocks.last();
      ULong units = g.duration.value();
      ULong scale = x_.timecodeScale;
      b.duration = units > (ULong(1) << 30) || scale > (ULong(1) << 32) ? 0 : Long(units * scale);
      Long pad = g.discard_padding.value();
      b.discardPadding = pad > 0 && pad < (Long(1) << 40) ? pad : 0;
    }
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnFrame(const webm::FrameMetadata &m, webm::Reader *reader, std::uint64_t *left) override {
    // A frame the parser comes back to (its bytes were not all there) is listed once.
    if (m.size > 0 && *left == m.size && x_.blocks.count()) {
      MkvFrame &f = x_.frames.New();
      f.position = Long(m.position);
      f.size = m.size > ULong(1) << 40 ? Long(1) << 40 : Long(m.size);
      ++x_.blocks.last().frames;
      std::uint64_t want = m.size < 2 ? m.size : 2, got = 0;
      while (got < want) {
        std::uint64_t n = 0;
        webm::Status s = reader->Read(std::size_t(want - got), f.head + got, &n);
        got += n;
        *left -= n;
        if (!s.ok() || n == 0) return s.ok() ? webm::Status(webm::Status::kEndOfFile) : s;
      }
    }
    return Skip(reader, left);
  }

 private:
  webm::Status begin(const webm::Block &b) {
    // Times beyond any file's length end the lists (their arithmetic would overflow).
    Long time = 0;
    ULong scale = x_.timecodeScale;
    Long units = Long(cluster_ > (ULong(1) << 62) ? (ULong(1) << 62) : cluster_) + b.timecode;
    if (scale > (ULong(1) << 32) || __builtin_mul_overflow(units, Long(scale), &time))
      return webm::Status(webm::Status::kInvalidElementValue);
    MkvBlock &k = x_.blocks.New();
    k.track = b.track_number;
    k.time = time;
    k.frame = x_.frames.count();
    return webm::Status(webm::Status::kOkCompleted);
  }

  MkvIndex &x_;
  Long size_;
  ULong cluster_ = 0;
};
}  // namespace

Bool MkvIndex::read(MkvReader &reader) {
  *this = MkvIndex();
  if (!reader.file || !reader.file->pos(0)) return false;
  IndexCallback callback(*this, reader.length());
  webm::WebmParser parser;
  parser.Feed(&callback, &reader);
  return ebml && segment && info && tracksFound;
}

Long MkvIndex::durationNs() const {
  Dbl ns = duration * Dbl(timecodeScale);
  if (!(ns > 0) || ns > 9.0e18) return 0;
  return Long(ns);
}

void MkvIndex::keepTrack(ULong number) {
  Memc<MkvFrame> kept;
  Int n = 0;
  for (Int i = 0; i < blocks.count(); ++i) {
    MkvBlock b = blocks[i];
    if (b.track != number) continue;
    Int first = kept.count();
    for (Int k = 0; k < b.frames; ++k) kept.add(frames[b.frame + k]);
    b.frame = first;
    blocks[n++] = b;
  }
  blocks.setNum(n);
  frames = std::move(kept);
}
}  // namespace Ko
