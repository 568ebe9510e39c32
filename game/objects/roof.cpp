/*
 * Builds and draws a roof element above each floor tile that has none over it. rebuild picks the
 * tiles and creates the elements; buildElement then shapes eight corners and an apex according to
 * which neighbouring tiles exist, and turns them into a textured mesh. draw shows the meshes of
 * the last rebuild, so a change to the tiles, the material or the roof's measures needs another
 * rebuild to be seen.
 */
#include "game/objects/roof.h"

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "game/objects/floor_tile.h"

using namespace Ko;

Roof roof;

namespace {
// Indices 0 to 7 are the corners and 8 is the apex. The order matters to the texture code: eight
// side triangles and two for the underside come first, then the four that meet at the apex.
const Int Triangles[RoofTriangles][3] = {{2, 1, 0}, {3, 1, 2}, {3, 5, 1}, {7, 5, 3}, {7, 4, 5}, {6, 4, 7}, {6, 0, 4},
                                         {2, 0, 6}, {4, 1, 0}, {5, 1, 4}, {2, 8, 3}, {3, 8, 7}, {7, 8, 6}, {6, 8, 2}};

Vec Mid(const Vec &a, const Vec &b) { return (a + b) * 0.5f; }
}  // namespace

void Roof::reset() {
  elements.freeAll();
  materialId.zero();
  height = -0.5f;
  slope = 0.75f;
  offset = 0.25f;
}

void Roof::rebuild() {
  if (!materialId.valid()) materialId = AssetIds::Material::building_roof;
  elements.clear();
  for (Int i = FloorTiles.count() - 1; i >= 0; --i) {
    const CellKey &key = FloorTiles.key(i);
    // Levels are 2 apart: with tiles at heights 0 and 2 in one column, only the upper one gets an
    // element, at height 4.
    if (key.y < 0 || FloorTiles.find(key.offset(0, 2, 0))) continue;
    CellKey above = key.offset(0, 2, 0);
    buildElement(*elements(above), above, height, slope, offset);
  }
}

