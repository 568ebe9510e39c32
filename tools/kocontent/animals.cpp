/*
 * Turns one table of bone records into everything an animal needs: its skeleton, a mesh skinned to
 * it and its moves. The table is built on first use and shared by all three, so a changed measure
 * moves the body and the bones together. Bones are addressed by their position in the records,
 * which is why the enums and the records must keep the same order. The drawing code fills material
 * slots and tags the new vertices with a bone, and the mesh writer then binds them to the skeleton
 * the description names. Keys and looks of other things are passed back to the caller unhandled.
 */
#include "tools/kocontent/animals.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/graphics/animation.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "tools/kocontent/boot_kinds.h"
#include "tools/kocontent/figures.h"
#include "tools/kocontent/geometry.h"
#include "tools/kocontent/motions.h"
#include "tools/kocontent/null_device.h"
#include "tools/lib/placeholder_figure.h"
#include "tools/writers/skel_writer.h"

namespace Ko::Tool {
namespace {
constexpr float Pi = 3.14159265f;

Vec Unit(const Vec &v) {
  Vec u = v;
  u.normalize();
  return u;
}

// The bones of each animal. Every one has its "Body" (the pelvis the pose looks for) as the root
// and a "Head"; four-legged ones their legs front left, front right, back left, back right.
enum CREATURE : int { CHICKEN, HORSE, GRIFFON, RAT, CREATURES };
// The values are positions in the list FourLegs builds and in the BoneTurn array of a pose. The
// two wings come last because only the griffon has them; for a horse or a rat, 8 and 9 lie past
// the end.
enum QUAD_BONE : Byte { Q_BODY, Q_NECK, Q_HEAD, Q_FL, Q_FR, Q_BL, Q_BR, Q_TAIL, Q_WING_L, Q_WING_R };
// Positions in the chicken's own record list. They overlap the four-legged ones, where 2 is the
// head and not a leg, so code must know which kind it poses before it indexes.
enum BIRD_BONE : Byte { C_BODY, C_HEAD, C_LEG_L, C_LEG_R, C_TAIL };

struct Creature {
  const char *name;  // as the keys spell it: "animal.<name>", "animal.<name>Walk"
  std::vector<FigureBoneRecord> bones;
  // Must equal the number of geometry slots the drawing code fills, counted from 0: the chicken
  // uses slots 0 to 3, so 4. WriteAnimalMesh refuses a description with another number of
  // materials.
  int slots;  // materials the look takes
  float walk, run, idle;  // seconds of a cycle
};

// A four-legged body: the back at `back`, legs from `hip` high at +-x, +-z; neck, head and tail.
std::vector<FigureBoneRecord> FourLegs(float x, float hip, float z, float back, float len, const Vec &neck, const Vec &head,
                                       float headLen, const Vec &tail, bool wings) {
  const Vec down(0, -1, 0);
  // The order is that of QUAD_BONE, and a parent stands before its children. Left is +x. A leg
  // starts at `hip`, points straight down and is `hip` long, so it ends on the ground at height 0.
  // The neck runs exactly to the head: for the horse from (0, 1.25, 0.55) to (0, 1.62, 0.82),
  // about 0.46 long.
  std::vector<FigureBoneRecord> b = {
      {"Body", BoneNone, Vec(0, back, 0), Vec(0, 0, 1), len, BONE_SPINE, 0, 0},
      {"Neck", Q_BODY, neck, Unit(head - neck), (head - neck).length(), BONE_NECK, 0, 0},
      {"Head", Q_NECK, head, Vec(0, 0, 1), headLen, BONE_HEAD, 0, 0},
      {"LegFL", Q_BODY, Vec(x, hip, z), down, hip, BONE_UPPER_ARM, 0, 0},
      {"LegFR", Q_BODY, Vec(-x, hip, z), down, hip, BONE_UPPER_ARM, -1, 0},
      {"LegBL", Q_BODY, Vec(x, hip, -z), down, hip, BONE_UPPER_LEG, 0, 0},
      {"LegBR", Q_BODY, Vec(-x, hip, -z), down, hip, BONE_UPPER_LEG, -1, 0},
      {"Tail", Q_BODY, tail, Unit(Vec(0, -0.5f, -1)), 0.4f, BONE_TAIL, 0, 0},
  };
  // Added after the tail so that they land on Q_WING_L and Q_WING_R. The griffon's sit at height
  // 0.8 + 0.15 = 0.95, a little behind the front legs.
  if (wings) {
    b.push_back({"WingL", Q_BODY, Vec(x, back + 0.15f, z * 0.4f), Vec(1, 0, 0), 0.8f, BONE_WING, 0, 0});
    b.push_back({"WingR", Q_BODY, Vec(-x, back + 0.15f, z * 0.4f), Vec(-1, 0, 0), 0.8f, BONE_WING, -1, 0});
  }
  return b;
}

// The table is static, so the references stay good for the whole run and Legs can tell the chicken
// by its address. The index is not checked: a -1 from CreatureNamed has to be caught before it
// comes here.
const Creature &CreatureOf(int c) {
  static const Creature creatures[CREATURES] = {
      {"chicken",
       {{"Body", BoneNone, Vec(0, 0.22f, 0), Vec(0, 0, 1), 0.2f, BONE_SPINE, 0, 0},
        {"Head", C_BODY, Vec(0, 0.29f, 0.08f), Vec(0, 1, 0), 0.15f, BONE_HEAD, 0, 0},
        {"LegL", C_BODY, Vec(0.04f, 0.17f, 0), Vec(0, -1, 0), 0.17f, BONE_UPPER_LEG, 0, 0},
        {"LegR", C_BODY, Vec(-0.04f, 0.17f, 0), Vec(0, -1, 0), 0.17f, BONE_UPPER_LEG, -1, 0},
        {"Tail", C_BODY, Vec(0, 0.26f, -0.12f), Unit(Vec(0, 0.6f, -0.8f)), 0.1f, BONE_TAIL, 0, 0}},
       4, 0.5f, 0.35f, 2},
      {"horse", FourLegs(0.17f, 1.0f, 0.55f, 1.1f, 0.8f, Vec(0, 1.25f, 0.55f), Vec(0, 1.62f, 0.82f), 0.45f, Vec(0, 1.22f, -0.72f), false),
       2, 1.0f, 0.6f, 4},
      {"griffon", FourLegs(0.15f, 0.72f, 0.45f, 0.8f, 0.6f, Vec(0, 0.95f, 0.45f), Vec(0, 1.22f, 0.66f), 0.3f, Vec(0, 0.85f, -0.58f), true),
       3, 0.9f, 0.5f, 3},
      {"rat", FourLegs(0.03f, 0.05f, 0.06f, 0.06f, 0.1f, Vec(0, 0.065f, 0.08f), Vec(0, 0.07f, 0.11f), 0.06f, Vec(0, 0.05f, -0.1f), false),
       2, 0.4f, 0.25f, 1.5f},
  };
  return creatures[c];
}

// Compares the whole name, so "horse" is found and "horseWalk" gives -1.
int CreatureNamed(const std::string &name) {
  for (int c = 0; c < CREATURES; ++c)
    if (name == CreatureOf(c).name) return c;
  return -1;
}

// The slots' vertices added since the last call follow the bone.
struct Tagged {
  Geometry g;
  // By slot, one bone for each vertex, in step with g.slot(s).pos.
  std::vector<std::vector<Byte>> bones;
  // Growing the list fills only the new places and leaves the earlier tags alone. With 10 vertices
  // tagged to the body and 6 more drawn, to(0, C_TAIL) tags numbers 10 to 15. So call it after the
  // pieces of one bone and before drawing the next bone's into that slot, or they take the wrong
  // bone.
  void to(int s, Byte bone) {
    if (bones.size() <= size_t(s)) bones.resize(size_t(s) + 1);
    bones[size_t(s)].resize(g.slot(s).pos.size(), bone);
  }
};

void Chicken(Tagged &t) {
  Geometry &g = t.g;
  g.ball(0, Vec(0, 0.24f, 0), Vec(0.11f, 0.1f, 0.15f), 5, 10);  // slot 0 feathers
  t.to(0, C_BODY);
  g.ball(0, Vec(0, 0.31f, -0.13f), Vec(0.05f, 0.08f, 0.05f), 3, 6);
  t.to(0, C_TAIL);
  // The chicken has no neck bone, so the neck is tagged together with the head and nods with it.
  g.rod(0, Vec(0, 0.27f, 0.08f), Vec(0, 0.35f, 0.11f), 0.04f, 6);
  g.ball(0, Vec(0, 0.37f, 0.11f), Vec(0.05f, 0.055f, 0.055f), 4, 8);
  t.to(0, C_HEAD);
  g.ball(1, Vec(0, 0.36f, 0.17f), Vec(0.016f, 0.013f, 0.03f), 3, 6);  // slot 1 beak and legs
  t.to(1, C_HEAD);
  g.ball(2, Vec(0, 0.425f, 0.11f), Vec(0.01f, 0.025f, 0.035f), 3, 6);  // slot 2 comb and wattle
  g.ball(2, Vec(0, 0.33f, 0.15f), Vec(0.01f, 0.02f, 0.01f), 3, 6);
  t.to(2, C_HEAD);
  // The side at +x is the left one, as in the bone records. Slot 1 already holds the beak, tagged
  // to the head above, so only the leg and foot drawn here go to the leg bone.
  for (float sx : {-1.0f, 1.0f}) {
    g.ball(3, Vec(sx * 0.042f, 0.38f, 0.14f), Vec(0.01f, 0.01f, 0.01f), 3, 5);  // slot 3 eyes
    t.to(3, C_HEAD);
    g.rod(1, Vec(sx * 0.04f, 0.16f, 0), Vec(sx * 0.045f, 0.02f, 0.01f), 0.012f, 5);
    g.ball(1, Vec(sx * 0.045f, 0.012f, 0.03f), Vec(0.025f, 0.008f, 0.04f), 2, 6);
    t.to(1, sx > 0 ? C_LEG_L : C_LEG_R);
  }
}

// A four-legged body of the creature's measures: a barrel, the neck, the head, four legs ending
// in hooves, paws or claws (slot 1), a tail (slot 1, or 0 for the griffon) and for the griffon
// its feathered wings and eagle's head (slot 2) with a beak (slot 1).
void FourLegged(Tagged &t, const Creature &c, bool griffon, bool rat) {
  Geometry &g = t.g;
  const std::vector<FigureBoneRecord> &b = c.bones;
  // The barrel reaches a little past the front legs: half its length is 0.55 + 0.15 = 0.70 for the
  // horse and 0.06 + 0.04 = 0.10 for the rat.
  const float back = b[Q_BODY].at.y, half = b[Q_FL].at.z + (rat ? 0.04f : 0.15f), legR = rat ? 0.01f : griffon ? 0.06f : 0.07f;
  // The neck, head, eyes, ears and beak take their thickness as fractions of the girth, so
  // changing it rescales them too.
  const float girth = rat ? 0.045f : griffon ? 0.24f : 0.28f;
  g.ball(0, Vec(0, back, 0), Vec(girth * 0.9f, girth, half), 6, 12);
  t.to(0, Q_BODY);
  const Vec neck = b[Q_NECK].at, head = b[Q_HEAD].at;
  const int headSlot = griffon ? 2 : 0;
  g.rod(headSlot, neck - Vec(0, girth * 0.3f, 0), head, girth * 0.45f, 8);
  t.to(headSlot, Q_NECK);
  g.ball(headSlot, head + Vec(0, 0, b[Q_HEAD].length * 0.4f), Vec(girth * 0.35f, girth * 0.42f, b[Q_HEAD].length * 0.55f), 4, 10);
  t.to(headSlot, Q_HEAD);
  const float eyeR = girth * 0.07f;
  for (float sx : {-1.0f, 1.0f}) {
    g.ball(1, head + Vec(sx * girth * 0.3f, girth * 0.12f, b[Q_HEAD].length * 0.45f), Vec(eyeR, eyeR, eyeR), 3, 5);
    g.ball(1, head + Vec(sx * girth * 0.18f, girth * 0.45f, b[Q_HEAD].length * 0.1f), Vec(eyeR, eyeR * 2.5f, eyeR), 3, 5);  // ears
  }
  if (griffon) g.ball(1, head + Vec(0, -girth * 0.05f, b[Q_HEAD].length * 1.0f), Vec(girth * 0.12f, girth * 0.12f, girth * 0.28f), 3, 6);
  // One call covers the eyes, the ears and the griffon's beak, since all of them went into slot 1
  // since the last tag.
  t.to(1, Q_HEAD);
  if (!griffon && !rat) {
    g.rod(1, neck + Vec(0, girth * 0.35f, 0), head + Vec(0, girth * 0.35f, -0.05f), girth * 0.16f, 6);  // mane
    t.to(1, Q_NECK);
  }
  for (Byte leg : {Q_FL, Q_FR, Q_BL, Q_BR}) {
    const Vec top = b[leg].at, foot(top.x, 0, top.z);
    // The leg begins above its hip joint, inside the barrel, so no gap opens when it swings. It
    // stops legR * 1.4 above the ground, 0.098 for the horse, where the wider hoof takes over.
    g.rod(0, top + Vec(0, girth * 0.4f, 0), foot + Vec(0, legR * 1.4f, 0), legR, 6);
    t.to(0, leg);
    g.rod(1, foot + Vec(0, legR * 1.4f, 0), foot, legR * 1.15f, 6);
    t.to(1, leg);
  }
  const Vec tail = b[Q_TAIL].at;
  // A rat's long tail trails along the ground behind it.
  const Vec tip = rat ? tail + Vec(0, -0.035f, -0.2f) : tail + b[Q_TAIL].dir * (b[Q_TAIL].length * 1.2f);
  g.rod(griffon ? 0 : 1, tail, tip, rat ? 0.006f : girth * 0.12f, 5);
  t.to(griffon ? 0 : 1, Q_TAIL);
  if (griffon)
    for (Byte wing : {Q_WING_L, Q_WING_R}) {
      const Vec root = b[wing].at, out = b[wing].dir * b[wing].length;
      const Vec a = root + Vec(0, 0, 0.18f), bb = root + out + Vec(0, 0.08f, 0), cc = root + out * 0.8f + Vec(0, 0, -0.45f),
                d = root + Vec(0, 0, -0.25f);
      // The same four corners twice, wound in opposite orders, so the flat wing has a face on
      // either side.
      g.quad(2, a, bb, cc, d);
      g.quad(2, a, d, cc, bb);
      t.to(2, wing);
    }
}

// The moves: legs swinging in diagonal pairs (a bird's in turn), the head nodding with the step,
// the tail swaying; the griffon's wings folded and beating when it runs.
void Legs(BoneTurn *t, const Creature &c, float phase, float stride) {
  // Compared by address, so `c` must be the reference CreatureOf gives; a copy of the chicken
  // would be posed with the four-legged bone numbers.
  if (&c == &CreatureOf(CHICKEN)) {
    t[C_LEG_L].swing = stride * std::sin(phase);
    t[C_LEG_R].swing = -stride * std::sin(phase);
    t[C_HEAD].swing = 10 * std::sin(2 * phase);
    t[C_TAIL].twist = 8 * std::sin(phase);
    return;
  }
  // At a quarter of the cycle and a stride of 20, front left and back right stand at 20 degrees
  // while the other two stand at -20. The neck below nods twice a cycle, once for each pair's
  // step.
  t[Q_FL].swing = t[Q_BR].swing = stride * std::sin(phase);
  t[Q_FR].swing = t[Q_BL].swing = -stride * std::sin(phase);
  t[Q_NECK].swing = 4 * std::sin(2 * phase);
  t[Q_TAIL].twist = 12 * std::sin(phase);
}
}  // namespace

// For a key that is no animal's, the payload stays untouched and `handled` false, and
// WriteSkeleton goes on to the figure's skeleton. The empty list at the end of the Write call
// means an animal has no slots.
void WriteAnimalSkeleton(const ManifestEntry &e, std::string &payload, bool &handled) {
  handled = false;
  if (e.key.rfind("animal.", 0) != 0) return;
  const int c = CreatureNamed(e.key.substr(7));
  if (c < 0) return;
  handled = true;
  File f;
  f.writeMem();
  const Creature &cr = CreatureOf(c);
  SkelWriter::Write(f, 7, BonesOf(cr.bones.data(), Byte(cr.bones.size())), {});
  payload = FileBytes(f);
}

// False means an error with its text set. True with `handled` false means the mesh has another
// look and the caller should try elsewhere.
bool WriteAnimalMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled) {
  handled = false;
  const Described d = b.descriptionOf(e);
  std::string look;
  // A mesh without a look leaves `error` empty and so returns true; a look that does not read has
  // set it and returns false. This relies on `error` being empty on entry.
  if (!d.field("look") || !FieldText(*d.file, *d.line, *d.field("look"), look, error)) return error.empty();
  const int c = CreatureNamed(look);
  if (c < 0) return true;
  handled = true;
  const Creature &cr = CreatureOf(c);
  std::vector<UID> main, variants;
  if (!DescribedMaterials(b, e, "materials", main, error) || !DescribedMaterials(b, e, "variants", variants, error)) return false;
  // Checked before anything is drawn, because the materials are matched to the slots by position.
  if (int(main.size()) != cr.slots) {
    error = b.where(e) + "the look takes " + std::to_string(cr.slots) + " materials";
    return false;
  }
  UID skeleton;
  {
    std::string key;
    if (!d.field("skeleton") || !FieldText(*d.file, *d.line, *d.field("skeleton"), key, error)) {
      if (error.empty()) error = b.where(e) + "an animal look needs its skeleton";
      return false;
    }
    // Only the id comes from here; the bones used for binding come from the creature table. The
    // description must therefore name the skeleton of the same animal.
    const ManifestEntry *s = b.find("Skeleton", key);
    if (!s) {
      error = b.where(e) + "the manifest has no Skeleton/" + key;
      return false;
    }
    skeleton = s->id;
  }
  Tagged t;
  if (c == CHICKEN) Chicken(t);
  else FourLegged(t, cr, c == GRIFFON, c == RAT);
  // Declared before the mesh, so both outlive it on every way out of the function.
  NullDevice null;
  SkeletonBodyAnswers answers;
  Mesh mesh;
  GeometryToMesh(t.g, main, mesh);
  // Needs the parts GeometryToMesh has just made, and a bone tag for each vertex of every slot.
  SkinMeshParts(t.g, t.bones, mesh);
  // The coat's variations: the first part's slot is the coat.
  if (!variants.empty() && mesh.lod0.parts.count()) {
    // Variation 0 stays the plain coat and the variants follow it: with two variants there are
    // three variations, numbered 0, 1 and 2. Only the nearest level's first part gets them.
    MeshPart &p = mesh.lod0.parts[0];
    p.setVariations(Int(variants.size()) + 1);
    p.variations[0].material.set(main[0], nullptr);
    for (size_t v = 0; v < variants.size(); ++v) p.variations[Int(v) + 1].material.set(variants[v], nullptr);
  }
  if (!BindMeshSkeleton(b, e, skeleton, BonesOf(cr.bones.data(), Byte(cr.bones.size())), mesh, error)) return false;
  if (!StoreMesh(b, e, mesh, payload, error)) return false;
  mesh.del();
  return true;
}

