/*
 * Checks that shapes survive saving and loading, and tests their text, bounding boxes, centres,
 * matrices and transformations. Sample fills a shape of a given kind with known floats, Saved
 * writes a shape to a file in memory and returns its bytes, and LoadFrom reads such bytes back.
 * The file tests chain these three, or damage the bytes in between, and expect a failed load to
 * leave an empty shape. The remaining tests build shapes from plain records and compare them with
 * results worked out by hand.
 */
#include "engine/math/shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/io/file.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using Bytes = std::vector<Byte>;

// A shape of every kind, each float distinct so that a swapped or dropped field shows.
Shape Sample(Byte kind) {
  // 18 floats are 72 bytes, the size of the largest kind. The values step by 1.25 and kinds shift
  // them by 0.0625; kind 2, for example, starts 0.625, 1.875.
  Flt f[18];
  for (Int i = 0; i < 18; ++i) f[i] = 0.5f + Flt(i) * 1.25f + Flt(kind) * 0.0625f;
  Shape s;
  s.kind = ShapeKind(kind);
  std::memcpy(&s.point, f, size_t(Shape::MemberSize(kind)));
  return s;
}

Bytes Saved(const Shape &s, Bool *result = nullptr) {
  File f;
  f.writeMem();
  Bool r = s.save(f);
  if (result) *result = r;
  return FileBytes(f);
}

// Same kind and the same bytes in the member storage.
::testing::AssertionResult SameShape(const Shape &a, const Shape &b) {
  // Compares the storage of the largest member whatever the kind, so bytes behind a smaller member
  // must match too. That suits a shape compared with its own copy.
  if (a.kind == b.kind && std::memcmp(&a.obox, &b.obox, sizeof(OBox)) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kinds " << int(a.kind) << ", " << int(b.kind);
}

Bool LoadFrom(const Bytes &b, Shape &s) {
  File f(b.data(), Int(b.size()));
  return s.load(f);
}

// Loads report their failures to the log; keep the test run from writing a log file.
class ShapeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    logName = LogFileName();
    SetLogFileName(String());
  }
  void TearDown() override { SetLogFileName(logName); }
  String logName;
};

TEST_F(ShapeFile, EveryKindRoundTripsByteForByte) {
  const Int sizes[SHAPE_KINDS] = {0, 12, 24, 16, 24, 72, 12, 16, 32, 32, 32, 36, 44, 24};
  for (Byte kind = 0; kind < SHAPE_KINDS; ++kind) {
    Shape s = Sample(kind);
    Bool ok = false;
    Bytes b = Saved(s, &ok);
    EXPECT_TRUE(ok) << int(kind);
    ASSERT_EQ(b.size(), size_t(2 + sizes[kind])) << int(kind);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], kind);
    EXPECT_EQ(std::memcmp(b.data() + 2, &s.point, size_t(sizes[kind])), 0) << int(kind);

    // Starts as a different shape, so a load that changed nothing would show, even for the kind
    // without data.
    Shape back(Vec(9, 9, 9));
    EXPECT_TRUE(LoadFrom(b, back)) << int(kind);
    EXPECT_EQ(back.kind, kind);
    EXPECT_EQ(std::memcmp(&back.point, &s.point, size_t(sizes[kind])), 0) << int(kind);
    EXPECT_EQ(Saved(back), b) << int(kind);
  }
  // The stored order is the records' field order.
  Bytes cap = Saved(Shape(Capsule(1, 2, Vec(3, 4, 5), Vec(6, 7, 8))));
  Flt fields[8];
  // Behind the version and kind bytes come the radius, the height and the two vectors, numbered 1
  // to 8.
  std::memcpy(fields, cap.data() + 2, sizeof(fields));
  for (Int i = 0; i < 8; ++i) EXPECT_EQ(fields[i], Flt(i + 1));
}

TEST_F(ShapeFile, InvalidKindSavesItsHeaderAndFailsToLoad) {
  Shape bad;
  bad.kind = ShapeKind(20);
  Bool ok = true;
  Bytes b = Saved(bad, &ok);
  EXPECT_FALSE(ok);
  // Without a known kind there is no member size to write, so the two header bytes are all that is
  // saved.
  EXPECT_EQ(b, (Bytes{0, 20}));
  Shape s(Ball(1, Vec(1, 2, 3)));
  EXPECT_FALSE(LoadFrom(b, s));
  EXPECT_EQ(s.kind, SHAPE_NONE);
}