void Roof::buildElement(RoofElement &e, const CellKey &cell, Flt h, Flt s, Flt o) {
  // Whether the neighbouring tile exists; the -2 steps back down from the element's cell to the
  // level of the tiles.
  auto F = [&](Int dx, Int dz) { return FloorTiles.find(cell.offset(dx, -2, dz)) != nullptr; };
  Vec *c = e.corners;
  const Flt x = Flt(cell.x), y = Flt(cell.y), z = Flt(cell.z);
  for (Int i = 0; i < 8; ++i) {
    // The bits of i choose the side: 1 for x, 2 for the top, 4 for z. Corner 5 is therefore x + 1,
    // y, z + 1. With a height of -0.5 the top lies at y + 1.5.
    c[i] = Vec(i & 1 ? x + 1 : x - 1, i & 2 ? y + 2 + h : y, i & 4 ? z + 1 : z - 1);
  }

  // Open sides: the eaves out by o, the top in by s; a diagonal neighbour along the side pulls
  // that end back.
  if (!F(-2, 0)) {
    // With offset 0.25 and slope 0.75 the lower edge moves to x - 1.25 and the upper one to x -
    // 0.25.
    c[0].x -= o, c[4].x -= o, c[2].x += s, c[6].x += s;
    if (F(-2, -2)) c[0].z += o, c[2].z -= s;
    if (F(-2, 2)) c[4].z -= o, c[6].z += s;
  }
  if (!F(0, -2)) {
    c[0].z -= o, c[1].z -= o, c[2].z += s, c[3].z += s;
    if (F(-2, -2)) c[0].x += o, c[2].x -= s;
    if (F(2, -2)) c[1].x -= o, c[3].x += s;
  }
  if (!F(2, 0)) {
    c[1].x += o, c[5].x += o, c[3].x -= s, c[7].x -= s;
    if (F(2, -2)) c[1].z += o, c[3].z -= s;
    if (F(2, 2)) c[5].z -= o, c[7].z += s;
  }
  if (!F(0, 2)) {
    c[4].z += o, c[5].z += o, c[6].z -= s, c[7].z -= s;
    if (F(2, 2)) c[5].x -= o, c[7].x += s;
    if (F(-2, 2)) c[4].x += o, c[6].x -= s;
  }
  // The middle of the top's diagonal, so it has to follow the moves above; each notch below shifts
  // a top corner and takes it again.
  e.apex = Mid(c[2], c[7]);

  // A notch of the outline: both straight neighbours, not the diagonal one.
  if (!F(-2, -2) && F(-2, 0) && F(0, -2)) {
    c[0].x -= o, c[0].z -= o, c[2].x += s, c[2].z += s;
    e.apex = Mid(c[2], c[7]);
  }
  if (!F(2, -2) && F(2, 0) && F(0, -2)) {
    c[1].x += o, c[1].z -= o, c[3].x -= s, c[3].z += s;
    e.apex = Mid(c[3], c[6]);
  }
  if (!F(-2, 2) && F(-2, 0) && F(0, 2)) {
    c[4].x -= o, c[4].z += o, c[6].x += s, c[6].z -= s;
    e.apex = Mid(c[6], c[3]);
  }
  if (!F(2, 2) && F(2, 0) && F(0, 2)) {
    c[5].x += o, c[5].z += o, c[7].x -= s, c[7].z -= s;
    e.apex = Mid(c[7], c[2]);
  }
  e.matrix = Matrix(cell.pos());

  MeshBase &shape = e.shape;
  shape.create(RoofVertices, 0, RoofTriangles, 0, VTX_POS | TRI_IND);
  for (Int i = 0; i < 8; ++i) shape.vtx.pos[i] = c[i];
  shape.vtx.pos[8] = e.apex;
  for (Int t = 0; t < RoofTriangles; ++t) shape.tri.ind[t] = VecI(Triangles[t][0], Triangles[t][1], Triangles[t][2]);

  // A slope of 0.75, height of -0.5 and offset of 0.25 give U 0.625, V 0.125, P -0.125, Q 1.125
  // and R 0.375.
  const Flt U = 1 - s / 2, V = -h / 4, P = -o / 2, Q = 1 + o / 2, R = s / 2;
  for (Int t = 0; t < 10; ++t) {
    Vec2 *uv = e.cornerTex[t];
    // Even and odd triangles pair up into quads. Triangles 0 and 1 share corners 1 and 2, which
    // get the same coordinates in both.
    if (t % 2 == 0) uv[0] = Vec2(U, V), uv[1] = Vec2(P, 1), uv[2] = Vec2(Q, 1);
    else uv[0] = Vec2(R, V), uv[1] = Vec2(P, 1), uv[2] = Vec2(U, V);
  }
  const Vec2 top[4][3] = {{Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 0)},
                          {Vec2(1, 0), Vec2(0.5f, 0.5f), Vec2(1, 1)},
                          {Vec2(1, 1), Vec2(0.5f, 0.5f), Vec2(0, 1)},
                          {Vec2(0, 1), Vec2(0.5f, 0.5f), Vec2(0, 0)}};
  for (Int t = 0; t < 4; ++t)
    for (Int k = 0; k < 3; ++k) e.cornerTex[10 + t][k] = top[t][k];

  // The coordinates belong to triangle corners, so the drawn part gives every corner its own
  // vertex (triangle t's corner k is vertex 3t + k).
  MeshBase drawn(shape, MESH_ALL);
  drawn.explodeVtxs();
  drawn.include(VTX_TEX0);
  for (Int t = 0; t < RoofTriangles; ++t)
    for (Int k = 0; k < 3; ++k) drawn.vtx.tex0[3 * t + k] = e.cornerTex[t][k];
  // Comes after the split, so triangles share no vertices and the edges of the roof stay sharp.
  drawn.setNormals();

  Mesh &mesh = e.mesh;
  mesh.del();
  mesh.setParts(1);
  mesh.lod0.parts[0].base.swap(drawn);
  mesh.setBox(false);
  CacheRef<Material> material(materialId);
  mesh.setMaterial(material.get());
  // Render data needs the display, so without one the mesh keeps only its plain data.
  if (D.created()) mesh.setRender(0);
}

void Roof::draw() {
  const Matrix identity(1.0f);
  // The corners already hold world positions; placing the mesh by the cell's matrix would move it
  // twice.
  SetMatrix(identity);
  for (Int i = elements.count() - 1; i >= 0; --i) elements[i].mesh.draw(identity);
}
