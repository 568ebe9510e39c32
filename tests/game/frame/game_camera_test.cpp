#include "game/base/game_camera.h"

#include <gtest/gtest.h>

#include "engine/graphics/display.h"
#include "engine/sound/sound_device.h"
#include "game/base/mode.h"
#include "play_fixture.h"

namespace {
using namespace Ko;

// Something the camera can follow.
class Spot : public TulObject {
 public:
  Vec at;
  Vec pos() const override { return at; }
  Int roomId() const override { return -1; }
};

class CameraTest : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    // A screen with the mouse in its middle, away from the scrolling edges.
    saved_half_ = D.half;
    D.half = Vec2(1.7777778f, 1);
    createViewPresets();
    gameCameraView.dist = Cam.dist = 20;
    gameCameraView.pitch = -0.8f;
  }
  void TearDown() override {
    D.half = saved_half_;
    PlayTest::PlayFixture::TearDown();
  }
  static Vec Target() { return Vec(gameCameraView.at); }

  PlayTest::TestClock time;
  Vec2 saved_half_;
};

TEST_F(CameraTest, AFarScriptDistanceComesBackTo50ButStaysFromAbove) {
  gameCameraView.dist = 80;
  gameCamera.update();
  EXPECT_FLOAT_EQ(gameCameraView.dist, 50);
  EXPECT_FLOAT_EQ(Cam.dist, 50);
  // The top-down view keeps any distance up to 100.
  viewPresets[0].topDown = 1;
  Cam.dist = 80;
  gameCamera.update();
  EXPECT_FLOAT_EQ(Cam.dist, 80);
  EXPECT_FLOAT_EQ(Cam.pitch, -1.5707964f);
  Cam.dist = 180;
  gameCamera.update();
  EXPECT_FLOAT_EQ(Cam.dist, 100);
}

TEST_F(CameraTest, AFollowedObjectThatIsGoneIsDroppedAndTheTargetStays) {
  Spot spot;
  spot.setId(UID(1, 2, 3, 4));
  spot.at = Vec(5, 0, 0);
  gameCamera.setFollowTarget(TulRef<TulObject>(&spot), 1);
  gameCamera.update();
  Vec first = Target();
  EXPECT_NEAR(first.x, 10.0f / 60, 1e-4f);  // speed 10 for a sixtieth of a second
  spot.setId(UID(9, 9, 9, 9));              // destroyed, its memory reused
  time.frames(1);
  gameCamera.update();
  EXPECT_FALSE(gameCamera.follow.valid());
  EXPECT_EQ(gameCamera.moving, 0);
  EXPECT_NEAR(Target().x, first.x, 1e-6f);
  time.frames(1);
  gameCamera.update();
  EXPECT_NEAR(Target().x, first.x, 1e-6f);
}

TEST_F(CameraTest, WhileTheGameStandsFollowAndZoomWaitButTheKeysStillPan) {
  Spot spot;
  spot.setId(UID(1, 2, 3, 4));
  spot.at = Vec(5, 0, 0);
  Time.setSpeed(0);
  time.frames(1);
  gameCamera.setFollowTarget(TulRef<TulObject>(&spot), 1);
  gameCamera.zoomTo(40, 10);
  gameCamera.update();
  EXPECT_EQ(Target(), Vec(0, 0, 0));
  EXPECT_FLOAT_EQ(gameCameraView.dist, 20);
  EXPECT_EQ(gameCamera.zooming, 1);

  // W pans only with the view's camera keys, and ends the follow.
  PlayTest::Push({'W'});
  gameCamera.update();
  EXPECT_EQ(Target(), Vec(0, 0, 0));
  viewPresetIndex = 1;
  gameCamera.update();
  PlayTest::ReleaseAll();
  EXPECT_GT(Target().z, 0);
  EXPECT_FALSE(gameCamera.follow.valid());
  // Game time again: the zoom tween goes on from where it stood.
  Time.setSpeed(1);
  time.frames(1);
  gameCamera.update();
  EXPECT_NEAR(gameCameraView.dist, 20 + 10.0f / 60, 1e-4f);
}

TEST_F(CameraTest, TheTargetStaysWithin50OfTheTavern) {
  tavernState.origin = Vec(10, 0, 0);
  gameCameraView.at = VecD(70, 0, 0);
  gameCamera.update();
  EXPECT_NEAR(Target().x, 60, 1e-3f);
  EXPECT_NEAR(Target().z, 0, 1e-6f);
  EXPECT_GE(gameCameraView.pitch, -1.5707964f);
  EXPECT_LE(gameCameraView.pitch, -0.2617994f);
}
}  // namespace

namespace {
// The listener hears the tavern from the camera: what lies right of the screen is at its right
// (the sound layer's right is up crossed with front, as the camera's is).
TEST_F(CameraTest, TheListenerStandsAtTheCameraWithTheScreensRightAtItsRight) {
  for (const Flt yaw : {0.0f, 0.7f, 2.5f, -1.9f}) {
    SCOPED_TRACE(yaw);
    Cam.setSpherical(VecD(3, 0, -2), yaw, -0.8f, 0, 20);
    updatePresentation();
    EXPECT_LT((Listener.pos() - Vec(Cam.matrix.pos)).length(), 1e-4f);
    Vec right = Cam.matrix.x, ahead = Cam.matrix.z;
    right.y = ahead.y = 0;
    right.normalize();
    ahead.normalize();
    EXPECT_GT(Dot(Cross(Listener.top(), Listener.front()), right), 0.999f);
    EXPECT_GT(Dot(Listener.front(), ahead), 0.999f);
  }
}
}  // namespace
