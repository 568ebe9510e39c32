#pragma once
// The figure's animations, made from the pose of each moment: walking, running, sitting, eating,
// drinking, lying, working at something, fighting, dancing, gestures and standing. An animation
// entry's key tells which motion it gets (its words: "walk", "Sit", "Eat", "sleep", "fight" ...).
// A motion turns the bones of the figure (tools/lib/placeholder_figure.h) from their rest: a
// swing brings a bone's far end forward (negative: back), a spread takes it out to its own side,
// a lean tips the trunk towards the figure's left; the pelvis may also be moved.
#include <functional>
#include <string>

#include "engine/math/vec.h"
#include "tools/lib/placeholder_figure.h"

namespace Ko {
struct Animation;
}

namespace Ko::Tool {
enum class Motion {
  Stand,
  Walk,
  Run,
  Crouch,
  CrouchWalk,
  Carry,
  CarryWalk,
  Sit,
  SitEat,
  SitDrink,
  Drink,
  Lie,
  Work,
  Fight,
  Dance,
  Gesture,
};

// The motion an animation key gets.
Motion MotionOfKey(const std::string &key);
// The animation of the motion: looping, its keys sampled over one cycle; walks and runs carry a
// "step" event at each footfall.
void MakeMotion(Motion motion, Animation &a);
// The length of one cycle, in seconds.
float MotionSeconds(Motion motion);

// How a bone is turned from its rest, in degrees.
struct BoneTurn {
  float swing = 0, spread = 0, twist = 0;
};
// A looping animation over the bones of the table (parents first) for `seconds`, its keys
// sampled over the cycle: at each phase (0 to 2 pi) `pose` gives every bone's turn and how far
// the root bone moves from its rest.
void MakeTurned(Animation &a, const FigureBoneRecord *bones, Byte count, float seconds,
                const std::function<void(float phase, BoneTurn *turns, Vec &rootMove)> &pose);
// A "step" event at the start and halfway.
void AddSteps(Animation &a);
}  // namespace Ko::Tool
