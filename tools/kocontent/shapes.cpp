/*
 * Turns a look's name and a size into a geometry put together from boxes, lathed profiles, balls,
 * beams, rods and single faces. BuildLook finds the name in a table, runs its builder on an
 * emptied geometry and then fits the result to the size asked for, except for the grid's building
 * parts and the dart. Apart from the dart and the stairs, builders work around x = z = 0 with y
 * rising from the floor and the front towards +z. The integer handed first to a primitive is the
 * slot, which decides the surface a piece is drawn with. Larger looks run smaller builders, often
 * into a geometry of their own that is moved and then added.
 */
#include "tools/kocontent/shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace Ko::Tool {
namespace {
using G = Geometry;
// Single precision, so sines and cosines at the ends of an arc come out a hair off their exact
// values.
constexpr float Pi = 3.14159265f;

// Sorts the two corners on each axis, which lets callers mirror a piece by multiplying with sx or
// sz of -1. On the left side sx * w / 2 and sx * (w / 2 - 0.05) change places, and without the
// sorting the lower corner would lie above the upper one.
void Box(G &g, int s, float x0, float y0, float z0, float x1, float y1, float z1) {
  g.box(s, Vec(std::min(x0, x1), std::min(y0, y1), std::min(z0, z1)), Vec(std::max(x0, x1), std::max(y0, y1), std::max(z0, z1)));
}
// Four square legs of thickness t under a top at height h, inset by `in` from the corners.
void Legs(G &g, int s, float w, float d, float h, float t, float in) {
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      // The centre lies half a thickness inside the inset. With w = 1, in = 0 and t = 0.1 it is at
      // 0.45, so the leg spans 0.4 to 0.5 and ends flush with the top's edge.
      const float x = sx * (w / 2 - in - t / 2), z = sz * (d / 2 - in - t / 2);
      Box(g, s, x - t / 2, 0, z - t / 2, x + t / 2, h, z + t / 2);
    }
}
// The point given is the middle of the foot, not of the body, so a jar can be set on a board by
// passing the board's upper face as y.
void Cylinder(G &g, int s, float x, float y, float z, float r, float h, int sides = 12) {
  g.lathe(s, Vec(x, y, z), {Vec2(r, 0), Vec2(r, h)}, sides);
}
void Candle(G &g, float x, float y, float z, float h = 0.12f) {
  Cylinder(g, 3, x, y, z, 0.02f, h, 6);
  g.ball(2, Vec(x, y + h + 0.03f, z), Vec(0.015f, 0.035f, 0.015f), 3, 5);
}

// Tables and seats ------------------------------------------------------------------------------
void Table(G &g, float w, float h, float d) {
  // The top is 0.06 thick but at most a tenth of the height, so a table 0.4 high gets 0.04. The
  // height h is the upper face of the top, and the desk, the still and the others that start from
  // this table set their things at that height. The legs take 8% of the shorter side.
  const float top = std::min(0.06f, h * 0.1f), t = std::min(w, d) * 0.08f;
  Box(g, 0, -w / 2, h - top, -d / 2, w / 2, h, d / 2);
  Legs(g, 0, w, d, h - top, t, t * 0.4f);
  // An apron under the top.
  Box(g, 0, -w / 2 + t, h - top - 0.08f, -d / 2 + t, w / 2 - t, h - top, d / 2 - t);
}
// A table with a cloth runner down its length.
void ClothTable(G &g, float w, float h, float d) {
  // The table comes first because the runner lies on its top at h. The cloth is 0.008 thick and
  // covers 44% of the depth, with its ends 0.1 in from the table's.
  Table(g, w, h, d);
  Box(g, 1, -w / 2 + 0.1f, h, -d * 0.22f, w / 2 - 0.1f, h + 0.008f, d * 0.22f);
}
void RoundTable(G &g, float w, float h, float d) {
  // Foot and column are one profile that stops at h - 0.06, where the top begins. For a width of
  // 1.2 the foot has a radius of 0.36, the column 0.072 and the top 0.6. The depth is not used
  // here; fitting the finished look brings it in.
  g.lathe(0, Vec(0, 0, 0), {Vec2(w * 0.3f, 0), Vec2(w * 0.28f, 0.05f), Vec2(w * 0.06f, 0.08f), Vec2(w * 0.06f, h - 0.06f)}, 12);
  g.lathe(0, Vec(0, h - 0.06f, 0), {Vec2(w / 2, 0), Vec2(w / 2, 0.06f)}, 20);
  (void)d;
}
void GameTable(G &g, float w, float h, float d) {
  Table(g, w, h, d);
  // A green cloth on the top and two dice.
  Box(g, 1, -w / 2 + 0.08f, h, -d / 2 + 0.08f, w / 2 - 0.08f, h + 0.01f, d / 2 - 0.08f);
  // Each die is a cube of 0.06 standing on the cloth, whose upper face is at h + 0.01.
  Box(g, 2, -0.1f, h + 0.01f, 0, -0.04f, h + 0.07f, 0.06f);
  Box(g, 2, 0.05f, h + 0.01f, -0.05f, 0.11f, h + 0.07f, 0.01f);
}
void Desk(G &g, float w, float h, float d) {
  Table(g, w, h, d);
  // A block of drawers under the right side: for w = 1.4 it runs from x = 0.21 to 0.67. From a
  // height of 0.6 on, the table's top is 0.06 thick and the block's upper face meets its
  // underside.
  Box(g, 0, w / 2 - w * 0.35f, h * 0.35f, -d / 2 + 0.03f, w / 2 - 0.03f, h - 0.06f, d / 2 - 0.03f);
  Box(g, 1, w / 2 - w * 0.2f, h * 0.55f, d / 2 - 0.02f, w / 2 - w * 0.15f, h * 0.6f, d / 2 + 0.01f);
}
void Bench(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, h - 0.06f, -d / 2, w / 2, h, d / 2);
  // The supports are solid boards whose middles lie 0.12 in from the ends. The rail added next
  // runs from one middle to the other, so its ends are hidden inside the boards.
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * (w / 2 - 0.12f) - 0.04f, 0, -d / 2 + 0.03f, sx * (w / 2 - 0.12f) + 0.04f, h - 0.06f, d / 2 - 0.03f);
  Box(g, 0, -w / 2 + 0.12f, h * 0.3f, -0.03f, w / 2 - 0.12f, h * 0.3f + 0.05f, 0.03f);
}
void Chair(G &g, float w, float h, float d) {
  // The height includes the back, so the seat lies at 48% of it: a chair 1 high is sat on at 0.48,
  // and the posts of the back rise from there to 1.
  const float seat = h * 0.48f, t = w * 0.1f;
  Box(g, 0, -w / 2, seat - 0.05f, -d / 2, w / 2, seat, d / 2);
  Legs(g, 0, w, d, seat - 0.05f, t, 0);
  // The back: two posts and three slats.
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * (w / 2 - t / 2) - t / 2, seat, -d / 2, sx * (w / 2 - t / 2) + t / 2, h, -d / 2 + t);
  for (int k = 0; k < 3; ++k) {
    // The slats start at 35, 60 and 85% of the back. With h = 1 and the seat at 0.48 that is
    // 0.662, 0.792 and 0.922, so the uppermost ends at 0.982, just below the top of the posts.
    const float y = seat + (h - seat) * (0.35f + 0.25f * k);
    Box(g, 0, -w / 2 + t, y, -d / 2 + 0.01f, w / 2 - t, y + 0.06f, -d / 2 + t - 0.01f);
  }
  Box(g, 1, -w / 2 + 0.03f, seat, -d / 2 + t, w / 2 - 0.03f, seat + 0.03f, d / 2 - 0.03f);  // cushion
}
void Stool(G &g, float w, float h, float d) {
  g.lathe(0, Vec(0, h - 0.05f, 0), {Vec2(w / 2, 0), Vec2(w / 2, 0.05f)}, 14);
  for (int k = 0; k < 3; ++k) {
    // Three legs a third of a turn apart, splayed from 42% of the size at the floor to 25% under
    // the seat. For a stool 0.4 wide the feet stand 0.168 out and the upper ends 0.1, both within
    // the seat's radius of 0.2.
    const float a = 2 * Pi * k / 3;
    g.beam(0, Vec(std::cos(a) * w * 0.42f, 0, std::sin(a) * d * 0.42f), Vec(std::cos(a) * w * 0.25f, h - 0.05f, std::sin(a) * d * 0.25f), 0.05f, 0.05f);
  }
}
void Sofa(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, 0.12f, d / 2);
  // The seat cushion reaches into its neighbours: it starts 0.15 from the back edge while the back
  // is 0.18 thick, and 0.1 from the sides while the arms are 0.12 thick. The overlaps of 0.03 and
  // 0.02 leave no slit between them.
  Box(g, 1, -w / 2 + 0.1f, 0.12f, -d / 2 + 0.15f, w / 2 - 0.1f, h * 0.5f, d / 2);
  Box(g, 1, -w / 2, 0.12f, -d / 2, w / 2, h, -d / 2 + 0.18f);
  for (float sx : {-1.0f, 1.0f}) Box(g, 1, sx * w / 2, 0.12f, -d / 2, sx * (w / 2 - 0.12f), h * 0.7f, d / 2);
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * (w / 2 - 0.08f) - 0.04f, 0, d / 2 - 0.1f, sx * (w / 2 - 0.08f) + 0.04f, 0.1f, d / 2 - 0.02f);
}

