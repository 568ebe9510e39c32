#pragma once
// The kinds around brawls and bodies: one blow at the opponent, carrying a body out, dying, and
// putting a carried body down at once.

// The attack, carry, dying and drop kinds take over their rows.
void registerBodyActionKinds();
