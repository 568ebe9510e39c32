#pragma once
// Which kind of game is being started, and from what: the starters (run by the orchestration's
// loading thread), the one chosen, the scenario it came from and the choices made before it.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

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