// Counters, shelves, cupboards -------------------------------------------------------------------
void Counter(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2 + 0.05f, 0, -d / 2 + 0.06f, w / 2 - 0.05f, 0.1f, d / 2 - 0.1f);  // kick
  // The body is set back from the top's edges, and the kick under it further still, so the top
  // overhangs on all sides. The panels below are placed against this body's front at d / 2 - 0.06
  // and have to move with it.
  Box(g, 0, -w / 2 + 0.03f, 0.1f, -d / 2 + 0.04f, w / 2 - 0.03f, h - 0.07f, d / 2 - 0.06f);
  Box(g, 1, -w / 2, h - 0.07f, -d / 2, w / 2, h, d / 2);  // the top
  // Panels on the front.
  const int n = std::max(2, int(w / 0.5f));
  for (int k = 0; k < n; ++k) {
    // About one panel for each 0.5 of width, and at least two. A counter 1.6 wide has three on a
    // pitch of 0.48, each 0.42 wide, with 0.06 left between them.
    const float x0 = -w / 2 + 0.08f + (w - 0.16f) * k / n, x1 = x0 + (w - 0.16f) / n - 0.06f;
    Box(g, 2, x0, 0.2f, d / 2 - 0.06f, x1, h - 0.17f, d / 2 - 0.04f);
  }
}
void KitchenCounter(G &g, float w, float h, float d) {
  Counter(g, w, h, d);
  Box(g, 0, -w * 0.35f, h, -d * 0.25f, -w * 0.05f, h + 0.03f, d * 0.2f);  // cutting board
  g.lathe(2, Vec(w * 0.25f, h, 0), {Vec2(0.12f, 0), Vec2(0.14f, 0.14f), Vec2(0.13f, 0.15f)}, 12, false);
  // A profile that runs from a radius to 0 at one height makes a flat disc. Here it is the bowl's
  // floor, 0.02 above the counter; the tub's and the well's water are made in the same way.
  g.lathe(2, Vec(w * 0.25f, h, 0), {Vec2(0.12f, 0.02f), Vec2(0, 0.02f)}, 12, false);
}
void Shelf(G &g, float w, float h, float d) {
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, 0, -d / 2, sx * (w / 2 - 0.05f), h, d / 2);
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, -d / 2 + 0.02f);
  // The loop below runs up to and including this number, so there is one board more than the
  // count. A shelf 2 high gives 4 and has boards at 0.05, 0.525, 1.0, 1.475 and 1.95.
  const int boards = std::max(2, int(h / 0.45f));
  for (int k = 0; k <= boards; ++k) {
    const float y = 0.05f + (h - 0.1f) * k / boards;
    Box(g, 0, -w / 2 + 0.05f, y, -d / 2, w / 2 - 0.05f, y + 0.04f, d / 2);
    // The uppermost board closes the shelf and carries no goods, which would stick out above the
    // look's height.
    if (k == boards) break;
    // Goods on the board: jars and boxes in the accent colours.
    const int items = std::max(2, int(w / 0.25f));
    for (int i = 0; i < items; ++i) {
      const float x = -w / 2 + 0.12f + (w - 0.24f) * (i + 0.5f) / items;
      // The remainder gives 0 to 3, so goods take 35 to 60% of the spacing and stay below the next
      // board. The pattern comes from the indices and not from chance, so a look comes out the
      // same each time it is built.
      const float ih = (h / boards) * (0.35f + 0.25f * float((i * 7 + k * 3) % 4) / 3);
      // Jars and boxes alternate along a board, and adding k shifts the order from board to board,
      // so the same kind does not stand in columns.
      if ((i + k) % 2) Cylinder(g, 1, x, y + 0.04f, 0, std::min(0.06f, d * 0.3f), ih, 8);
      else Box(g, 2, x - 0.06f, y + 0.04f, -d * 0.3f, x + 0.06f, y + 0.04f + ih * 0.8f, d * 0.3f);
    }
  }
}
void Cabinet(G &g, float w, float h, float d, int doors) {
  // The body stops 0.03 short of the front. The doors take 0.02 of that and the handles the last
  // 0.01, so nothing of them passes d / 2.
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, d / 2 - 0.03f);
  Box(g, 0, -w / 2 - 0.02f, h - 0.05f, -d / 2 - 0.02f, w / 2 + 0.02f, h, d / 2);  // cornice
  for (int k = 0; k < doors; ++k) {
    // With w = 1 and two doors the pitch is 0.45: the doors start at -0.45 and 0 and are 0.42
    // wide, which leaves 0.03 between them. The caller must ask for at least one door to get a
    // front.
    const float x0 = -w / 2 + 0.05f + (w - 0.1f) * k / doors, x1 = x0 + (w - 0.1f) / doors - 0.03f;
    Box(g, 0, x0, 0.08f, d / 2 - 0.03f, x1, h - 0.1f, d / 2 - 0.01f);
    // Even doors have the handle at their right edge and odd ones at their left, so the handles of
    // a pair meet in the middle.
    const float hx = (k % 2) ? x0 + 0.05f : x1 - 0.05f;
    Box(g, 1, hx - 0.015f, h * 0.45f, d / 2 - 0.01f, hx + 0.015f, h * 0.55f, d / 2);
  }
}
void Wardrobe(G &g, float w, float h, float d) { Cabinet(g, w, h, d, 2); }
void Larder(G &g, float w, float h, float d) {
  // The cabinet is built to 55% of the height and ends with its cornice there. The posts of the
  // rack start at the same 0.55, so the two numbers have to change together.
  Cabinet(g, w, h * 0.55f, d, 2);
  // An open rack above with jars.
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, h * 0.55f, -d / 2, sx * (w / 2 - 0.04f), h, -d / 2 + 0.08f);
  Box(g, 0, -w / 2, h * 0.78f, -d / 2, w / 2, h * 0.8f, 0);
  Box(g, 0, -w / 2, h - 0.03f, -d / 2, w / 2, h, 0);
  // The jars stand on the middle board, whose upper face is at 0.8 of the height. Being 0.12 of it
  // tall, they end at 0.92, below the board that closes the rack.
  for (int i = 0; i < 4; ++i) Cylinder(g, 2, -w * 0.35f + w * 0.23f * i, h * 0.8f, -d * 0.25f, 0.05f, h * 0.12f, 8);
}
void Dresser(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0.05f, -d / 2, w / 2, h * 0.55f, d / 2 - 0.02f);
  for (int k = 0; k < 3; ++k) {
    // The space above 0.08 is split into three. For h = 1.6 the pitch is 0.26 and a drawer 0.23
    // high, starting at 0.08, 0.34 and 0.60; the last ends at 0.83, under the body's top at 0.88.
    const float y0 = 0.08f + (h * 0.55f - 0.1f) * k / 3, y1 = y0 + (h * 0.55f - 0.1f) / 3 - 0.03f;
    Box(g, 0, -w / 2 + 0.04f, y0, d / 2 - 0.02f, w / 2 - 0.04f, y1, d / 2);
    Box(g, 1, -0.06f, (y0 + y1) / 2 - 0.015f, d / 2, 0.06f, (y0 + y1) / 2 + 0.015f, d / 2 + 0.015f);
  }
  Legs(g, 0, w, d, 0.05f, 0.05f, 0);
  // A mirror in a frame standing on it.
  Box(g, 0, -w * 0.3f, h * 0.55f, -d / 2, w * 0.3f, h, -d / 2 + 0.04f);
  // The glass lies 0.01 in front of the board behind it and is smaller on all sides, so the
  // board's edge is left showing as the frame.
  Box(g, 2, -w * 0.26f, h * 0.59f, -d / 2 + 0.04f, w * 0.26f, h * 0.96f, -d / 2 + 0.05f);
}
void Bookshelf(G &g, float w, float h, float d) {
  Shelf(g, w, h, d);
}
void Chest(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.6f, d / 2);
  // A rounded lid from slats.
  const int n = 6;
  for (int k = 0; k < n; ++k) {
    // The lid is half an ellipse over the depth, in steps of 30 degrees. Angle 0 is the back edge
    // at z = -d / 2, a quarter turn the top at h, and half a turn the front edge. Each step is one
    // slat across the whole width.
    const float a0 = Pi * k / n, a1 = Pi * (k + 1) / n;
    const float r = d / 2, y0 = h * 0.6f;
    const Vec A(-w / 2, y0 + std::sin(a0) * (h - y0), -r * std::cos(a0)), B(-w / 2, y0 + std::sin(a1) * (h - y0), -r * std::cos(a1));
    g.quad(0, A, B, Vec(w / 2, B.y, B.z), Vec(w / 2, A.y, A.z));
    // The two ends of the lid are closed by fans about the middle of the body's upper edge. The
    // left end faces -x and the right one +x, so the second triangle lists its corners in the
    // other order.
    g.triangle(0, Vec(-w / 2, y0, 0), B, A, Vec(-1, 0, 0), Vec2(0, 0), Vec2(B.z, -B.y), Vec2(A.z, -A.y));
    g.triangle(0, Vec(w / 2, y0, 0), Vec(w / 2, A.y, A.z), Vec(w / 2, B.y, B.z), Vec(1, 0, 0), Vec2(0, 0), Vec2(A.z, -A.y), Vec2(B.z, -B.y));
  }
  // The iron bands are 0.01 larger than the body in front, behind and above, which keeps their
  // faces out of the wood's.
  for (float sx : {-0.7f, 0.7f}) Box(g, 1, sx * w / 2 - 0.03f, 0, -d / 2 - 0.01f, sx * w / 2 + 0.03f, h * 0.6f + 0.01f, d / 2 + 0.01f);
  Box(g, 1, -0.05f, h * 0.4f, d / 2, 0.05f, h * 0.55f, d / 2 + 0.02f);
}
void Crate(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2 + 0.02f, 0, -d / 2 + 0.02f, w / 2 - 0.02f, h, d / 2 - 0.02f);
  // Battens along every edge of the front and back faces.
  for (float sz : {-1.0f, 1.0f}) {
    const float z0 = sz * (d / 2 - 0.03f), z1 = sz * d / 2;
    // The battens' outer faces are at d / 2, while the box itself is 0.02 smaller on each side.
    // They are 0.03 thick, so they stand out by 0.02 and are sunk into the box by 0.01.
    Box(g, 1, -w / 2, 0, z0, w / 2, 0.06f, z1);
    Box(g, 1, -w / 2, h - 0.06f, z0, w / 2, h, z1);
    for (float sx : {-1.0f, 1.0f}) Box(g, 1, sx * w / 2, 0, z0, sx * (w / 2 - 0.06f), h, z1);
    g.beam(1, Vec(-w / 2 + 0.05f, 0.05f, (z0 + z1) / 2), Vec(w / 2 - 0.05f, h - 0.05f, (z0 + z1) / 2), 0.06f, 0.03f);
  }
}
void BoxSet(G &g, float w, float h, float d) {
  Crate(g, w * 0.55f, h * 0.5f, d * 0.9f);
  // Crate builds around the origin and on the floor, so the second and third crates are made apart
  // and then moved. A scale of 1 in scaleMove leaves their sizes as they are.
  G top;
  Crate(top, w * 0.45f, h * 0.5f, d * 0.7f);
  // Half the height is what the lower crate was given, so this one stands on its lid.
  top.scaleMove(Vec(1, 1, 1), Vec(-w * 0.05f, h * 0.5f, 0));
  G side;
  Crate(side, w * 0.4f, h * 0.4f, d * 0.6f);
  side.scaleMove(Vec(1, 1, 1), Vec(w * 0.3f, 0, d * 0.1f));
  g.add(top);
  g.add(side);
}
void Sacks(G &g, float w, float h, float d) {
  // For the two lower sacks the centre's height equals the half height, so they rest on the floor.
  // The third starts at 0.44 of the height, below their tops at 0.6 and 0.56, and so sinks in
  // between them.
  g.ball(0, Vec(-w * 0.22f, h * 0.3f, 0), Vec(w * 0.28f, h * 0.3f, d * 0.45f));
  g.ball(0, Vec(w * 0.22f, h * 0.28f, d * 0.05f), Vec(w * 0.27f, h * 0.28f, d * 0.42f));
  g.ball(0, Vec(0, h * 0.72f, 0), Vec(w * 0.25f, h * 0.28f, d * 0.38f));
  g.lathe(1, Vec(0, h * 0.92f, 0), {Vec2(0.04f, 0), Vec2(0.06f, h * 0.08f)}, 8);
}

// Barrels, tubs, pots ----------------------------------------------------------------------------
std::vector<Vec2> BarrelProfile(float r, float h) {
  // Nine points from foot to top, with 82% of the radius at both ends and all of it at half
  // height: r = 0.3 gives 0.246 and 0.3. The barrel and the brewery's vat share it.
  std::vector<Vec2> p;
  for (int i = 0; i <= 8; ++i) {
    const float t = float(i) / 8;
    p.push_back(Vec2(r * (0.82f + 0.18f * std::sin(Pi * t)), h * t));
  }
  return p;
}
void Barrel(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  g.lathe(0, Vec(0, 0, 0), BarrelProfile(r, h), 16);
  // Iron hoops.
  for (float t : {0.12f, 0.3f, 0.7f, 0.88f}) {
    // This repeats the profile's curve and adds 0.008, so the hoops lie on the staves. At t = 0.3
    // and r = 0.3 the curve is at 0.290 and the hoop at 0.298. A change to the curve must be made
    // in both places, or the hoops float or vanish in the wood.
    const float rr = r * (0.82f + 0.18f * std::sin(Pi * t)) + 0.008f;
    g.lathe(1, Vec(0, h * t - 0.02f, 0), {Vec2(rr, 0), Vec2(rr, 0.04f)}, 16, false);
  }
}
void LyingBarrel(G &g, float w, float h, float d) {
  // A barrel on its side in a cradle, its tap to the front.
  G b;
  // Built upright with the depth as its height, because the turning below makes the barrel's
  // length run along z. Its thickness is 85% of the look's height.
  Barrel(b, h * 0.85f, d, h * 0.85f);
  for (G::Part &p : b.parts) {
    // Height becomes depth and depth becomes height: y from 0 to d turns into z from -d / 2 to d /
    // 2, and the axis is lifted to half the height. The underside is then at 0.075 of the height,
    // and the cradle's bars, which reach 0.2, hold it.
    for (Vec &v : p.pos) v = Vec(v.x, v.z + h * 0.5f, v.y - d / 2);
    for (Vec &n : p.nrm) n = Vec(n.x, n.z, n.y);
    // Exchanging two axes is a mirroring, which turns the triangles inside out. Exchanging two
    // corners turns them back; without it the faces would point inwards while the normals point
    // outwards.
    for (VecI &t : p.tri) std::swap(t.y, t.z);
  }
  g.add(b);
  for (float sz : {-0.3f, 0.3f}) Box(g, 2, -w / 2, 0, sz * d - 0.05f, w / 2, h * 0.2f, sz * d + 0.05f);
  Box(g, 1, -0.02f, h * 0.35f, d / 2 - 0.02f, 0.02f, h * 0.45f, d / 2);
}
void Tub(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  // One profile goes up the outside, over the rim, down the inside and along the floor to the
  // axis. That gives the wall its thickness and the tub its bottom in a single piece.
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.85f, 0), Vec2(r, h), Vec2(r * 0.92f, h), Vec2(r * 0.78f, 0.05f), Vec2(0, 0.05f)}, 16);
  // At 70% of the height the inner wall is at about 0.88 r and the outer at about 0.95 r. The
  // water's edge at 0.9 r is therefore inside the wood, and no gap shows round it.
  g.lathe(1, Vec(0, h * 0.7f, 0), {Vec2(r * 0.9f, 0), Vec2(0, 0)}, 16, false);  // water
  for (float t : {0.2f, 0.8f}) g.lathe(2, Vec(0, h * t - 0.02f, 0), {Vec2(r * (0.86f + 0.14f * t) + 0.01f, 0), Vec2(r * (0.86f + 0.14f * t) + 0.01f, 0.04f)}, 16, false);
}
void Pot(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  // After the rim the profile turns inwards and falls to the axis at 85% of the height. The mouth
  // is a shallow hollow, and the pot is not open down to its foot.
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.6f, 0), Vec2(r, h * 0.45f), Vec2(r * 0.7f, h * 0.85f), Vec2(r * 0.8f, h), Vec2(r * 0.6f, h), Vec2(0, h * 0.85f)}, 14);
}
void FlowerPot(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.6f, 0), Vec2(r * 0.8f, h * 0.4f), Vec2(r * 0.6f, h * 0.4f), Vec2(0, h * 0.35f)}, 12);
  // The leaves begin at 0.32 of the height, below the pot's rim at 0.4, so they seem to grow out
  // of it. The flowers that follow sit on the upper part of this ball, a fifth of a turn apart.
  g.ball(1, Vec(0, h * 0.62f, 0), Vec(r, h * 0.3f, r));
  for (int k = 0; k < 5; ++k) {
    const float a = 2 * Pi * k / 5;
    g.ball(2, Vec(std::cos(a) * r * 0.6f, h * 0.85f, std::sin(a) * r * 0.6f), Vec(r * 0.18f, h * 0.1f, r * 0.18f), 4, 6);
  }
}
void Jug(G &g, float w, float h, float d) {
  // The body takes 80% of the half size and leaves the rest for the handle. A jug 0.3 wide and
  // deep has a radius of 0.12, and its handle reaches out to 0.15.
  const float r = std::min(w, d) / 2 * 0.8f;
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.8f, 0), Vec2(r, h * 0.4f), Vec2(r * 0.55f, h * 0.85f), Vec2(r * 0.7f, h), Vec2(r * 0.5f, h), Vec2(0, h * 0.8f)}, 12);
  // The handle is two beams that meet at the outer point, w / 2 and 55% of the height. Both name
  // that point, so it has to be changed in both.
  g.beam(0, Vec(r * 0.6f, h * 0.8f, 0), Vec(w / 2, h * 0.55f, 0), 0.03f, 0.03f);
  g.beam(0, Vec(w / 2, h * 0.55f, 0), Vec(r * 0.95f, h * 0.3f, 0), 0.03f, 0.03f);
}
void PotsSet(G &g, float w, float h, float d) {
  // Pot and Jug build around the origin, so each piece gets a geometry of its own and is moved to
  // its place before it is added. Each is given a share of the size and keeps its own proportions
  // within it.
  G a, b, c;
  Pot(a, w * 0.45f, h, d * 0.45f);
  Jug(b, w * 0.35f, h * 0.7f, d * 0.35f);
  Pot(c, w * 0.3f, h * 0.5f, d * 0.3f);
  a.scaleMove(Vec(1, 1, 1), Vec(-w * 0.25f, 0, 0));
  b.scaleMove(Vec(1, 1, 1), Vec(w * 0.25f, 0, -d * 0.2f));
  c.scaleMove(Vec(1, 1, 1), Vec(w * 0.2f, 0, d * 0.3f));
  g.add(a);
  g.add(b);
  g.add(c);
}
void Basket(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.75f, 0), Vec2(r, h * 0.6f), Vec2(r * 0.92f, h * 0.6f), Vec2(r * 0.7f, 0.03f), Vec2(0, 0.03f)}, 14);
  for (int k = 0; k < 8; ++k) {
    // The handle is half an ellipse of eight beams. It starts at the rim at 60% of the height,
    // rises by the sine and reaches the full height in the middle, between k = 3 and k = 4.
    const float a0 = Pi * k / 8, a1 = Pi * (k + 1) / 8;
    g.beam(0, Vec(std::cos(a0) * r * 0.9f, h * 0.6f + std::sin(a0) * h * 0.4f, 0), Vec(std::cos(a1) * r * 0.9f, h * 0.6f + std::sin(a1) * h * 0.4f, 0), 0.03f, 0.03f);
  }
  // The contents are centred below the rim, but their half height takes them to 0.67 of the
  // height, so they heap up a little above it.
  g.ball(1, Vec(0, h * 0.55f, 0), Vec(r * 0.7f, h * 0.12f, r * 0.7f));
}
void Cauldron(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  // Three legs, the pot, and a fire under it.
  for (int k = 0; k < 3; ++k) {
    const float a = 2 * Pi * k / 3;
    // The legs lean inwards and end at 40% of the height and 0.6 r. The pot, which starts at 25%,
    // is already about 0.75 r wide there, so the ends are hidden in it.
    g.beam(1, Vec(std::cos(a) * r * 0.9f, 0, std::sin(a) * r * 0.9f), Vec(std::cos(a) * r * 0.6f, h * 0.4f, std::sin(a) * r * 0.6f), 0.05f, 0.05f);
  }
  g.lathe(1, Vec(0, h * 0.25f, 0), {Vec2(r * 0.3f, 0), Vec2(r * 0.9f, h * 0.2f), Vec2(r, h * 0.45f), Vec2(r * 0.85f, h * 0.7f), Vec2(r * 0.9f, h * 0.75f), Vec2(r * 0.8f, h * 0.75f), Vec2(0, h * 0.6f)}, 16);
  // The fire's top is at 0.22 of the height, just under the pot's foot at 0.25.
  g.ball(2, Vec(0, h * 0.1f, 0), Vec(r * 0.35f, h * 0.12f, r * 0.35f), 4, 8);
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.5f, 0), Vec2(r * 0.5f, 0.04f)}, 10);
  // A bail handle over the pot.
  for (int k = 0; k < 6; ++k) {
    const float a0 = Pi * k / 6, a1 = Pi * (k + 1) / 6;
    g.beam(1, Vec(std::cos(a0) * r * 0.85f, h * 0.98f - (1 - std::sin(a0)) * h * 0.22f, 0), Vec(std::cos(a1) * r * 0.85f, h * 0.98f - (1 - std::sin(a1)) * h * 0.22f, 0), 0.02f, 0.02f);
  }
}

