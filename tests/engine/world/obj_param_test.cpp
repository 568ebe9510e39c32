// Object parameters: conversions from every type, the order, the stored form and the older
// forms with their enum and ID rules.
#include <gtest/gtest.h>

#include <cstring>

#include "asset_fixture.h"
#include "engine/io/file.h"
#include "engine/world/obj_param.h"

namespace Ko {
namespace {
using namespace Test;

// Works on a copy, so a temporary from a setter can be named inside an expression or an
// initialiser list.
ObjParam Named(const char16_t *name, ObjParam p) {
  p.name = name;
  return p;
}

// Rounding to int takes halves away from zero, so -2.5 gives -3 and 2.5 gives 3. A float becomes a
// grey, clamped to 0..1 and scaled by 255, so 0.2 gives 51, while an int keeps just its low byte,
// so 300 gives 300 - 256 = 44.
TEST(ObjParamTest, ConversionsAcceptEveryType) {
  const UID ids[3] = {UID(1, 2, 3, 4), UID(5, 6, 7, 8), UID(9, 10, 11, 12)};
  struct Row {
    const char *what;
    ObjParam p;
    Int asInt;
    Flt asFloat;
    Bool asBool;
    VecB4 color;
  } rows[] = {
      {"float -2.5", ObjParam().setFloat(-2.5f), -3, -2.5f, true, VecB4(0, 0, 0, 255)},
      {"float 2.5", ObjParam().setFloat(2.5f), 3, 2.5f, true, VecB4(255, 255, 255, 255)},
      {"float 0.2", ObjParam().setFloat(0.2f), 0, 0.2f, true, VecB4(51, 51, 51, 255)},
      {"text true", ObjParam().setText(u"true"), 0, 0, true, VecB4()},
      {"text 0", ObjParam().setText(u"0"), 0, 0, false, VecB4()},
      {"bool", ObjParam().setBool(true), 1, 1, true, VecB4(255, 255, 255, 255)},
      {"int 300", ObjParam().setInt(300), 300, 300, true, VecB4(44, 44, 44, 255)},
      {"Vec2 (0.5, 1)", ObjParam().setVec2(Vec2(0.5f, 1)), 1, 0.5f, true, VecB4(128, 255, 0, 255)},
      {"Vec (-0, 0, 0)", ObjParam().setVec(Vec(-0.0f, 0, 0)), 0, 0, false, VecB4(0, 0, 0, 255)},
      {"Vec (0.2, 0.4, 1)", ObjParam().setVec(Vec(0.2f, 0.4f, 1)), 0, 0.2f, true, VecB4(51, 102, 255, 255)},
      {"colour (51, 0, 0, 255)", ObjParam().setColor(VecB4(51, 0, 0, 255)), 51, 0.2f, true, VecB4(51, 0, 0, 255)},
      {"enum without enum", ObjParam().setEnum(nullptr, 0), -1, -1, false, VecB4()},
      {"ID", ObjParam().setID(ids[1]), 0, 0, true, VecB4()},
      {"ID list", ObjParam().setIDs(ids, 3), 0, 0, true, VecB4()},
      {"empty ID list", ObjParam().setIDs(ids, 0), 0, 0, false, VecB4()},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(r.p.asInt(), r.asInt) << r.what;
    EXPECT_NEAR(r.p.asFloat(), r.asFloat, 1e-6f) << r.what;
    // "true" is true though its int is 0, and a Vec starting with -0 is false, so negative zero
    // has to count as zero.
    EXPECT_EQ(r.p.asBool(), r.asBool) << r.what;
    // A Vec2 has no third component, so its blue is 0, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(r.p.asColor(), r.color) << r.what;
  }

  ObjParam list = ObjParam().setIDs(ids, 3);
  EXPECT_EQ(list.asID(), ids[0]);
  EXPECT_EQ(list.asText(), ids[0].toHex() + u"\n" + ids[1].toHex() + u"\n" + ids[2].toHex());
  EXPECT_EQ(ids[0].toHex().length(), 32);
  // Going to Vec drops a fourth component, fills a missing one with 0 and divides colour bytes by
  // 255, so 51 gives 0.2.
  EXPECT_EQ(ObjParam().setVec4(Vec4(1, 2, 3, 4)).asVec(), Vec(1, 2, 3));
  EXPECT_EQ(ObjParam().setVec2(Vec2(1, 2)).asVec(), Vec(1, 2, 0));
  EXPECT_EQ(ObjParam().setColor(VecB4(255, 0, 51, 9)).asVec(), Vec(1, 0, 0.2f));
  EXPECT_EQ(ObjParam().setInt(9).asEnumIndex(), 9);
  EXPECT_EQ(ObjParam().setFloat(9).asEnumIndex(), -1);
  EXPECT_EQ(ObjParam().setVec(Vec(1, 2.5f, 3)).asText(2), String(u"1.00, 2.50, 3.00"));
  EXPECT_EQ(ObjParam().setColor(VecB4(1, 2, 3, 4)).asText(), String(u"1, 2, 3, 4"));
  EXPECT_EQ(ObjParam().setID(ids[0]).asID(), ids[0]);
  EXPECT_EQ(ObjParam().setText(ids[2].toText()).asID(), ids[2]);
}

// Compare looks at the name first, ignoring case, then at the type and last at the value.
TEST(ObjParamTest, NamesTieWithoutCaseThenTypeAndValueOrder) {
  ObjParam small = Named(u"radius", ObjParam().setFloat(1));
  ObjParam big = Named(u"Radius", ObjParam().setFloat(2));
  // Its value of 7 is the largest here, yet it sorts before the float 1 because the type is
  // compared before the value.
  ObjParam whole = Named(u"RADIUS", ObjParam().setInt(7));
  EXPECT_EQ(CompareName(small, u"RADIUS"), 0);
  EXPECT_LT(Compare(small, big), 0);
  EXPECT_GT(Compare(big, small), 0);
  EXPECT_LT(Compare(whole, small), 0);  // int before float
  EXPECT_EQ(Compare(small, Named(u"RaDiUs", ObjParam().setFloat(1))), 0);
  EXPECT_LT(Compare(Named(u"a", ObjParam().setFloat(9)), small), 0);

  const UID a(1, 0, 0, 0), b(0, 0, 0, 1);
  EXPECT_LT(Compare(ObjParam().setID(a), ObjParam().setID(b)), 0);  // the high half decides
  UID shortList[1] = {a}, longList[2] = {a, a};
  EXPECT_LT(Compare(ObjParam().setIDs(shortList, 1), ObjParam().setIDs(longList, 2)), 0);
  // By character code 'A' (65) comes before 'a' (97), which would reverse this, so the result has
  // to rest on c before d without regard to case.
  EXPECT_LT(Compare(ObjParam().setText(u"abc"), ObjParam().setText(u"ABD")), 0);
}

TEST(ObjParamTest, EveryTypeReadsBackFromTheStoredForm) {
  const UID ids[2] = {UID(1, 2, 3, 4), UID(5, 6, 7, 8)};
  const ObjParam params[] = {
      Named(u"b", ObjParam().setBool(true)),
      Named(u"i", ObjParam().setInt(-12)),
      Named(u"f", ObjParam().setFloat(0.25f)),
      Named(u"t", ObjParam().setText(u"Zwölf")),
      Named(u"v2", ObjParam().setVec2(Vec2(1, 2))),
      Named(u"v", ObjParam().setVec(Vec(1, 2, 3))),
      Named(u"v4", ObjParam().setVec4(Vec4(1, 2, 3, 4))),
      Named(u"c", ObjParam().setColor(VecB4(9, 8, 7, 6))),
      Named(u"id", ObjParam().setID(ids[1])),
      Named(u"ids", ObjParam().setIDs(ids, 2)),
      Named(u"e", ObjParam().setEnum(nullptr, -1)),
  };
  for (const ObjParam &p : params) {
    File f;
    f.writeMem();
    ASSERT_TRUE(p.save(f));
    f.pos(0);
    ObjParam back;
    ASSERT_TRUE(back.load(f)) << p.type;
    EXPECT_EQ(back.type, p.type);
    EXPECT_EQ(Compare(back, p), 0) << p.type;
    EXPECT_EQ(back.asText(), p.asText()) << p.type;
    // load must take exactly the bytes that save wrote, or whatever follows a parameter in a
    // larger body would be read from the wrong place.
    EXPECT_TRUE(f.end());
  }
}

// The same two elements are registered under the enum's ID and under the name "Shapes", because
// one test acquires the enum by ID and the version 2 body names it. Ball has index 0 and Box index
// 1.
class EnumParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestEnums();
    Memc<Enum::Elm> e;
    e.add(Element("Ball", UID(11, 0, 0, 7)));
    e.add(Element("Box", UID(12, 0, 0, 7)));
    EnumFiles()[Key(kEnumId)] = e;
    EnumFiles()["Shapes"] = e;
  }
  static inline const UID kEnumId{77, 0, 0, 7};
};

