// The sandbox's ground holds what stands on it: workers put down at every guest entrance, at the
// edges of the plot where people walk in and inside the tavern's land stay on the ground's
// height under them while the game runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics.h"
#include "game/characters/character.h"
#include "game/characters/portal.h"
#include "game/characters/wannabe_worker.h"
#include "game/tavern/tavern_state.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

// Where a ray from high above first meets the area's static ground; false where nothing is.
bool GroundUnder(const Vec &at, Flt &height) {
  PhysHit hit;
  if (!Physics.ray(Vec(at.x, 100, at.z), Vec(0, -200, 0), &hit, 1u << 31)) return false;
  height = hit.pos.y;
  return true;
}

TEST(WorldGround, WorkersPutDownAtTheEntrancesAndInsideStandOnTheGroundAfter600Frames) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());

  std::vector<Vec> places;
  for (Int i = 0; i < Portals.count(); ++i) places.push_back(Portals[i].position);
  const TavernState &t = tavernState;
  // The plot's corners and the middle of its land, where the tavern is built.
  places.push_back(Vec(t.minX, 0, t.minZ));
  places.push_back(Vec(t.maxX, 0, t.maxZ));
  places.push_back(Vec(0, 0, 8));

  std::vector<Worker *> workers;
  for (const Vec &at : places) {
    WannabeWorker applicant;
    applicant.generate(String(u"waiter2"), 0);
    Worker *w = applicant.hire();
    ASSERT_NE(w, nullptr);
    w->pos(at);
    workers.push_back(w);
  }
  const Int first = Workers.count() - Int(workers.size());
  ASSERT_TRUE(game.frames(600));

  for (size_t i = 0; i < places.size(); ++i) {
    // The list may have moved its elements while the game ran.
    Worker &w = Workers[first + Int(i)];
    const Vec p = w.pos();
    Flt ground = 0;
    ASSERT_TRUE(GroundUnder(p, ground)) << "no ground under the worker put down at " << places[i].x << ", "
                                        << places[i].z << ", now at " << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, ground, 0.1f) << "the worker put down at " << places[i].x << ", " << places[i].z;
  }
}
}  // namespace
