#pragma once
// Short kinds that move a character into a state or fill a moment with an animation: a sick
// worker's bed rest, a chat partner's responses, cheering and banging on a wall.

// The four kinds take over their rows.
void registerRestActionKinds();
