#pragma once
// The software mesh: four element counts and, per element kind, optional parallel arrays named
// by MeshComponent bits. The math layer reads the record through references; its operations and
// its destructor live with the mesh code in the graphics layer.
#include "engine/core/memptr.h"
#include "engine/math/rect.h"

namespace Ko {
struct Color;
struct Matrix3;
struct Matrix;
struct MeshRender;
struct MeshVtx;
struct IndexLists;
class File;
struct Mesh;
struct MeshLod;
class PhysPart;
struct PhysHullData;
struct PhysTrianglesData;
struct Ball;
struct Capsule;
struct Tube;
struct Torus;
struct Cone;
struct Plane;
struct Shape;
struct Poly;

// One bit per array; the same bits name the GPU vertex components of a render mesh.
enum MeshComponent : UInt {
  VTX_POS = 1u << 0,           // Vec
  VTX_NRM = 1u << 1,           // Vec, unit
  VTX_TAN = 1u << 2,           // Vec, unit
  VTX_BIN = 1u << 3,           // Vec, unit
  VTX_TEX0 = 1u << 4,          // Vec2
  VTX_TEX1 = 1u << 5,          // Vec2
  VTX_BONE_INDEX = 1u << 6,    // VecB4: 0 no bone, n bone n - 1
  VTX_BONE_WEIGHT = 1u << 7,   // VecB4, summing to 255
  VTX_SIZE = 1u << 8,          // Flt
  VTX_DUP = 1u << 9,           // Int: the representative vertex at the same position
  EDGE_IND = 1u << 10,         // VecI2
  EDGE_ADJ_FACE = 1u << 11,    // VecI2: face references on both sides
  EDGE_NRM = 1u << 12,         // Vec
  EDGE_FLAG = 1u << 13,        // Byte
  EDGE_ID = 1u << 14,          // Int
  TRI_IND = 1u << 15,          // VecI
  TRI_ADJ_FACE = 1u << 16,     // VecI: per side k (corner k to k + 1) the face across
  TRI_ADJ_EDGE = 1u << 17,     // VecI: per side the edge on it, or -1
  TRI_NRM = 1u << 18,          // Vec
  TRI_FLAG = 1u << 19,         // Byte
  TRI_ID = 1u << 20,           // Int
  QUAD_IND = 1u << 21,         // VecI4
  QUAD_ADJ_FACE = 1u << 22,    // VecI4
  QUAD_ADJ_EDGE = 1u << 23,    // VecI4
  QUAD_NRM = 1u << 24,         // Vec
  QUAD_FLAG = 1u << 25,        // Byte
  QUAD_ID = 1u << 26,          // Int
  VTX_MATERIAL = 1u << 27,     // VecB4: weights of the part's materials, summing to 255
  VTX_POS2 = 1u << 28,         // Vec: moved and transformed with VTX_POS
  VTX_COLOR = 1u << 29,        // Color
  VTX_FLAG = 1u << 30,         // Byte
  VTX_TEX2 = 1u << 31,         // Vec2

