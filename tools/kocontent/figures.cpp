/*
 * Builds the meshes of people and what they wear out of simple solids, bound to a skeleton. A
 * look's solids go into numbered slots of a Geometry, while a Skin notes beside them which bone
 * each vertex follows. WriteFigureMesh reads the look and its materials from the description,
 * turns the slots into mesh parts, writes the bones into the vertices, binds the skeleton and
 * stores the result. Slot numbers carry meaning throughout: materials are given out by slot, and
 * slots without triangles get no mesh part, so loops over the parts have to skip them in the same
 * way.
 */
#include "tools/kocontent/figures.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "tools/kocontent/boot_kinds.h"
#include "tools/kocontent/null_device.h"
#include "tools/lib/placeholder_figure.h"

namespace Ko::Tool {
namespace {
constexpr float Pi = 3.14159265f;
// The figure's measures, feet on the origin: its crown at 1.3, the path agent's height.
constexpr float HeadY = 1.16f, HeadR = 0.115f, Shoulder = 1.02f, Hip = 0.6f, Knee = 0.32f;

void Limb(Geometry &g, int s, const Vec &a, const Vec &b, float r) { g.rod(s, a, b, r, 8); }

// Which bone each vertex of each slot follows, filled as the solids are added.
struct Skin {
  // bones[s][v] belongs to vertex v of slot s. An inner list may be shorter than its slot; the
  // vertices beyond its end have no bone yet.
  std::vector<std::vector<Byte>> bones;
  // The vertices added to the slot since the last call follow the bone.
  void to(Geometry &g, int s, Byte bone) {
    if (bones.size() <= size_t(s)) bones.resize(size_t(s) + 1);
    // Growing the list fills just the new places: with 40 bones noted and 64 vertices in the slot,
    // the last 24 get this bone. So the call has to follow its solid before another bone's solid
    // goes into the same slot.
    bones[size_t(s)].resize(g.slot(s).pos.size(), bone);
  }
  // The trunk: the pelvis below the waist, the spine above it.
  void trunk(Geometry &g, int s, bool skirtOnPelvis = true) {
    if (bones.size() <= size_t(s)) bones.resize(size_t(s) + 1);
    // Chosen vertex by vertex from the height, so one solid can bend at the waist. Of the linen's
    // rings in Body, those at 0.56 and 0.74 go with the pelvis and those from 0.90 up with the
    // spine.
    std::vector<Byte> &b = bones[size_t(s)];
    const Geometry::Part &p = g.slot(s);
    for (size_t i = b.size(); i < p.pos.size(); ++i)
      b.push_back(p.pos[i].y < Waist || (skirtOnPelvis && p.pos[i].y < Hip) ? FB_BODY : FB_SPINE);
  }
  static constexpr float Waist = 0.8f;
};

// A leg or an arm, one rod a bone, on the side of x's sign.
void Leg(Geometry &g, Skin &k, int s, float side, float thigh, float shin) {
  // The figure looks along +z, so its left side lies at +x.
  const bool left = side > 0;
  g.rod(s, Vec(side * 0.07f, Hip, 0), Vec(side * 0.08f, Knee, 0.01f), thigh, 8);
  k.to(g, s, left ? FB_THIGH_L : FB_THIGH_R);
  // The shin starts at the very point where the thigh ends, so the two rods meet at the knee.
  g.rod(s, Vec(side * 0.08f, Knee, 0.01f), Vec(side * 0.08f, 0.07f, 0), shin, 8);
  k.to(g, s, left ? FB_CALF_L : FB_CALF_R);
}
void Arm(Geometry &g, Skin &k, int s, float side, float upper, float lower, float wrist) {
  const bool left = side > 0;
  g.rod(s, Vec(side * 0.18f, Shoulder - 0.02f, 0), Vec(side * 0.22f, 0.8f, 0.02f), upper, 8);
  k.to(g, s, left ? FB_UPPER_ARM_L : FB_UPPER_ARM_R);
  // Starts at the elbow, where the upper rod ends. `wrist` is the height of the lower end: 0.64
  // for the bare arm and 0.67 for a sleeve, which leaves the wrist showing.
  g.rod(s, Vec(side * 0.22f, 0.8f, 0.02f), Vec(side * 0.24f, wrist, 0.06f), lower, 8);
  k.to(g, s, left ? FB_FOREARM_L : FB_FOREARM_R);
}

// Hands, feet, neck and the linen: what shows where no clothes cover.
void Body(Geometry &g, Skin &k) {
  // Slot 0 skin, 3 linen.
  g.lathe(3, Vec(0, Hip - 0.04f, 0), {Vec2(0.13f, 0), Vec2(0.15f, 0.18f), Vec2(0.16f, 0.34f), Vec2(0.15f, Shoulder - Hip + 0.04f), Vec2(0.06f, Shoulder - Hip + 0.08f)}, 10);
  // Has to come before the legs, which share slot 3: trunk takes whatever has no bone yet and
  // would hand their vertices to the pelvis by height.
  k.trunk(g, 3);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side > 0;
    Leg(g, k, 3, side, 0.06f, 0.05f);
    g.ball(0, Vec(side * 0.08f, 0.04f, 0.04f), Vec(0.05f, 0.04f, 0.09f), 3, 8);  // feet
    k.to(g, 0, left ? FB_FOOT_L : FB_FOOT_R);
    Arm(g, k, 0, side, 0.04f, 0.035f, 0.64f);
    g.ball(0, Vec(side * 0.245f, 0.6f, 0.07f), Vec(0.035f, 0.045f, 0.035f), 3, 6);  // hands
    k.to(g, 0, left ? FB_HAND_L : FB_HAND_R);
  }
  // The neck ends at 1.091, inside the head, whose lowest point is at 1.045, so no gap shows
  // between them.
  Limb(g, 0, Vec(0, Shoulder, 0), Vec(0, HeadY - HeadR * 0.6f, 0.01f), 0.045f);  // neck
  k.to(g, 0, FB_NECK);
}

// The head in slot 1, its face mapped onto the front half: the texture's middle looks along +z.
void Head(Geometry &g, Skin &k) {
  const Vec centre(0, HeadY, 0.01f);
  g.ball(1, centre, Vec(HeadR * 0.9f, HeadR, HeadR * 0.95f), 8, 14);
  Geometry::Part &p = g.slot(1);
  for (size_t i = 0; i < p.pos.size(); ++i) {
    const Vec d = p.pos[i] - centre;
    const float a = std::atan2(d.x, d.z);  // 0 straight ahead
    // A quarter turn to the side gives u = 0.5 + 0.5 * 0.62 = 0.81. The edge is reached at about
    // 145 degrees, and behind that the clamp repeats the texture's border column.
    const float u = std::fmin(std::fmax(0.5f + a / Pi * 0.62f, 0.0f), 1.0f);
    // The crown gets v = 0.02 and the chin 0.98, so v stays inside the texture without a clamp.
    const float v = 0.5f - d.y / HeadR * 0.48f;
    p.uv[i] = Vec2(u, v);
  }
  k.to(g, 1, FB_HEAD);
  // The nose stands out of the face.
  g.ball(0, centre + Vec(0, -0.01f, HeadR * 0.95f), Vec(0.018f, 0.028f, 0.02f), 3, 6);
  // Slot 0 already holds the bones of arms, hands, feet and neck, so this reaches the nose alone.
  // It lies in the skin's slot and not in the face's, whose texture is laid out for the head.
  k.to(g, 0, FB_HEAD);
}

// Hair by age: young full hair (mask 2), old thin grey hair (4), grown hair with a beard (8).
void Hair(Geometry &g, Skin &k) {
  const Vec c(0, HeadY + 0.02f, -0.005f);
  // `lower` is the angle above the horizontal, in radians, at which the cap's rim lies; the
  // profile runs from there to the top in six steps. With 0.6 the rim sits about 0.07 above the
  // centre and covers just the crown, with -0.2 it comes about 0.02 below it.
  auto cap = [&](int slot, float lower) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= 6; ++i) {
      const float t = float(i) / 6, a = lower + (Pi / 2 - lower) * t;
      profile.push_back(Vec2(std::cos(a) * HeadR * 1.08f, std::sin(a) * HeadR * 1.05f));
    }
    // The cosine at the last step is not exactly zero, so this point closes the top on the axis.
    // It lies at 1.18 + 0.12 = 1.30, the figure's full height.
    profile.push_back(Vec2(0, HeadR * 1.05f));
    g.lathe(slot, c, profile, 14, false);
  };
  cap(2, -0.2f);
  g.ball(2, c + Vec(0, -0.04f, -0.07f), Vec(HeadR * 0.95f, HeadR * 0.7f, HeadR * 0.5f), 4, 10);
  g.slot(2).drawMask = 2;
  cap(4, 0.6f);
  g.slot(4).drawMask = 4;
  cap(5, 0.1f);
  g.ball(5, Vec(0, HeadY - HeadR * 0.7f, HeadR * 0.55f), Vec(HeadR * 0.6f, HeadR * 0.45f, HeadR * 0.4f), 4, 10);
  g.slot(5).drawMask = 8;
  // One call a slot is enough here, since these slots hold nothing but hair.
  for (int s : {2, 4, 5}) k.to(g, s, FB_HEAD);
}

