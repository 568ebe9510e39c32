/*
 * Exercises the sound passes end to end: which sounds get device voices, how buffers are filled in
 * halves, how fades step, and when a sound ends. In the single-threaded tests a pass advances the
 * fake clock, plays the test device and runs SoundPass, so results depend on the order of those
 * calls. The expectations then read both the sound's record and the device's voices. Two tests let
 * the sound thread run its own passes against setters called here, and the last checks a listener
 * object with no device.
 */
#include "engine/sound/sound_thread.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/timer.h"
#include "engine/sound/sound_device.h"
#include "sound_test_util.h"

namespace Ko {
namespace {
using SoundThreadTest = Test::SoundTest;

// Not the same as playing(): a sound can play on without a voice. The record is tested first
// because a handle may have none.
Bool Voiced(const Sound &s) { return s.record() && s.record()->voice.created(); }

// Twenty equal looping sounds compete for 16 voices, so four play unheard until voices are freed.
TEST_F(SoundThreadTest, LoudestSixteenGetVoicesAndTheRestTakeOver) {
  start();
  String name = wav("a.wav", 1);
  Sound s[20];
  for (Sound &h : s) h.create(name, true).play();
  pass();
  EXPECT_EQ(SoundVoices.count(), 16);
  EXPECT_EQ(audio.startedVoices(), 16);
  EXPECT_TRUE(SoundVoicesActive());
  // The voiced keep their voices (the bonus beats equal volumes).
  std::vector<Int> voiced;
  for (Int i = 0; i < 20; ++i)
    if (Voiced(s[i])) voiced.push_back(i);
  // Must hold before going on, since the code below indexes the first four entries and takes
  // begin() + 4.
  ASSERT_EQ(voiced.size(), 16u);
  pass();
  for (Int i : voiced) EXPECT_TRUE(Voiced(s[i]));
  // Four voiced ones stop: the four that played without a voice take theirs.
  for (Int k = 0; k < 4; ++k) s[voiced[k]].stop();
  pass();
  EXPECT_EQ(audio.startedVoices(), 16);
  for (Int i = 0; i < 20; ++i) {
    Bool was = std::find(voiced.begin(), voiced.end(), i) != voiced.end();
    // A sound should lack a voice now only if it is among the first four of the voiced list, the
    // ones stopped above.
    Bool stopped = was && std::find(voiced.begin(), voiced.begin() + 4, i) != voiced.begin() + 4;
    EXPECT_EQ(Voiced(s[i]), !stopped) << i;
  }
}

// At volume 0.01 an effect is too quiet to be given a voice yet keeps playing, while music at the
// same volume still gets one.
TEST_F(SoundThreadTest, QuietSoundGetsAVoiceOnlyAsMusic) {
  start();
  String name = wav("a.wav", 1);
  for (Byte group : {Byte(SOUND_GROUP_FX), Byte(SOUND_GROUP_MUSIC)}) {
    Sound s;
    s.create(name, true, 0.01f, group).play();
    pass();
    EXPECT_EQ(SoundVoices.count(), group == SOUND_GROUP_MUSIC ? 1 : 0) << Int(group);
    EXPECT_TRUE(s.playing());
  }
}

// Listener and sound share x = 1, so the distance is exactly 8. With a range of 2 the priority is
// 2 / 8 = 0.25.
TEST_F(SoundThreadTest, DistantPositionedSoundRanksByRange) {
  start();
  Listener.pos(Vec(1, 0, 0));
  Sound s;
  s.create(idWav(1, 1), Vec(1, 8, 0), 2, true).play();
  pass();
  EXPECT_FLOAT_EQ(s.record()->priority, 0.25f);
  Listener.pos(Vec());
}

// Stereo 16-bit frames take 4 bytes, so 36688 bytes are 9172 frames, or two halves of 4586. At
// 44100 Hz a half lasts 4586 / 44100 = 0.104 s.
TEST_F(SoundThreadTest, VoiceBufferHoldsTwoHalvesOf104Milliseconds) {
  start();
  Sound s;
  s.create(wav("cd.wav", 0.5, 44100, 2, 16)).play();
  pass();
  const SoundVoice &v = s.record()->voice;
  ASSERT_TRUE(v.created());
  EXPECT_EQ(v.bufferSize, 36688);
  EXPECT_EQ(v.bufferSize / v.block, 9172);
  ASSERT_EQ(audio.voices.size(), 1u);
  // The first pass queues both halves at once, so the device has a second one to go on with while
  // the first is refilled.
  EXPECT_EQ(audio.voices[0]->buffers_submitted, 2);
  EXPECT_EQ(audio.voices[0]->bytes_submitted, 36688);
  EXPECT_TRUE(audio.voices[0]->started);
  EXPECT_EQ(audio.voices[0]->contexts[0], s.record());
}

// The sounds loop, so their one-second length can't end them. Fading out over 2 s from full leaves
// about 0.05 after 19 passes of 0.1 s, still running, and the two further passes take it past the
// end.
TEST_F(SoundThreadTest, FadesEndBelowSilenceAndStopAtFull) {
  start();
  Sound out, in;
  String name = wav("a.wav", 1);
  out.create(name, true).play();
  in.create(name, true).play();
  pass();
  out.fadeOut(2);
  EXPECT_FLOAT_EQ(out.record()->fadeSpeed, -0.5f);
  in.fadeIn(2);
  // Set after fadeIn so there is a climb to watch: 0.8 at 0.5 a second takes 1.6 s, which fits in
  // the 1.9 s played below. The speed must then drop to 0.
  in.record()->fade = 0.2f;
  for (Int i = 0; i < 19; ++i) pass(0.1);
  EXPECT_FALSE(out.record()->ended);
  EXPECT_NEAR(in.record()->fade, 1.f, 1e-5f);
  EXPECT_EQ(in.record()->fadeSpeed, 0);
  pass(0.1);
  pass(0.1);
  EXPECT_TRUE(out.record()->ended);
  EXPECT_FALSE(out.playing());
  EXPECT_FALSE(in.record()->ended);
}

TEST_F(SoundThreadTest, FadeLevelScalesTheVoiceVolumeByItsCurve) {
  start();
  // With the fade at 0.25 and the effects volume at 0.5, curve 0 uses the fade as it is, curve 1
  // gives its square root, 0.5, and curve 7 leaves the volume untouched by the fade.
  struct Case {
    Byte curve;
    Flt expect;
  } cases[] = {{0, 0.25f * 0.5f}, {1, 0.5f * 0.5f}, {7, 0.5f}};
  String name = wav("a.wav", 1);
  SoundVolume.fx(0.5f);
  for (const Case &c : cases) {
    Sound s;
    s.create(name, true).fadeCurve(c.curve).play();
    s.record()->fade = 0.25f;
    pass();
    ASSERT_FALSE(audio.voices.empty());
    EXPECT_FLOAT_EQ(audio.voices.back()->volume, c.expect) << Int(c.curve);
  }
  // SoundVolume outlives the test, so the level is put back for those that follow.
  SoundVolume.fx(1);
}

// 8000 Hz mono 16-bit: a buffer of 1664 frames, halves of 832.
class SoundEndTest : public Test::SoundTest {
 protected:
  // The pass of zero seconds creates the voice and queues two halves without playing any, so each
  // later half() starts from a full queue.
  void SetUp() override {
    start();
    s.create(wav("a.wav", 1)).play();
    pass(0, false);
    ASSERT_TRUE(Voiced(s));
  }
  // Plays exactly one half, 832 / 8000 = 0.104 s, which lets the pass submit one new half.
  void half() { passFrames(832, 8000); }
  // The half submitted last holds nothing but silence.
  Bool lastHalfSilent() {
    const SoundRecord &r = *s.record();
    // A half is 832 frames of 2 bytes, 1664 in all, and lastHalf picks which of the two to look
    // at. The test tone is a square wave, so real data is not all zero.
    const Byte *h = r.voice.buffer.data() + r.lastHalf * 1664;
    return std::all_of(h, h + 1664, [](Byte b) { return b == 0; });
  }
  Sound s;
};

// When the first silent half goes in, one half of real sound is still queued ahead of it. The
// countdown of 2 covers both, so the sound ends on the third half() and nothing already queued is
// cut off.
TEST_F(SoundEndTest, TimePastTheEndPlaysOutThenSilenceThenEnds) {
  s.time(5);
  half();
  EXPECT_TRUE(s.playing());
  EXPECT_TRUE(lastHalfSilent());
  EXPECT_EQ(s.record()->endCountdown, 2);
  half();
  EXPECT_TRUE(s.playing());
  EXPECT_TRUE(lastHalfSilent());
  half();
  EXPECT_FALSE(s.playing());
  EXPECT_TRUE(s.record()->ended);
}

TEST_F(SoundEndTest, TimeSetBackDuringTheCountdownRevives) {
  s.time(5);
  half();
  ASSERT_EQ(s.record()->endCountdown, 2);
  s.time(0.5f);
  half();
  EXPECT_EQ(s.record()->endCountdown, 0);
  EXPECT_FALSE(lastHalfSilent());
  // Four halves from 0.5 s reach 0.5 + 4 * 0.104 = 0.916 s, short of the one-second end, so the
  // sound must still be playing.
  for (Int i = 0; i < 3; ++i) half();
  EXPECT_TRUE(s.playing());
  // The time follows what was heard: about 0.5 s plus the halves played since.
  EXPECT_NEAR(s.time(), 0.5f + 3 * 0.104f, 0.11f);
}

// With no voice to follow, the time comes from the clock multiplied by the speed. At speed 2 the 3
// s file takes 15 passes of 0.1 s, and after 14 of them the time is 2.8 s.
TEST_F(SoundThreadTest, WithoutDeviceSoundsEndAtTheirLengthOverSpeed) {
  start(false);
  EXPECT_FALSE(SoundDeviceReady);
  String name = wav("three.wav", 3);
  for (Flt speed : {1.f, 2.f}) {
    SCOPED_TRACE(speed);
    Sound s;
    s.create(name).speed(speed).play();
    Int passes = Int(std::lround(3 / speed / 0.1));
    for (Int i = 0; i < passes - 1; ++i) pass(0.1);
    EXPECT_TRUE(s.playing());
    EXPECT_NEAR(s.time(), (passes - 1) * 0.1 * speed, 0.01);
    // Two passes rather than one leave room for rounding in the summed time.
    pass(0.1);
    pass(0.1);
    EXPECT_FALSE(s.playing());
    EXPECT_TRUE(audio.voices.empty());
  }
}

TEST_F(SoundThreadTest, UnplayableFormatsEndTheRecord) {
  start();
  Sound wide, missing, looping;
  wide.create(wav("wide.wav", 1, 8000, 1, 32)).play();
  missing.create(folder.name("none.wav")).play();
  looping.create(wav("ok.wav", 1), true).play();
  // The 32-bit file does open, so it is the sample size that ends this record, unlike the missing
  // file. The looping sound shows that the same pass still serves others.
  EXPECT_EQ(wide.record()->stream().info().bytesPerSample, 4);
  pass();
  EXPECT_TRUE(wide.record()->ended);
  EXPECT_TRUE(missing.record()->ended);
  EXPECT_FALSE(wide.playing());
  EXPECT_TRUE(Voiced(looping));
  EXPECT_EQ(audio.voices.size(), 1u);
}

TEST_F(SoundThreadTest, PositionedVoicesWithAndWithoutA3DHandle) {
  for (Bool details : {true, false}) {
    SCOPED_TRACE(details);
    start(true, details);
    Sound s;
    s.create(wav("st.wav", 1, 8000, 2), true).play();
    // Set by hand because the sound was created without a position.
    s.record()->is3D = 1;
    pass();
    ASSERT_EQ(audio.liveVoices(), 1);
    const Platform::AudioTestVoice &v = *audio.voices.back();
    if (details) {
      // Stereo: half the volume each before the matrix, which places both channels.
      EXPECT_FLOAT_EQ(v.volume, 0.5f);
      EXPECT_EQ(v.matrix.size(), 4u);
    } else {
      // No handle: played as a plain voice.
      EXPECT_FLOAT_EQ(v.volume, 1.f);
      EXPECT_TRUE(v.matrix.empty());
      EXPECT_FLOAT_EQ(v.ratio, 1.f);
    }
    s.close();
    // The next round calls start() again, so the system is shut down here, after the sound is
    // closed.
    TearDown();
  }
}

// The game moves the listener while the sound thread ranks and commits it: the device ends with
// the last place and bearing set, and no setter waits on a pass.
TEST_F(SoundThreadTest, TheListenerMovedWhileTheThreadCommitsItEndsWhereItWasLeft) {
  start(true, true, true);
  Sound s;
  s.create(idWav(1, 1), Vec(0, 0, 5), 10, true).play();
  for (Int i = 0; i < 2000; ++i) {
    const Flt f = Flt(i);
    Listener.pos(Vec(f, 2 * f, 3 * f));
    Listener.vel(Vec(-f, 0, f));
    Listener.orient(Vec(0, 0, 1), Vec(f, 1, 0));
    if (i % 50 == 0) SoundThreadWake();
  }
  Listener.pos(Vec(7, 8, 9));
  Listener.vel(Vec(0, 0, 0));
  Listener.orient(Vec(1, 0, 0), Vec(0, 1, 0));
  // Committed once a pass has taken every bit.
  for (Int wait = 0; Listener.changes() && wait < 10000; ++wait) {
    // The wait is bounded, so a pass that never takes the bits fails the check below instead of
    // hanging the test.
    SoundThreadWake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Listener.changes(), 0u);
  s.close();
  // The thread is stopped before the device's listener is read, so no pass can be writing it
  // meanwhile.
  SoundThreadStop();
  const Platform::Audio3DListener &l = SoundDeviceListener;
  EXPECT_EQ(Vec(l.pos[0], l.pos[1], l.pos[2]), Vec(7, 8, 9));
  EXPECT_EQ(Vec(l.vel[0], l.vel[1], l.vel[2]), Vec(0, 0, 0));
  EXPECT_EQ(Vec(l.front[0], l.front[1], l.front[2]), Vec(1, 0, 0));
  EXPECT_EQ(Vec(l.top[0], l.top[1], l.top[2]), Vec(0, 1, 0));
  Listener.pos(Vec());
  Listener.orient(Vec(0, 0, 1), Vec(0, 1, 0));
}

// The game fades a sound and changes the game speed while the sound thread steps the fade and
// reads the speed for the voice's pitch: the last fade set is the one that holds.
TEST_F(SoundThreadTest, FadesAndTheGameSpeedSetWhileTheThreadPlaysEndWithTheLastSet) {
  start(true, true, true);
  Sound s;
  s.create(idWav(1, 1), Vec(0, 0, 5), 10, true).play();
  for (Int i = 0; i < 2000; ++i) {
    s.fadeOut(0.5f);
    s.fadeIn(0.25f);
    Time.setSpeed(i % 2 ? 1.0f : 2.0f);
    if (i % 50 == 0) SoundThreadWake();
  }
  // A fade of zero length goes straight to full. A pass that wrote back a value read before this
  // call would leave the fade or its speed different from the exact 1 and 0 expected below.
  s.fadeIn(0);
  Time.setSpeed(1);
  for (Int pass = 0; pass < 3; ++pass) {
    SoundThreadWake();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  ASSERT_NE(s.record(), nullptr);
  EXPECT_EQ(s.record()->fade.load(), 1.0f);
  EXPECT_EQ(s.record()->fadeSpeed.load(), 0.0f);
  EXPECT_TRUE(s.playing());
  s.close();
  SoundThreadStop();
}

TEST(SoundListener, OrientationAndChangeBits) {
  ListenerClass l;
  // Front and top are parallel here, so the listener has to make up a top: unit length and at
  // right angles to the front.
  l.orient(Vec(0, 0, 1), Vec(0, 0, 1));
  Vec top = l.top();
  EXPECT_NEAR(top.length(), 1, 1e-6);
  EXPECT_NEAR(Dot(top, l.front()), 0, 1e-6);
  // Clears the bits set so far, so the checks below see only later changes.
  l.commit();
  l.pos(Vec(1, 2, 3));
  l.pos(Vec(1, 2, 3));
  EXPECT_EQ(l.changes(), UInt(LISTENER_CHANGE_POS));
  l.orient(Vec(0, 0, 1), Vec(0, 1, 0));
  EXPECT_EQ(l.changes(), UInt(LISTENER_CHANGE_POS));  // the same top as the one made up above
  // The part of (3, 0, 1) along the front is dropped, leaving (3, 0, 0), which scales to (1, 0,
  // 0).
  l.orient(Vec(0, 0, 1), Vec(3, 0, 1));
  EXPECT_NEAR(l.top().x, 1, 1e-6);
  // commit() returns the pending bits and clears them, so a second call finds none.
  EXPECT_EQ(l.commit(), UInt(LISTENER_CHANGE_POS | LISTENER_CHANGE_ORIENT));
  EXPECT_EQ(l.commit(), 0u);
}
}  // namespace
}  // namespace Ko