  MESH_NONE = 0,
  VTX_ALL = 0xf80003ffu,
  EDGE_ALL = 0x7c00u,
  TRI_ALL = 0x1f8000u,
  QUAD_ALL = 0x7e00000u,
  ADJ_ALL = 0xc30800u,
  BASE_ALWAYS = 0x208401u,  // VTX_POS, EDGE_IND, TRI_IND, QUAD_IND
  MESH_ALL = 0xffffffffu,
};
constexpr MeshComponent operator|(MeshComponent a, MeshComponent b) { return MeshComponent(UInt(a) | UInt(b)); }
constexpr MeshComponent operator&(MeshComponent a, MeshComponent b) { return MeshComponent(UInt(a) & UInt(b)); }
constexpr MeshComponent operator^(MeshComponent a, MeshComponent b) { return MeshComponent(UInt(a) ^ UInt(b)); }
constexpr MeshComponent operator~(MeshComponent a) { return MeshComponent(~UInt(a)); }
constexpr MeshComponent &operator|=(MeshComponent &a, MeshComponent b) { return a = a | b; }
constexpr MeshComponent &operator&=(MeshComponent &a, MeshComponent b) { return a = a & b; }

// A face reference in the adjacency arrays: -1 none, a triangle index, or a quad index with bit 31.
constexpr Int QuadRef(Int quad) { return Int(UInt(quad) | 0x80000000u); }

struct MeshBase {
  // Each group is a count followed by its arrays, so editing exchanges a whole group at once.
  // Every array is null or holds exactly num elements from the engine allocator.
  struct Vtxs {
    Int num = 0;
    Vec *pos = nullptr, *nrm = nullptr, *tan = nullptr, *bin = nullptr, *pos2 = nullptr;
    Vec2 *tex0 = nullptr, *tex1 = nullptr, *tex2 = nullptr;
    Color *color = nullptr;
    VecB4 *material = nullptr, *boneIndex = nullptr, *boneWeight = nullptr;
    Flt *size = nullptr;
    Byte *flag = nullptr;
    Int *dup = nullptr;
  };
  struct Edges {
    Int num = 0;
    VecI2 *ind = nullptr, *adjFace = nullptr;
    Vec *nrm = nullptr;
    Byte *flag = nullptr;
    Int *id = nullptr;
  };
  struct Tris {
    Int num = 0;
    VecI *ind = nullptr, *adjFace = nullptr, *adjEdge = nullptr;
    Vec *nrm = nullptr;
    Byte *flag = nullptr;
    Int *id = nullptr;
  };
  struct Quads {
    Int num = 0;
    VecI4 *ind = nullptr, *adjFace = nullptr, *adjEdge = nullptr;
    Vec *nrm = nullptr;
    Byte *flag = nullptr;
    Int *id = nullptr;
  };

  Vtxs vtx;
  Edges edge;
  Tris tri;
  Quads quad;

  // Lifecycle. Copies go through create (copy); exchanges swap whole records.
  MeshBase() = default;
  MeshBase(Int vtxs, Int edges, Int tris, Int quads, MeshComponent flags);
  MeshBase(const MeshBase &src, MeshComponent flags);
  // The GPU read-back.
  MeshBase(const MeshRender &src, MeshComponent flags);
  MeshBase(MeshBase &&src) noexcept;
  MeshBase &operator=(MeshBase &&src) noexcept;
  MeshBase(const MeshBase &) = delete;
  MeshBase &operator=(const MeshBase &) = delete;
  ~MeshBase();
  void swap(MeshBase &other);

  MeshBase &del();
  // Frees the given arrays; a group left with no array gets count 0.
  MeshBase &exclude(MeshComponent flags);
  MeshBase &keepOnly(MeshComponent flags);
  // Allocates the missing arrays of the given components, uninitialised; never regrows one.
  MeshBase &include(MeshComponent flags);
  MeshComponent flag() const;
  MeshBase &create(Int vtxs, Int edges, Int tris, Int quads, MeshComponent flags);
  MeshBase &create(const MeshBase &src, MeshComponent flags);
  // Into the arrays this mesh base has: the first min(counts) elements of src, zeros where src
  // lacks the component.
  void copyEdges(const MeshBase &src);
  void copyTris(const MeshBase &src);
  void copyQuads(const MeshBase &src);

  // Removal: the kept elements keep their order; adjacency is dropped when anything goes.
  MeshBase &keepEdges(const MemPtr<Bool> &mask);
  MeshBase &keepTris(const MemPtr<Bool> &mask);
  MeshBase &keepQuads(const MemPtr<Bool> &mask);
  MeshBase &keepVtxs(const MemPtr<Bool> &mask);
  MeshBase &removeDegenerateFaces(Flt tolerance);
  MeshBase &removeDoubleEdges();
  Bool removeUnusedVtxs(Bool keepEdgeVtxs);

