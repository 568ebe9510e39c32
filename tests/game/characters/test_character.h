#pragma once
// A character (or worker) the game tests can place: a body that is a ball actor of the characters' group
// when it stands somewhere, and nothing more.
#include "engine/physics/actor.h"
#include "game/characters/character.h"

template <typename Base> class TestPerson : public Base {
 public:
  // Stands at the point as a query-visible ball in group 1.
  void standAt(const Ko::Vec &at, Ko::Flt radius = 0.3f) {
    actor.create(Ko::Ball(radius, Ko::Vec()), 1, nullptr, true);
    actor.pos(at).group(1).obj(static_cast<Ko::Game::Obj *>(this));
  }

  void create(const Ko::Object &) override {}
  void pos(const Ko::Vec &p) override { actor.pos(p); }
  Ko::Vec pos() override { return actor.pos(); }
  void matrix(const Ko::Matrix &m) override { actor.matrix(m); }
  Ko::Matrix matrix() override { return actor.matrix(); }
  Ko::Bool update() override { return true; }
  Ko::UInt drawPrepare() override { return 0; }
  Ko::Vec pos() const override { return actor.pos(); }
  Ko::Int roomId() const override { return -1; }

  Ko::Actor actor;
};
using TestCharacter = TestPerson<Character>;
// A worker the same way.
using TestWorker = TestPerson<Worker>;
