#pragma once
// A guest's pastimes with the tavern's goods: a book taken from a bookshelf, and training at a
// dummy.

// The kinds take over their rows.
void registerGuestBookActionKinds();