TEST_F(ShapeFile, DamagedRecordsLoadAsNone) {
  Bytes good = Saved(Sample(SHAPE_PYRAMID));
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"version 1", [&] { Bytes b = good; b[0] = 1; return b; }()},
      {"version as a longer varint", [&] { Bytes b = good; b[0] = 0x80; return b; }()},
      {"kind 14", [&] { Bytes b = good; b[1] = 14; return b; }()},
      {"short member", Bytes(good.begin(), good.end() - 1)},
      {"no kind", Bytes{0}},
      {"empty", Bytes{}},
  };
  for (const Case &c : cases) {
    Shape s(Vec(1, 2, 3));
    // The shape held a point before the load. A failure must clear both the kind and the stored
    // values, also when the record breaks off inside the member.
    EXPECT_FALSE(LoadFrom(c.bytes, s)) << c.what;
    EXPECT_EQ(s.kind, SHAPE_NONE) << c.what;
    EXPECT_EQ(s.point, Vec()) << c.what;
  }
  // A stream that already failed does not load either.
  File f(good.data(), Int(good.size()));
  f.ok = false;
  Shape s;
  EXPECT_FALSE(s.load(f));
}

TEST(Shape, Text) {
  EXPECT_EQ(Shape().asText(true), u"");
  EXPECT_EQ(Shape(Box(Vec(0, 1, 2), Vec(3, 4, 5))).asText(true), u"Box(Min: 0.000, 1.000, 2.000, Max: 3.000, 4.000, 5.000)");
  EXPECT_EQ(Shape(Ball(1.5f, Vec(1, 2, 3))).asText(false), u"Radius: 1.500, Pos: 1.000, 2.000, 3.000");
  EXPECT_EQ(Shape(Circle(1, Vec2(2, 3))).asText(true), u"Circle(Radius: 1.000, Pos: 2.000, 3.000)");
  EXPECT_EQ(Shape(Tube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0))).asText(true),
            u"Tube(Radius: 1.000, Height: 2.000, Pos: 0.000, 0.000, 0.000, Up: 0.000, 1.000, 0.000)");
  EXPECT_EQ(Shape(Pyramid(OrientP(Vec(1, 0, 0), Vec(0, 0, 1)), 0.5f, 2)).asText(),
            u"Scale: 0.500, Height: 2.000, Pos: 1.000, 0.000, 0.000, Dir: 0.000, 0.000, 1.000");
  // Only the box of an oriented box is printed; the matrix with its position of 5, 5, 5 leaves no
  // trace.
  EXPECT_EQ(Shape(OBox(Box(Vec(0, 0, 0), Vec(1, 1, 1)), Matrix(Vec(5, 5, 5)))).asText(true),
            u"OrientedBox(Min: 0.000, 0.000, 0.000, Max: 1.000, 1.000, 1.000)");
  Shape bad;
  bad.kind = ShapeKind(200);
  EXPECT_EQ(bad.asText(true), u"");
}

TEST(Shape, BoundingBoxes) {
  // The height of a capsule includes its round ends: height 2 around the origin reaches from -1 to
  // 1, not to 1.5.
  EXPECT_EQ(Box(Shape(Capsule(0.5f, 2, Vec(0, 0, 0), Vec(0, 1, 0)))), Box(Vec(-0.5f, -1, -0.5f), Vec(0.5f, 1, 0.5f)));
  EXPECT_EQ(Box(Shape(Tube(0.5f, 2, Vec(0, 0, 0), Vec(0, 1, 0)))), Box(Vec(-0.5f, -1, -0.5f), Vec(0.5f, 1, 0.5f)));
  // Across the axis a torus reaches 2 + 0.5 = 2.5 from its centre, along the axis only 0.5. With
  // the centre at x = 1 that spans -1.5 to 3.5.
  EXPECT_EQ(Box(Shape(Torus(2, 0.5f, Vec(1, 0, 0), Vec(0, 0, 1)))), Box(Vec(-1.5f, -2.5f, -0.5f), Vec(3.5f, 2.5f, 0.5f)));
  EXPECT_EQ(Box(Shape(Circle(1, Vec2(2, 3)))), Box(Vec(1, 2, 0), Vec(3, 4, 0)));
  EXPECT_EQ(Box(Shape(Rect(1, 2, 3, 4))), Box(Vec(1, 2, 0), Vec(3, 4, 0)));
  EXPECT_EQ(Box(Shape(Edge(Vec(1, -1, 0), Vec(-1, 1, 2)))), Box(Vec(-1, -1, 0), Vec(1, 1, 2)));
  EXPECT_EQ(Box(Shape(Vec(1, 2, 3))), Box(Vec(1, 2, 3), Vec(1, 2, 3)));
  // The pyramid extends from its position by the height 2 along its direction, and 0.5 * 2 = 1 to
  // each side.
  EXPECT_EQ(Box(Shape(Pyramid(OrientP(Vec(0, 0, 0), Vec(0, 0, 1)), 0.5f, 2))), Box(Vec(-1, -1, 0), Vec(1, 1, 2)));
  EXPECT_EQ(Box(Shape(Plane(Vec(1, 2, 3), Vec(0, 1, 0)))), Box());
  Shape bad;
  bad.kind = ShapeKind(99);
  EXPECT_EQ(Box(bad), Box());
}

