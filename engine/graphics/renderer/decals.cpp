/*
 * Draws a material onto the surface that lies inside an oriented box, using the depth the frame
 * has already written. Setting a material or loading a decal runs setShaders, which fills a small
 * table of techniques from the shared DecalShaders set. drawStatic then picks from that table by
 * camera position and palette stage, and draws nothing when the entry is null. DecalsInstall hands
 * creation, files and drawing to the area code as hooks.
 */
#include "engine/graphics/renderer/decals.h"

#include "engine/core/uid.h"
#include "engine/graphics/display.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "engine/math/render_link.h"

namespace Ko {
DecalShaderSet DecalShaders;

// loaded stays false when the shader file cannot be acquired, so a later call tries again.
void DecalShaderSet::load() {
  if (loaded) return;
  ShaderFile *file = ShaderFiles.acquire(u"Effects 3D");
  if (!file) return;
  for (Int m = 0; m < 2; ++m)
    for (Int i = 0; i < 3; ++i) {
      // The digits are the two table indexes: m = 1, i = 2 gives "Decal12", the palette technique
      // for a camera inside the box.
      Char8 name[] = {'D', 'e', 'c', 'a', 'l', Char8('0' + m), Char8('0' + i), 0};
      Decal[m][i] = file->get(name);
    }
  DecalParams = GetShaderParam("DecalParams");
  loaded = true;
}

Decal &Decal::operator=(const Decal &src) {
  if (this == &src) return *this;
  flags = src.flags;
  color = src.color;
  matrix = src.matrix;
  materialRef = src.materialRef;
  for (Int i = 0; i < 2; ++i)
    for (Int m = 0; m < 2; ++m) shaders[i][m] = src.shaders[i][m];
  return *this;
}

Decal &Decal::material(Material *m) {
  materialRef.set(m);
  setShaders();
  return *this;
}

// Must run again whenever the material changes, since drawStatic reads only this table. The camera
// inside wins over a normal image: with a normal image and palette 1, outside takes Decal[1][1]
// and inside takes Decal[1][2].
void Decal::setShaders() {
  const Material *m = materialRef.get();
  Bool colour = m && m->images[MATERIAL_COL], normal = m && m->images[MATERIAL_NRM];
  if (colour && D.created()) DecalShaders.load();
  for (Int palette = 0; palette < 2; ++palette)
    for (Int inside = 0; inside < 2; ++inside)
      shaders[inside][palette] = colour ? DecalShaders.Decal[palette][inside ? 2 : normal ? 1 : 0] : nullptr;
}

Decal &Decal::matrixTransform(const Matrix &m, const Matrix &n) {
  matrix.mul(m).mul(n);
  return *this;
}

void Decal::reset() {
  materialRef.clear();
  flags = 0;
  color = Vec4(1, 1, 1, 1);
  matrix = Matrix(1.0f);
  for (auto &row : shaders) row[0] = row[1] = nullptr;
}

namespace {
// The unit box as six quads, through the batcher's quad indexes: one indexed draw.
void DrawUnitBox(Shader *technique) {
  // Each face has its own four vertices, since the quad indexes take vertices in fours: face 1,
  // corner 2 is v[6] = c[6] = (1, 1, 1).
  static const Vec c[8] = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(1, 1, -1), Vec(-1, 1, -1),
                           Vec(-1, -1, 1),  Vec(1, -1, 1),  Vec(1, 1, 1),  Vec(-1, 1, 1)};
  static const Int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
  Batcher.shader(technique);
  Batcher.setType(VI_3D_FLAT, VI_QUAD_IND);
  if (Vec *v = static_cast<Vec *>(Batcher.addVtx(24)))
    for (Int f = 0; f < 6; ++f)
      for (Int k = 0; k < 4; ++k) v[f * 4 + k] = c[faces[f][k]];
  Batcher.end();
}
}  // namespace