// Fire places --------------------------------------------------------------------------------------
void Stove(G &g, float w, float h, float d) {
  // The cooking body is 45% of the height, since the height asked for is that of the chimney. The
  // plate, the pots and the fire door are all placed from this value.
  const float body = h * 0.45f;
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, body, d / 2);
  Box(g, 1, -w / 2 - 0.02f, body, -d / 2 - 0.02f, w / 2 + 0.02f, body + 0.05f, d / 2 + 0.02f);  // iron top
  // The fire door with the glow behind it.
  Box(g, 1, -w * 0.25f, body * 0.2f, d / 2, w * 0.25f, body * 0.25f, d / 2 + 0.02f);
  // The glow stands 0.005 in front of the body. In the same plane as the stone the two faces would
  // fight for the pixels.
  Box(g, 2, -w * 0.2f, body * 0.25f, d / 2 - 0.01f, w * 0.2f, body * 0.6f, d / 2 + 0.005f);
  // Two pots on the plate and the chimney up from the back.
  Cylinder(g, 1, -w * 0.2f, body + 0.05f, 0, std::min(w, d) * 0.15f, 0.12f);
  Cylinder(g, 1, w * 0.15f, body + 0.05f, d * 0.1f, std::min(w, d) * 0.12f, 0.08f);
  Box(g, 0, w / 2 - w * 0.3f, body, -d / 2, w / 2 - 0.05f, h, -d / 2 + d * 0.3f);
  Box(g, 1, w / 2 - w * 0.32f, h - 0.05f, -d / 2 - 0.02f, w / 2 - 0.03f, h, -d / 2 + d * 0.32f);
}
void Oven(G &g, float w, float h, float d) {
  // A domed stone oven on a base, its mouth to the front and a flue at the back.
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.35f, d / 2);
  const float r = std::min(w, d) / 2 * 0.95f;
  std::vector<Vec2> dome;
  // A quarter of an ellipse in steps of 15 degrees, from the full radius on the base at 0.35 of
  // the height to the axis at 0.8.
  for (int i = 0; i <= 6; ++i) dome.push_back(Vec2(r * std::cos(Pi / 2 * i / 6), h * 0.35f + (h * 0.45f) * std::sin(Pi / 2 * i / 6)));
  g.lathe(0, Vec(0, 0, 0), dome, 16);
  // The dome draws back as it rises and is about 0.9 r wide at the height of the mouth's upper
  // edge. The box reaches 0.98 r, so the glow stands out of the dome there instead of being
  // covered by it.
  Box(g, 2, -r * 0.35f, h * 0.35f, r * 0.8f, r * 0.35f, h * 0.55f, r * 0.98f);  // the glowing mouth
  Box(g, 0, -r * 0.45f, h * 0.55f, r * 0.75f, r * 0.45f, h * 0.6f, d / 2);
  Box(g, 0, -0.1f, h * 0.7f, -d / 2, 0.1f, h, -d / 2 + 0.2f);
}
void Fireplace(G &g, float w, float h, float d) {
  // A stone hearth against the wall: two cheeks, a mantel, the hood and logs with flames.
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, 0, -d / 2, sx * w * 0.3f, h * 0.55f, d / 2);
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, 0.08f, d / 2);
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.55f, -d / 2 + 0.1f);
  Box(g, 1, -w / 2 - 0.04f, h * 0.55f, -d / 2, w / 2 + 0.04f, h * 0.62f, d / 2 + 0.04f);
  // The hood's front slopes from the mantel's full width and depth to half the width and the rear
  // 30% of the depth. The box added below fills the middle up to the top, and the quads at the
  // sides close the slopes.
  g.quad(0, Vec(-w / 2, h * 0.62f, d / 2), Vec(w / 2, h * 0.62f, d / 2), Vec(w * 0.25f, h, -d / 2 + d * 0.3f), Vec(-w * 0.25f, h, -d / 2 + d * 0.3f));
  Box(g, 0, -w / 2, h * 0.62f, -d / 2, w / 2, h * 0.64f, d / 2);
  Box(g, 0, -w * 0.25f, h * 0.62f, -d / 2, w * 0.25f, h, -d / 2 + d * 0.3f);
  for (float sx : {-1.0f, 1.0f}) g.quad(0, Vec(sx * w / 2, h * 0.62f, -d / 2), Vec(sx * w / 2, h * 0.62f, d / 2), Vec(sx * w * 0.25f, h, -d / 2 + d * 0.3f), Vec(sx * w * 0.25f, h, -d / 2));
  // The two logs cross, one running forwards and the other back as they go from left to right.
  // Their axes are at 0.12 with a radius of 0.05, so they sink 0.01 into the hearth slab, whose
  // top is at 0.08.
  g.rod(1, Vec(-w * 0.2f, 0.12f, 0), Vec(w * 0.2f, 0.12f, 0.05f), 0.05f);
  g.rod(1, Vec(-w * 0.2f, 0.12f, 0.1f), Vec(w * 0.2f, 0.12f, -0.02f), 0.05f);
  g.ball(2, Vec(0, 0.28f, 0.03f), Vec(w * 0.14f, h * 0.16f, d * 0.18f), 4, 8);
}
void Grill(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.5f, d / 2);
  g.ball(2, Vec(0, h * 0.55f, 0), Vec(w * 0.35f, h * 0.08f, d * 0.35f), 3, 8);
  for (int k = 0; k < 6; ++k) {
    // Six bars need five gaps, hence the division by 5: they lie from -0.4 to 0.4 of the width,
    // 0.16 apart. At 0.7 of the height they clear the coals, which end at 0.63.
    const float x = -w * 0.4f + w * 0.8f * k / 5;
    g.rod(1, Vec(x, h * 0.7f, -d / 2), Vec(x, h * 0.7f, d / 2), 0.012f, 5);
  }
  for (float sx : {-1.0f, 1.0f}) for (float sz : {-1.0f, 1.0f}) g.rod(1, Vec(sx * w * 0.45f, h * 0.5f, sz * d * 0.45f), Vec(sx * w * 0.45f, h, sz * d * 0.45f), 0.015f, 5);
  g.rod(1, Vec(-w * 0.45f, h, 0), Vec(w * 0.45f, h, 0), 0.015f, 5);
}

// Beds -------------------------------------------------------------------------------------------
void Bed(G &g, float w, float h, float d, bool canopy, bool poor) {
  // w across, d the length; the head board at -z.
  const float frame = poor ? 0.1f : h * 0.35f, mat = poor ? 0.12f : 0.16f;
  // A good bed stands on a frame with legs, a head and a foot. A poor one is a flat box 0.1 high
  // whatever height is asked for, so the mattress and what lies on it start from `frame` in both
  // cases.
  if (!poor) {
    Box(g, 0, -w / 2, frame - 0.12f, -d / 2, w / 2, frame, d / 2);
    Legs(g, 0, w, d, frame, 0.08f, 0);
    // With a canopy the height belongs to the corner posts, so the head board stops at 60% of it;
    // otherwise the board is the tallest part and takes it all.
    Box(g, 0, -w / 2, 0, -d / 2, w / 2, canopy ? h * 0.6f : h, -d / 2 + 0.06f);   // head
    Box(g, 0, -w / 2, 0, d / 2 - 0.06f, w / 2, frame + 0.25f, d / 2);             // foot
  } else {
    Box(g, 0, -w / 2, 0, -d / 2, w / 2, frame, d / 2);  // straw pallet
  }
  Box(g, 2, -w / 2 + 0.05f, frame, -d / 2 + 0.06f, w / 2 - 0.05f, frame + mat, d / 2 - 0.06f);  // mattress
  // The blanket leaves the first 30% of the length free for the pillow. In a bed 2 long it starts
  // 0.6 from the head, and the pillow lies between 0.08 and 0.36.
  Box(g, 1, -w / 2 + 0.03f, frame + mat, -d / 2 + d * 0.3f, w / 2 - 0.03f, frame + mat + 0.04f, d / 2 - 0.05f);  // blanket
  g.ball(2, Vec(0, frame + mat + 0.05f, -d / 2 + 0.22f), Vec(w * 0.32f, 0.07f, 0.14f), 4, 8);  // pillow
  if (canopy) {
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, 0, sz * d / 2, sx * (w / 2 - 0.07f), h, sz * (d / 2 - 0.07f));
    // The cloth of the canopy hangs just under the tops of the posts. The curtains reach from its
    // lower edge down to 0.45 of the height, and 0.3 forwards from the head.
    Box(g, 1, -w / 2, h - 0.15f, -d / 2, w / 2, h - 0.05f, d / 2);
    for (float sx : {-1.0f, 1.0f}) Box(g, 1, sx * w / 2, h * 0.45f, -d / 2, sx * (w / 2 - 0.02f), h - 0.15f, -d / 2 + 0.3f);
  }
}
// The table of looks holds functions of one signature, so each kind of bed gets a function that
// fixes the two flags.
void BedStandard(G &g, float w, float h, float d) { Bed(g, w, h, d, false, false); }
void BedFancy(G &g, float w, float h, float d) { Bed(g, w, h, d, true, false); }
void BedPoor(G &g, float w, float h, float d) { Bed(g, w, h, d, false, true); }
void Bathtub(G &g, float w, float h, float d) {
  // An oval wooden tub with water.
  G t;
  // The tub is made one unit high and one across, with heights and radii as fractions. Stretching
  // it by w, h and d at the end makes it oval, which a lathe cannot do by itself.
  t.lathe(0, Vec(0, 0, 0), {Vec2(0.42f, 0), Vec2(0.5f, 1), Vec2(0.45f, 1), Vec2(0.38f, 0.08f), Vec2(0, 0.08f)}, 18);
  t.lathe(1, Vec(0, 0.75f, 0), {Vec2(0.46f, 0), Vec2(0, 0)}, 18, false);
  t.lathe(2, Vec(0, 0.2f, 0), {Vec2(0.46f, 0), Vec2(0.46f, 0.06f)}, 18, false);
  t.lathe(2, Vec(0, 0.8f, 0), {Vec2(0.5f, 0), Vec2(0.5f, 0.06f)}, 18, false);
  t.scaleMove(Vec(w, h, d), Vec(0, 0, 0));
  // This replaces what g held, where other builders add to it. That works because BuildLook passes
  // an empty geometry; called as a part of a larger look it would wipe out what was built before.
  g = t;
}

