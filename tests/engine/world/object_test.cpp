// Object assets: inheritance from the base, parameter lookup, the final matrix, the stored body
// of the current version and the older bodies with their placement and type rules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "asset_fixture.h"
#include "engine/io/file.h"
#include "engine/world/object.h"

namespace Ko {
namespace {
using namespace Test;

const UID kMeshId(500, 0, 0, 1), kFlatMeshId(501, 0, 0, 1), kBodyId(600, 0, 0, 1), kBaseId(700, 0, 0, 1);

// Every test starts from the same fake assets, registered by ID, so Objects can refer to meshes, a
// body and a base without real files. The first mesh's box is off centre on y, from -0.2 to 1.5,
// so that aligning by its minimum, centre or maximum gives different positions.
class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestEnums();
    UseTestMeshes();
    UseTestBodies();
    UseTestObjects();
    TestObjTypes();
    FakeMesh mesh;
    mesh.box = Box(Vec(-1, -0.2f, -1), Vec(1, 1.5f, 1));
    mesh.variations[1] = 77;
    MeshFiles()[Key(kMeshId)] = mesh;
    FakeMesh flat;
    flat.parts = false;
    MeshFiles()[Key(kFlatMeshId)] = flat;
    FakeBody body;
    body.box = Box(Vec(-0.5f, 0, -0.5f), Vec(0.5f, 2, 0.5f));
    BodyFiles()[Key(kBodyId)] = body;
    ObjectFiles()[Key(kBaseId)] = [](Object &o) {
      o.flags = OBJ_OWN_TYPE | OBJ_OWN_PLACEMENT;
      o.type = kTypeDoor;
      o.placement = OBJ_PLACE_WORLD_OBJECT;
      o.addParam(ObjParam().setFloat(3)).name = u"Range";
    };
  }
  static ObjParam Param(const char16_t *name, const ObjParam &p) {
    ObjParam out = p;
    out.name = name;
    return out;
  }
};

// Writes 48 bytes, the axes before the position, member by member so that the result does not
// depend on how Matrix is laid out.
void PutMatrix(File &f, const Matrix &m) {
  f.put(&m.x, 12);
  f.put(&m.y, 12);
  f.put(&m.z, 12);
  f.put(&m.pos, 12);
}

