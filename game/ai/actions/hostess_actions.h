#pragma once
// A guest asking for a hostess, and the hostess's services: the beckoning to her bed, sitting on
// it, undressing behind her screen, the bed itself (with the murder a script can arm), and the
// dances, flirting and massage in the hall.

// The kinds take over their rows.
void registerHostessActionKinds();