// Clothes over the body, a little larger than it: slot 0 the main cloth, 1 the second, 2 shoes
// and belt. A dress's skirt hangs from the pelvis, the legs moving under it.
void Clothes(Geometry &g, Skin &k, bool dress) {
  // Radii stay above those of the linen in Body, 0.18 against 0.16 at the chest, or the body would
  // show through. A change to one needs a look at the other.
  g.lathe(0, Vec(0, Hip - 0.08f, 0), {Vec2(0.155f, 0), Vec2(0.17f, 0.2f), Vec2(0.18f, 0.36f), Vec2(0.17f, Shoulder - Hip + 0.06f), Vec2(0.075f, Shoulder - Hip + 0.12f)}, 12);
  // Before the sleeves go into slot 0, for the same reason as in Body: trunk would sort them by
  // height.
  k.trunk(g, 0);
  g.lathe(2, Vec(0, Hip - 0.02f, 0), {Vec2(0.165f, 0), Vec2(0.165f, 0.05f)}, 12);  // belt
  k.to(g, 2, FB_BODY);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side > 0;
    Arm(g, k, 0, side, 0.052f, 0.046f, 0.67f);  // sleeves
    g.ball(2, Vec(side * 0.08f, 0.05f, 0.045f), Vec(0.06f, 0.05f, 0.105f), 3, 8);  // shoes
    k.to(g, 2, left ? FB_FOOT_L : FB_FOOT_R);
    if (!dress) {
      // Trousers use the hip and knee points of Leg with rods 0.01 thicker, so cloth and leg bend
      // at the same place.
      g.rod(1, Vec(side * 0.07f, Hip + 0.02f, 0), Vec(side * 0.08f, Knee, 0.01f), 0.07f, 8);
      k.to(g, 1, left ? FB_THIGH_L : FB_THIGH_R);
      g.rod(1, Vec(side * 0.08f, Knee, 0.01f), Vec(side * 0.08f, 0.1f, 0), 0.06f, 8);
      k.to(g, 1, left ? FB_CALF_L : FB_CALF_R);
    }
  }
  if (dress) {
    g.lathe(1, Vec(0, 0.12f, 0), {Vec2(0.26f, 0), Vec2(0.2f, 0.25f), Vec2(0.17f, Hip - 0.12f), Vec2(0.16f, Hip - 0.02f)}, 14, false);
    // Called before the collar joins slot 1, so that the skirt and the collar get different bones.
    k.to(g, 1, FB_BODY);
  }
  // A collar in the second colour.
  g.lathe(1, Vec(0, Shoulder + 0.02f, 0), {Vec2(0.09f, 0), Vec2(0.07f, 0.05f)}, 10, false);
  k.to(g, 1, FB_SPINE);
}

