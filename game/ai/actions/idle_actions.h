#pragma once
// The idle kinds (a random move through the tavern, wandering near oneself) and the scripted
// kinds (an animation, an animation followed by a named script).

// The four kinds take over their rows.
void registerIdleActionKinds();
