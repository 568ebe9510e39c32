#include "engine/video/video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/graphics/display.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/sound/sound_stream.h"
#include "engine/video/video_codecs.h"
#include "support/stream_bytes.h"
#include "support/temp_folder.h"
#include "support/video_encode.h"

namespace Ko {
namespace {
namespace kt = Ko::Test;
using kt::Bytes;
using kt::YuvFrame;

constexpr int kFps = 10;

// Plane uploads on the null device.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display::device = &device;
    ImageTypesSetSupport(&device);
  }
  void TearDown() override {
    video.del();
    Display::device = nullptr;
    ImageTypesSetSupport(nullptr);
  }
  String file(const std::string &name, const Bytes &bytes) {
    std::ofstream(folder.path(name), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return folder.name(name);
  }
  // The plane's pixels, rows packed.
  static std::vector<Byte> Pixels(Image &image) {
    std::vector<Byte> out;
    if (!image.lockRead()) return out;
    for (Int y = 0; y < image.h(); ++y) out.insert(out.end(), image.data + Long(y) * image.pitch, image.data + Long(y) * image.pitch + image.w());
    image.unlock();
    return out;
  }
  // Every pixel of the plane within 3 of the value.
  static ::testing::AssertionResult Solid(Image &image, Int value) {
    std::vector<Byte> p = Pixels(image);
    if (p.empty()) return ::testing::AssertionFailure() << "no pixels";
    for (Byte b : p)
      if (std::abs(Int(b) - value) > 3) return ::testing::AssertionFailure() << Int(b) << " for " << value;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ShowsFrame(Int k) {
    Byte y, u, v;
    kt::ClipColour(k, y, u, v);
    auto r = Solid(video.Y, y);
    if (r) r = Solid(video.U, u);
    if (r) r = Solid(video.V, v);
    return r << " (frame " << k << ")";
  }

  Platform::GpuNullDevice device;
  kt::TempFolder folder{"ko_video_"};
  Video video;
};

std::vector<YuvFrame> SolidClip(int frames, int w = 64, int h = 48) {
  std::vector<YuvFrame> out;
  for (int i = 0; i < frames; ++i) {
    Byte y, u, v;
    kt::ClipColour(i, y, u, v);
    out.push_back(kt::SolidFrame(w, h, y, u, v));
  }
  return out;
}

Bytes Vp9Clip(int frames, int w = 64, int h = 48) {
  return kt::VideoWebm(kt::EncodeVpx(SolidClip(frames, w, h), kFps), w, h, kFps);
}
Bytes TheoraClip(int frames) { return kt::EncodeTheora(SolidClip(frames, 64, 48), 64, 48, 0, 0, kFps); }

TEST_F(VideoTest, OpensVp9InWebmAndTheoraInOggOnly) {
  std::vector<kt::VideoPacket> vp8 = kt::EncodeVpx(SolidClip(3), kFps, false);
  EXPECT_FALSE(video.create(file("vp8.webm", kt::VideoWebm(vp8, 64, 48, kFps, "V_VP8"))));
  EXPECT_EQ(video.kind, VIDEO_NONE);
  ASSERT_TRUE(video.create(file("vp9.webm", Vp9Clip(3))));
  EXPECT_EQ(video.kind, VIDEO_VP9);
  EXPECT_EQ(video.width, 64);
  EXPECT_EQ(video.height, 48);
  ASSERT_TRUE(video.create(file("t.ogg", TheoraClip(3))));
  EXPECT_EQ(video.kind, VIDEO_THEORA);
  EXPECT_EQ(video.width, 64);
  struct Case {
    const char *what;
    Bytes bytes;
  } refused[] = {
      {"Ogg Vorbis", kt::EncodeVorbis(std::vector<int32_t>(4000, 0), 1, 8000)},
      {"WebM sound only", [] {
         kt::WebmMuxer m;
         m.audio(1, "A_OPUS", 48000, 2, kt::OpusHead(2, 0));
         m.block(1, 0, Bytes(10, 1));
         return m.bytes();
       }()},
      {"noise", Bytes(10000, 0x6B)},
  };
  for (const Case &c : refused) {
    EXPECT_FALSE(video.create(file("x", c.bytes))) << c.what;
    EXPECT_EQ(video.kind, VIDEO_NONE) << c.what;
    EXPECT_FALSE(video.update(1)) << c.what;
  }
  EXPECT_FALSE(video.create(folder.name("missing.webm")));
  EXPECT_TRUE(video.create(UID()));
  EXPECT_EQ(video.kind, VIDEO_NONE);
  EXPECT_FALSE(video.update(0));
}

// Frame k of a clip shows from k / fps until the next one starts, in both codecs: VP9 gives
// frame start times and Theora end times, and the picture shown at t is the last frame that
// started at or before t.
struct Codec {
  const char *name;
  Bytes (*clip)(int frames);
};
const Codec kCodecs[] = {
    {"VP9", [](int n) { return Vp9Clip(n); }},
    {"Theora", TheoraClip},
};
int FrameAt(Flt t) { return int(std::floor(t * kFps + 1e-4f)); }
Flt EndOf(int k) { return Flt(k + 1) / kFps; }

TEST_F(VideoTest, ShowsTheFrameWhoseTimeHoldsTheUpdate) {
  for (const Codec &c : kCodecs) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(video.create(file("clip", c.clip(10))));
    for (Flt t : {0.f, 0.05f, 0.1f, 0.23f, 0.41f, 0.42f, 0.5f, 0.77f}) {
      ASSERT_TRUE(video.update(t)) << t;
      int k = FrameAt(t);
      EXPECT_FLOAT_EQ(video.nextTime, EndOf(k)) << t;
      EXPECT_TRUE(ShowsFrame(k)) << t;
    }
    // Far ahead: every frame up to it is decoded, only the last one uploaded.
    ASSERT_TRUE(video.create(file("clip", c.clip(10))));
    device.resetCalls();
    ASSERT_TRUE(video.update(0.75f));
    EXPECT_EQ(device.calls("updateTexture"), 3);
    EXPECT_TRUE(ShowsFrame(7));
    // The last frame shows for a frame's time; then, without looping, the video ends and its
    // last picture stays.
    EXPECT_TRUE(video.update(0.95f));
    EXPECT_TRUE(ShowsFrame(9));
    EXPECT_FALSE(video.update(5));
    EXPECT_EQ(video.codec, nullptr);
    EXPECT_NE(video.kind, VIDEO_NONE);
    EXPECT_FALSE(video.update(6));
  }
}

TEST_F(VideoTest, LoopResumesAtTheLastShownTime) {
  for (const Codec &c : kCodecs) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(video.create(file("clip", c.clip(10)), true));
    Flt last = EndOf(9);  // a pass lasts its ten frames
    ASSERT_TRUE(video.update(last - 0.01f));
    EXPECT_TRUE(ShowsFrame(9));
    ASSERT_TRUE(video.update(last));
    EXPECT_FLOAT_EQ(video.timeOffset, last);
    EXPECT_FLOAT_EQ(video.nextTime, last + EndOf(0));
    EXPECT_TRUE(ShowsFrame(0));
    // Further passes go on adding the pass's length.
    ASSERT_TRUE(video.update(2 * last + 0.01f));
    EXPECT_FLOAT_EQ(video.timeOffset, 2 * last);
  }
  // A clip of one frame at time 0 adds nothing per pass: the update ends on that frame.
  ASSERT_TRUE(video.create(file("one", Vp9Clip(1)), true));
  EXPECT_TRUE(video.update(5));
  EXPECT_TRUE(ShowsFrame(0));
  EXPECT_TRUE(video.update(6));
}