TEST(Shape, CentreMatrixAndMoving) {
  Shape box(Box(Vec(0, 0, 0), Vec(2, 4, 6)));
  EXPECT_EQ(box.center(), Vec(1, 2, 3));
  EXPECT_EQ(box.matrix().pos, Vec(1, 2, 3));
  box.setCenter(Vec(0, 0, 0));
  EXPECT_EQ(box.box, Box(Vec(-1, -2, -3), Vec(1, 2, 3)));

  Shape cone(Cone(1, 0, 2, Vec(1, 1, 1), Vec(1, 0, 0)));
  EXPECT_EQ(cone.center(), Vec(1, 1, 1));  // the base centre
  Matrix m = cone.matrix();
  EXPECT_EQ(m.y, Vec(1, 0, 0));
  EXPECT_EQ(m.pos, Vec(1, 1, 1));

  Shape edge(Edge(Vec(1, 0, 0), Vec(1, 0, 4)));
  EXPECT_EQ(edge.matrix().z, Vec(0, 0, 1));
  EXPECT_EQ(edge.matrix().pos, Vec(1, 0, 0));

  Shape rect(Rect(0, 0, 2, 2));
  // A rectangle is flat, so the 7 along z is dropped.
  rect += Vec(1, 1, 7);
  EXPECT_EQ(rect.rect, Rect(1, 1, 3, 3));
  EXPECT_EQ(rect.center(), Vec(2, 2, 0));
  EXPECT_TRUE(Shape::isCurved(SHAPE_CONE));
  EXPECT_TRUE(Shape::isCurved(SHAPE_CIRCLE));
  EXPECT_FALSE(Shape::isCurved(SHAPE_PYRAMID));
  EXPECT_FALSE(Shape::isCurved(SHAPE_OBOX));
}

TEST(Shape, ScalingAndTransforming) {
  Shape ball(Ball(1, Vec(1, 1, 1)));
  // The mean of 1, 2 and 3 is 2. It scales the position as well as the radius, so the centre
  // becomes (2, 2, 2) and not (1, 2, 3).
  ball *= Vec(1, 2, 3);  // round kinds take the mean factor
  EXPECT_FLOAT_EQ(ball.ball.r, 2);
  EXPECT_EQ(ball.ball.pos, Vec(2, 2, 2));

  Shape box(Box(Vec(1, 1, 1), Vec(2, 2, 2)));
  box *= Vec(1, 2, 3);
  EXPECT_EQ(box.box, Box(Vec(1, 2, 3), Vec(2, 4, 6)));
  Matrix turn;
  turn.setRotateZ(PiHalf);
  // The quarter turn about z carries the x extent 0 to 2 over to y, and the y extent 0 to 1 to x
  // from -1 to 0. The tolerance allows for rounding in the rotation.
  Shape turned = Shape(Box(Vec(0, 0, 0), Vec(2, 1, 1))) * turn;
  EXPECT_NEAR(turned.box.min.x, -1, 1e-6f);
  EXPECT_NEAR(turned.box.max.y, 2, 1e-6f);

  Shape cap(Capsule(0.5f, 2, Vec(), Vec(0, 1, 0)));
  cap *= Matrix(2.0f);
  EXPECT_EQ(cap.capsule.h, 4);
  EXPECT_EQ(cap.capsule.r, 1);

  // Planes never change; rectangles and circles ignore matrices.
  Matrix any;
  any.setRotateXY(0.3f, 0.4f).scale(2.0f);
  any.pos = Vec(5, 6, 7);
  for (Shape s : {Shape(Plane(Vec(1, 2, 3), Vec(0, 1, 0))), Shape(Rect(1, 2, 3, 4)), Shape(Circle(1, Vec2(2, 3)))}) {
    EXPECT_TRUE(SameShape(s * any, s)) << int(s.kind);
  }
  Shape plane(Plane(Vec(1, 2, 3), Vec(0, 1, 0))), p = plane;
  p += Vec(1, 1, 1);
  p *= 3.0f;
  p *= Vec(1, 2, 3);
  p *= any;
  EXPECT_TRUE(SameShape(p, plane));
}
}  // namespace
}  // namespace Ko