TEST_F(EnumParamTest, StoredIdsAndNamesFollowTheEnum) {
  Enum *shapes = Enums.acquire(kEnumId, nullptr, false);
  ASSERT_NE(shapes, nullptr);
  struct Case {
    const char *what;
    UID id;
    const char16_t *name;
    UID loadedId;
    const char16_t *loadedName;
    Int index;
  } cases[] = {
      {"the id is gone, the name remains", UID(99, 0, 0, 7), u"Box", UID(12, 0, 0, 7), u"Box", 1},
      {"the name changed, the id remains", UID(11, 0, 0, 7), u"Sphere", UID(11, 0, 0, 7), u"Ball", 0},
      {"neither remains", UID(99, 0, 0, 7), u"Cone", UID(99, 0, 0, 7), u"Cone", -1},
  };
  // The ID is tried first, then the name, and a match refreshes both. ID 99 is unknown, so "Box"
  // supplies ID 12 and index 1, while ID 11 wins over the stale "Sphere" and brings "Ball".
  // Without a match the stored pair is kept and the index is -1.
  for (const Case &c : cases) {
    ObjParam p;
    p.name = u"Source Shape";
    // The fields are set one by one, not through setEnum, so that the ID and the name can disagree
    // with the enum.
    p.type = PARAM_ENUM;
    p.enumRef = shapes;
    p.id = c.id;
    p.text = c.name;
    File f;
    f.writeMem();
    ASSERT_TRUE(p.save(f));
    f.pos(0);
    ObjParam back;
    ASSERT_TRUE(back.load(f)) << c.what;
    EXPECT_EQ(back.enumRef, shapes) << c.what;
    EXPECT_EQ(back.id, c.loadedId) << c.what;
    EXPECT_EQ(back.text, String(c.loadedName)) << c.what;
    EXPECT_EQ(back.asEnumIndex(), c.index) << c.what;
    EXPECT_EQ(back.asInt(), c.index) << c.what;
    EXPECT_FLOAT_EQ(back.asFloat(), Flt(c.index)) << c.what;
  }
}