// A clip as an encoder and a muxer write it (25 fps, block times in milliseconds, no frame
// duration given) looped by a 60 Hz display: each frame in its own slots, every pass 5 s.
TEST_F(VideoTest, LoopedClipShowsEveryFrameInItsSlotAtSixtyHertz) {
  const int fps = 25, frames = 125;
  ASSERT_TRUE(video.create(file("25.webm", kt::VideoWebm(kt::EncodeVpx(SolidClip(frames), fps), 64, 48, fps)), true));
  std::vector<int> shown(frames, 0);
  for (int tick = 0; tick < 60 * 11; ++tick) {
    ASSERT_TRUE(video.update(Flt(tick) / 60)) << tick;
    int k = tick * fps / 60 % frames;
    ASSERT_TRUE(ShowsFrame(k)) << tick;
    if (tick < 60 * 5) ++shown[size_t(k)];
    if (tick == 60 * 5) {
      EXPECT_FLOAT_EQ(video.timeOffset, 5.f);
    }
  }
  EXPECT_FLOAT_EQ(video.timeOffset, 10.f);
  // 2.4 ticks a frame: every frame two or three times in the first pass.
  for (int k = 0; k < frames; ++k) EXPECT_TRUE(shown[size_t(k)] == 2 || shown[size_t(k)] == 3) << k;
}

// Three frames of a tenth of a second, counting how often it starts again.
struct TenthsCodec : VideoCodec {
  Int next = 0, creates = 0;
  Bool create(Video &) override {
    next = 0;
    ++creates;
    return true;
  }
  Int nextFrame(Video &, Flt &time) override {
    if (next == 3) return 2;
    time = Flt(++next) / 10;
    return 1;
  }
};

