#pragma once
// A world object with no place, no matrix and no make-up of its own: tests derive their probes
// from it and answer only the update and the draw they watch.
#include "engine/world/game_obj.h"

class StillObj : public Ko::Game::Obj {
 public:
  void create(const Ko::Object &) override {}
  void pos(const Ko::Vec &) override {}
  Ko::Vec pos() override { return Ko::Vec(); }
  void matrix(const Ko::Matrix &) override {}
  Ko::Matrix matrix() override { return Ko::Matrix(); }
};