// Lights ---------------------------------------------------------------------------------------------
void CandleStand(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  // Foot, stem and dish in one profile that ends at 75% of the height. The middle candle starts at
  // that height, so the two values belong together.
  g.lathe(1, Vec(0, 0, 0), {Vec2(r, 0), Vec2(r * 0.8f, 0.03f), Vec2(r * 0.15f, 0.05f), Vec2(r * 0.12f, h * 0.7f), Vec2(r * 0.6f, h * 0.72f), Vec2(r * 0.5f, h * 0.75f)}, 10);
  Candle(g, 0, h * 0.75f, 0, h * 0.18f);
  // Two arms with candles are added above a width of 0.3, which makes three flames; at 0.3 or less
  // there is just the one in the middle.
  if (w > 0.3f)
    for (float sx : {-1.0f, 1.0f}) {
      g.beam(1, Vec(0, h * 0.55f, 0), Vec(sx * w * 0.4f, h * 0.62f, 0), 0.02f, 0.02f);
      Candle(g, sx * w * 0.4f, h * 0.62f, 0, h * 0.15f);
    }
}
void Lantern(G &g, float w, float h, float d) {
  Box(g, 1, -w / 2, 0, -d / 2, w / 2, h * 0.08f, d / 2);
  Box(g, 1, -w / 2, h * 0.72f, -d / 2, w / 2, h * 0.8f, d / 2);
  for (float sx : {-1.0f, 1.0f}) for (float sz : {-1.0f, 1.0f}) Box(g, 1, sx * w / 2, 0, sz * d / 2, sx * (w / 2 - 0.02f), h * 0.8f, sz * (d / 2 - 0.02f));
  g.ball(2, Vec(0, h * 0.4f, 0), Vec(w * 0.3f, h * 0.25f, d * 0.3f), 4, 8);
  // The roof's cone starts on the upper plate at 0.8 of the height and ends at 0.95. The short
  // tube on top starts at 0.92, inside the cone, so it does not hang free.
  g.lathe(1, Vec(0, h * 0.8f, 0), {Vec2(w * 0.5f, 0), Vec2(0, h * 0.15f)}, 8, false);
  g.lathe(1, Vec(0, h * 0.92f, 0), {Vec2(0.02f, 0), Vec2(0.02f, h * 0.08f)}, 6);
}
void Torch(G &g, float w, float h, float d) {
  Box(g, 1, -w * 0.3f, h * 0.4f, -d / 2, w * 0.3f, h * 0.55f, -d / 2 + 0.03f);  // bracket on the wall
  // The shaft leans away from the wall at -d / 2: its foot is 0.05 in front of the wall and its
  // upper end at 0.2 of the depth, where the flame is put.
  g.beam(0, Vec(0, h * 0.3f, -d / 2 + 0.05f), Vec(0, h * 0.8f, d * 0.2f), 0.05f, 0.05f);
  g.ball(2, Vec(0, h * 0.88f, d * 0.25f), Vec(w * 0.4f, h * 0.12f, d * 0.3f), 4, 8);
}
void Lamppost(G &g, float w, float h, float d) {
  Box(g, 0, -w * 0.3f, 0, -d * 0.3f, w * 0.3f, 0.1f, d * 0.3f);
  Box(g, 0, -0.05f, 0, -0.05f, 0.05f, h * 0.85f, 0.05f);
  g.beam(0, Vec(0, h * 0.8f, 0), Vec(w * 0.45f, h * 0.85f, 0), 0.05f, 0.05f);
  G l;
  // The lantern is built on the floor at a fifth of the post's height and then lifted to 0.62. Its
  // top comes to 0.82, below the arm, which is at about 0.84 above it.
  Lantern(l, w * 0.25f, h * 0.2f, d * 0.25f);
  l.scaleMove(Vec(1, 1, 1), Vec(w * 0.38f, h * 0.62f, 0));
  g.add(l);
}
void Chandelier(G &g, float w, float h, float d) {
  // A ring of candles hanging on chains from the top of its height.
  const float r = std::min(w, d) / 2, y = h * 0.2f;
  const int n = 8;
  for (int k = 0; k < n; ++k) {
    const float a0 = 2 * Pi * k / n, a1 = 2 * Pi * (k + 1) / n;
    g.beam(0, Vec(std::cos(a0) * r * 0.9f, y, std::sin(a0) * r * 0.9f), Vec(std::cos(a1) * r * 0.9f, y, std::sin(a1) * r * 0.9f), 0.06f, 0.05f);
    // Every second of the eight corners carries a candle and a chain, so there are four of each.
    // The chains all run to one point in the middle at full height.
    if (k % 2 == 0) {
      Candle(g, std::cos(a0) * r * 0.9f, y + 0.025f, std::sin(a0) * r * 0.9f, h * 0.12f);
      g.rod(1, Vec(std::cos(a0) * r * 0.9f, y, std::sin(a0) * r * 0.9f), Vec(0, h, 0), 0.008f, 4);
    }
  }
  g.ball(1, Vec(0, y, 0), Vec(0.06f, 0.06f, 0.06f), 3, 6);
}

// Wall hangings and flat things ---------------------------------------------------------------
void Painting(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, d / 2 - 0.01f);  // frame
  // The layers are told apart by small steps in z: the picture ends 0.01 in front of the frame's
  // board, and the ground painted on it another 0.002 further. A step left out would make two
  // faces share a plane.
  Box(g, 1, -w / 2 + 0.06f, 0.06f, d / 2 - 0.015f, w / 2 - 0.06f, h - 0.06f, d / 2);
  // A few strokes: sky, ground and a figure in the picture.
  Box(g, 2, -w / 2 + 0.06f, 0.06f, d / 2 - 0.012f, w / 2 - 0.06f, h * 0.4f, d / 2 + 0.002f);
  g.ball(2, Vec(w * 0.1f, h * 0.55f, d / 2), Vec(w * 0.1f, h * 0.15f, 0.004f), 3, 8);
}
void Tapestry(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, h - 0.05f, -d / 2, w / 2, h, d / 2);  // rod
  // The cloth hangs in folds.
  const int folds = 8;
  for (int k = 0; k < folds; ++k) {
    const float x0 = -w / 2 + 0.03f + (w - 0.06f) * k / folds, x1 = -w / 2 + 0.03f + (w - 0.06f) * (k + 1) / folds;
    // Even folds run from front to back and odd ones from back to front. The end of one is then
    // the start of the next, and the cloth zigzags without gaps: 0.1 d, -0.3 d, 0.1 d and so on.
    const float z0 = (k % 2) ? -d * 0.3f : d * 0.1f, z1 = (k % 2) ? d * 0.1f : -d * 0.3f;
    g.quad(1, Vec(x0, 0.05f, z0), Vec(x1, 0.05f, z1), Vec(x1, h - 0.05f, z1), Vec(x0, h - 0.05f, z0));
  }
  // A band of a second colour across it.
  Box(g, 2, -w / 2 + 0.05f, h * 0.45f, d * 0.12f, w / 2 - 0.05f, h * 0.6f, d * 0.16f);
}
void Banner(G &g, float w, float h, float d) {
  // A flag on a pole with a cross bar, standing on a foot.
  Box(g, 0, -w * 0.3f, 0, -d / 2, w * 0.3f, 0.06f, d / 2);
  Box(g, 0, -0.03f, 0, -0.03f, 0.03f, h, 0.03f);
  Box(g, 0, -w / 2, h * 0.92f, -0.02f, w / 2, h * 0.95f, 0.02f);
  // The cloth is two sheets, on the front and the back face of the pole. The second lists its
  // corners in the opposite order, so each sheet faces outwards.
  g.quad(1, Vec(-w * 0.45f, h * 0.92f, 0.03f), Vec(w * 0.45f, h * 0.92f, 0.03f), Vec(w * 0.45f, h * 0.35f, 0.03f), Vec(-w * 0.45f, h * 0.35f, 0.03f));
  g.quad(1, Vec(-w * 0.45f, h * 0.92f, -0.03f), Vec(-w * 0.45f, h * 0.35f, -0.03f), Vec(w * 0.45f, h * 0.35f, -0.03f), Vec(w * 0.45f, h * 0.92f, -0.03f));
  g.ball(2, Vec(0, h * 0.65f, 0.035f), Vec(w * 0.15f, h * 0.08f, 0.005f), 3, 8);
}
void WallBanner(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, h - 0.04f, -d / 2, w / 2, h, d / 2);
  g.quad(1, Vec(-w * 0.45f, h - 0.04f, d * 0.2f), Vec(w * 0.45f, h - 0.04f, d * 0.2f), Vec(w * 0.45f, h * 0.15f, d * 0.2f), Vec(-w * 0.45f, h * 0.15f, d * 0.2f));
  // The cloth's pointed end, from 15% of the height to the floor line. The normal towards +z and
  // the texture's corners are given by hand here.
  g.triangle(1, Vec(-w * 0.45f, h * 0.15f, d * 0.2f), Vec(w * 0.45f, h * 0.15f, d * 0.2f), Vec(0, 0, d * 0.2f), Vec(0, 0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 1));
  g.ball(2, Vec(0, h * 0.55f, d * 0.22f), Vec(w * 0.18f, w * 0.18f, 0.005f), 3, 8);
}
void Shield(G &g, float w, float h, float d) {
  // A heater shield: flat top, pointed bottom, a boss and a band.
  const int n = 8;
  std::vector<Vec> rim;
  for (int k = 0; k <= n; ++k) {
    const float t = float(k) / n;
    // The right half of the rim, a quarter of an ellipse from (w / 2, 0.55 h) at k = 0 down to the
    // tip at (0, 0) at k = n. The left half is made below by turning the sign of x.
    rim.push_back(Vec(w / 2 * std::cos(t * Pi / 2), h * 0.55f * (1 - std::sin(t * Pi / 2)), 0));
  }
  for (int k = 0; k < n; ++k) {
    for (float side : {1.0f, -1.0f}) {
      const Vec a(side * rim[size_t(k)].x, rim[size_t(k)].y, d / 2), b(side * rim[size_t(k + 1)].x, rim[size_t(k + 1)].y, d / 2);
      g.quad(0, Vec(0, h, d / 2), Vec(0, b.y, d / 2), b, a);
    }
  }
  Box(g, 0, -w / 2, h * 0.55f, -d / 2, w / 2, h, d / 2);
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.55f, 0);
  Box(g, 1, -w * 0.08f, h * 0.05f, d / 2, w * 0.08f, h * 0.95f, d / 2 + 0.01f);
  g.ball(2, Vec(0, h * 0.6f, d / 2 + 0.01f), Vec(w * 0.14f, w * 0.14f, 0.03f), 4, 8);
}
void Trophy(G &g, float w, float h, float d) {
  g.lathe(0, Vec(0, h * 0.2f, -d / 2), {Vec2(w * 0.25f, 0), Vec2(w * 0.25f, 0.03f)}, 10);
  G head;
  head.ball(1, Vec(0, h * 0.35f, -d / 2 + d * 0.4f), Vec(w * 0.14f, h * 0.15f, d * 0.4f), 5, 8);
  g.ball(1, Vec(0, h * 0.35f, -d / 2 + d * 0.4f), Vec(w * 0.14f, h * 0.15f, d * 0.4f), 5, 8);
  for (float sx : {-1.0f, 1.0f}) {
    // Each antler is a beam, its tip and a side branch. The tip starts where the beam ends, and
    // the branch starts at 0.25 w and 0.72 h, a point that lies on the beam, so moving the beam
    // means moving both.
    g.beam(2, Vec(sx * w * 0.08f, h * 0.45f, -d / 2 + d * 0.3f), Vec(sx * w * 0.3f, h * 0.8f, -d / 2 + d * 0.25f), 0.03f, 0.03f);
    g.beam(2, Vec(sx * w * 0.3f, h * 0.8f, -d / 2 + d * 0.25f), Vec(sx * w * 0.5f, h, -d / 2 + d * 0.2f), 0.025f, 0.025f);
    g.beam(2, Vec(sx * w * 0.25f, h * 0.72f, -d / 2 + d * 0.25f), Vec(sx * w * 0.15f, h * 0.95f, -d / 2 + d * 0.2f), 0.02f, 0.02f);
  }
  Box(g, 0, -w * 0.3f, 0, -d / 2, w * 0.3f, h * 0.6f, -d / 2 + 0.03f);
}
void Rug(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, d / 2);
  // Each layer rises 0.003 above the one below so that their faces do not share a plane. A rug 2
  // wide shows a border of 0.12, then a band of 0.1, then an inner field 1.56 wide.
  Box(g, 1, -w / 2 + 0.12f, h, -d / 2 + 0.12f, w / 2 - 0.12f, h + 0.003f, d / 2 - 0.12f);
  Box(g, 0, -w / 2 + 0.22f, h + 0.003f, -d / 2 + 0.22f, w / 2 - 0.22f, h + 0.006f, d / 2 - 0.22f);
}
void Pelt(G &g, float w, float h, float d) {
  // A hide lying flat: a body with four limbs and a head.
  g.ball(0, Vec(0, h / 2, 0), Vec(w * 0.3f, h / 2, d * 0.35f), 3, 10);
  // The limbs' centres at 0.38 and half widths of 0.12 add up to 0.5, so they end exactly at the
  // sides. The head reaches the front edge in the same way, with 0.42 and 0.08 of the depth.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) g.ball(0, Vec(sx * w * 0.38f, h / 2, sz * d * 0.3f), Vec(w * 0.12f, h / 2, d * 0.08f), 2, 6);
  g.ball(0, Vec(0, h / 2, d * 0.42f), Vec(w * 0.12f, h / 2, d * 0.08f), 2, 6);
}
void Web(G &g, float w, float h, float d) {
  // Threads out from a corner and rings across them.
  const Vec c(-w / 2, h, -d / 2 + 0.01f);
  for (int k = 0; k <= 5; ++k) {
    // Six threads spread over a quarter turn: k = 0 hangs straight down from the corner and k = 5
    // runs along the top.
    const float a = Pi / 2 * k / 5;
    g.beam(0, c, c + Vec(std::sin(a) * w, -std::cos(a) * h, 0), 0.012f, 0.004f);
  }
  for (int ring = 1; ring <= 4; ++ring)
    for (int k = 0; k < 5; ++k) {
      // The rings join neighbouring threads at a quarter, a half, three quarters and all of their
      // length. They use the same angles as the threads, so their ends meet them.
      const float r = ring / 4.0f, a0 = Pi / 2 * k / 5, a1 = Pi / 2 * (k + 1) / 5;
      g.beam(0, c + Vec(std::sin(a0) * w * r, -std::cos(a0) * h * r, 0), c + Vec(std::sin(a1) * w * r, -std::cos(a1) * h * r, 0), 0.008f, 0.004f);
    }
  // A sliver in the lower corner that spans the whole depth. It makes the bounds as deep as d, so
  // fitting the look does not have to stretch the thin threads to fill it.
  Box(g, 0, -w / 2, 0, -d / 2, -w / 2 + 0.01f, 0.01f, d / 2);
}
void Chain(G &g, float w, float h, float d) {
  // One link for about each 0.08 of height and at least three. A chain 1 long has 12, each 0.07
  // high on a pitch of 0.083.
  const int links = std::max(3, int(h / 0.08f));
  for (int k = 0; k < links; ++k) {
    const float y = h * (k + 0.5f) / links;
    // Odd links lie across z and even ones across x, so neighbours are turned a quarter against
    // each other.
    if (k % 2) Box(g, 0, -0.005f, y - 0.035f, -d / 2, 0.005f, y + 0.035f, d / 2);
    else Box(g, 0, -w / 2, y - 0.035f, -0.005f, w / 2, y + 0.035f, 0.005f);
  }
}
void WallShelf(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, -d / 2 + 0.02f);
  Box(g, 0, -w / 2, h * 0.5f, -d / 2, w / 2, h * 0.55f, d / 2);
  for (int i = 0; i < 4; ++i) {
    const float x = -w * 0.35f + w * 0.23f * i;
    if (i % 2) Cylinder(g, 1, x, h * 0.55f, 0, 0.05f, h * 0.3f, 8);
    else g.lathe(2, Vec(x, h * 0.55f, 0), {Vec2(0.04f, 0), Vec2(0.06f, h * 0.2f), Vec2(0.03f, h * 0.35f)}, 8);
    // A hook under each jar, leaning a little out from the back board; it shares the jar's x.
    g.rod(2, Vec(x, h * 0.45f, -d / 2 + 0.02f), Vec(x, h * 0.1f, -d / 2 + 0.04f), 0.012f, 4);
  }
}