  // Vertices and transforms.
  MeshVtx getVtx(Int i) const;
  void setVtx(const MeshVtx &v, Int i);
  // Vertex a cannot be dropped in favour of interpolating between b and c.
  Bool vtxAttrDiffers(Int a, Int b, Int c) const;
  MeshBase &reverse();
  MeshBase &scale(const Vec &s);
  MeshBase &scaleMove(const Vec &s, const Vec &move);
  MeshBase &transform(const Matrix3 &m);
  MeshBase &transform(const Matrix &m);

  // Geometry.
  MeshBase &setNormals();
  MeshBase &setFaceNormals();
  MeshBase &setTangents();
  MeshBase &setBinormals();
  MeshBase &setTanBin();
  MeshBase &setAdjacencies(Bool faces, Bool edges);
  MeshBase &setVtxDup(MeshComponent flags, Flt posTolerance, Flt nrmCos);
  MeshBase &weldVtx(MeshComponent flags, Flt posTolerance, Flt nrmCos, Flt degenerateTolerance);
  MeshBase &explodeVtxs();
  // Copies vertex i into dst's vertex j, with defaults for what this mesh base lacks.
  const MeshBase &copyVtx(Int i, MeshBase &dst, Int j) const;
  MeshBase &remapBones(const MemPtr<Byte> &table);
  Flt area(Vec *center = nullptr) const;
  Bool getBox(Box &box) const;
  Bool getRect(Rect &rect) const;
  Int maxId() const;

  // Per-vertex element lists, one group per vertex.
  void vtxEdges(IndexLists &lists, Bool sort) const;
  void vtxFaces(IndexLists &lists) const;
  void vtxVtxs(IndexLists &lists) const;

  // Read-back: vertices and triangles of a render mesh's buffers, of a physical part's shape or
  // cooked mesh. False only when a buffer cannot be read.
  MeshBase &create(const MeshRender &src, MeshComponent flags);
  Bool createVtxs(const MeshRender &src, UInt gpuFlags, UInt compression, MeshComponent wanted);
  Bool createInd(const MeshRender &src);
  MeshBase &create(const PhysPart &part);
  Bool create(const PhysHullData &hull);
  Bool create(const PhysTrianglesData &mesh);

  // Merging and splitting. A null source list counts as empty; null entries keep their list
  // position (which the ids of set-ids take).
  static MeshBase &merge(MeshBase &dest, const MeshBase *const *sources, Int count, MeshComponent flags, Bool setIds);
  static MeshBase &merge(MeshBase &dest, const MeshBase *sources, Int count, MeshComponent flags, Bool setIds);
  MeshBase &add(const MeshBase &other, MeshComponent flags);
  MeshBase &create(const MeshLod &lod, MeshComponent flags, Bool setIds);
  MeshBase &createFromLod(const MeshLod &lod, MeshComponent flags, Bool setIds, Bool excludeMore);
  const MeshBase &copyElms(MeshBase &dest, const MemPtr<Bool> &edges, const MemPtr<Bool> &tris,
                           const MemPtr<Bool> &quads, MeshComponent flags) const;
  static void copyId(MeshBase &dest, const MeshBase &src, Int id, MeshComponent flags);
  void splitParts(MeshLod &lod, MeshComponent flags) const;
  void toMesh(Mesh &mesh, MeshComponent flags) const;

  // The stored body "MSHB" (without its magic), and the file forms with a magic ("MESH" merges
  // the first level). A reader that fails leaves the mesh base empty.
  Bool loadData(File &f);
  Bool saveData(File &f) const;
  Bool load(File &f, const Char *folder);
  Bool save(File &f) const;
  // Generated meshes; each recreates the mesh base. Sphere and dome flags: VTX_NRM, VTX_TAN,
  // VTX_BIN; a subdivision of s splits every icosahedron edge into s + 1 (4 for s < 0).
  MeshBase &createBox(const Box &box);
  MeshBase &createSphere(const Ball &ball, UInt flags, Int subdivision);
  MeshBase &createDome(const Ball &ball, UInt flags, Int subdivision);
  // A unit square of columns x rows vertices (each at least 2) in the z = 0 plane; flags among
  // VTX_NRM, VTX_TAN, VTX_BIN and VTX_TEX0.
  MeshBase &createGrid(Int columns, Int rows, UInt flags);
  // Texture coordinates of set 0, 1 or 2 (higher sets do nothing).
  MeshBase &texMap(const Plane &plane, Int set);
  MeshBase &texFromPos(Flt scale, Int set);
  MeshBase &scaleTex(const Vec2 &scale, Int set);

