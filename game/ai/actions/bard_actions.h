#pragma once
// A bard guest's performance at a podium: its music, its song in bubbles and the audience's cheers
// and tips.

// The kind takes over its row.
void registerBardActionKinds();
