#pragma once
// The game's hooks of the application frame: InitPre before the window, Init after the window,
// input and display exist, Shut at the end, the display-change callback and the start state's
// draw; with the project set-up and the tables the start-up fills.
#include "engine/core/hook_list.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/io/enum_file.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"
#include "engine/sound/music.h"

namespace Ko {
struct Actor;
struct ActorInfo;
struct PhysContact;
namespace Game {
class Obj;
}
}  // namespace Ko

// The physics groups the game gives its actors. Groups 7 and 13 are given to none; their pairs
// are still set.
enum COLLISION_GROUP : Ko::Byte {
  GROUP_CHARACTER = 1,          // workers, guests, animals
  GROUP_FURNITURE = 2,          // furniture and devices
  GROUP_PLACING = 3,            // objects being placed or moved
  GROUP_WALL = 4,               // walls and pillars
  GROUP_STOREY_VISIBLE = 5,     // building parts of the visible storeys
  GROUP_STOREY_HIDDEN = 6,      // and of the hidden ones
  GROUP_UNUSED_7 = 7,
  GROUP_DOOR = 9,
  GROUP_CHARACTER_BUSY = 10,    // characters an action placed into furniture
  GROUP_KNIFE_TARGET = 11,
  GROUP_UNUSED_13 = 13,
  GROUP_STAIN = 14,
  GROUP_CHARACTER_STUCK = 15,   // characters let through others by the stuck-character controller
  GROUP_CONTROLLER = 30,
  GROUP_STATIC = 31,            // static building parts and area objects; picking's terrain
};

// "OBJ_TYPE", the world-object types, in index order; object records name their type by the
// element's id. The loading thread registers containers for MAP and OBJ_LOAD.
enum OBJ_TYPE_INDEX : Ko::Byte {
  OBJ_TYPE_ANIMAL,
  OBJ_TYPE_HELP_OBJECT,
  OBJ_TYPE_MAP,
  OBJ_TYPE_OBJECT,
  OBJ_TYPE_CHARACTER,
  OBJ_TYPE_ENEMY,
  OBJ_TYPE_GRASS,
  OBJ_TYPE_LOAD,
  OBJ_TYPE_PARTICLES,
  OBJ_TYPE_STATIC,
  OBJ_TYPE_COUNT,
};
extern Ko::Enum ObjTypes;

// The full-screen colour effects that the game State's draw applies (scripts set them), and
// the game's two playlists.
struct ScreenEffects {
  Ko::Flt mono = 0;                                       // 0..1
  Ko::Flt sepia = 0, sepiaTarget = 0, sepiaFadeTime = 0;  // strengths 0..1, seconds
  Ko::Flt blackWhite = 0;                                 // 0..1
  Ko::Playlist gamePlaylist, menuPlaylist;
};
extern ScreenEffects screenEffects;

// The models one of which the loading screen shows.
extern Ko::Memc<Ko::UID> loadingModels;
void fillLoadingModels();

// Init's steps that other parts of the game own, in Init's order; an empty step is skipped.
struct InitSteps {
  void (*cursor)() = nullptr;  // 4: the mouse cursor, from its image
  void (*defineCutscenes)() = nullptr;  // 7
  void (*defineVoiceLines)() = nullptr;
  void (*buildActionRegistry)() = nullptr;  // 10
  void (*buildTaskRegistry)() = nullptr;
  void (*createAlert)() = nullptr;  // 13: the confirmation window
  // 14: the catalogues built in code
  void (*buildNeedCatalogue)() = nullptr;
  void (*initGuiElementAssets)() = nullptr;
  void (*createProfessions)() = nullptr;
  void (*createWorkerTraits)() = nullptr;
  void (*createGuestTraits)() = nullptr;
  void (*buildRoomTypeCatalogue)() = nullptr;
  void (*buildRoomServices)() = nullptr;  // their icons and need texts
  void (*createNegativeStatuses)() = nullptr;
  void (*createSicknesses)() = nullptr;
  void (*createPositiveStatuses)() = nullptr;
  void (*buildCrops)() = nullptr;
  void (*buildPermits)() = nullptr;
  void (*buildLocationKinds)() = nullptr;
  void (*buildNameDatabase)() = nullptr;
  void (*buildRoadKinds)() = nullptr;
  void (*buildProps)() = nullptr;
  void (*buildAnimations)() = nullptr;
  void (*buildQuestPlaces)() = nullptr;
  void (*buildCampaignQuests)() = nullptr;
  void (*buildQuestThreats)() = nullptr;
  void (*buildQuestRewards)() = nullptr;
  void (*fillDefaultCalendar)() = nullptr;
  void (*buildDishCatalogue)() = nullptr;
  void (*createSocialGroups)() = nullptr;
  void (*preloadGuiAssets)() = nullptr;
  void (*createAllWindows)() = nullptr;  // 15, before the language and the windows' texts
  void (*createViewPresets)() = nullptr;  // 16
  void (*loadGuiRecordImages)() = nullptr;  // 17
  void (*fillNeighbourOffsets)() = nullptr;
  void (*buildObjectTraits)() = nullptr;
  void (*createSaveLoad)() = nullptr;  // 18: created and hidden
  void (*showFirstSplash)() = nullptr;  // 19: the image the intro states show
  void (*startIntro)() = nullptr;  // 20: the first intro state, with a fade of 0.25 s
};
extern InitSteps initSteps;
// Fills the steps and frame hooks whose owners exist, leaving the filled ones as they are.
void wireLandedInitSteps();

// Every game window's texts, asked by the settings' language change (game/base). Filled by
// game/frame's start-up with the window manager of game/gui, which lies above the settings;
// empty without a desktop.
struct FrameHooks {
  void (*setTexts)() = nullptr;
};
KO_HOOKS(FrameHooks, setTexts)
extern FrameHooks frameHooks;

// What the simulation calls of game/gui, which lies above it; an empty entry is skipped.
struct GameStateHooks {
  // The clock's new quarter of the day. game/gui's warehouse fills it; the objects, characters and
  // goods of the simulation below it call it when the stock changes.
  void (*recountWarehouse)() = nullptr;
};
KO_HOOKS(GameStateHooks, recountWarehouse)
extern GameStateHooks gameStateHooks;

// The project: the application's name and id, "OBJ_TYPE", the executable's archives and, when
// asked, "Bin/Project.pak" after them (a failure is fatal).
void setupProject(const Ko::String &unused, Ko::Bool addProjectPak);
void defineObjectTypes();
// The four songs of the game's playlist and the menu's one.
void defineMusic();

void InitPre();
Ko::Bool Init();
// The windows, their texts and what stands on them (Init's steps from the windows' creation to
// the save and load window), made behind the first splash rather than before it: the first
// splash's update runs them once; a later call does nothing.
void createStartUpWindows();
void Shut();
void onDisplayChange();
// The start state's draw: the screen cleared to black, then the world cleared.
void startStateDraw();

// Init's own steps, also run by the tests.
void createGameFolders();  // 5: "Save/" beside the executable, "Scenarios/" and "Taverns/"
void initPhysics();        // 12
void setGameCursor();      // 4: the cursor image with its hot spot at its top-left corner

// The physics contact callback of stains and characters: the step-in, in either actor order.
void stainContact(const Ko::ActorInfo &a, const Ko::ActorInfo &b, const Ko::PhysContact *contacts, Ko::Int count);

// Fills the application's game hooks with the ones above.
void InstallGameHooks();