// Things worn over the clothes: an apron (slot 0, its strings slot 1) or a cap (slot 0, its band 1).
void Apron(Geometry &g, Skin &k) {
  g.quad(0, Vec(-0.15f, Hip + 0.12f, 0.19f), Vec(0.15f, Hip + 0.12f, 0.19f), Vec(0.17f, 0.2f, 0.2f), Vec(-0.17f, 0.2f, 0.2f));
  // The same sheet with its corners in the opposite order and 0.005 nearer the body, which gives
  // the apron a back.
  g.quad(0, Vec(-0.15f, Hip + 0.12f, 0.185f), Vec(-0.17f, 0.2f, 0.195f), Vec(0.17f, 0.2f, 0.195f), Vec(0.15f, Hip + 0.12f, 0.185f));
  k.to(g, 0, FB_BODY);
  g.lathe(1, Vec(0, Hip + 0.02f, 0), {Vec2(0.172f, 0), Vec2(0.172f, 0.03f)}, 12, false);
  k.to(g, 1, FB_BODY);
  g.quad(0, Vec(-0.1f, Hip + 0.12f, 0.19f), Vec(0.1f, Hip + 0.12f, 0.19f), Vec(0.09f, Shoulder - 0.04f, 0.17f), Vec(-0.09f, Shoulder - 0.04f, 0.17f));
  // The lower sheets have their bone already, so this sorts the bib's corners alone: those at 0.72
  // follow the pelvis and those at 0.98 the spine, and the bib bends with the waist.
  k.trunk(g, 0, false);
}
void Cap(Geometry &g, Skin &k) {
  // The rim is wider than the hair, 1.12 against 1.08 head radii, and the band below is wider
  // again at 1.14, so each covers what lies under it.
  g.lathe(0, Vec(0, HeadY + 0.04f, -0.005f), {Vec2(HeadR * 1.12f, 0), Vec2(HeadR * 1.05f, 0.05f), Vec2(HeadR * 0.7f, 0.1f), Vec2(0, 0.11f)}, 14);
  g.lathe(1, Vec(0, HeadY + 0.035f, -0.005f), {Vec2(HeadR * 1.14f, 0), Vec2(HeadR * 1.14f, 0.025f)}, 14, false);
  k.to(g, 0, FB_HEAD);
  k.to(g, 1, FB_HEAD);
}