// Outside ----------------------------------------------------------------------------------------
void Fence(G &g, float w, float h, float d) {
  // At least two posts, because the spacing below divides by posts - 1. A fence 2 wide has four of
  // them, 0.64 apart; one 0.5 wide would count a single post and is raised to two.
  const int posts = std::max(2, int(w / 0.6f) + 1);
  for (int k = 0; k < posts; ++k) {
    const float x = -w / 2 + 0.04f + (w - 0.08f) * k / (posts - 1);
    Box(g, 0, x - 0.04f, 0, -d / 2, x + 0.04f, h, d / 2);
  }
  for (float y : {0.3f, 0.7f}) Box(g, 0, -w / 2, h * y - 0.04f, -d * 0.2f, w / 2, h * y + 0.04f, d * 0.2f);
}
void Post(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.95f, d / 2);
  // A cone turned with four sides is a small pyramid, the cap of the post.
  g.lathe(0, Vec(0, h * 0.95f, 0), {Vec2(std::min(w, d) / 2, 0), Vec2(0, h * 0.05f)}, 4, false);
}
void Column(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.06f, d / 2);
  Box(g, 0, -w / 2, h * 0.94f, -d / 2, w / 2, h, d / 2);
  // The shaft starts on the foot plate at 0.06 of the height and is 0.88 long, so it ends at 0.94,
  // where the head plate begins. It narrows to 0.62 r and widens again under the plate.
  g.lathe(0, Vec(0, h * 0.06f, 0), {Vec2(r * 0.85f, 0), Vec2(r * 0.7f, h * 0.44f), Vec2(r * 0.62f, h * 0.86f), Vec2(r * 0.85f, h * 0.88f)}, 14);
}
void Sign(G &g, float w, float h, float d) {
  Box(g, 0, -0.04f, 0, -0.04f, 0.04f, h, 0.04f);
  Box(g, 0, -0.04f, h * 0.9f, -0.03f, w / 2, h * 0.95f, 0.03f);
  Box(g, 1, 0, h * 0.45f, -d / 2, w / 2, h * 0.85f, d / 2);
  g.ball(2, Vec(w / 4, h * 0.65f, d / 2), Vec(w * 0.12f, h * 0.1f, 0.01f), 3, 8);
  // The board hangs on the right half alone. The foot reaches out to -w / 2 on the left, which
  // makes the bounds as wide as w and keeps the post in their middle when the look is fitted.
  Box(g, 0, -w / 2, 0, -d / 2, w * 0.1f, 0.06f, d / 2);
}
void Board(G &g, float w, float h, float d) {
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w * 0.45f - 0.04f, 0, -0.04f, sx * w * 0.45f + 0.04f, h, 0.04f);
  Box(g, 0, -w / 2, h * 0.35f, -d / 2, w / 2, h * 0.9f, d / 2);
  Box(g, 0, -w / 2 - 0.05f, h * 0.9f, -d / 2 - 0.05f, w / 2 + 0.05f, h * 0.95f, d / 2 + 0.05f);
  for (int k = 0; k < 4; ++k) {
    // The notes stand in turn at 0.5 and 0.62 of the height, so they do not form a straight row.
    const float x = -w * 0.35f + w * 0.22f * k, y = h * (0.5f + 0.12f * (k % 2));
    Box(g, 1, x - 0.08f, y, d / 2, x + 0.08f, y + 0.18f, d / 2 + 0.005f);
  }
}
void Hay(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, d / 2);
  // The cords are boxes right round the bale, 0.005 larger than it on each side, so just a thin
  // band shows.
  for (float x : {-0.25f, 0.25f}) Box(g, 1, x * w - 0.015f, -0.005f, -d / 2 - 0.005f, x * w + 0.015f, h + 0.005f, d / 2 + 0.005f);
}
void Cart(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, h * 0.4f, -d * 0.35f, w / 2, h * 0.45f, d / 2);
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, h * 0.45f, -d * 0.35f, sx * (w / 2 - 0.04f), h * 0.75f, d / 2);
  Box(g, 0, -w / 2, h * 0.45f, d / 2 - 0.04f, w / 2, h * 0.75f, d / 2);
  for (float sx : {-1.0f, 1.0f}) {
    G wheel;
    wheel.lathe(1, Vec(0, 0, 0), {Vec2(h * 0.35f, 0), Vec2(h * 0.35f, 0.06f)}, 16);
    for (G::Part &p : wheel.parts) {
      // The wheel is lathed lying flat, then x and y change places so that its axis runs across
      // the cart. The lathe's height of 0.06 becomes its thickness: on the right it spans w / 2 +
      // 0.02 to w / 2 + 0.08, and the extra -0.06 on the left makes that side its mirror image.
      // Its radius is also its centre's height, so it stands on the floor.
      for (Vec &v : p.pos) v = Vec(v.y + sx * (w / 2 + 0.02f) - (sx < 0 ? 0.06f : 0), v.x + h * 0.35f, v.z + d * 0.05f);
      for (Vec &n : p.nrm) n = Vec(n.y, n.x, n.z);
      // As with the lying barrel, exchanging two axes mirrors the wheel, and exchanging two
      // corners turns its faces out again.
      for (VecI &t : p.tri) std::swap(t.y, t.z);
    }
    g.add(wheel);
  }
  for (float sx : {-0.3f, 0.3f}) g.beam(0, Vec(sx * w, h * 0.42f, -d * 0.35f), Vec(sx * w * 0.5f, h * 0.3f, -d / 2), 0.05f, 0.05f);
  g.ball(2, Vec(0, h * 0.72f, d * 0.1f), Vec(w * 0.35f, h * 0.12f, d * 0.35f), 3, 8);
}
void Wheel(G &g, float w, float h, float d) {
  // A cart wheel standing on its rim.
  const float r = h / 2;
  for (int k = 0; k < 16; ++k) {
    const float a0 = 2 * Pi * k / 16, a1 = 2 * Pi * (k + 1) / 16;
    // The rim is sixteen beams on a circle at 0.92 r about a centre at height r. With h = 1 that
    // is 0.46, and half the beam's thickness of 0.08 brings the outer edge to 0.5, so the wheel
    // touches the floor.
    g.beam(0, Vec(std::cos(a0) * r * 0.92f, r + std::sin(a0) * r * 0.92f, 0), Vec(std::cos(a1) * r * 0.92f, r + std::sin(a1) * r * 0.92f, 0), 0.08f, d * 0.8f);
  }
  for (int k = 0; k < 6; ++k) {
    const float a = Pi * k / 3;
    g.beam(0, Vec(0, r, 0), Vec(std::cos(a) * r * 0.88f, r + std::sin(a) * r * 0.88f, 0), 0.04f, 0.04f);
  }
  g.rod(1, Vec(0, r, -d / 2), Vec(0, r, d / 2), r * 0.15f, 8);
  (void)w;
}
void Garden(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h * 0.3f, d / 2);
  Box(g, 1, -w / 2 + 0.05f, h * 0.3f, -d / 2 + 0.05f, w / 2 - 0.05f, h * 0.34f, d / 2 - 0.05f);
  // Six plants in three columns and two rows. They start at 0.25 of the height, below the soil's
  // surface at 0.34, so none floats.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) g.ball(2, Vec(-w * 0.3f + w * 0.3f * i, h * 0.55f, -d * 0.2f + d * 0.4f * j), Vec(w * 0.12f, h * 0.3f, d * 0.15f), 4, 8);
}
void Stump(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  g.lathe(0, Vec(0, 0, 0), {Vec2(r, 0), Vec2(r * 0.8f, h * 0.2f), Vec2(r * 0.75f, h)}, 12);
  for (int k = 0; k < 4; ++k) {
    // Four roots a quarter turn apart; the added 0.4 radians keeps them off the axes so that they
    // look less regular.
    const float a = Pi / 2 * k + 0.4f;
    g.beam(0, Vec(std::cos(a) * r * 0.6f, h * 0.15f, std::sin(a) * r * 0.6f), Vec(std::cos(a) * r, 0, std::sin(a) * r), 0.08f, 0.06f);
  }
  g.lathe(1, Vec(0, h, 0), {Vec2(r * 0.74f, 0), Vec2(0, 0)}, 12, false);
}
void Hut(G &g, float w, float h, float d) {
  // Walls of boards and a pitched roof with a door in front.
  const float wall = h * 0.6f;
  Box(g, 0, -w / 2 + 0.05f, 0, -d / 2 + 0.05f, w / 2 - 0.05f, wall, d / 2 - 0.05f);
  Box(g, 2, -w * 0.15f, 0, d / 2 - 0.05f, w * 0.15f, wall * 0.85f, d / 2 - 0.02f);
  // Each slope is drawn here and again in the next loop with its corners in the opposite order.
  // The roof is a sheet without thickness, and this gives it faces for both above and below.
  for (float sz : {-1.0f, 1.0f})
    g.quad(1, Vec(-w / 2, wall, sz * d / 2), Vec(w / 2, wall, sz * d / 2), Vec(w / 2, h, 0), Vec(-w / 2, h, 0));
  for (float sz : {-1.0f, 1.0f})
    g.quad(1, Vec(-w / 2, wall, sz * d / 2), Vec(-w / 2, h, 0), Vec(w / 2, h, 0), Vec(w / 2, wall, sz * d / 2));
  // The gables close the space between the walls and the roof. They stand 0.05 inside the roof's
  // edge and their peak is 0.05 below the ridge, so they do not pierce the slopes.
  for (float sx : {-1.0f, 1.0f})
    g.triangle(0, Vec(sx * (w / 2 - 0.05f), wall, -d / 2 + 0.05f), Vec(sx * (w / 2 - 0.05f), wall, d / 2 - 0.05f), Vec(sx * (w / 2 - 0.05f), h - 0.05f, 0), Vec(sx, 0, 0), Vec2(0, 0), Vec2(d, 0), Vec2(d / 2, -h));
}
void Outhouse(G &g, float w, float h, float d) {
  Hut(g, w, h, d);
  Box(g, 2, -0.05f, h * 0.45f, d / 2 - 0.019f, 0.05f, h * 0.52f, d / 2);  // the moon in the door
}
void Coop(G &g, float w, float h, float d) {
  // The legs take 30% of the height and the hut, built on the floor and then lifted, the other
  // 70%.
  Legs(g, 0, w, d, h * 0.3f, 0.06f, 0);
  G hut;
  Hut(hut, w, h * 0.7f, d);
  hut.scaleMove(Vec(1, 1, 1), Vec(0, h * 0.3f, 0));
  g.add(hut);
  // The ramp's foot is 0.3 in front of the depth asked for, so the bounds are deeper than d until
  // BuildLook fits the look.
  g.beam(0, Vec(0, 0, d / 2 + 0.3f), Vec(0, h * 0.3f, d / 2 - 0.02f), 0.2f, 0.03f);
}
void Beehive(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  Legs(g, 1, w, d, h * 0.3f, 0.05f, 0.05f);
  Box(g, 1, -w / 2, h * 0.3f, -d / 2, w / 2, h * 0.34f, d / 2);
  std::vector<Vec2> skep;
  // The last point is forced to radius 0, because the cosine of a quarter turn in single precision
  // is a hair off zero and the dome has to close on the axis.
  for (int i = 0; i <= 6; ++i) skep.push_back(Vec2(r * std::cos(Pi / 2 * i / 6) * (i < 6 ? 1 : 0), h * 0.34f + h * 0.66f * std::sin(Pi / 2 * i / 6)));
  g.lathe(0, Vec(0, 0, 0), skep, 14);
  Box(g, 2, -0.04f, h * 0.36f, r * 0.92f, 0.04f, h * 0.42f, r);
}
void Well(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2 * 0.8f;
  g.lathe(0, Vec(0, 0, 0), {Vec2(r, 0), Vec2(r, h * 0.35f), Vec2(r * 0.8f, h * 0.35f), Vec2(r * 0.8f, 0.05f), Vec2(0, 0.05f)}, 16);
  // The water has the same radius as the inner wall, 0.8 r, and lies at 0.2 of the height, under
  // the wall's upper edge at 0.35.
  g.lathe(2, Vec(0, h * 0.2f, 0), {Vec2(r * 0.8f, 0), Vec2(0, 0)}, 16, false);
  for (float sx : {-1.0f, 1.0f}) Box(g, 1, sx * r - 0.05f, h * 0.3f, -0.05f, sx * r + 0.05f, h * 0.8f, 0.05f);
  g.rod(1, Vec(-r, h * 0.6f, 0), Vec(r, h * 0.6f, 0), 0.05f);
  // As on the hut, the roof is drawn twice with opposite corner orders, because it is also seen
  // from below.
  for (float sz : {-1.0f, 1.0f})
    g.quad(1, Vec(-w / 2, h * 0.78f, sz * d / 2), Vec(w / 2, h * 0.78f, sz * d / 2), Vec(w / 2, h, 0), Vec(-w / 2, h, 0));
  for (float sz : {-1.0f, 1.0f})
    g.quad(1, Vec(-w / 2, h * 0.78f, sz * d / 2), Vec(-w / 2, h, 0), Vec(w / 2, h, 0), Vec(w / 2, h * 0.78f, sz * d / 2));
}
void Trellis(G &g, float w, float h, float d) {
  // One loop makes both directions: five uprights from edge to edge and five bars from the floor
  // to the top. The outer ones stand half over the edge, by 0.02.
  for (int k = 0; k <= 4; ++k) {
    const float x = -w / 2 + w * k / 4;
    Box(g, 0, x - 0.02f, 0, -0.02f, x + 0.02f, h, 0.02f);
    const float y = h * k / 4;
    Box(g, 0, -w / 2, y - 0.02f, -0.02f, w / 2, y + 0.02f, 0.02f);
  }
  // The leaves' heights follow k % 3: 0.3, 0.42, 0.54, 0.3 and 0.42 of the height, which breaks up
  // the row.
  for (int k = 0; k < 5; ++k) g.ball(1, Vec(-w * 0.4f + w * 0.2f * k, h * (0.3f + 0.12f * (k % 3)), 0.04f), Vec(w * 0.14f, h * 0.16f, d * 0.4f), 4, 8);
}
void Anvil(G &g, float w, float h, float d) {
  Box(g, 1, -w * 0.2f, 0, -d * 0.3f, w * 0.2f, h * 0.5f, d * 0.3f);  // block
  Box(g, 0, -w * 0.12f, h * 0.5f, -d * 0.2f, w * 0.12f, h * 0.7f, d * 0.2f);
  Box(g, 0, -w * 0.3f, h * 0.7f, -d / 2, w * 0.3f, h, d * 0.25f);
  g.lathe(0, Vec(0, h * 0.7f, d * 0.25f), {Vec2(w * 0.15f, 0), Vec2(0.01f, h * 0.3f)}, 8);
}
void Bush(G &g, float w, float h, float d) {
  g.ball(0, Vec(0, h * 0.45f, 0), Vec(w * 0.45f, h * 0.45f, d * 0.45f), 6, 10);
  g.ball(0, Vec(-w * 0.2f, h * 0.65f, d * 0.1f), Vec(w * 0.28f, h * 0.35f, d * 0.3f), 5, 8);
  g.ball(0, Vec(w * 0.2f, h * 0.6f, -d * 0.1f), Vec(w * 0.3f, h * 0.4f, d * 0.3f), 5, 8);
  // Five berries, each 1.3 radians further round, which is a little more than a fifth of a turn,
  // at three different heights.
  for (int k = 0; k < 5; ++k) g.ball(1, Vec(std::cos(k * 1.3f) * w * 0.35f, h * (0.45f + 0.1f * (k % 3)), std::sin(k * 1.3f) * d * 0.35f + 0.05f), Vec(0.04f, 0.04f, 0.04f), 3, 5);
}
void Vat(G &g, float w, float h, float d) {
  // The brewery: a big vat on a brick base, a copper kettle and pipes.
  Box(g, 2, -w / 2, 0, -d / 2, w / 2, h * 0.2f, d / 2);
  // The vat stands on the base at 0.2 of the height and uses the barrel's profile. The smaller of
  // the two limits for its radius keeps it within the base on a narrow or shallow look.
  g.lathe(0, Vec(-w * 0.2f, h * 0.2f, 0), BarrelProfile(std::min(w * 0.3f, d * 0.45f), h * 0.6f), 16);
  g.lathe(1, Vec(w * 0.28f, h * 0.2f, 0), {Vec2(w * 0.18f, 0), Vec2(w * 0.2f, h * 0.35f), Vec2(w * 0.08f, h * 0.55f), Vec2(0.04f, h * 0.6f)}, 14);
  // The pipe leaves the kettle at 0.78 of the height, just inside its top at 0.8, and ends above
  // the vat at 0.85. The next one goes up from that same point.
  g.rod(1, Vec(w * 0.28f, h * 0.78f, 0), Vec(-w * 0.2f, h * 0.85f, 0), 0.04f);
  g.rod(1, Vec(-w * 0.2f, h * 0.85f, 0), Vec(-w * 0.2f, h, 0), 0.04f);
}
void Quern(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  Box(g, 1, -w / 2, 0, -d / 2, w / 2, h * 0.45f, d / 2);
  g.lathe(0, Vec(0, h * 0.45f, 0), {Vec2(r * 0.9f, 0), Vec2(r * 0.9f, h * 0.2f)}, 18);
  // The upper stone starts where the lower one ends, at 0.65 of the height. It is a little
  // narrower, so the joint shows as a step.
  g.lathe(0, Vec(0, h * 0.65f, 0), {Vec2(r * 0.85f, 0), Vec2(r * 0.85f, h * 0.2f)}, 18);
  g.rod(1, Vec(r * 0.6f, h * 0.85f, 0), Vec(r * 0.6f, h, 0), 0.03f);
}
void Dummy(G &g, float w, float h, float d) {
  Box(g, 0, -w * 0.3f, 0, -d * 0.3f, w * 0.3f, 0.08f, d * 0.3f);
  Box(g, 0, -0.04f, 0, -0.04f, 0.04f, h * 0.85f, 0.04f);
  g.ball(1, Vec(0, h * 0.55f, 0), Vec(w * 0.25f, h * 0.2f, d * 0.25f), 5, 8);
  g.beam(0, Vec(-w / 2, h * 0.68f, 0), Vec(w / 2, h * 0.68f, 0), 0.06f, 0.06f);
  g.ball(1, Vec(0, h * 0.9f, 0), Vec(w * 0.12f, h * 0.1f, d * 0.15f), 5, 8);
}
void Target(G &g, float w, float h, float d) {
  // Straw rings hung at the back of a frame, where the darts game aims: the face of the bull's
  // eye 0.05 in front of the back and its centre at two thirds of the height. The frame stays
  // clear of the rings, which a thrower sees whole.
  const float back = -d / 2, cy = h * 0.6733f, outer = w * 0.42f;
  for (float sx : {-1.0f, 1.0f})
    g.beam(0, Vec(sx * w * 0.47f, 0.03f, d / 2 - 0.03f), Vec(sx * w * 0.47f, h - 0.03f, back + 0.03f), 0.05f, 0.05f);
  g.beam(0, Vec(-w * 0.47f, h - 0.03f, back + 0.03f), Vec(w * 0.47f, h - 0.03f, back + 0.03f), 0.05f, 0.05f);
  g.beam(0, Vec(0, h - 0.03f, back + 0.02f), Vec(0, cy + outer, back + 0.02f), 0.03f, 0.02f);
  G disc;
  for (int ring = 0; ring < 3; ++ring) {
    // Three discs inside each other, at all, two thirds and one third of the radius: for w = 1
    // that is 0.42, 0.28 and 0.14. Each smaller one is 0.01 thicker, so it stands out of the
    // larger one and is not hidden in it.
    const float r = outer * (1 - ring / 3.0f);
    disc.lathe(ring % 2 ? 2 : 1, Vec(0, 0, 0), {Vec2(r, 0), Vec2(r, 0.03f + 0.01f * ring)}, 24);
  }
  for (G::Part &p : disc.parts) {
    // The discs were lathed lying flat. Depth and height change places, so their thickness now
    // points from the back towards the front and their middle is at cy.
    for (Vec &v : p.pos) v = Vec(v.x, v.z + cy, v.y + back);
    for (Vec &n : p.nrm) n = Vec(n.x, n.z, n.y);
    // The exchange of axes mirrors the discs, so two corners of each triangle are exchanged as
    // well to keep the faces outwards.
    for (VecI &t : p.tri) std::swap(t.y, t.z);
  }
  g.add(disc);
}
void Dart(G &g, float w, float h, float d) {
  // Its point at the origin, the body back along -z: the dart's place is where it struck.
  (void)w;
  (void)h;
  g.beam(0, Vec(0, 0, -0.03f), Vec(0, 0, 0), 0.003f, 0.003f);
  g.beam(0, Vec(0, 0, -0.075f), Vec(0, 0, -0.03f), 0.012f, 0.012f);
  // The shaft takes what the fixed parts leave, from the body at -0.075 to 0.03 before the end.
  // The depth has to be more than 0.105 for it to run backwards; at 0.15 it is 0.045 long. The
  // dart is not fitted afterwards, so these are its final measures.
  g.beam(0, Vec(0, 0, -d + 0.03f), Vec(0, 0, -0.075f), 0.005f, 0.005f);
  // Two thin crossed plates make the flights. They are 0.045 long and overlap the shaft's end by
  // 0.015.
  Box(g, 1, -0.022f, -0.002f, -d, 0.022f, 0.002f, -d + 0.045f);
  Box(g, 1, -0.002f, -0.022f, -d, 0.002f, 0.022f, -d + 0.045f);
}
void Platform(G &g, float w, float h, float d) {
  Box(g, 0, -w / 2, 0, -d / 2, w / 2, h, d / 2);
  Box(g, 1, -w / 2 + 0.05f, h, -d / 2 + 0.05f, w / 2 - 0.05f, h + 0.01f, d / 2 - 0.05f);
  // The step lies in front of the depth asked for, so the bounds are d + 0.25 deep before the look
  // is fitted.
  Box(g, 0, -w * 0.2f, 0, d / 2, w * 0.2f, h * 0.5f, d / 2 + 0.25f);  // a step
}
void Podium(G &g, float w, float h, float d) {
  // A lectern: a slanted desk on a post.
  Box(g, 0, -w * 0.35f, 0, -d * 0.35f, w * 0.35f, 0.06f, d * 0.35f);
  Box(g, 0, -w * 0.15f, 0, -d * 0.15f, w * 0.15f, h * 0.8f, d * 0.15f);
  // The slanted desk is a single sheet, low at the front and high at the back. It is given twice
  // with opposite corner orders so that it has a face above and one below.
  g.quad(0, Vec(-w / 2, h * 0.8f, d / 2), Vec(w / 2, h * 0.8f, d / 2), Vec(w / 2, h, -d / 2), Vec(-w / 2, h, -d / 2));
  g.quad(0, Vec(-w / 2, h * 0.8f, d / 2), Vec(-w / 2, h, -d / 2), Vec(w / 2, h, -d / 2), Vec(w / 2, h * 0.8f, d / 2));
  Box(g, 1, -w * 0.3f, h * 0.86f, -d * 0.15f, w * 0.3f, h * 0.9f, d * 0.2f);
}
void Mirror(G &g, float w, float h, float d) {
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, 0, -d / 2, sx * (w / 2 - 0.05f), h * 0.8f, d / 2);
  g.ball(0, Vec(0, h * 0.55f, 0), Vec(w * 0.4f, h * 0.4f, 0.03f), 4, 14);
  // The glass is a flattened ball like its frame. It is moved forwards so that it ends at 0.04
  // where the frame ends at 0.03, and being smaller it leaves a rim of the frame round it.
  g.ball(1, Vec(0, h * 0.55f, 0.015f), Vec(w * 0.34f, h * 0.35f, 0.025f), 4, 14);
}
void Screen(G &g, float w, float h, float d) {
  for (int k = 0; k < 3; ++k) {
    // The middle leaf stands at the front and the two outer ones at the back, which gives the
    // screen its depth.
    const float x0 = -w / 2 + w * k / 3, x1 = x0 + w / 3, z = (k == 1) ? d / 2 - 0.03f : -d / 2;
    Box(g, 0, x0, 0, z, x1, h, z + 0.03f);
    Box(g, 1, x0 + 0.04f, 0.1f, z + 0.03f, x1 - 0.04f, h - 0.06f, z + 0.035f);
  }
}
void Still(G &g, float w, float h, float d) {
  Table(g, w, h * 0.5f, d);
  g.lathe(1, Vec(-w * 0.2f, h * 0.5f, 0), {Vec2(0.16f, 0), Vec2(0.2f, h * 0.15f), Vec2(0.1f, h * 0.3f), Vec2(0.03f, h * 0.35f)}, 12);
  // The pipe starts at 0.84 of the height inside the kettle's neck, rises to the right and then
  // drops to 0.65, where the neck of the receiving bottle ends.
  g.rod(1, Vec(-w * 0.2f, h * 0.84f, 0), Vec(w * 0.3f, h, 0), 0.02f);
  g.rod(1, Vec(w * 0.3f, h, 0), Vec(w * 0.3f, h * 0.65f, 0), 0.02f);
  g.lathe(2, Vec(w * 0.3f, h * 0.5f, 0), {Vec2(0.06f, 0), Vec2(0.08f, h * 0.08f), Vec2(0.02f, h * 0.15f)}, 10);
}
void Alchemy(G &g, float w, float h, float d) {
  Table(g, w, h * 0.6f, d);
  // The table was built to 60% of the height, so the bottles start there. They are 0.3 of the
  // height tall and take slots 1 and 2 in turn.
  for (int k = 0; k < 4; ++k) {
    const float x = -w * 0.35f + w * 0.23f * k;
    g.lathe(k % 2 ? 2 : 1, Vec(x, h * 0.6f, 0), {Vec2(0.06f, 0), Vec2(0.08f, h * 0.1f), Vec2(0.02f, h * 0.25f), Vec2(0.03f, h * 0.3f)}, 10);
  }
  g.ball(2, Vec(w * 0.3f, h * 0.95f, -d * 0.2f), Vec(0.05f, 0.05f, 0.05f), 3, 6);
}
void Grave(G &g, float w, float h, float d) {
  Box(g, 1, -w / 2, 0, -d / 2, w / 2, 0.12f, d / 2);  // the mound
  Box(g, 0, -w * 0.35f, 0, -d / 2, w * 0.35f, h * 0.8f, -d / 2 + 0.12f);
  g.lathe(0, Vec(0, h * 0.8f, -d / 2 + 0.06f), {Vec2(w * 0.35f, 0), Vec2(w * 0.2f, h * 0.15f), Vec2(0, h * 0.2f)}, 10, false);
}
void Coffin(G &g, float w, float h, float d) {
  // The outline's six corners in order round it, as fractions of the width and depth. It is widest
  // at 0.2 of the depth, where the shoulders are, and both the sides and the lids are made from
  // it.
  const float p[6][2] = {{-0.35f, -0.5f}, {0.35f, -0.5f}, {0.5f, 0.2f}, {0.3f, 0.5f}, {-0.3f, 0.5f}, {-0.5f, 0.2f}};
  for (int k = 0; k < 6; ++k) {
    const int n = (k + 1) % 6;
    const Vec a(p[k][0] * w, 0, p[k][1] * d), b(p[n][0] * w, 0, p[n][1] * d);
    g.quad(0, a, b, Vec(b.x, h, b.z), Vec(a.x, h, a.z));
  }
  // Lid and floor are fans from corner 0: four triangles cover the six corners, and k stops at 4
  // because k + 1 is used too. The floor lists its corners the other way round because it faces
  // down.
  for (int k = 1; k < 5; ++k) {
    g.triangle(0, Vec(p[0][0] * w, h, p[0][1] * d), Vec(p[k + 1][0] * w, h, p[k + 1][1] * d), Vec(p[k][0] * w, h, p[k][1] * d), Vec(0, 1, 0), Vec2(0, 0), Vec2(1, 0), Vec2(0, 1));
    g.triangle(0, Vec(p[0][0] * w, 0, p[0][1] * d), Vec(p[k][0] * w, 0, p[k][1] * d), Vec(p[k + 1][0] * w, 0, p[k + 1][1] * d), Vec(0, -1, 0), Vec2(0, 0), Vec2(1, 0), Vec2(0, 1));
  }
  Box(g, 1, -0.03f, h, -d * 0.2f, 0.03f, h + 0.01f, d * 0.3f);
  Box(g, 1, -w * 0.18f, h, d * 0.12f, w * 0.18f, h + 0.01f, d * 0.18f);
}
void Skull(G &g, float w, float h, float d) {
  g.ball(0, Vec(0, h * 0.6f, 0), Vec(w * 0.45f, h * 0.4f, d * 0.45f), 6, 10);
  Box(g, 0, -w * 0.25f, 0, -d * 0.1f, w * 0.25f, h * 0.3f, d * 0.4f);
  for (float sx : {-1.0f, 1.0f}) g.ball(1, Vec(sx * w * 0.18f, h * 0.55f, d * 0.4f), Vec(w * 0.1f, h * 0.1f, 0.02f), 3, 6);
}
void CandleSkull(G &g, float w, float h, float d) {
  // The skull gets 60% of the height and fills it to the top, so the candle can start at that same
  // height.
  Skull(g, w, h * 0.6f, d);
  Candle(g, 0, h * 0.6f, 0, h * 0.3f);
}
void Ghost(G &g, float w, float h, float d) {
  g.lathe(1, Vec(0, 0, 0), {Vec2(w * 0.45f, 0), Vec2(w * 0.4f, h * 0.6f), Vec2(w * 0.3f, h * 0.85f), Vec2(0, h)}, 14, false);
  for (float sx : {-1.0f, 1.0f}) g.ball(2, Vec(sx * w * 0.1f, h * 0.78f, d * 0.3f), Vec(0.03f, 0.04f, 0.02f), 3, 6);
}
void Pumpkins(G &g, float w, float h, float d) {
  g.ball(0, Vec(-w * 0.2f, h * 0.3f, 0), Vec(w * 0.28f, h * 0.3f, d * 0.35f), 6, 12);
  g.ball(0, Vec(w * 0.25f, h * 0.22f, d * 0.15f), Vec(w * 0.22f, h * 0.22f, d * 0.3f), 6, 12);
  g.ball(0, Vec(0, h * 0.7f, -d * 0.05f), Vec(w * 0.2f, h * 0.22f, d * 0.25f), 6, 12);
  g.rod(1, Vec(0, h * 0.9f, -d * 0.05f), Vec(0.02f, h, -d * 0.05f), 0.02f, 5);
}
void Scarecrow(G &g, float w, float h, float d) {
  Box(g, 0, -0.03f, 0, -0.03f, 0.03f, h * 0.85f, 0.03f);
  g.beam(0, Vec(-w / 2, h * 0.7f, 0), Vec(w / 2, h * 0.7f, 0), 0.05f, 0.05f);
  Box(g, 1, -w * 0.2f, h * 0.35f, -d * 0.2f, w * 0.2f, h * 0.75f, d * 0.2f);
  g.ball(2, Vec(0, h * 0.85f, 0), Vec(w * 0.1f, h * 0.08f, d * 0.2f), 4, 8);
  // The hat in one profile: a brim that draws in steeply over 0.02, then a crown that narrows up
  // to the full height.
  g.lathe(2, Vec(0, h * 0.9f, 0), {Vec2(w * 0.25f, 0), Vec2(w * 0.12f, 0.02f), Vec2(w * 0.06f, h * 0.1f)}, 10);
}
void Garland(G &g, float w, float h, float d) {
  // Flowers on a rope between two posts.
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2 - 0.03f, 0, -0.03f, sx * w / 2 + 0.03f, h, 0.03f);
  for (int k = 0; k < 10; ++k) {
    // The rope's sag follows half a sine: the first flower hangs at about 0.91 of the height and
    // the middle ones at about 0.70.
    const float t = (k + 0.5f) / 10, x = -w / 2 + w * t, y = h * (0.95f - 0.25f * std::sin(Pi * t));
    // The smaller of 0.06 and half the depth keeps the flowers within a shallow look.
    g.ball(k % 2 ? 1 : 2, Vec(x, y, 0), Vec(0.06f, 0.06f, std::min(0.06f, d / 2)), 3, 6);
  }
}
void Composter(G &g, float w, float h, float d) {
  for (int k = 0; k < 4; ++k) {
    // Four rows of boards a quarter of the height apart, each 0.18 of it high. The gaps of 0.07
    // let the filling behind them be seen.
    const float y = h * k / 4;
    for (float sz : {-1.0f, 1.0f}) Box(g, 0, -w / 2, y, sz * d / 2, w / 2, y + h * 0.18f, sz * (d / 2 - 0.04f));
    for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * w / 2, y, -d / 2, sx * (w / 2 - 0.04f), y + h * 0.18f, d / 2);
  }
  Box(g, 1, -w / 2 + 0.04f, 0, -d / 2 + 0.04f, w / 2 - 0.04f, h * 0.8f, d / 2 - 0.04f);
}
void LogPile(G &g, float w, float h, float d) {
  const int rows = 3;
  for (int r = 0; r < rows; ++r) {
    // Each row has one log fewer than the one below: four, three and two.
    const int n = rows + 1 - r;
    const float rad = h / (rows * 2 + 0.5f);
    for (int k = 0; k < n; ++k) {
      // The shift of half a place for each row sets a log over the gap between two below it. In
      // the first row the logs run from edge to edge, with the radius taken off at both sides.
      const float x = -w / 2 + rad + (w - 2 * rad) * (k + 0.5f * r) / rows;
      // Rows are 1.8 radii apart instead of 2, because the logs settle into the gaps. The pile
      // ends at 5.6 of the 6.5 radii that make up the height, and the posts beside it reach the
      // whole of it.
      g.rod(0, Vec(x, rad + r * rad * 1.8f, -d / 2), Vec(x, rad + r * rad * 1.8f, d / 2), rad, 8);
    }
  }
  Box(g, 1, -w / 2, 0, -d / 2, -w / 2 + 0.05f, h, -d / 2 + 0.05f);
  Box(g, 1, w / 2 - 0.05f, 0, -d / 2, w / 2, h, -d / 2 + 0.05f);
}
void Vase(G &g, float w, float h, float d) {
  const float r = std::min(w, d) / 2;
  g.lathe(0, Vec(0, 0, 0), {Vec2(r * 0.5f, 0), Vec2(r, h * 0.35f), Vec2(r * 0.45f, h * 0.75f), Vec2(r * 0.6f, h), Vec2(r * 0.4f, h), Vec2(0, h * 0.7f)}, 14);
  g.lathe(1, Vec(0, h * 0.3f, 0), {Vec2(r * 0.98f, 0), Vec2(r * 1.0f, h * 0.08f)}, 14, false);
}

