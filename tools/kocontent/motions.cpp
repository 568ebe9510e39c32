/*
 * Builds the figure's looping animations from formulas. MotionOfKey chooses a motion by the words
 * in an animation's key, and MakeMotion samples that motion's pose over one cycle through
 * MakeTurned, which turns the angles into bone orientations relative to the parent. Poses are put
 * together from small helpers that assign angles, so where two of them touch the same bone the
 * later one wins and their order matters. A pose formula has to come back to its first value after
 * a phase of 2 pi, or the loop would jump.
 */
#include "tools/kocontent/motions.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/animation.h"
#include "tools/lib/placeholder_figure.h"

namespace Ko::Tool {
namespace {
constexpr float Pi = 3.14159265f;
constexpr float Deg = Pi / 180;
// Keys over one cycle; the loop joins the last to the first.
constexpr int Samples = 24;
// How far a hand going to the mouth turns the arm up, in and at the elbow.
constexpr float ArmLift = 45, ArmIn = 65, ElbowLift = 10;

using Turn = BoneTurn;
// The figure at one moment of a motion.
struct Pose {
  Turn bone[FB_COUNT];
  Vec pelvis;  // the pelvis moved from its rest, in metres
};

// The right-handed turn of a row vector about a unit axis, as the rows of a matrix.
Matrix3 About(const Vec &axis, float radians) {
  // Rodrigues' formula, applied to the three unit axes; their images are the rows, so v * m turns
  // a row vector v. A quarter turn about z takes (1, 0, 0) to (0, 1, 0). The axis must have length
  // 1, or the result would be scaled as well.
  const float c = std::cos(radians), s = std::sin(radians);
  auto turn = [&](const Vec &v) { return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c)); };
  Matrix3 m;
  m.x = turn(Vec(1, 0, 0));
  m.y = turn(Vec(0, 1, 0));
  m.z = turn(Vec(0, 0, 1));
  return m;
}

// The bone's turn from its rest, in the figure's frame.
Matrix3 TurnOf(const FigureBoneRecord &r, const Turn &t) {
  // The far end forward: up along +x, down and forward (a foot's toe up) along -x.
  const float swingSign = r.dir.y > 0 ? 1.0f : -1.0f;
  // Out to the bone's own side; the trunk leans to the figure's left.
  const float spreadSign = r.dir.y > 0 ? -1.0f : r.side < 0 ? -1.0f : 1.0f;
  // Out to the side first, then forward or back, then turned about the vertical.
  Matrix3 m = About(Vec(0, 0, 1), spreadSign * t.spread * Deg);
  // The turns are about the figure's fixed axes, not the bone's own, and do not commute: in
  // another order the same three angles would give another pose.
  m.mul(About(Vec(1, 0, 0), swingSign * t.swing * Deg));
  m.mul(About(Vec(0, 1, 0), t.twist * Deg));
  return m;
}

float Wave(float phase) { return std::sin(phase); }
float Raise(float phase) { return 0.5f - 0.5f * std::cos(phase); }  // 0 at the start, 1 halfway

