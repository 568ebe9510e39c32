#pragma once
// The game modes: while a game runs, exactly one mode gets the frame (play, the map, building,
// the options screen, minigames, conversations, editors ...). A mode switch leaves the old mode
// and enters the new one. Beside the base: the operations the modes share (hiding the game
// windows, freezing the characters, the on-screen presentation, the view presets) and the world
// tick that advances the tavern's simulation by one frame. Any part of the game may switch the
// mode or stop the game; the modes themselves, and these operations, are the orchestration's
// (game/frame/mode.cpp and the modes' files).
#include "engine/core/memb.h"
#include "engine/core/types.h"

// The mode ids, as setMode takes them; scripts and the step files use the same numbers.
namespace ModeId {
inline constexpr Ko::Int None = 0, Play = 1, Map = 2, Decorate = 3, Build = 4, Options = 5, Darts = 6,
                         Wheel = 7, Cards = 8, Dice = 9, Conversation = 10, Narration = 11, Office = 12,
                         EditorMap = 14, EditorWorld = 15, EditorScenario = 16, EditorStory = 17,
                         EditorData = 18, SetScene = 19, Possession = 20, Cutscene = 22;
}  // namespace ModeId

class Mode {
 public:
  Ko::Byte locked = 0;  // set by scripts; switches to a locked map, decorate or build are refused
  Ko::Int modeId = 0;   // stored by most modes' enter

  Mode() = default;
  explicit Mode(Ko::Int id) : modeId(id) {}
  Mode(const Mode &) = delete;
  Mode &operator=(const Mode &) = delete;

  Ko::Int id() const { return modeId; }

  // The game camera's frame; modes call it from their update.
  virtual void updateCamera();
  virtual void enter() {}
  virtual void leave() {}
  virtual void update() {}
  // The render stages: prepare after the world's objects, blend and outline before them.
  virtual void drawPrepare() {}
  virtual void drawBlend() {}
  virtual void drawOutline() {}
  // After the world's overlays, before the GUI.
  virtual void draw() {}
  // After the GUI and the game windows.
  virtual void drawGui() {}
  virtual void drawShadow() {}

 protected:
  ~Mode() = default;
};

// The mode that gets the frame; null before the first switch.
inline Mode *currentMode = nullptr;
// Its id; 0 while no mode is current.
inline Ko::Int currentModeId() { return currentMode ? currentMode->id() : ModeId::None; }

// The mode of a switch's id; null for an id no mode has (13, 21, anything outside 1 to 22).
Mode *modeOfId(Ko::Int id);
// Leaves the current mode and enters the one of the id (play after its workers' actions are
// restarted). A locked map, decorate or build mode, or an unknown id, enters the current one
// again.
void setMode(Ko::Int id);
// Every lock of the four lockable modes cleared, for a new game.
void clearModeLocks();

// What the modes and the camera read of the view: the entry the Tab key moves to.
struct ViewPreset {
  Ko::Byte topDown = 0;       // the camera looks straight down
  Ko::Byte cameraKeys = 0;    // the keyboard pans and turns the camera
  Ko::Byte workerIcons = 0;   // workers draw their head icons
  Ko::Byte roomOverlays = 0;  // rooms draw their icons over the floor
  Ko::Byte objectIcons = 0;   // game objects draw their status icons
};
inline Ko::Memx<ViewPreset> viewPresets;
inline Ko::Int viewPresetIndex = 0;
// The current entry; all flags off while the list is empty.
const ViewPreset &currentViewPreset();
// The two presets of the start: everything off, then everything but the top-down view.
void createViewPresets();
// Tab released: the next preset, after the last the first.
void cycleViewPreset();

// The game windows that tool and story modes close on entry.
void hideGameWindows();
// Workers and guests made kinematic, then every character asleep; and back (not while the
// clock stands).
void freezeCharacters();
void unfreezeCharacters();
// What moves on screen even while the game stands: the tutorial pointer, the sound listener at
// the camera, floating texts, emotes and notifications.
void updatePresentation();
// Halves away from zero.
Ko::Int roundToInt(Ko::Flt x);

// The game stopped: the clock stands, game time at speed 0, the characters frozen. Played at a
// game-time speed (1, 2 or 4): the clock runs, the characters thaw in play, the map and
// possession, and play at speed 1 leaves build and decorate for play.
void stopGame();
void playGame(Ko::Flt speed = 1);

// One frame of the tavern's simulation: Space stops or plays; while the clock runs, the clock
// and everything that lives by it; then, running or not, what keeps its own timers.
void worldTick();