// Declared ahead because Person puts its figure together from the looks defined further down.
bool LookGeometry(const std::string &look, Geometry &g, Skin *skin);

// The slots of another look's geometry moved up by `offset`, with their bones.
void AddSlots(Geometry &g, Skin &k, const Geometry &from, const Skin &fromSkin, int offset, const std::vector<int> &only = {}) {
  for (size_t s = 0; s < from.parts.size(); ++s) {
    // An empty `only` means all slots.
    if (!only.empty() && std::find(only.begin(), only.end(), int(s)) == only.end()) continue;
    const Geometry::Part &src = from.parts[s];
    Geometry::Part &dst = g.slot(int(s) + offset);
    const int base = int(dst.pos.size());
    dst.pos.insert(dst.pos.end(), src.pos.begin(), src.pos.end());
    dst.nrm.insert(dst.nrm.end(), src.nrm.begin(), src.nrm.end());
    dst.uv.insert(dst.uv.end(), src.uv.begin(), src.uv.end());
    // Triangles count vertices from the start of their slot, so they move up by what the slot held
    // before: with 20 vertices there, (0, 1, 2) becomes (20, 21, 22).
    for (const VecI &t : src.tri) dst.tri.push_back(VecI(t.x + base, t.y + base, t.z + base));
    if (k.bones.size() <= s + size_t(offset)) k.bones.resize(s + size_t(offset) + 1);
    std::vector<Byte> &bones = k.bones[s + size_t(offset)];
    // Fills up bones missing for the earlier vertices first, so that the appended ones start at
    // `base`. The resize at the end brings the list to the slot's vertex count, with the pelvis
    // for what is missing.
    bones.resize(size_t(base), FB_BODY);
    if (s < fromSkin.bones.size()) bones.insert(bones.end(), fromSkin.bones[s].begin(), fromSkin.bones[s].end());
    bones.resize(dst.pos.size(), FB_BODY);
  }
}

