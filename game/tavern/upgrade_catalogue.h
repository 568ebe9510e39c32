#pragma once
// The built-in upgrade catalogue of the running scenario, and the sandbox start that unlocks
// every upgrade at once.

// Empties scenario.upgrades and runs the built-in steps in index order: each creates its key's
// entry (or takes the one there) and sets its icons, cell, description and script; the first
// ring is revealed.
void buildUpgradeCatalogue();
// As many points earned as there are entries, every entry applied, then the catalogue emptied.
void unlockAllUpgrades();