TEST_F(VideoTest, AnUpdateFarAheadStepsOverWholePasses) {
  Bytes some(16, 0);
  video.file.readMem(some.data(), Int(some.size()));
  auto *codec = new TenthsCodec;
  video.codec = codec;
  video.kind = VIDEO_VP9;
  video.loop = true;
  ASSERT_TRUE(video.update(0));
  ASSERT_TRUE(video.update(1000.05f));
  // Passes that lie wholly before the time are not decoded.
  EXPECT_LE(codec->creates, 3);
  EXPECT_NEAR(video.nextTime, 1000.1f, 1e-3f);
}

TEST_F(VideoTest, FullChromaUploadsWholeChromaPlanes) {
  // Chroma that differs between the halves of the picture, which a quarter of the plane misses.
  YuvFrame f = kt::SolidFrame(64, 48, 120, 0, 0);
  f.full = true;
  f.u.assign(64 * 48, 60);
  f.v.assign(64 * 48, 70);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      if (x >= 32) f.u[size_t(y * 64 + x)] = 200;
      if (y >= 24) f.v[size_t(y * 64 + x)] = 180;
    }
  ASSERT_TRUE(video.create(file("444.webm", kt::VideoWebm(kt::EncodeVpx({f, f}, kFps), 64, 48, kFps))));
  ASSERT_TRUE(video.update(0));
  ASSERT_EQ(video.U.w(), 64);
  ASSERT_EQ(video.U.h(), 48);
  ASSERT_EQ(video.V.w(), 64);
  ASSERT_EQ(video.V.h(), 48);
  std::vector<Byte> u = Pixels(video.U), v = Pixels(video.V);
  auto at = [](const std::vector<Byte> &p, int x, int y) { return Int(p[size_t(y * 64 + x)]); };
  EXPECT_NEAR(at(u, 10, 40), 60, 4);
  EXPECT_NEAR(at(u, 54, 40), 200, 4);
  EXPECT_NEAR(at(v, 54, 10), 70, 4);
  EXPECT_NEAR(at(v, 10, 40), 180, 4);
}

TEST_F(VideoTest, TimeFromTheVideosOwnOpusTrack) {
  std::vector<kt::VideoPacket> packets = kt::EncodeVpx(SolidClip(10), kFps);
  std::vector<Bytes> opus = kt::EncodeOpusPackets(kt::Sweep(48000, 2, 48000), 2);
  Bytes both = kt::VideoWebm(packets, 64, 48, kFps, "V_VP9", opus);
  String name = file("both.webm", both);
  SoundStream sound;
  ASSERT_TRUE(sound.open(name));
  EXPECT_EQ(sound.kind(), SOUND_STREAM_WEBM_OPUS);
  ASSERT_TRUE(video.create(name));
  for (Int bytes : {9600 * 4, 25000 * 4, 31111 * 4}) {
    kt::ReadToEnd(sound, 4000, bytes - sound.position());
    Flt t = Flt(sound.position()) / (4 * 48000);
    ASSERT_TRUE(video.update(t));
    EXPECT_TRUE(ShowsFrame(FrameAt(t))) << t;
  }
}

TEST_F(VideoTest, TheoraPictureIsCutFromItsCodedFrame) {
  // A smooth pattern over the coded frame, so that an offset of a few pixels shows.
  YuvFrame f;
  f.w = 352, f.h = 256;
  auto at = [](double x, double y, double px, double py) {
    return uint8_t(128 + 50 * std::sin(2 * M_PI * x / px) + 50 * std::sin(2 * M_PI * y / py));
  };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 352; ++x) f.y.push_back(at(x, y, 90, 70));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 176; ++x) {
      f.u.push_back(at(x, y, 50, 40));
      f.v.push_back(at(x + 7, y + 3, 45, 60));
    }
  ASSERT_TRUE(video.create(file("pic.ogg", kt::EncodeTheora({f, f}, 320, 240, 16, 8, kFps))));
  EXPECT_EQ(video.width, 320);
  EXPECT_EQ(video.height, 240);
  ASSERT_TRUE(video.update(0));
  ASSERT_EQ(video.Y.w(), 320);
  ASSERT_EQ(video.Y.h(), 240);
  ASSERT_EQ(video.U.w(), 160);
  ASSERT_EQ(video.U.h(), 120);
  ASSERT_EQ(video.V.w(), 160);
  auto near = [](Image &image, Int ox, Int oy, const std::vector<uint8_t> &src, Int stride) {
    std::vector<Byte> p = VideoTest::Pixels(image);
    Int worst = 0;
    for (Int y = 0; y < image.h(); ++y)
      for (Int x = 0; x < image.w(); ++x)
        worst = std::max(worst, std::abs(Int(p[size_t(y * image.w() + x)]) - Int(src[size_t((y + oy) * stride + x + ox)])));
    return worst;
  };
  EXPECT_LE(near(video.Y, 16, 8, f.y, 352), 3);
  EXPECT_LE(near(video.U, 8, 4, f.u, 176), 3);
  EXPECT_LE(near(video.V, 8, 4, f.v, 176), 3);
}