  // Shape tessellations. Flags among VTX_NRM, VTX_TAN, VTX_BIN and VTX_TEX0; without
  // VTX_TEX0 the seam vertices are welded. Negative resolutions take each builder's default.
  MeshBase &create(const Shape &shape, UInt flags = 0, Int resolution = -1, Int resolution2 = -1);
  MeshBase &createBall(const Ball &ball, UInt flags = 0, Int resolution = -1);
  MeshBase &createCapsule(const Capsule &capsule, UInt flags = 0, Int segments = -1, Int rings = -1);
  MeshBase &createTube(const Tube &tube, UInt flags = 0, Int segments = -1);
  MeshBase &createTorus(const Torus &torus, UInt flags = 0, Int segments = -1, Int tubeSegments = -1);
  MeshBase &createCone(const Cone &cone, UInt flags = 0, Int segments = -1);
  // The unit cube mapped by the matrix, each side a grid of n x n quads.
  MeshBase &createGridBox(const Matrix &matrix, UInt flags = 0, Int resolution = -1);

  // The convex hull of the points (they may be this mesh base's own positions); with a vertex
  // limit above 0 the farthest points go first. Three points or fewer give an empty mesh base.
  MeshBase &createConvex(const Vec *points, Int count, Int vtxLimit = 0);

  // Face conversions. Quads whose halves bend below the flatness become triangle pairs (above 1:
  // all of them); neighbouring triangles at least that flat and forming a convex quad join.
  MeshBase &quadsToTris(Flt flatness);
  MeshBase &trisToQuads(Flt flatness);
  // Joins neighbouring faces in (nearly) one plane wherever a shared corner lies on the outline of
  // their union. Face limit and vertex limit: minimum dot products of the face and vertex normals
  // (vertex limit -1 or less: not tested); maxLength below 0: no length test.
  MeshBase &mergeCoplanarFaces(Flt faceLimit, Flt vtxLimit, Bool outlineOnly, Flt maxLength);

  // Edge collapses down to (1 - intensity) of the triangles, within the error and attribute
  // limits; the result (in dest, or this mesh base when null) is rebuilt from its corners and
  // welded. An intensity of 0 or less copies.
  MeshBase &simplify(Flt intensity, Flt maxError, Flt uvLimit, Flt colorLimit, Flt materialLimit, Flt skinLimit,
                     Flt normalAngle, Bool keepBorders, Bool planeDistanceError, Flt weldDistance,
                     MeshBase *dest = nullptr);

  // Outlines of flagged edges (EDGE_FLAG bit 2: walkable from the first vertex to the second,
  // bit 1 back) walked into closed polygons, turning at each vertex by the angular order of its
  // edges in x/y. The list is cleared first.
  const MeshBase &edgeLoops(const MemPtr<Poly> &polys) const;
  // Every face replaced by triangles filling those polygons in x/y (clockwise outlines; the
  // counter-clockwise ones are holes, bridged in when they block an ear); with setIds each
  // triangle takes the EDGE_ID of its polygon's first edge.
  MeshBase &fillLoops(Bool setIds);

  // dest rebuilt from polygons of whole vertices (fewer than 3 corners: skipped): each fanned
  // around its last corner, with the components of flags a vertex can carry, then welded.
  static MeshBase &createPolys(const Memc<Memc<MeshVtx>> &polys, MeshBase &dest, MeshComponent flags, Flt weldDistance);
  // The selected edges and faces (with the vertices they use, components of flags) into dest,
  // and out of this mesh base; mask entries past a mask's end select nothing.
  MeshBase &moveElms(MeshBase &dest, const MemPtr<Bool> &edgeMask, const MemPtr<Bool> &triMask,
                     const MemPtr<Bool> &quadMask, MeshComponent flags);
};
}  // namespace Ko
