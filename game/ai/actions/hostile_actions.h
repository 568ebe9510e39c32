#pragma once
// Troublemakers among the guests: setting the tavern on fire, robbing a storage (inside or
// outside) and working themselves up into a brawl, which every guard makes half as likely.

// The four kinds take over their rows.
void registerHostileActionKinds();
