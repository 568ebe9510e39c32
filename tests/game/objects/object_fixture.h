#pragma once
// Game objects over the physics stand-in: box bodies written to a temporary folder, Object
// assets made in place from template values, and the objects placed from them.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <utility>

#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace ObjectTest {
using namespace Ko;

// A template value: name and text, or name and whole number.
struct Param {
  const char16_t *name;
  const char16_t *text = nullptr;
  Int number = 0;
};

class ObjectWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics.create(u"Bin", 1, false);
    bigBody = writeBody("big.phys", 0.5f);
    smallBody = writeBody("small.phys", 0.2f);
    gameClock = GameClock();
    objectHooks = ObjectHooks();
  }
  void TearDown() override {
    GameObjects.clear();
    Physics.del();
    objectHooks = ObjectHooks();
    gameClock = GameClock();
  }

  // A body of one box part with that half size, as a file; its name.
  String writeBody(const std::string &file, Flt half) {
    PhysBody body;
    body.parts.setNum(1);
    body.parts[0].type = PHYS_SHAPE;
    body.parts[0].density = 1;
    body.parts[0].shape = Shape(Box(Vec(-half), Vec(half)));
    body.setBox();
    File f;
    f.writeMem();
    body.save(f, String());
    std::vector<Byte> bytes = Ko::Test::FileBytes(f);
    std::ofstream(folder.path(file), std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), Long(bytes.size()));
    return folder.name(file);
  }

  // An Object at the matrix with the template values; body: a body name, or none.
  static void fill(Object &o, const String *body, const Matrix &at, std::initializer_list<Param> params) {
    o.alignment = 0;
    o.matrix = at;
    if (body) {
      o.physBody.set(*body, nullptr);
      o.flags |= OBJ_OWN_PHYS_BODY;
    }
    for (const Param &p : params) {
      ObjParam param;
      if (p.text) param.setText(String(p.text));
      else param.setInt(p.number);
      param.name = p.name;
      o.addParam(param);
    }
  }

  // A placed object: created from such an Object.
  GameObject &place(const String *body, const Matrix &at, std::initializer_list<Param> params) {
    Object o;
    fill(o, body, at, params);
    GameObject &g = GameObjects.New();
    g.create(o);
    return g;
  }
  GameObject &place(const char16_t *groups, const Vec &at, Bool small = false) {
    return place(small ? &smallBody : &bigBody, Matrix(at), {{u"groups", groups}});
  }
  // A chair at the point facing along +z, with one seat on it.
  GameObject &chair(const Vec &at) {
    GameObject &c = place(u"Seats", at, true);
    SlotSeat &seat = c.seats.New();
    seat.owner = &c;
    seat.pos();
    return c;
  }

  Ko::Test::TempFolder folder{"ko_objects_"};
  String bigBody, smallBody;
};
}  // namespace ObjectTest