TEST_F(EnumParamTest, OlderVersionsTakeTheIdFromTheName) {
  // Version 2: the enum and the element by name, 32-bit lengths.
  File f;
  f.writeMem();
  f.putUInt(2);
  Byte type = PARAM_ENUM;
  f.put(&type, 1);
  // The enum's name comes straight after the type byte, ahead of the other two strings, an order
  // that OldParam does not write.
  f.putStr32(u"Shapes");
  f.putStr32(u"shape");
  f.putStr32(u"Box");
  f.pos(0);
  ObjParam p;
  ASSERT_TRUE(p.load(f));
  ASSERT_NE(p.enumRef, nullptr);
  EXPECT_EQ(p.id, UID(12, 0, 0, 7));
  EXPECT_EQ(p.asEnumIndex(), 1);
}

// The bytes of an older parameter: version, type, a name of the version's form, then the value.
File &OldParam(File &f, UInt version, Byte type, const char *name) {
  // Leaves f at the end of the name, so the caller appends the value and then rewinds. Version and
  // type are written unchecked, which lets the failure cases use codes that load refuses.
  f.writeMem();
  f.putUInt(version);
  f.put(&type, 1);
  UInt n = UInt(std::strlen(name));
  if (version == 0) {
    f.put(&n, 4);
    f.put(name, n);
  } else if (version <= 3) {
    f.putStr32(String(name));
  } else {
    f.putStr(String(name));
  }
  return f;
}