void Breathe(Pose &p, float phase) {
  p.bone[FB_SPINE].swing = 1.5f * Wave(phase);
  // Half the rate still closes the loop, since the sine is 0 at phase 0 and again at pi. The head
  // therefore turns to one side and back once a cycle, never to the other side.
  p.bone[FB_HEAD].twist = 5 * Wave(phase * 0.5f);
}
// Assigns both arms outright, so it has to run before RightHandUp or a case's own lines pose the
// right arm.
void ArmsHang(Pose &p) {
  p.bone[FB_UPPER_ARM_L].spread = p.bone[FB_UPPER_ARM_R].spread = 6;
  p.bone[FB_FOREARM_L].swing = p.bone[FB_FOREARM_R].swing = 8;
}
// A step cycle: each thigh swings by `stride` about its lean, the knee bending while the leg
// comes forward; the arms swing against the legs.
void Stride(Pose &p, float phase, float stride, float knee, float arms, float elbows) {
  for (int side = 0; side < 2; ++side) {
    // The right side runs half a cycle behind the left. At phase pi/2 of a walk the left thigh is
    // 25 degrees forward, the right 25 back, and the arms are 18 the opposite way.
    const float f = phase + (side ? Pi : 0);
    const Byte thigh = side ? FB_THIGH_R : FB_THIGH_L, calf = side ? FB_CALF_R : FB_CALF_L;
    const Byte arm = side ? FB_UPPER_ARM_R : FB_UPPER_ARM_L, forearm = side ? FB_FOREARM_R : FB_FOREARM_L;
    p.bone[thigh].swing = stride * Wave(f);
    // cos(f) is the slope of the thigh's sine, so it is positive just while that thigh moves
    // forward. A walking calf bends 38 degrees at its most, as the thigh passes the middle, and
    // keeps 8 while the leg goes back.
    p.bone[calf].swing = -(8 + knee * std::fmax(0.0f, std::cos(f)));
    p.bone[arm].swing = -arms * Wave(f);
    p.bone[arm].spread = 5;
    p.bone[forearm].swing = elbows;
  }
}
void Seated(Pose &p, float phase) {
  p.pelvis = Vec(0, -0.15f, 0);
  for (Byte b : {FB_THIGH_L, FB_THIGH_R}) p.bone[b].swing = 90;
  // A calf's turn comes on top of its thigh's: 90 forward and 90 back leave the shin hanging
  // straight down. Changing one angle means changing the other.
  for (Byte b : {FB_CALF_L, FB_CALF_R}) p.bone[b].swing = -90;
  p.bone[FB_SPINE].swing = 5 + 1.5f * Wave(phase);
  for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) p.bone[b].swing = 15;
  for (Byte b : {FB_FOREARM_L, FB_FOREARM_R}) p.bone[b].swing = 60;
}
void Crouched(Pose &p) {
  p.pelvis = Vec(0, -0.22f, 0);
  for (Byte b : {FB_THIGH_L, FB_THIGH_R}) p.bone[b].swing = 70;
  for (Byte b : {FB_CALF_L, FB_CALF_R}) p.bone[b].swing = -110;
  // Thigh, calf and foot add up to 70 - 110 + 40 = 0, so the sole stays level with the ground in
  // the crouch.
  for (Byte b : {FB_FOOT_L, FB_FOOT_R}) p.bone[b].swing = 40;
  p.bone[FB_SPINE].swing = 25;
  for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) p.bone[b].swing = 30;
  for (Byte b : {FB_FOREARM_L, FB_FOREARM_R}) p.bone[b].swing = 40;
}
void Carrying(Pose &p) {
  for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) {
    p.bone[b].swing = 40;
    p.bone[b].spread = -10;
  }
  for (Byte b : {FB_FOREARM_L, FB_FOREARM_R}) p.bone[b].swing = 50;
}
// The right hand brought up: to the mouth with a cup, or a spoon.
void RightHandUp(Pose &p, float lift, float arm, float elbow) {
  // `lift` goes from 0, the hand at its starting place, to 1, at the mouth. For a drink the upper
  // arm swings from 45 to 90 and turns inwards by 65, while the elbow goes from 80 to 90.
  p.bone[FB_UPPER_ARM_R].swing = arm + ArmLift * lift;
  p.bone[FB_UPPER_ARM_R].spread = -ArmIn * lift;
  p.bone[FB_FOREARM_R].swing = elbow + ElbowLift * lift;
}