// Building parts -------------------------------------------------------------------------------------
// A floor cell is 2 x 2 and a storey 2 high; walls stand on the cell edges, 0.2 thick.
constexpr float Cell = 2, Storey = 2, WallHalf = 0.1f;
// Left, lower, right and upper edge. Both openings are symmetric about x = 0, and the code below
// relies on it when it mirrors x1 for the left side. The door starts at the floor, so it has no
// wall under it.
const G::Hole DoorHole{-0.5f, 0, 0.5f, 1.7f}, WindowHole{-0.45f, 0.8f, 0.45f, 1.6f};

// The sizes are left unnamed because they are ignored: this part is one grid cell whatever is
// asked for. The slab's surface lies 0.02 above the floor line.
void FloorTile(G &g, float, float, float) { Box(g, 0, -Cell / 2, -0.04f, -Cell / 2, Cell / 2, 0.02f, Cell / 2); }
void Ceiling(G &g, float, float, float) {
  Box(g, 0, -Cell / 2, Storey - 0.04f, -Cell / 2, Cell / 2, Storey - 0.02f, Cell / 2);
  Box(g, 0, -Cell / 2, Storey - 0.14f, -0.08f, Cell / 2, Storey - 0.04f, 0.08f);  // a beam
}
// The wall's core, solid but for one opening, just inside the painted sides that make its faces:
// the characters' paths are built from it, so it must stand wherever the wall does.
void WallCore(G &g, const G::Hole &o) {
  // The core is 0.09 thick to each side and the painted faces lie at 0.102, so the core's own
  // faces stay behind them.
  const float z = WallHalf - 0.01f;
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * Cell / 2, 0, -z, sx * o.x1, Storey, z);
  // Wall is put under the opening for a window and left out for a door, whose lower edge is 0.
  if (o.y0 > 0) Box(g, 0, o.x0, 0, -z, o.x1, o.y0, z);
  Box(g, 0, o.x0, o.y1, -z, o.x1, Storey, z);
}
// A plain wall keeps the window's opening, which its painted sides cover until a window is put in.
void WallBody(G &g, float, float, float) { WallCore(g, WindowHole); }
void DoorFrame(G &g, float, float, float) {
  const G::Hole &o = DoorHole;
  WallCore(g, o);
  // Jambs and the lintel, standing out a little from both faces, and the reveal inside.
  for (float sx : {-1.0f, 1.0f}) Box(g, 1, sx * o.x1, 0, -WallHalf - 0.02f, sx * (o.x1 + 0.1f), o.y1 + 0.1f, WallHalf + 0.02f);
  // The lintel reaches over both jambs and, like them, stands out to 0.12, past the painted faces,
  // so their cut edges end behind it.
  Box(g, 1, -o.x1 - 0.1f, o.y1, -WallHalf - 0.02f, o.x1 + 0.1f, o.y1 + 0.12f, WallHalf + 0.02f);
}
// One painted face of a wall, at +z: each kind of wall shows its parts by their draw masks (the
// whole face 1, its foot 2, the face round a door 4 and its foot 8, the face round a window 16).
void WallSide(G &g, float, float, float) {
  // The foot strip is drawn another 0.001 in front of the face, so it covers the lowest 0.3 of it
  // instead of sharing its plane.
  const float z = WallHalf + 0.002f, foot = 0.3f;
  g.panel(0, -Cell / 2, 0, Cell / 2, Storey, z, true, {});
  // The mask belongs to the slot, so each variant of the face needs a slot of its own even where
  // the picture on it would be the same.
  g.slot(0).drawMask = 1;
  g.panel(1, -Cell / 2, 0, Cell / 2, foot, z + 0.001f, true, {});
  g.slot(1).drawMask = 2;
  g.panel(2, -Cell / 2, 0, Cell / 2, Storey, z, true, {DoorHole});
  g.slot(2).drawMask = 4;
  // The strip's opening is cut over its full height, so it splits into two pieces beside the door.
  // A window needs no such strip, because its opening starts at 0.8, well above the foot.
  g.panel(3, -Cell / 2, 0, Cell / 2, foot, z + 0.001f, true, {G::Hole{DoorHole.x0, 0, DoorHole.x1, foot}});
  g.slot(3).drawMask = 8;
  g.panel(4, -Cell / 2, 0, Cell / 2, Storey, z, true, {WindowHole});
  g.slot(4).drawMask = 16;
}
void DoorLeaf(G &g, float w, float h, float d) {
  // Boards with two ledges and a brace; the leaf fills the opening.
  const int boards = 5;
  for (int k = 0; k < boards; ++k) {
    // Five boards with 0.005 left between them: a leaf 1 wide has boards of 0.195 on a pitch of
    // 0.2. Unlike the frame round it, the leaf is fitted to the size asked for.
    const float x0 = -w / 2 + w * k / boards, x1 = x0 + w / boards - 0.005f;
    Box(g, 0, x0, 0, -d / 2, x1, h, d / 2 - 0.02f);
  }
  for (float y : {0.2f, 0.8f}) Box(g, 0, -w / 2 + 0.05f, h * y - 0.06f, d / 2 - 0.02f, w / 2 - 0.05f, h * y + 0.06f, d / 2);
  g.beam(0, Vec(-w / 2 + 0.1f, h * 0.25f, d / 2 - 0.01f), Vec(w / 2 - 0.1f, h * 0.75f, d / 2 - 0.01f), 0.1f, 0.02f);
  // Iron hinges and a ring.
  for (float y : {0.2f, 0.8f}) Box(g, 1, -w / 2, h * y - 0.025f, d / 2, -w / 2 + w * 0.45f, h * y + 0.025f, d / 2 + 0.01f);
  g.ball(1, Vec(w / 2 - 0.12f, h * 0.5f, d / 2 + 0.02f), Vec(0.04f, 0.04f, 0.02f), 3, 8);
}
void Window(G &g, float, float, float) {
  const G::Hole &o = WindowHole;
  // The reveal through the wall, a frame on both faces, a sill, the cross and the panes.
  Box(g, 0, o.x0, o.y0 - 0.02f, -WallHalf, o.x1, o.y0, WallHalf);
  Box(g, 0, o.x0, o.y1, -WallHalf, o.x1, o.y1 + 0.02f, WallHalf);
  for (float sx : {-1.0f, 1.0f}) Box(g, 0, sx * o.x1, o.y0, -WallHalf, sx * (o.x1 + 0.02f), o.y1, WallHalf);
  for (float sz : {-1.0f, 1.0f}) {
    // The frame is made once for each face of the wall and stands out by 0.03, to 0.13, which is
    // past the painted side at 0.102.
    const float z0 = sz * WallHalf, z1 = sz * (WallHalf + 0.03f);
    Box(g, 1, o.x0 - 0.08f, o.y1, z0, o.x1 + 0.08f, o.y1 + 0.08f, z1);
    for (float sx : {-1.0f, 1.0f}) Box(g, 1, sx * o.x1, o.y0, z0, sx * (o.x1 + 0.08f), o.y1, z1);
  }
  // The sill is 0.15 deep towards -z and 0.18 towards +z, so the window has a front.
  Box(g, 1, o.x0 - 0.1f, o.y0 - 0.06f, -WallHalf - 0.05f, o.x1 + 0.1f, o.y0, WallHalf + 0.08f);
  Box(g, 1, -0.025f, o.y0, -0.02f, 0.025f, o.y1, 0.02f);
  Box(g, 1, o.x0, (o.y0 + o.y1) / 2 - 0.025f, -0.02f, o.x1, (o.y0 + o.y1) / 2 + 0.025f, 0.02f);
  // Two sheets of glass 0.01 apart facing opposite ways, so the pane can be seen from both rooms.
  // They lie inside the cross, which is 0.04 deep.
  g.panel(2, o.x0, o.y0, o.x1, o.y1, 0.005f, true, {});
  g.panel(2, o.x0, o.y0, o.x1, o.y1, -0.005f, false, {});
}
void Pillar(G &g, float, float, float) {
  Box(g, 0, -0.14f, 0, -0.14f, 0.14f, Storey, 0.14f);
  Box(g, 0, -0.17f, 0, -0.17f, 0.17f, 0.12f, 0.17f);
  Box(g, 0, -0.17f, Storey - 0.1f, -0.17f, 0.17f, Storey, 0.17f);
}
void Stairs(G &g, float w, float h, float d) {
  // Steps rising along +z from the first cell over the one ahead, to the storey above.
  const int steps = 10;
  // The stairs are not fitted, so the sizes are used as they come, and one that is 0 or less takes
  // the grid's measure: a run of 0.4 and a rise of 0.2 for each step and a width of 1.6. They
  // start at the back edge of the first cell, so by default they span z = -1 to 3 and are not
  // centred.
  const float z0 = -Cell / 2, run = (d > 0 ? d : Cell * 2) / steps, rise = (h > 0 ? h : Storey) / steps, half = (w > 0 ? w : 1.6f) / 2;
  // Each step is a block from the floor up to its own height, so the flight is solid underneath:
  // by default the first is 0.2 high and the last reaches 2.
  for (int k = 0; k < steps; ++k) Box(g, 0, -half + 0.08f, 0, z0 + run * k, half - 0.08f, rise * (k + 1), z0 + run * (k + 1));
  for (float sx : {-1.0f, 1.0f}) {
    g.beam(1, Vec(sx * half - sx * 0.04f, 0.9f, z0), Vec(sx * half - sx * 0.04f, rise * steps + 0.9f, z0 + run * steps), 0.05f, 0.08f);
    // A post on every second step. The last, at k = 10, lies beyond the top step, and its height
    // would come to 2.2; the minimum keeps its foot at the storey's 2.
    for (int k = 0; k <= steps; k += 2) {
      const float z = z0 + run * k + run * 0.5f, y = rise * (k + 1);
      Box(g, 1, sx * half - sx * 0.06f - 0.025f, std::min(y, rise * steps), z - 0.025f, sx * half - sx * 0.06f + 0.025f, std::min(y, rise * steps) + 0.9f, z + 0.025f);
    }
    // The stringer under the steps' ends, rising with them.
    g.beam(0, Vec(sx * (half - 0.04f), rise * 0.5f, z0), Vec(sx * (half - 0.04f), rise * (steps - 0.5f), z0 + run * steps), 0.08f, rise * 1.6f);
  }
}
void Marker(G &g, float w, float h, float d) {
  // An arrow on the floor pointing along +z.
  g.quad(0, Vec(-w * 0.15f, h, -d / 2), Vec(w * 0.15f, h, -d / 2), Vec(w * 0.15f, h, 0), Vec(-w * 0.15f, h, 0));
  g.triangle(0, Vec(-w / 2, h, 0), Vec(w / 2, h, 0), Vec(0, h, d / 2), Vec(0, 1, 0), Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 1));
  // The arrow itself is flat at height h. This sliver from the floor to h gives the bounds a
  // height, which fitting needs to work from.
  Box(g, 0, -w / 2, 0, -d / 2, -w / 2 + 0.01f, h, -d / 2 + 0.01f);
}
void Scaffold(G &g, float w, float h, float d) {
  // The construction look: poles and planks with a lattice.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) g.rod(0, Vec(sx * w * 0.45f, 0, sz * d * 0.4f), Vec(sx * w * 0.45f, h, sz * d * 0.4f), 0.04f, 6);
  // Three levels of planks measured by their upper faces, so the highest ends exactly at h.
  for (float y : {0.35f, 0.7f, 1.0f}) Box(g, 0, -w / 2, h * y - 0.04f, -d * 0.45f, w / 2, h * y, d * 0.45f);
  for (float sz : {-1.0f, 1.0f}) g.beam(0, Vec(-w * 0.45f, 0.1f, sz * d * 0.4f), Vec(w * 0.45f, h * 0.9f, sz * d * 0.4f), 0.05f, 0.03f);
}

