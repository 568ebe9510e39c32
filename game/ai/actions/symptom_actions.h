#pragma once
// Short interruptions a character does not choose: the symptoms of a sickness or of drink (a
// toilet break, a sneeze, vomiting) and reactions to what happens around it (an object breaking
// under it, a stain underfoot, one animation its starter picks).

class Character;

// The six kinds take over their rows.
void registerSymptomActionKinds();
// A character on a breaking object drops what it did and reacts to the breaking.
void reactToBreaking(Character &character);
