#pragma once
// The game starters: what puts every catalogue, list and counter into the state a kind of game
// begins in, run once on the loading thread after the world was created. Six kinds: a new
// campaign, the content editor, a loaded save, a new sandbox game, a chosen scenario and the
// campaign's next act. Their window, HUD and mode steps wait for the main thread.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
}

class Initializer {
 public:
  virtual ~Initializer() = default;
  virtual void run() = 0;

  Ko::UID worldId;  // the world the loading thread opens for it
};
class Initializer_Campain : public Initializer {
 public:
  void run() override;
};
class Initializer_Editor : public Initializer {
 public:
  void run() override;
};
class Initializer_Load : public Initializer {
 public:
  void run() override;
};
class Initializer_Sandbox : public Initializer {
 public:
  void run() override;
};
class Initializer_Scenario : public Initializer {
 public:
  void run() override;
};
class Initializer_ScenarioNext : public Initializer {
 public:
  void run() override;
};
extern Initializer_Campain initializerCampaign;
extern Initializer_Editor initializerEditor;
extern Initializer_Load initializerLoad;
extern Initializer_Sandbox initializerSandbox;
extern Initializer_Scenario initializerScenario;
extern Initializer_ScenarioNext initializerScenarioNext;
// The chosen starter; null: the sandbox.
inline Initializer *chosenStarter = nullptr;
Initializer &currentStarter();

// Set while the base scenario's tables are merged into the running scenario; the scenario
// reader reads the first copy of the world objects only then.
inline Ko::Bool baseContentMerged = false;
// The first-start flag: set when the program starts, cleared by the campaign, load, scenario and
// next-act starters. While clear, loaded placeholders of the furniture kind stay placeholders.
inline Ko::Bool placeholderFurnitureEnabled = true;
// The scenario the game was started from: an asset, or a file of "Scenarios/".
inline Ko::UID currentScenarioId;
inline Ko::String currentScenarioFile;
// Chosen by the windows and scripts before a start: the sandbox difficulty (1 to 4), the
// scenario file of the chooser, the next act's scenario.
inline Ko::Int sandboxDifficulty = 2;
inline Ko::String chosenScenarioPath;
inline Ko::UID nextActScenarioId;

// The reset every starter begins with: clock, panels, room types, camera, innkeeper skills,
// entrances, selection.
void resetGameSession();
// The base scenario's events and scripts (over the running scenario's) and conversations,
// residents and whims (only those it lacks) into the running scenario.
void mergeBaseContent();
// The scenario's starting goods from the last to the first on the square spiral around the
// delivery point, half a unit apart, on points with no furniture within 0.15 and in no room.
void placeStartingResources();
// The furniture catalogue built again, every definition that existed keeping its lock flag.
void rebuildKeepingLocks();
// The world map read from the file; false when it does not open or read. Only a whole read
// replaces the map (its places keep their addresses), which is then relinked; the map editor's
// items and property windows are emptied. A failed read leaves the map as it was, logged.
Ko::Bool loadMapFile(const Ko::String &path);
Ko::Bool loadMapFrom(Ko::File &f);
// The map editor's hovered and selected items and routes forgotten and its property windows
// emptied: the map they pointed into was replaced.
void forgetMapEditorItems();
// The sandbox difficulty's values into the tavern state.
void applySandboxDifficulty(Ko::Int difficulty);
// The innkeeper's look, standard or alternative, for the icons and the job seeker (or, for a
// loaded game, the resident) "vedade".
void applyInnkeeperLook(Ko::Bool loadedGame);
// The game state's shut-down after a game with the base content: the tavern state cleared, the
// scenario's name, world map and tables emptied, the script timers dropped.
void shutBaseContent();

// The starters' texts and choices back to their start, with their memory.
void shutStarters();

// Fills the game state's hooks of saving, loading, the loading screen and the path manager, the
// object core's path search and the world map's save row, leaving filled ones.
void installSaveAndLoad();
