#pragma once
// The characters' answers to the hooks of the parts that ask them.

// Fills the hooks the characters answer for the Parts below them: the actions' state switch,
// dropping, leaving places, carrying a person and the stuck test, and the objects' seat relink.
void installCharacterHooks();