// A named guest's own figure, dressed: the body with one head of hair, the clothes over it and
// perhaps a cap. Slots: 0 skin, 1 face, 2 hair, 3 linen, 6 main cloth, 7 second, 8 shoes, 9 cap.
void Person(Geometry &g, Skin &k, bool dress, int hairSlot, bool cap) {
  Geometry part;
  Skin partSkin;
  LookGeometry("figure", part, &partSkin);
  // Takes skin, face and linen but none of the three heads of hair, of which at most one is added
  // below.
  AddSlots(g, k, part, partSkin, 0, {0, 1, 3});
  if (hairSlot >= 0) {
    Geometry hair;
    // The chosen hair becomes slot 0 of a geometry of its own, so the offset of 2 puts it in slot
    // 2 whichever style it came from. A negative hairSlot adds none.
    hair.parts.resize(1);
    hair.parts[0] = part.parts[size_t(hairSlot)];
    hair.parts[0].drawMask = ~0u;
    Skin hairSkin;
    hairSkin.bones = {partSkin.bones[size_t(hairSlot)]};
    AddSlots(g, k, hair, hairSkin, 2);
  }
  LookGeometry(dress ? "dress" : "outfit", part, &partSkin);
  AddSlots(g, k, part, partSkin, 6);
  if (cap) {
    LookGeometry("cap", part, &partSkin);
    // Without its band, slot 1 of the look, which would need a slot and a material of its own.
    AddSlots(g, k, part, partSkin, 9, {0});
  }
}