// A name and the builder behind it. Builders that ignore a size still take all three, so that one
// pointer type fits them all.
struct LookRow {
  const char *name;
  void (*build)(G &, float, float, float);
};
// BuildLook takes the first row whose name matches, so names must be unique, while the order of
// rows does not matter. Note that "table" is the one with the cloth; the plain table is used just
// as a part of others.
const LookRow Looks[] = {
    {"alchemy", Alchemy},     {"anvil", Anvil},           {"banner", Banner},         {"barrel", Barrel},
    {"basket", Basket},       {"bathtub", Bathtub},       {"bed", BedStandard},       {"bedFancy", BedFancy},
    {"bedPoor", BedPoor},     {"beehive", Beehive},       {"bench", Bench},           {"board", Board},
    {"bookshelf", Bookshelf}, {"boxSet", BoxSet},         {"bush", Bush},             {"candleSkull", CandleSkull},
    {"candleStand", CandleStand}, {"cart", Cart},         {"cauldron", Cauldron}, {"dart", Dart},     {"ceiling", Ceiling},
    {"chain", Chain},         {"chair", Chair},           {"chandelier", Chandelier}, {"chest", Chest},
    {"coffin", Coffin},       {"column", Column},         {"composter", Composter},   {"coop", Coop},
    {"counter", Counter},     {"crate", Crate},           {"desk", Desk},             {"doorFrame", DoorFrame},
    {"doorLeaf", DoorLeaf},   {"dresser", Dresser},       {"dummy", Dummy},           {"fence", Fence},
    {"fireplace", Fireplace}, {"floorTile", FloorTile},   {"flowerPot", FlowerPot},   {"gameTable", GameTable},
    {"garden", Garden},       {"garland", Garland},       {"ghost", Ghost},           {"grave", Grave},
    {"grill", Grill},         {"hay", Hay},               {"hut", Hut},               {"jug", Jug},
    {"kitchenCounter", KitchenCounter}, {"lamppost", Lamppost}, {"lantern", Lantern}, {"larder", Larder},
    {"logPile", LogPile},     {"lyingBarrel", LyingBarrel}, {"marker", Marker},       {"mirror", Mirror},
    {"outhouse", Outhouse},   {"oven", Oven},             {"painting", Painting},     {"pelt", Pelt},
    {"pillar", Pillar},       {"platform", Platform},     {"podium", Podium},         {"post", Post},
    {"pot", Pot},             {"potsSet", PotsSet},       {"pumpkins", Pumpkins},     {"quern", Quern},
    {"roundTable", RoundTable}, {"rug", Rug},             {"sacks", Sacks},           {"scaffold", Scaffold},
    {"scarecrow", Scarecrow}, {"screen", Screen},         {"shelf", Shelf},           {"shield", Shield},
    {"sign", Sign},           {"skull", Skull},           {"sofa", Sofa},             {"stairs", Stairs},
    {"still", Still},         {"stool", Stool},           {"stove", Stove},           {"stump", Stump},
    {"table", ClothTable},         {"tapestry", Tapestry},     {"target", Target},     {"torch", Torch},           {"trellis", Trellis},
    {"trophy", Trophy},       {"tub", Tub},               {"vase", Vase},             {"vat", Vat},
    {"wallBanner", WallBanner}, {"wallBody", WallBody},   {"wallShelf", WallShelf},   {"wallSide", WallSide},
    {"wardrobe", Wardrobe},   {"web", Web},               {"well", Well},               {"wheel", Wheel},           {"window", Window},
};