void ExpectNear(const Vec &a, const Vec &b, const char *what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(ObjectTest, WithoutOwnBitsEverythingComesFromTheBase) {
  Object base;
  base.flags = OBJ_OWN_SCALE | OBJ_OWN_TYPE | OBJ_OWN_MESH | OBJ_OWN_VARIATION | OBJ_OWN_ALIGNMENT |
               OBJ_OWN_PHYS_BODY | OBJ_OWN_PLACEMENT | OBJ_OWN_EXTRA | OBJ_OWN_CONSTANT | OBJ_CONSTANT;
  base.matrix = Matrix(Vec(2, 3, 4), Vec(1, 1, 1));
  base.type = kTypeDoor;
  base.mesh.set(kMeshId, nullptr);
  base.variation = 77;
  base.physBody.set(kBodyId, nullptr);
  base.alignment = 2;
  base.placement = OBJ_PLACE_WORLD_OBJECT;
  base.extra = 9;

  Object o;
  const Vec dir = Vec(1, 0, 1) / std::sqrt(2.0f);
  // The axes are turned 45 degrees about y and are all 7 long, z being 7 * 7 / 7, so that
  // orientation and scale can be checked apart.
  o.matrix.x = dir * 7;
  o.matrix.y = Vec(0, 7, 0);
  o.matrix.z = Cross(o.matrix.x, o.matrix.y) / 7;
  o.setBase(&base);
  EXPECT_EQ(o.type, kTypeDoor);
  EXPECT_EQ(o.mesh.get(), base.mesh.get());
  EXPECT_EQ(o.variation, 77u);
  EXPECT_EQ(o.meshVariationIndex(), 1);
  EXPECT_EQ(o.physBody.get(), base.physBody.get());
  EXPECT_EQ(o.alignment, 2);
  EXPECT_EQ(o.placement, OBJ_PLACE_WORLD_OBJECT);
  EXPECT_EQ(o.extra, 9);
  EXPECT_TRUE(o.constant());
  // Without OBJ_OWN_SCALE the lengths of 7 give way to the base's 2, 3 and 4, while the directions
  // stay the Object's, so x / 2 is dir again.
  ExpectNear(o.scale3(), Vec(2, 3, 4), "axis lengths");
  ExpectNear(o.matrix.x / 2, dir, "orientation kept");

  // Own bits keep the Object's fields.
  Object own;
  // OBJ_OWN_CONSTANT without OBJ_CONSTANT is a firm "not constant" that holds even against a
  // constant base.
  own.flags = OBJ_OWN_TYPE | OBJ_OWN_PLACEMENT | OBJ_OWN_SCALE | OBJ_OWN_CONSTANT;
  own.type = kTypeChr;
  own.placement = OBJ_PLACE_NONE;
  own.matrix = Matrix(5.0f);
  own.setBase(&base);
  EXPECT_EQ(own.type, kTypeChr);
  EXPECT_EQ(own.placement, OBJ_PLACE_NONE);
  EXPECT_FALSE(own.constant());
  EXPECT_FLOAT_EQ(own.scale(), 5);
  EXPECT_EQ(own.mesh.get(), base.mesh.get());
  own.setType(UID(), false);  // clearing an own bit takes the base's again
  EXPECT_EQ(own.type, kTypeDoor);
}

TEST_F(ObjectTest, WithoutABaseTheDefaultsAndUnitAxes) {
  Object o;
  o.matrix = Matrix(Vec(5, 5, 5), Vec(1, 2, 3));
  o.placement = OBJ_PLACE_NONE;
  o.alignment = 0;
  o.setDerived();
  EXPECT_EQ(o.placement, OBJ_PLACE_STATIC);
  // 12 is 3 << 2: the alignment has two bits per axis, and 3 on y means its minimum.
  EXPECT_EQ(o.alignment, 12);
  EXPECT_EQ(o.type, UID());
  ExpectNear(o.scale3(), Vec(1, 1, 1), "normalised");
  ExpectNear(o.matrix.pos, Vec(1, 2, 3), "position kept");
  // An axis of length zero cannot be normalised, so the derived matrix has to fall back to
  // identity axes.
  o.matrix.y = Vec();
  o.setDerived();
  ExpectNear(o.matrix.x, Vec(1, 0, 0), "identity x");
  ExpectNear(o.matrix.y, Vec(0, 1, 0), "identity y");
  EXPECT_EQ(o.meshVariationIndex(), 0);
  o.variation = 5;
  EXPECT_EQ(o.meshVariationIndex(), -1);  // no mesh
}

TEST_F(ObjectTest, FindParamPrefersItsOwnThenTheBase) {
  Object base, o;
  base.addParam(Param(u"Radius", ObjParam().setFloat(2)));
  base.addParam(Param(u"Color", ObjParam().setColor(VecB4(1, 2, 3, 4))));
  base.addParam(Param(u"Life", ObjParam().setFloat(4)));
  o.addParam(Param(u"radius", ObjParam().setFloat(1)));
  o.addParam(Param(u"Alpha", ObjParam().setFloat(0.5f)));
  o.setBase(&base);
  ASSERT_NE(o.findParam(u"RADIUS"), nullptr);
  // Both Objects have a radius, and the own value 1 hides the base's 2 whatever the case of the
  // name asked for.
  EXPECT_FLOAT_EQ(o.findParam(u"RADIUS")->asFloat(), 1);
  ASSERT_NE(o.findParam(u"color"), nullptr);
  EXPECT_EQ(o.findParam(u"color")->asColor(), VecB4(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(o.getParam(u"life").asFloat(), 4);
  EXPECT_EQ(o.findParam(u"missing"), nullptr);
  EXPECT_EQ(Compare(o.params[0].name, u"Alpha"), 0);  // added in order

  // A base chain that comes back to itself ends the search.
  base.setBase(&o);
  EXPECT_EQ(o.findParam(u"missing"), nullptr);
  // base has no "alpha" of its own, so the search follows the loop to o and finds it there.
  EXPECT_EQ(base.findParam(u"alpha")->asFloat(), 0.5f);
}

TEST_F(ObjectTest, GetParamOfAMissingNameEnds) {
  Object o;
  // Where findParam returns null, getParam ends the program, so the call has to run in a child
  // process. The message is matched as a regular expression, hence the escaped full stop.
  EXPECT_EXIT(o.getParam(u"Radius"), ::testing::ExitedWithCode(255), "Parameter \"Radius\" not found in Object\\.");
}

// Bits 0-1 serve x, 2-3 y and 4-5 z, with 0 for none, 1 for the maximum, 2 for the centre and 3
// for the minimum. The chosen point of the box is moved onto the position: on y the minimum gives
// 5 + 0.2 = 5.2 and the centre, 0.65, gives 5 - 0.65 = 4.35, while the maximum on x gives 10 - 1 =
// 9. Without a body or a mesh with parts, the radius of 0.5 gives 5.5.
TEST_F(ObjectTest, AlignmentMovesThePosition) {
  struct Case {
    const char *what;
    Byte alignment;
    UID mesh, body;
    Vec pos;
  } cases[] = {
      {"none", 0, kMeshId, UID(), Vec(10, 5, 0)},
      {"minimum on y (the default)", 12, kMeshId, UID(), Vec(10, 5.2f, 0)},
      {"maximum on x", 1, kMeshId, UID(), Vec(9, 5, 0)},
      {"centre on x and y", 2 | 2 << 2, kMeshId, UID(), Vec(10, 4.35f, 0)},
      {"minimum on z", 3 << 4, kMeshId, UID(), Vec(10, 5, 1)},
      {"no mesh: a ball of 0.5", 12, UID(), UID(), Vec(10, 5.5f, 0)},
      {"a mesh without parts", 12, kFlatMeshId, UID(), Vec(10, 5.5f, 0)},
      {"the body before the mesh", 12, kMeshId, kBodyId, Vec(10, 5, 0)},
  };
  for (const Case &c : cases) {
    Object o;
    o.flags = OBJ_OWN_ALIGNMENT | OBJ_OWN_MESH | OBJ_OWN_PHYS_BODY;
    o.alignment = c.alignment;
    o.mesh.set(c.mesh, nullptr);
    o.physBody.set(c.body, nullptr);
    o.matrix.pos = Vec(10, 5, 0);
    Matrix m = o.matrixFinal();
    ExpectNear(m.pos, c.pos, c.what);
    ExpectNear(m.x, o.matrix.x, c.what);
    ExpectNear(m.y, o.matrix.y, c.what);
  }
}

TEST_F(ObjectTest, AWrittenObjectReadsBackEqual) {
  Object o;
  // 0x400 is a bit without a name here. It has to survive saving and loading, because the whole
  // flags value is compared below.
  o.flags = OBJ_OWN_SCALE | OBJ_OWN_TYPE | OBJ_OWN_MESH | OBJ_OWN_VARIATION | OBJ_OWN_ALIGNMENT |
            OBJ_OWN_PHYS_BODY | OBJ_OWN_PLACEMENT | OBJ_OWN_EXTRA | 0x400;
  o.matrix = Matrix(Vec(2, 2, 3), Vec(4, 5, 6));
  o.base.set(kBaseId);
  o.type = kTypeItem;
  o.mesh.set(kMeshId, nullptr);
  o.variation = 77;
  o.physBody.set(kBodyId, nullptr);
  o.alignment = 0x15;
  o.placement = OBJ_PLACE_INSTANCE;
  o.extra = 7;
  o.addParam(Param(u"Speed", ObjParam().setFloat(1.5f)));
  o.addParam(Param(u"label", ObjParam().setText(u"door")));
  Object &sub = o.subObjects.New();
  sub.addParam(Param(u"Glow", ObjParam().setInt(3)));
  sub.subObjects.New().matrix.pos = Vec(1, 2, 3);

  File f;
  f.writeMem();
  ASSERT_TRUE(o.save(f));
  f.pos(0);
  Byte version = 0;
  f.get(&version, 1);
  EXPECT_EQ(version, 7);
  f.pos(0);
  Object back;
  ASSERT_TRUE(back.load(f, nullptr));
  EXPECT_TRUE(f.end());
  EXPECT_EQ(back.flags, o.flags);
  ExpectNear(back.scale3(), Vec(2, 2, 3), "scale");
  ExpectNear(back.matrix.pos, Vec(4, 5, 6), "position");
  EXPECT_EQ(back.base.get(), o.base.get());
  EXPECT_EQ(back.type, kTypeItem);
  EXPECT_EQ(back.mesh.get(), o.mesh.get());
  EXPECT_EQ(back.variation, 77u);
  EXPECT_EQ(back.physBody.get(), o.physBody.get());
  EXPECT_EQ(back.alignment, 0x15);
  EXPECT_EQ(back.placement, OBJ_PLACE_INSTANCE);
  EXPECT_EQ(back.extra, 7);
  ASSERT_EQ(back.params.count(), 2);
  for (Int i = 0; i < 2; ++i) EXPECT_EQ(Compare(back.params[i], o.params[i]), 0);
  ASSERT_EQ(back.subObjects.count(), 1);
  ASSERT_EQ(back.subObjects[0].params.count(), 1);
  EXPECT_EQ(back.subObjects[0].params[0].asInt(), 3);
  ASSERT_EQ(back.subObjects[0].subObjects.count(), 1);
  ExpectNear(back.subObjects[0].subObjects[0].matrix.pos, Vec(1, 2, 3), "nested");
  // What the base gives: its parameter through findParam.
  EXPECT_FLOAT_EQ(back.findParam(u"range")->asFloat(), 3);
}

TEST_F(ObjectTest, BodiesThatFail) {
  // Saves and reloads a chain of Objects, each the one child of the last, with the given number of
  // levels below the top.
  auto nested = [](Int levels) {
    Object top;
    Object *o = &top;
    for (Int i = 0; i < levels; ++i) o = &o->subObjects.New();
    File f;
    f.writeMem();
    top.save(f);
    f.pos(0);
    Object back;
    return back.load(f, nullptr);
  };
  EXPECT_TRUE(nested(ObjectNestingLimit));
  // The limit itself still loads and one level more is refused, which bounds how deep a stored
  // body can take the loader.
  EXPECT_FALSE(nested(ObjectNestingLimit + 1));

  struct Case {
    const char *what;
    void (*write)(File &f);
  } cases[] = {
      {"version 8", [](File &f) {
         f.putUInt(8);
         Byte rest[60] = {};
         f.put(rest, 60);
       }},
      {"a parameter count past the bytes", [](File &f) {
         Byte block[51] = {7};
         f.put(block, 51);
         f.putUID(UID());
         // Nothing follows the count, so it has to be checked against the bytes left before space
         // is reserved for that many parameters.
         f.putUInt(0x0FFFFFFF);
       }},
      {"a sub-object count past the bytes", [](File &f) {
         Byte block[51] = {7};
         f.put(block, 51);
         f.putUID(UID());
         f.putUInt(0);
         f.putUInt(1000);
       }},
      {"a short matrix", [](File &f) {
         Byte block[30] = {7};
         f.put(block, 30);
       }},
  };
  for (const Case &c : cases) {
    File f;
    f.writeMem();
    c.write(f);
    f.pos(0);
    Object o;
    o.placement = OBJ_PLACE_NONE;
    o.addParam(ObjParam());
    EXPECT_FALSE(o.load(f, nullptr)) << c.what;
    EXPECT_EQ(o.placement, OBJ_PLACE_STATIC) << c.what;
    EXPECT_EQ(o.params.count(), 0) << c.what;
  }
}

// The start of an older body: version, its leading bytes and flags, the matrix.
void OldStart(File &f, UInt version, UInt flags, Byte oldType = 0) {
  f.writeMem();
  f.putUInt(version);
  // Versions 0 and 1 have a byte in front of the flags that plays no part here, and version 0
  // alone adds a type code.
  if (version <= 1) {
    Byte ignored = 0;
    f.put(&ignored, 1);
    if (version == 0) f.put(&oldType, 1);
  }
  // Version 6 has two bytes of flags and the earlier versions one, so for those a flag above 0xFF
  // would be cut off.
  if (version == 6) {
    UShort w = UShort(flags);
    f.put(&w, 2);
  } else {
    Byte b = Byte(flags);
    f.put(&b, 1);
  }
  PutMatrix(f, Matrix(1.0f));
}

// The version 5 body written here holds no placement, so load has to derive it: static for the
// type OBJ_STATIC, whatever its case, as long as there are no parameters. One parameter or the
// door type makes it a world object.
TEST_F(ObjectTest, Version5StaticObjectsKeepTheirPlacement) {
  struct Case {
    const char *type;
    Bool withParam;
    Byte placement;
  } cases[] = {
      {"OBJ_STATIC", false, OBJ_PLACE_STATIC},
      {"obj_static", false, OBJ_PLACE_STATIC},
      {"OBJ_STATIC", true, OBJ_PLACE_WORLD_OBJECT},
      {"OBJ_DOOR", false, OBJ_PLACE_WORLD_OBJECT},
  };
  for (const Case &c : cases) {
    File f;
    OldStart(f, 5, OBJ_OWN_TYPE);
    f.putStr32(String());  // no base
    f.putStr32(String(c.type));
    Int n = c.withParam ? 1 : 0, subs = 0;
    f.put(&n, 4);
    if (c.withParam) {
      ObjParam p = ObjParam().setFloat(1);
      p.name = u"Radius";
      // A parameter starts with its own version, so the current form can sit inside an older body.
      p.save(f);
    }
    f.put(&subs, 4);
    f.pos(0);
    Object o;
    ASSERT_TRUE(o.load(f, nullptr)) << c.type;
    EXPECT_EQ(o.placement, c.placement) << c.type << c.withParam;
    EXPECT_EQ(o.type, Compare(String(c.type), u"OBJ_DOOR") == 0 ? kTypeDoor : kTypeStatic) << c.type;
  }
}

TEST_F(ObjectTest, Version0TypeCodesAndConstants) {
  struct Case {
    const char *what;
    Byte code;
    UInt flags;
    UID type;
    Bool constant;
  } cases[] = {
      {"code 7 names OBJ_NONE", 7, OBJ_OWN_TYPE, kTypeNone, false},
      {"code 2 names OBJ_CHR", 2, OBJ_OWN_TYPE, kTypeChr, false},
      {"the code without the type bit", 2, 0, UID(), false},
      {"0x80 marks a constant", 4, OBJ_OWN_TYPE | 0x80, kTypeDoor, true},
  };
  for (const Case &c : cases) {
    File f;
    OldStart(f, 0, c.flags, c.code);
    Byte name[256] = {};
    f.put(name, 256);  // no base
    Int zero = 0;
    f.put(&zero, 4);
    f.put(&zero, 4);
    f.pos(0);
    Object o;
    ASSERT_TRUE(o.load(f, nullptr)) << c.what;
    // The type code counts only together with the type bit: code 2 without it leaves the type
    // unset.
    EXPECT_EQ(o.type, c.type) << c.what;
    EXPECT_EQ(o.placement, OBJ_PLACE_WORLD_OBJECT) << c.what;
    EXPECT_EQ(o.constant(), c.constant) << c.what;
    // 0x80 marks a constant in this version and must not come back as an own extra value.
    EXPECT_FALSE(o.flags & OBJ_OWN_EXTRA) << c.what;
  }
}

TEST_F(ObjectTest, Version4SkeletonBecomesAParameter) {
  File f;
  // 0x80, which marks a constant in version 0, goes with a skeleton name after the base here.
  OldStart(f, 4, 0x80);
  f.putStr32(String());              // no base
  f.putStr32(String(u"Hero.skel"));  // the skeleton
  Int n = 1, subs = 0;
  f.put(&n, 4);
  ObjParam p = ObjParam().setFloat(2);
  p.name = u"Speed";
  p.save(f);
  f.put(&subs, 4);
  f.pos(0);
  Object o;
  ASSERT_TRUE(o.load(f, nullptr));
  // The one stored parameter becomes two, because load adds the skeleton as a text parameter.
  ASSERT_EQ(o.params.count(), 2);
  const ObjParam *skeleton = o.findParam(u"skeleton");
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->type, PARAM_TEXT);
  EXPECT_EQ(skeleton->text, String(u"Hero.skel"));
  // "skeleton" belongs before "Speed", k before p, so it cannot simply stay behind the parameters
  // that were read.
  EXPECT_LT(Compare(o.params[0], o.params[1]), 0);  // sorted again
  EXPECT_FALSE(o.flags & OBJ_OWN_EXTRA);
  EXPECT_EQ(o.placement, OBJ_PLACE_WORLD_OBJECT);  // parameters and no base
}

TEST_F(ObjectTest, Version1ScaleAndVariationNames) {
  File f;
  f.writeMem();
  f.putUInt(1);
  Byte ignored = 0, flags = OBJ_OWN_VARIATION;
  f.put(&ignored, 1);
  f.put(&flags, 1);
  Matrix m;
  // All three axes point along x, with lengths 3, 1 and 2. Kept as they are, y would normalise to
  // (1, 0, 0), so the expected (0, 1, 0) shows that load does not keep these directions.
  m.x = Vec(3, 0, 0);
  m.y = Vec(1, 0, 0);
  m.z = Vec(2, 0, 0);
  m.pos = Vec(1, 2, 3);
  PutMatrix(f, m);
  UInt empty = 0, four = 4;
  f.put(&empty, 4);  // no base
  f.put(&four, 4);   // the dropped variation name
  f.put("blue", 4);
  Int zero = 0;
  f.put(&zero, 4);
  f.put(&zero, 4);
  f.pos(0);
  Object o;
  ASSERT_TRUE(o.load(f, nullptr));
  // The variation name has to be read past even though it is dropped, or the counts behind it
  // would be read from the wrong place.
  EXPECT_TRUE(f.end());
  // The stored name gives no variation ID, so the value stays 0 and its own bit is cleared.
  EXPECT_EQ(o.variation, 0u);
  EXPECT_FALSE(o.flags & OBJ_OWN_VARIATION);
  ExpectNear(o.matrix.y, Vec(0, 1, 0), "uniform scale, then normalised without a base");
}

TEST_F(ObjectTest, TheCacheLoaderNeedsTheMagic) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "ko_object_test";
  fs::create_directories(dir);
  // Puts four magic bytes and a saved Object together in memory, then writes them to disk, since
  // this load takes a path. Closing the file before returning makes sure the bytes are written out
  // when load opens it.
  auto write = [&](const char *name, const char *magic) {
    File f;
    f.writeMem();
    f.put(magic, 4);
    Object o;
    o.flags = OBJ_OWN_PLACEMENT;
    o.placement = OBJ_PLACE_NONE;
    o.save(f);
    f.pos(0);
    Mema<Byte> bytes;
    f.getRest(bytes);
    std::string path = (dir / name).string();
    FILE *out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, size_t(bytes.count()), out);
    std::fclose(out);
    return String(path.c_str());
  };
  Object good, bad;
  // The fourth byte of the magic is a zero and counts too: "OBJX" differs only there and is
  // refused.
  EXPECT_TRUE(good.load(write("good.obj", "OBJ\0")));
  EXPECT_EQ(good.placement, OBJ_PLACE_NONE);
  EXPECT_FALSE(bad.load(write("bad.obj", "OBJX")));
  EXPECT_EQ(bad.placement, OBJ_PLACE_STATIC);
  fs::remove_all(dir);
}
}  // namespace
}  // namespace Ko