Pose PoseOf(Motion m, float phase) {
  Pose p;
  switch (m) {
    case Motion::Stand:
      Breathe(p, phase);
      ArmsHang(p);
      break;
    case Motion::Walk:
      Stride(p, phase, 25, 30, 18, 15);
      // The doubled phase dips the pelvis twice a cycle, lowest at pi/2 and 3 pi/2, when the
      // thighs are furthest apart.
      p.pelvis = Vec(0, -0.01f * Raise(2 * phase), 0);
      break;
    case Motion::Run:
      Stride(p, phase, 40, 60, 35, 75);
      p.bone[FB_SPINE].swing = 12;
      p.pelvis = Vec(0, -0.03f * Raise(2 * phase), 0);
      break;
    case Motion::Crouch:
      Crouched(p);
      Breathe(p, phase);
      // Breathe has just overwritten the lean that Crouched gave the spine, so it is added again
      // here: the spine moves between 23.5 and 26.5 degrees.
      p.bone[FB_SPINE].swing += 25;
      break;
    case Motion::CrouchWalk:
      Crouched(p);
      p.bone[FB_THIGH_L].swing += 15 * Wave(phase);
      p.bone[FB_THIGH_R].swing -= 15 * Wave(phase);
      break;
    case Motion::Carry:
      Breathe(p, phase);
      Carrying(p);
      break;
    case Motion::CarryWalk:
      Stride(p, phase, 22, 28, 0, 0);
      // Must follow Stride, which sets the arms as well; the other way round the load-bearing arms
      // would drop to the sides.
      Carrying(p);
      break;
    case Motion::Sit:
      Seated(p, phase);
      break;
    case Motion::SitEat:
      Seated(p, phase);
      // Comes after Seated to replace its pose of the right arm; the left arm keeps the seated
      // one.
      RightHandUp(p, Raise(phase), 35, 70);
      p.bone[FB_HEAD].swing = 8;
      break;
    case Motion::SitDrink:
      Seated(p, phase);
      RightHandUp(p, Raise(phase), 45, 80);
      p.bone[FB_HEAD].swing = -12 * Raise(phase);
      break;
    case Motion::Drink:
      Breathe(p, phase);
      ArmsHang(p);
      RightHandUp(p, Raise(phase), 45, 80);
      p.bone[FB_HEAD].swing = -12 * Raise(phase);
      break;
    case Motion::Lie:
      // On the back, the head where the figure's back was.
      p.bone[FB_BODY].swing = -90;
      p.pelvis = Vec(0, -0.05f, 0);
      p.bone[FB_SPINE].swing = 2 * Wave(phase);
      for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) p.bone[b].spread = 10;
      break;
    case Motion::Work:
      p.bone[FB_SPINE].swing = 15;
      p.bone[FB_HEAD].swing = 10;
      for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) p.bone[b].swing = 50 + 25 * Wave(phase);
      for (Byte b : {FB_FOREARM_L, FB_FOREARM_R}) p.bone[b].swing = 40 + 20 * Wave(phase);
      for (Byte b : {FB_THIGH_L, FB_THIGH_R}) p.bone[b].swing = 8;
      for (Byte b : {FB_CALF_L, FB_CALF_R}) p.bone[b].swing = -12;
      break;
    case Motion::Fight: {
      // Squaring the positive half of the sine gives one blow that starts and ends softly, peaks
      // at pi/2 and leaves the second half of the cycle at rest in guard.
      const float punch = std::pow(std::fmax(0.0f, Wave(phase)), 2.0f);
      p.pelvis = Vec(0, -0.04f, 0);
      p.bone[FB_THIGH_L].swing = 15;
      p.bone[FB_THIGH_R].swing = -10;
      for (Byte b : {FB_CALF_L, FB_CALF_R}) p.bone[b].swing = -20;
      p.bone[FB_SPINE].swing = 8;
      for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) {
        p.bone[b].swing = 60;
        p.bone[b].spread = -15;
      }
      p.bone[FB_FOREARM_L].swing = 100;
      // Overrides what the loop above gave the right arm. At full punch the upper arm is at 90
      // degrees and the elbow opens from 100 to 10, so the arm is nearly straight ahead.
      p.bone[FB_UPPER_ARM_R].swing = 60 + 30 * punch;
      p.bone[FB_FOREARM_R].swing = 100 - 90 * punch;
      break;
    }
    case Motion::Dance:
      for (Byte b : {FB_UPPER_ARM_L, FB_UPPER_ARM_R}) p.bone[b].spread = 140 + 10 * Wave(phase);
      for (Byte b : {FB_FOREARM_L, FB_FOREARM_R}) p.bone[b].spread = -20;
      p.pelvis = Vec(0.04f * Wave(phase), 0, 0);
      p.bone[FB_SPINE].spread = 6 * Wave(phase);
      p.bone[FB_THIGH_L].swing = 20 * std::fmax(0.0f, Wave(phase));
      p.bone[FB_THIGH_R].swing = 20 * std::fmax(0.0f, -Wave(phase));
      // The knee bends twice as far as the thigh rises: a thigh at 20 puts the calf at -40, which
      // leaves the shin 20 degrees behind the vertical. The thighs must be set first.
      p.bone[FB_CALF_L].swing = -2 * p.bone[FB_THIGH_L].swing;
      p.bone[FB_CALF_R].swing = -2 * p.bone[FB_THIGH_R].swing;
      break;
    case Motion::Gesture:
      Breathe(p, phase);
      ArmsHang(p);
      p.bone[FB_UPPER_ARM_R].swing = 50 + 30 * Wave(phase);
      p.bone[FB_UPPER_ARM_R].spread = 20;
      p.bone[FB_FOREARM_R].swing = 60 + 30 * Wave(phase);
      p.bone[FB_HEAD].twist = 8 * Wave(phase);
      break;
  }
  return p;
}

