#pragma once
// A guest's needs met with the tavern's furniture: a night in a bed, the outhouse, a smoke at its
// seat, a bath a worker prepares, and pastimes at chests, washstands, mirrors, darts and boards.

// Each family takes over its rows.
void registerGuestSleepActionKinds();
void registerGuestServiceActionKinds();
// Chests, washstands, the mirror, darts, the notice board and a book back to its shelf.
void registerGuestLeisureActionKinds();