void Decal::drawStatic(Flt alpha) const {
  if (!shaders[0][0] && !shaders[1][0] && !shaders[0][1] && !shaders[1][1]) return;
  if (!Renderer.depthIsReadable()) return;
  // With perpendicular axes, the sum of the half extents reaches a corner: lengths 1, 2 and 2 give
  // a radius of 3.
  Ball ball(Vec(matrix.x + matrix.y + matrix.z).length(), matrix.pos);
  if (!ViewFrustum(ball)) return;
  Vec cam(ActiveView.camPos);
  // Tests the bounding ball, widened by the near distance, not the box itself. A camera just
  // outside the box therefore already takes the inside technique, before the near plane can cut
  // the box's faces.
  Bool inside = (cam - ball.pos).length2() <= Sqr(ball.r + D.viewActive.from);
  Shader *shader = shaders[inside][Renderer.paletteStage ? 1 : 0];
  if (!shader) return;

  SetMatrix(matrix);
  // The surface beneath is read from the frame's depth.
  if (MainShaders.Depth) MainShaders.Depth->image = Renderer.depth1 ? Renderer.depth1.target() : Renderer.depth.target();
  if (Material *m = materialRef.get()) m->set();
  if (DecalShaders.DecalParams) DecalShaders.DecalParams->set(Vec(-5.0000005f, 5.0000005f, alpha));
  if (MainShaders.Color[0]) MainShaders.Color[0]->set(color);
  if (flags) D.stencil(6);
  D.alpha(Renderer.paletteStage ? 3 : 8);
  if (inside) {
    shader->draw(nullptr);
  } else {
    // The faces only mark out the volume and must not enter the depth. The previous setting comes
    // back afterwards.
    Bool writes = D.depthWrite(false);
    DrawUnitBox(shader);
    D.depthWrite(writes);
  }
  D.stencil(0);
}

// load reads these fields in the same order, so a change of layout needs a new version number.
Bool Decal::save(File &f) const {
  f.putUInt(0);
  f.put(&flags, 1);
  f.put(&color, sizeof(color));
  const Flt m[12] = {matrix.x.x, matrix.x.y, matrix.x.z, matrix.y.x, matrix.y.y, matrix.y.z,
                     matrix.z.x, matrix.z.y, matrix.z.z, matrix.pos.x, matrix.pos.y, matrix.pos.z};
  f.put(m, sizeof(m));
  f.putUID(materialRef ? materialRef.id() : UID());
  return f.ok;
}

Bool Decal::load(File &f) {
  // Starts at a version that is not accepted, so a failed read cannot pass for version 0.
  UInt version = 1;
  f.getUInt(version);
  Byte fl = 0;
  Vec4 c;
  Flt m[12];
  // Reads into locals first, so a short file never leaves half a decal: it ends in reset() and
  // false.
  if (f.ok && version == 0 && f.get(&fl, 1) && f.get(&c, sizeof(c)) && f.get(m, sizeof(m))) {
    UID id = f.getUID();
    if (f.ok) {
      flags = fl;
      color = c;
      matrix.x = Vec(m[0], m[1], m[2]);
      matrix.y = Vec(m[3], m[4], m[5]);
      matrix.z = Vec(m[6], m[7], m[8]);
      matrix.pos = Vec(m[9], m[10], m[11]);
      if (id.valid())
        materialRef.set(id);
      else
        materialRef.clear();
      setShaders();
      return true;
    }
  }
  reset();
  return false;
}

// Area hooks ---------------------------------------------------------------------------------------
void DecalsInstall() {
  AreaGraphicsLink &a = AreaGraphicsServices;
  a.newDecal = [] { return new Decal; };
  a.deleteDecal = [](Decal *d) { delete d; };
  a.loadDecal = [](Decal &d, File &f, const Char *) { return d.load(f); };
  a.saveDecal = [](const Decal &d, File &f, const Char *) { return d.save(f); };
  a.drawDecal = [](const Decal &d, Flt alpha) { d.drawStatic(alpha); };
}
}  // namespace Ko