std::string Lower(const std::string &s) {
  std::string out = s;
  // The cast matters: std::tolower is undefined for a negative value, which a plain char of
  // non-ASCII text can be.
  for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Has(const std::string &key, std::initializer_list<const char *> words) {
  for (const char *w : words)
    if (key.find(w) != std::string::npos) return true;
  return false;
}
}  // namespace

// The words are looked for anywhere in the key and the first list that matches wins, so a longer
// word must be tested before a shorter one it holds: "crouchwalk" before "crouch", "carrywalk"
// before "carry", and both before "walk". A new word has to be checked against the lists above it.
// A key that matches nothing stands.
Motion MotionOfKey(const std::string &key) {
  std::string k = Lower(key);
  // "seat" holds "eat": it says nothing of eating.
  for (size_t at; (at = k.find("seat")) != std::string::npos;) k.replace(at, 4, "s_at");
  if (Has(k, {"crouchwalk"})) return Motion::CrouchWalk;
  if (Has(k, {"crouch", "cower", "hide"})) return Motion::Crouch;
  if (Has(k, {"carried", "sleep", "lying", "bed", "passout", "knockedout", "knockeddown", "falldown", "dying",
               "dropped", "lifted", "getmassage", "massagereceive", "sexclient", "sexlady", "risefromfloor"}))
    return Has(k, {"makebed"}) ? Motion::Work : Motion::Lie;
  if (Has(k, {"carrywalk", "carrypersonwalk"})) return Motion::CarryWalk;
  if (Has(k, {"carry", "lifting"})) return Motion::Carry;
  // "s_at" is what the replacement above made of "seat", so a key with "Seated" still counts as
  // sitting without also counting as eating.
  if (Has(k, {"sit", "s_at", "lapseated", "slotidle"})) {
    if (Has(k, {"eat"})) return Motion::SitEat;
    if (Has(k, {"drink", "beer", "toast"})) return Motion::SitDrink;
    return Motion::Sit;
  }
  if (Has(k, {"drink", "beer", "swallow"})) return Motion::Drink;
  // Tested before the fight words, because "kickout" holds "kick".
  if (Has(k, {"kickout", "ignorecommand"})) return Motion::Gesture;
  if (Has(k, {"fight", "attack", "kick", "slammingfists", "reacttodamage", "defeat", "hostile", "catch", "traindummy",
               "smash", "dodge", "biciemlotem", "pchnietym"}))
    return Motion::Fight;
  if (Has(k, {"dance", "taniec", "spindance"})) return Motion::Dance;
  // "massage" can stand here only because "getmassage" and "massagereceive" were already taken as
  // lying down.
  if (Has(k, {"work", "scrub", "prepare", "clean", "wash", "hammer", "sawing", "garden", "water", "fuel", "spicing",
               "cook", "chop", "mop", "sweep", "plant", "repair", "build", "fertilize", "writ", "pisanie", "device",
               "putdown", "steal", "rob", "arson", "read", "massage", "perfume", "dollup"}))
    return Motion::Work;
  // A drunk's walk is a walk ("drunk" holds "run").
  if (Has(k, {"walk", "escort", "led"})) return Motion::Walk;
  if (Has(k, {"run"})) return Motion::Run;
  if (Has(k, {"yell", "beg", "shake", "talk", "cheer", "bang", "flirt", "beckon", "bow", "uklon", "anger", "laugh",
               "mock", "fuss", "kibicowanie", "perform", "exhibit", "graw", "darts", "whatever", "zalotna"}))
    return Motion::Gesture;
  return Motion::Stand;
}

