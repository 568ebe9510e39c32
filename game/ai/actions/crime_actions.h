#pragma once
// A guard catching a criminal: the guard runs to it and knocks it down, and the criminal waits to
// be caught, lies knocked down, gets up and flees.
#include "game/ai/actions/action_base.h"

// Getting up after being knocked down: back in the standing group, the getting-up clip. Its
// description and begin also serve getting up after passing out.
class CriminalGettingUp : public ActionBase {
 public:
  Ko::String description(Action &action) const override;
  Ko::Bool begin(Action &action) const override;
  Ko::Bool perform(Action &action) const override;
  Ko::Bool finish(Action &action) const override;
};

// The four kinds take over their rows.
void registerCrimeActionKinds();
