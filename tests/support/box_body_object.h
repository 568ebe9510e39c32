#pragma once
// A placed object whose physical body is one solid box, written as a body file into a test's
// folder: what the walks and the reaches of the actions meet in the world.
#include <fstream>
#include <vector>

#include "game/objects/game_object.h"
#include "support/temp_folder.h"
#include "tests/engine/world/world_files.h"

namespace Ko::Test {
inline GameObject &PlaceBoxBodyObject(TempFolder &folder, const char *file, const Box &box, const Matrix &at) {
  const std::vector<Byte> bytes = BodyBytes(box);
  std::ofstream(folder.path(file), std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), Long(bytes.size()));
  Object o;
  o.alignment = 0;
  o.matrix = at;
  o.physBody.set(folder.name(file), nullptr);
  o.flags |= OBJ_OWN_PHYS_BODY;
  GameObject &g = GameObjects.New();
  g.create(o);
  return g;
}
}  // namespace Ko::Test