TEST(ObjParamTest, OlderForms) {
  {
    File f;
    OldParam(f, 0, PARAM_TEXT, "label");
    Char8 text[256] = "hello";
    // Version 0 text is a fixed field of 256 bytes, and the zeros behind "hello" end the string.
    f.put(text, 256);
    f.pos(0);
    ObjParam p;
    ASSERT_TRUE(p.load(f));
    EXPECT_EQ(p.name, String(u"label"));
    EXPECT_EQ(p.text, String(u"hello"));
  }
  {
    File f;
    OldParam(f, 2, PARAM_VEC, "offset");
    Vec v(1, 2, 3);
    f.put(&v, 12);
    f.pos(0);
    ObjParam p;
    ASSERT_TRUE(p.load(f));
    EXPECT_EQ(p.asVec(), v);
  }
  {
    // Version 3: an unset ID was an empty list.
    File f;
    OldParam(f, 3, PARAM_ID, "targets");
    UID zero;
    f.put(zero.b, 16);
    f.pos(0);
    ObjParam p;
    ASSERT_TRUE(p.load(f));
    EXPECT_EQ(p.type, PARAM_ID_LIST);
    EXPECT_EQ(p.idCount(), 0);
  }
  {
    File f;
    OldParam(f, 3, PARAM_ID, "target");
    UID one(1, 2, 3, 4);
    f.put(one.b, 16);
    f.pos(0);
    ObjParam p;
    ASSERT_TRUE(p.load(f));
    EXPECT_EQ(p.type, PARAM_ID);
    EXPECT_EQ(p.asID(), one);
  }
  {
    // The oldest form inside version 0 bodies.
    File f;
    f.writeMem();
    Byte type = PARAM_INT;
    // This form has no version number in front, so it needs loadOld: load would take the type byte
    // for the version.
    f.put(&type, 1);
    Char8 name[40] = "count";
    f.put(name, 40);
    Int v = 41;
    f.put(&v, 4);
    f.pos(0);
    ObjParam p;
    ASSERT_TRUE(p.loadOld(f));
    EXPECT_EQ(p.name, String(u"count"));
    EXPECT_EQ(p.asInt(), 41);
  }
}

TEST(ObjParamTest, FailedReadsLeaveANewParameter) {
  struct Case {
    const char *what;
    UInt version;
    Byte type;
    Int valueBytes;
  } cases[] = {
      {"version 6", 6, PARAM_INT, 4},       {"code 5 in version 0", 0, PARAM_VEC2, 8},
      {"code 9 in version 2", 2, PARAM_ID, 16}, {"code 10 in version 3", 3, PARAM_ID_LIST, 1},
      {"code 11 in version 5", 5, 11, 0},   {"short value", 5, PARAM_VEC4, 15},
  };
  for (const Case &c : cases) {
    File f;
    OldParam(f, c.version, c.type, "name");
    Byte zeros[16] = {};
    // Where the version or the code is the reason to refuse, the value is not short, such as 8
    // bytes for the Vec2. Only the Vec4 row is short, with 15 of its 16 bytes.
    f.put(zeros, c.valueBytes);
    f.pos(0);
    ObjParam p;
    // Filled first so that the checks below show load clearing old contents, not just leaving a
    // fresh object alone.
    p.setText(u"left over");
    EXPECT_FALSE(p.load(f)) << c.what;
    EXPECT_EQ(p.type, PARAM_BOOL) << c.what;
    EXPECT_EQ(p.name.length(), 0) << c.what;
    EXPECT_EQ(p.text.length(), 0) << c.what;
  }
  // The oldest form reads no value for codes above 4; above 10 no stored form could keep it.
  {
    File f;
    f.writeMem();
    Byte code = 63;
    f.put(&code, 1);
    Char8 name[40] = "odd";
    f.put(name, 40);
    f.pos(0);
    ObjParam p;
    EXPECT_FALSE(p.loadOld(f));
    EXPECT_EQ(p.name.length(), 0);
  }
  // An ID list claiming more IDs than there are bytes.
  File f;
  OldParam(f, 5, PARAM_ID_LIST, "ids");
  // 0x10000000 IDs of 16 bytes make 2^32 bytes, which is 0 in 32 bits, so a size worked out in 32
  // bits would let this count through.
  f.putUInt(0x10000000);
  f.pos(0);
  ObjParam p;
  EXPECT_FALSE(p.load(f));
}
}  // namespace
}  // namespace Ko