TEST_F(VideoTest, PlaneSizesAndModes) {
  ASSERT_TRUE(video.create(file("odd.webm", Vp9Clip(2, 321, 241))));
  ASSERT_TRUE(video.update(0));
  EXPECT_EQ(video.Y.w(), 321);
  EXPECT_EQ(video.Y.h(), 241);
  EXPECT_EQ(video.U.w(), 161);
  EXPECT_EQ(video.U.h(), 121);
  EXPECT_EQ(video.V.w(), 161);
  // Mode 2 keeps the Y plane alone.
  ASSERT_TRUE(video.create(file("y.webm", Vp9Clip(2)), false, 2));
  ASSERT_TRUE(video.update(0));
  EXPECT_TRUE(video.Y.is());
  EXPECT_FALSE(video.U.is());
  EXPECT_FALSE(video.V.is());
}

// The byte offsets of a muxed clip's simple blocks (the 0xA3 elements with 8-byte sizes).
std::vector<size_t> BlockSizeFields(const Bytes &b) {
  std::vector<size_t> at;
  for (size_t i = 0; i + 9 < b.size(); ++i)
    if (b[i] == 0xA3 && b[i + 1] == 0x01 && b[i + 9] == 0x81) at.push_back(i + 1);
  return at;
}

TEST_F(VideoTest, DamagedFilesEndEarlyWithEarlierFramesIntact) {
  Bytes clip = Vp9Clip(10);
  std::vector<size_t> blocks = BlockSizeFields(clip);
  ASSERT_EQ(blocks.size(), 10u);
  // Cut inside frame 6; and frame 6 claiming a terabyte.
  Bytes cut(clip.begin(), clip.begin() + Long(blocks[6] + 40));
  // Frame 6 claims 2 GB, its cluster and segment sizes unknown (as a file cut while written).
  Bytes huge = clip;
  for (int i = 1; i < 8; ++i) huge[blocks[6] + size_t(i)] = i == 4 ? 0x7F : 0;
  for (size_t i = 0; i + 5 < blocks[6]; ++i) {
    bool segment = huge[i] == 0x18 && huge[i + 1] == 0x53 && huge[i + 2] == 0x80 && huge[i + 3] == 0x67;
    bool cluster = huge[i] == 0x1F && huge[i + 1] == 0x43 && huge[i + 2] == 0xB6 && huge[i + 3] == 0x75;
    if ((segment || cluster) && huge[i + 4] == 0x01) std::fill(huge.begin() + Long(i) + 5, huge.begin() + Long(i) + 12, 0xFF);
  }
  {
    // That frame is an error of its own, and no buffer is made for it.
    File f;
    f.readMem(huge.data(), Int(huge.size()));
    WebmVideoInput input;
    ASSERT_TRUE(input.open(f));
    Memc<Byte> buffer;
    Int size = 0;
    for (int k = 0; k < 6; ++k) ASSERT_EQ(input.readFrame(buffer, size), 0) << k;
    EXPECT_EQ(input.readFrame(buffer, size), -1);
    EXPECT_LT(buffer.count(), Int(huge.size()));
  }
  for (const Bytes *damaged : {&cut, &huge}) {
    ASSERT_TRUE(video.create(file("damaged", *damaged)));
    for (int k = 0; k < 6; ++k) {
      ASSERT_TRUE(video.update(Flt(k) / kFps + 0.01f)) << k;
      EXPECT_TRUE(ShowsFrame(k));
    }
    EXPECT_FALSE(video.update(0.65f));
    EXPECT_EQ(video.codec, nullptr);
  }
  Bytes theora = TheoraClip(10);
  for (size_t n : {theora.size() / 2, theora.size() - 30}) {
    if (!video.create(file("cut.ogg", Bytes(theora.begin(), theora.begin() + Long(n))))) continue;
    Int shown = 0;
    for (int k = 0; k < 10 && video.update(Flt(k) / kFps); ++k) {
      EXPECT_TRUE(ShowsFrame(k)) << n;
      ++shown;
    }
    EXPECT_LT(shown, 10) << n;
  }
  for (const Bytes *whole : {&clip, &theora})
    for (size_t at = 0; at < whole->size(); at += whole->size() / 37) {
      Bytes flipped = *whole;
      flipped[at] ^= 0x44;
      if (!video.create(file("flipped", flipped))) continue;
      for (int k = 0; k < 12 && video.update(Flt(k) / kFps); ++k) {
      }
    }
}
}  // namespace
}  // namespace Ko