bool LookGeometry(const std::string &look, Geometry &g, Skin *skin) {
  // Whatever `g` held is dropped, even for an unknown look, which then returns false with an empty
  // geometry. "person" is not known here; WriteFigureMesh hands it to Person.
  g = Geometry();
  Skin unused;
  Skin &k = skin ? *skin : unused;
  if (look == "figure") {
    Body(g, k);
    Head(g, k);
    Hair(g, k);
  } else if (look == "outfit" || look == "dress") {
    Clothes(g, k, look == "dress");
  } else if (look == "apron") {
    Apron(g, k);
  } else if (look == "cap") {
    Cap(g, k);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void SkinMeshParts(const Geometry &g, const std::vector<std::vector<Byte>> &bones, Mesh &mesh) {
  Int part = 0;
  for (size_t s = 0; s < g.parts.size(); ++s) {
    // `part` counts the slots with triangles: if 0, 1 and 3 are filled, slot 3 is mesh part 2.
    // Without the skip the bones would land on the wrong part.
    if (g.parts[s].tri.empty()) continue;
    MeshBase &m = mesh.lod0.parts[part++].base;
    m.include(MeshComponent(VTX_BONE_INDEX | VTX_BONE_WEIGHT));
    for (Int v = 0; v < m.vtx.num; ++v) {
      // A vertex without a noted bone falls back to bone 0, stored as 1 because of the root.
      const Byte bone = s < bones.size() && size_t(v) < bones[s].size() ? bones[s][size_t(v)] : Byte(0);
      m.vtx.boneIndex[v] = VecB4(Byte(bone + 1), 0, 0, 0);  // 0 is the root
      // The full weight of 255 lies on the first index, so a vertex follows one bone rigidly.
      m.vtx.boneWeight[v] = VecB4(255, 0, 0, 0);
    }
  }
}

bool DescribedMaterials(Build &b, const ManifestEntry &e, const char *field, std::vector<UID> &out, std::string &error) {
  out.clear();
  const Described d = b.descriptionOf(e);
  const DescField *f = d.field(field);
  // A missing field is no error and leaves the list empty; callers check the count they need. A
  // key the manifest lacks does fail.
  if (!f) return true;
  for (const std::string &key : f->values) {
    const ManifestEntry *m = b.find("Material", key);
    if (!m) {
      error = b.where(e) + "the manifest has no Material/" + key;
      return false;
    }
    out.push_back(m->id);
  }
  return true;
}

bool BindMeshSkeleton(Build &b, const ManifestEntry &e, const UID &skeleton, const std::vector<SkelBone> &bones, Mesh &mesh,
                      std::string &error) {
  Skeleton *s = Skeletons.acquire(skeleton, nullptr, false);
  if (!s) {
    error = b.where(e) + "the skeleton cannot be referred to";
    return false;
  }
  // The bone map of the skeleton the vertices were skinned for.
  if (!s->bones.count()) {
    // Done just for a skeleton that has no bones yet; one that has some keeps them.
    s->setBoneNum(Int(bones.size()));
    for (Int i = 0; i < s->bones.count(); ++i) s->bones[i] = bones[size_t(i)];
  }
  mesh.setSkeleton(s, false);
  if (Display::device) mesh.setRender(0);
  return true;
}

// Gives the shape without bones, and false for looks LookGeometry does not know, "person" among
// them.
bool FigureGeometry(const std::string &look, Geometry &g) { return LookGeometry(look, g, nullptr); }

bool WriteFigureMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled) {
  // True with `handled` still false means the entry is not one for this function, and `payload` is
  // untouched.
  handled = false;
  const Described d = b.descriptionOf(e);
  std::string look;
  // Without a look, `error` is still empty and the result is true; a look that is not a single
  // text has set it and gives false. This relies on the caller passing an empty `error`.
  if (!d.field("look") || !FieldText(*d.file, *d.line, *d.field("look"), look, error)) return error.empty();
  Geometry g;
  Skin skin;
  std::vector<UID> person;  // the slots' materials of a named guest's figure
  if (look == "person") {
    std::string wear = "outfit", hair = "young", hat = "none";
    for (auto [field, value] : {std::pair<const char *, std::string *>{"wear", &wear}, {"hairStyle", &hair}, {"hat", &hat}})
      if (d.field(field) && !FieldText(*d.file, *d.line, *d.field(field), *value, error)) return false;
    // Gives the slot Hair puts the style in. Bald and unknown words both become -1, and the check
    // below tells them apart.
    const int hairSlot = hair == "young" ? 2 : hair == "old" ? 4 : hair == "beard" ? 5 : -1;
    if ((wear != "outfit" && wear != "dress") || (hairSlot < 0 && hair != "bald") || (hat != "none" && hat != "cap")) {
      error = b.where(e) + "a person wears an outfit or a dress, young, old, beard or bald hair, and a cap or none";
      return false;
    }
    Person(g, skin, wear == "dress", hairSlot, hat == "cap");
    std::vector<UID> m;
    if (!DescribedMaterials(b, e, "materials", m, error)) return false;
    // All seven are asked for even when the person is bald or wears no cap, since the places in
    // the list are fixed.
    if (m.size() != 7) {
      error = b.where(e) + "a person takes 7 materials: skin, face, hair, cloth, second cloth, shoes and cap";
      return false;
    }
    // Listed by Person's slot numbers. The linen in slot 3 takes the skin's material again, and
    // slots 4 and 5, which Person leaves empty, get none.
    person = {m[0], m[1], m[2], m[0], UID(), UID(), m[3], m[4], m[5], m[6]};
  } else if (!LookGeometry(look, g, &skin)) {
    return true;
  }
  // The box figure of old stays for descriptions that name a single material.
  if (look == "figure" && !d.field("skins")) return true;
  handled = true;
  UID skeleton;
  if (!d.field("skeleton")) {
    error = b.where(e) + "a character look needs its skeleton";
    return false;
  }
  {
    std::string key;
    if (!FieldText(*d.file, *d.line, *d.field("skeleton"), key, error)) return false;
    const ManifestEntry *s = b.find("Skeleton", key);
    if (!s) {
      error = b.where(e) + "the manifest has no Skeleton/" + key;
      return false;
    }
    skeleton = s->id;
  }
  // Per slot the materials of its variations.
  std::vector<std::vector<UID>> slots(g.parts.size());
  if (look == "person") {
    for (size_t s = 0; s < slots.size() && s < person.size(); ++s)
      if (person[s].valid()) slots[s] = {person[s]};
  } else if (look == "figure") {
    std::vector<UID> skins, faces, hair;
    if (!DescribedMaterials(b, e, "skins", skins, error) || !DescribedMaterials(b, e, "faces", faces, error) ||
        !DescribedMaterials(b, e, "hair", hair, error))
      return false;
    // With 3 skins there must be 3 faces and 4 hairs, the fourth being the grey one.
    if (skins.empty() || faces.size() != skins.size() || hair.size() != skins.size() + 1) {
      error = b.where(e) + "a figure takes as many faces as skins and one hair more (the old one's grey)";
      return false;
    }
    slots[0] = skins, slots[1] = faces, slots[3] = skins;
    slots[2] = std::vector<UID>(hair.begin(), hair.end() - 1);
    // The grey is repeated once per skin and the beard's slot takes the young hair's list, so the
    // slots have equally many variations and number v means the same person in each.
    slots[4] = std::vector<UID>(skins.size(), hair.back());
    slots[5] = slots[2];
  } else {
    std::vector<UID> main, variants;
    if (!DescribedMaterials(b, e, "materials", main, error) || !DescribedMaterials(b, e, "variants", variants, error)) return false;
    const size_t want = look == "outfit" || look == "dress" ? 3 : 2;
    if (main.size() != want) {
      error = b.where(e) + "the look takes " + std::to_string(want) + " materials";
      return false;
    }
    slots[0] = {main[0]};
    slots[0].insert(slots[0].end(), variants.begin(), variants.end());
    // With 3 materials and 2 variants, slot 0 has 3 variations and the other slots repeat their
    // one material 3 times, which keeps the counts equal.
    for (size_t s = 1; s < want && s < slots.size(); ++s) slots[s] = std::vector<UID>(slots[0].size(), main[s]);
  }
  // Declared before the mesh, so that both helpers outlive it: locals are destroyed in reverse
  // order.
  NullDevice null;
  SkeletonBodyAnswers answers;
  Mesh mesh;
  std::vector<UID> defaults;
  for (const std::vector<UID> &s : slots) defaults.push_back(s.empty() ? UID() : s[0]);
  GeometryToMesh(g, defaults, mesh);
  // Needs the parts and vertices GeometryToMesh has just made, and the same `g` the bones were
  // noted for.
  SkinMeshParts(g, skin.bones, mesh);
  // The parts are the non-empty slots in order; each gets its variations.
  Int part = 0;
  for (size_t s = 0; s < g.parts.size(); ++s) {
    if (g.parts[s].tri.empty()) continue;
    MeshPart &p = mesh.lod0.parts[part++];
    // A slot with one material already has it from `defaults`; with more, variation 0 is that same
    // material.
    if (slots[s].size() > 1) {
      p.setVariations(Int(slots[s].size()));
      for (size_t v = 0; v < slots[s].size(); ++v) p.variations[Int(v)].material.set(slots[s][v], nullptr);
    }
  }
  if (!BindMeshSkeleton(b, e, skeleton, FigureBones(), mesh, error)) return false;
  if (!StoreMesh(b, e, mesh, payload, error)) return false;
  mesh.del();
  return true;
}
}  // namespace Ko::Tool