// "animal.horseWalk" is split into the name "horse" and the move "Walk". A move not known here
// returns false, and WriteAnimation then treats the key as one of the figure's.
bool MakeAnimalMotion(const std::string &key, Animation &a) {
  if (key.rfind("animal.", 0) != 0) return false;
  const std::string rest = key.substr(7);
  for (int c = 0; c < CREATURES; ++c) {
    const Creature &cr = CreatureOf(c);
    const std::string name = cr.name;
    if (rest.rfind(name, 0) != 0) continue;
    const std::string move = rest.substr(name.size());
    const FigureBoneRecord *bones = cr.bones.data();
    const Byte count = Byte(cr.bones.size());
    const bool bird = c == CHICKEN, winged = c == GRIFFON;
    const float lift = cr.bones[0].at.y;  // how high the back rides, for the bob
    if (move == "Walk" || move == "Run") {
      const bool run = move == "Run";
      MakeTurned(a, bones, count, run ? cr.run : cr.walk, [&](float phase, BoneTurn *t, Vec &root) {
        Legs(t, cr, phase, bird ? (run ? 45.0f : 30.0f) : (run ? 35.0f : 20.0f));
        // The body sinks twice a cycle, lowest when the legs are spread furthest and back at full
        // height when they pass upright. The walking horse drops by 1.1 * 0.015, about 0.017, and
        // the running one by 0.044.
        root = Vec(0, -lift * (run ? 0.04f : 0.015f) * (0.5f - 0.5f * std::cos(2 * phase)), 0);
        if (run && !bird) t[Q_BODY].swing = 4 * std::sin(2 * phase);
        if (winged) t[Q_WING_L].spread = t[Q_WING_R].spread = run ? 40 * std::sin(2 * phase) : -10;
      });
      // Works on the finished animation, so it comes after MakeTurned. Idle and the fidgets get no
      // steps.
      AddSteps(a);
      return true;
    }
    if (move == "Idle" || move.rfind("Fidget", 0) == 0) {
      // The number is the key's last character, so "Fidget3" gives 3. A number without a case
      // below plays the idle sway over two seconds.
      const int fidget = move == "Idle" ? 0 : move.back() - '0';
      MakeTurned(a, bones, count, fidget ? 2.0f : cr.idle, [&](float phase, BoneTurn *t, Vec &) {
        // A bird returns before the fidget is looked at, so its fidgets are pecks too. The fourth
        // power keeps the head up for most of the cycle: 45 degrees at a quarter of it, 11 at an
        // eighth and none in the second half.
        if (bird) {
          // Pecking at the ground now and then.
          t[C_HEAD].swing = 45 * std::pow(std::fmax(0.0f, std::sin(phase)), 4.0f);
          t[C_TAIL].twist = 6 * std::sin(phase);
          return;
        }
        t[Q_NECK].swing = 3 * std::sin(phase);
        t[Q_TAIL].twist = 15 * std::sin(phase);
        if (winged) t[Q_WING_L].spread = t[Q_WING_R].spread = -10 + 5 * std::sin(phase);
        const float once = 0.5f - 0.5f * std::cos(phase);  // up and back over the fidget
        // The fidgets replace the idle value set above instead of adding to it. `once` is 0 at
        // both ends, so the neck starts and ends level and is at its full 60 degrees halfway.
        if (fidget == 1) t[Q_NECK].swing = 60 * once;     // grazing
        if (fidget == 2) t[Q_NECK].swing = -20 * once;    // a toss of the head
        if (fidget == 3) t[Q_FL].swing = 30 * std::sin(phase);  // a stamp
        if (fidget == 4) t[Q_TAIL].twist = 35 * std::sin(2 * phase);
      });
      return true;
    }
  }
  return false;
}
}  // namespace Ko::Tool