// The building parts keep the grid's own measures and origin, the dart its point at the origin;
// everything else is fitted to its size.
bool Fitted(const std::string &look) {
  // The spelling must match the table's names exactly. A grid part missing from this list would be
  // stretched to the size asked for and no longer meet its neighbours.
  for (const char *fixed : {"floorTile", "ceiling", "wallBody", "doorFrame", "wallSide", "window", "pillar", "stairs", "dart"})
    if (look == fixed) return false;
  return true;
}
}  // namespace

// The names are sorted here, so callers do not depend on the order of the table's rows.
std::vector<std::string> LookNames() {
  std::vector<std::string> out;
  for (const LookRow &r : Looks) out.push_back(r.name);
  std::sort(out.begin(), out.end());
  return out;
}

// The geometry is emptied first, so nothing from an earlier look stays in it, and an unknown name
// leaves it empty and returns false. A builder that produced nothing also counts as a failure.
bool BuildLook(const std::string &look, float w, float h, float d, Geometry &g) {
  g = Geometry();
  for (const LookRow &r : Looks)
    if (look == r.name) {
      r.build(g, w, h, d);
      // Builders may pass the size a little, as the cabinet's cornice and the coop's ramp do, or
      // leave part of it unused. Fitting comes last so that the whole look is measured, with all
      // its parts in place.
      if (Fitted(look)) g.fitTo(w, h, d);
      return !g.empty();
    }
  return false;
}
}  // namespace Ko::Tool