float MotionSeconds(Motion m) {
  switch (m) {
    case Motion::Walk:
    case Motion::CarryWalk: return 0.9f;
    case Motion::Run: return 0.6f;
    case Motion::CrouchWalk: return 1.2f;
    case Motion::Work: return 1.0f;
    case Motion::Fight: return 0.8f;
    case Motion::Dance: return 1.2f;
    case Motion::Gesture: return 2.0f;
    case Motion::SitEat: return 2.4f;
    case Motion::SitDrink:
    case Motion::Drink: return 3.0f;
    case Motion::Lie: return 5.0f;
    default: return 4.0f;
  }
}

void MakeTurned(Animation &a, const FigureBoneRecord *bones, Byte count, float seconds,
                const std::function<void(float phase, BoneTurn *turns, Vec &rootMove)> &pose) {
  // Whatever the animation held is dropped first, so events have to be added after this call.
  a.del();
  a.flags = ANIM_LOOP | ANIM_LINEAR;
  a.duration = seconds;
  a.setBoneNum(count);
  for (Byte b = 0; b < count; ++b) {
    const FigureBoneRecord &r = bones[b];
    AnimBone &bone = a.bones[b];
    bone.setName(r.name);
    bone.type = r.type;
    bone.typeIndex = r.side;
    bone.typeSub = r.chain;
    bone.keys.orients.setNum(Samples);
    // Only a bone without a parent gets position keys; the others move just by turning.
    if (r.parent == BoneNone) bone.keys.positions.setNum(Samples);
  }
  std::vector<BoneTurn> turns(count);
  for (int k = 0; k < Samples; ++k) {
    // The last key lies one step short of the end, as a key at `seconds` would repeat the first. A
    // walk of 0.9 s has keys 0.0375 s apart, the last at 0.8625 s.
    const float time = seconds * float(k) / Samples;
    // Cleared for each sample, so a pose function may set only the bones it turns and nothing
    // carries over from the sample before.
    std::fill(turns.begin(), turns.end(), BoneTurn());
    Vec move;
    pose(2 * Pi * float(k) / Samples, turns.data(), move);
    for (Byte b = 0; b < count; ++b) {
      const FigureBoneRecord &r = bones[b];
      const Orient rest = BoneRestOrient(r);
      const Matrix3 turn = TurnOf(r, turns[b]);
      // Turned in the figure's frame, then kept in the parent's rest frame.
      Orient o(rest.dir * turn, rest.perp * turn);
      if (r.parent != BoneNone) {
        Matrix3 into(BoneRestOrient(bones[r.parent]));
        // The inverse of the parent's rest orientation takes the turned bone from the figure's
        // frame into the parent's. The parent's rest is used, not its turned state, so the
        // parent's own motion is added when the skeleton is played and a child follows it.
        into.inverse(true);
        o.mul(into, true);
      }
      a.bones[b].keys.orients[k] = {time, o};
      if (r.parent == BoneNone) a.bones[b].keys.positions[k] = {time, move};
    }
  }
}

void AddSteps(Animation &a) {
  a.setEventNum(2);
  for (int i = 0; i < 2; ++i) {
    std::strcpy(a.events[i].name, "step");
    // Reads the duration, so it must be set already: a walk of 0.9 s gets its events at 0 and 0.45
    // s.
    a.events[i].time = a.duration * 0.5f * float(i);
  }
}

void MakeMotion(Motion motion, Animation &a) {
  MakeTurned(a, FigureBoneTable(), FB_COUNT, MotionSeconds(motion), [&](float phase, BoneTurn *turns, Vec &move) {
    const Pose p = PoseOf(motion, phase);
    for (Byte b = 0; b < FB_COUNT; ++b) turns[b] = p.bone[b];
    move = p.pelvis;
  });
  if (motion == Motion::Walk || motion == Motion::Run || motion == Motion::CarryWalk || motion == Motion::CrouchWalk)
    AddSteps(a);
}
}  // namespace Ko::Tool
