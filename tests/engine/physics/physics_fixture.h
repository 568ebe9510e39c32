#pragma once
// The physics object a test runs in, made for each test and deleted after it; with the mesh-base
// stand-in linked around it for the tests that build bodies of meshes.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/engine/physics/mesh_fixture.h"

namespace Ko::Test {
class PhysicsObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { Physics.create(u"Bin", 1, false); }
  void TearDown() override { Physics.del(); }
  // Frames of 1/60 s: each ends the step before it and starts its own; the last one is ended.
  static void Frames(Int n) {
    for (Int i = 0; i < n; ++i) {
      Physics.stopSimulation();
      Physics.startSimulation(1.0f / 60);
    }
    Physics.stopSimulation();
  }
};

class MeshPhysicsTest : public PhysicsObjectTest {
 protected:
  void SetUp() override {
    Fixture::Link();
    PhysicsObjectTest::SetUp();
  }
  void TearDown() override {
    PhysicsObjectTest::TearDown();
    Fixture::Unlink();
  }
};
}  // namespace Ko::Test
