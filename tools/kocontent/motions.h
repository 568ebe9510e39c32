#pragma once
// The figure's animations, made from the pose of each moment: walking, running, sitting, eating,
// drinking, lying, working at something, fighting, dancing, gestures and standing. An animation
// entry's key tells which motion it gets (its words: "walk", "Sit", "Eat", "sleep", "fight" ...).
// A motion turns the bones of the figure (tools/lib/placeholder_figure.h) from their rest: a
// swing brings a bone's far end forward (negative: back), a spread takes it out to its own side,
// a lean tips the trunk towards the figure's left; the pelvis may also be moved.
#include <string>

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
}  // namespace Ko::Tool
