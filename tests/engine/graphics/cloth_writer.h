#pragma once
// Writes "CLMS" cloth mesh fixtures of every stored version; the engine only reads them.
#include "engine/graphics/cloth_mesh.h"
#include "engine/io/file.h"

namespace Ko::ClothWriter {
struct Content {
  const Char *material = u"";
  MeshBase *base = nullptr;
  MeshRender *render = nullptr;
  IndBuf *indices = nullptr;  // version 2
  BoneMap *boneMap = nullptr;  // versions 1 and 2
  const Char *skeleton = u"";
};

inline void Write(File &f, UInt ver, const Content &c) {
  f.put("CLMS", 4);
  f.putUInt(ver);
  f.putStr32(c.material);
  c.base->saveData(f);
  c.render->saveData(f);
  if (ver == 2) c.indices->save(f);
  if (ver >= 1) {
    BoneMap none;
    (c.boneMap ? *c.boneMap : none).save(f);
    f.putStr32(c.skeleton);
  }
}
}  // namespace Ko::ClothWriter
