#pragma once
// Every mode class with its one global object; their operations are the orchestration's, in
// game/frame. The mode ids (the argument of setMode) are the numbers in the comments;
// Mode_choose, Mode_Editor, Mode_god and Mode_map3d have no id, so no switch reaches them. Each
// class holds what its own operations keep between frames; the enter and update do what every
// mode shares (ids, freezing, windows, presentation, view presets, the world tick and the camera).
#include <memory>

#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/math/matrix.h"
#include "engine/math/noise.h"
#include "engine/math/vec.h"
#include "engine/world/object.h"
#include "game/base/minigame_hooks.h"
#include "game/base/mode.h"
#include "game/base/cell_key.h"
class GameObject;
#include "game/base/tul_object.h"

class ChrBase;
class Character;
class Location;
class MapPath;
struct RouteNode;
struct Zone;
class SpecialItem;
struct Conversation;
struct ObjectBase;

// What lies under the mouse, as scripts read it: the thing's key and its kind ("object",
// "wall", "floor", "worker", "guest", "terrain" or "outside").
struct MouseOver {
  Ko::String mouseOverKey, mouseOverType;
};

// A text replacement of the conversation windows.
struct TextReplacement {
  Ko::String pattern, replacement;
};

// 1: the tavern view with the simulation running.
class Mode_play : public Mode {
 public:
  MouseOver mouseOver;
  Ko::Vec mouseWorldPos;
  // The guest or worker the player clicked last.
  ObjRef<Character> pickedCharacter;

  void enter() override;
  void leave() override;
  void update() override;
  void drawPrepare() override {}
  void draw() override;
  void drawGui() override;
  // What lies under the mouse, and the clicks on the world.
  void pickUnderMouse();
};

// 2: the world map.
class Mode_map : public Mode {
 public:
  Ko::Flt zoom = 2.0f, zoomMin = 0.5f, zoomMax = 8.5f, zoomToMouse = 8.0f;
  Ko::Flt panX = 0, panY = 0;
  Ko::Byte showRecipes = 0, showObjects = 0, showZones = 0;

  void enter() override;
  void leave() override;
  void update() override;
  void draw() override;
  // A map point on the screen, and the map point under the mouse.
  Ko::Vec2 mapToScreen(const Ko::Vec2 &p) const { return Ko::Vec2((p.x + panX) * zoom, (p.y + panY) * zoom); }
  Ko::Vec2 mouseToMap() const;
};

// 3: furnishing: buying, placing, moving and selling objects.
class Mode_decorate : public Mode {
 public:
  Ko::Decal marker;  // under the object placed or moved
  Ko::CacheRef<Ko::Object> arrowObject;  // its mesh shows an object's use point
  GameObject *moving = nullptr;
  Ko::Matrix moveStartMatrix;
  Ko::Int moveStartFloor = 0;
  Ko::Memc<Ko::Matrix> attachedStart, attachedNow;
  Ko::Bool freeDecorate = false;
  Ko::Bool sellMode = false;
  Ko::Vec grabOffset;
  Ko::Int rotateKeys = 1;  // 4 Delete, 3 E or Right, 2 Q or Left, 1 none
  Ko::Bool placing = false;
  Ko::Int price = 0;
  TulRef<GameObject> hovered;

  void enter() override;
  void leave() override;
  void update() override;
  void drawPrepare() override;
  void drawBlend() override;
  void drawOutline() override;
  void draw() override;

  // The catalogue object being placed, made on first use; the decorate window fills it.
  GameObject &templateObject();
  // The template gone with its actor (physics must still exist).
  void releaseTemplate();
  // The catalogue entry taken in hand: its object made the held template, its price the one to
  // pay; null, and nothing held, when the entry's object does not load.
  GameObject *hold(const ObjectBase &entry);
  // A bought copy of the held catalogue object, standing at the point on the viewed storey.
  GameObject &placeHeld(const Ko::Vec &at);
  // A new game object made from a held template, standing at the point on the viewed storey,
  // with its tasks and roles; what it cost and its links are the caller's.
  static GameObject &newFromTemplate(GameObject &held, const Ko::Vec &at);
  // Whether the object may stand where it is: owned land, a floor under it above the ground,
  // indoors or outdoors as its kind asks, a wall behind a wall-mounted one, no other object (a
  // rug only no rug), its attached objects likewise, and, unless walls are ignored, no wall,
  // pillar or door.
  static Ko::Bool canPlace(GameObject &object, Ko::Bool ignoreWalls);
  // Turns the moved object by the angle about the vertical axis, its attached objects with it.
  void rotateMoving(Ko::Flt angle);
  // The moved object and its attached objects back where they were picked up.
  void cancelMove();
  // The sale of a sellable object: attached objects released, the sale price earned, the
  // object gone.
  static void sell(GameObject &object);
  // The point with x and z on the half units (halves away from zero), unless Ctrl is held or
  // snapping is off.
  static Ko::Vec snapped(const Ko::Vec &point);
  static Ko::Bool snapping();
};

// 4: building rooms, doors, windows, floors, walls, the roof and stairs.
class Mode_build : public Mode {
 public:
  Ko::Int roomId = 0;  // the room the next painted tile joins
  Ko::Bool freeBuild = false;
  Ko::Bool stroke = false;  // a tile of the room was placed or picked in this stroke
  Ko::Int style = 0;  // the room type, floor style, door style or window style of the tool
  Ko::String wallMaterial;
  Ko::Bool removeMode = false;
  Ko::Bool rectMode = false, rectDragging = false;
  Ko::Vec rectStart, rectEnd;
  Ko::Bool placedThisFrame = false;
  Ko::Bool holdingStairs = false;
  Ko::Int tool = 0;  // 1 rooms, 2 doors, 3 windows, 4 floors, 5 walls, 6 roof, 8 stairs

  void enter() override;
  void leave() override;
  void update() override;
  void drawPrepare() override;
  void drawBlend() override;
  void drawOutline() override;
  void draw() override;
  // The floor tile's look at the cell when no tile lies there.
  void previewCell(const CellKey &cell);

  // The stairs chosen in the stairs window, following the mouse; made on first use.
  GameObject &heldStairs();
  // The held stairs gone with their actor (physics must still exist).
  void releaseHeldStairs();

  // The building grid. Positions are world points, taken to the cell of the viewed storey.
  // A tile of the current room, with its ceiling, the walls towards other cells and the
  // pillars, paid for unless building is free.
  void placeFloorTile(const Ko::Vec &pos);
  // The tile taken away with its ceiling, the walls following; what keeps it (a tile above, a
  // game object on it), else null.
  Ko::Game::Obj *removeFloorTile(const Ko::Vec &pos);
  Ko::Bool canPlaceFloor(const CellKey &cell) const;
  Ko::Bool hasNeighbourInRoom(const CellKey &cell, Ko::Int room) const;
  // A pillar at each corner of the cell where walls meet at an angle or more than two meet.
  void updateCornerPillars(const CellKey &cell);
  // The selected style over the room's tiles from the cell, 15 a tile.
  void repaintFloorRoom(const CellKey &cell);
  // The material over the run of wall faces from the edge, 15 a face.
  void repaintWallRun(const CellKey &edge, Ko::Int side, const Ko::String &material);
  // The cells of the dragged rectangle that have no tile on the viewed storey.
  Ko::Int rectangleNewCells() const;
};

// 5: the in-game menu; the game stands behind it.
class Mode_options : public Mode {
 public:
  void enter() override;
  void update() override;
  void leave() override;
};

// 6: darts.
class Mode_minigameDarts : public Mode {
 public:
  Ko::Vec aimOffset{-0.0025f, 1.01f, -0.35f};
  Ko::Flt swayLimit = 0.2f;
  Ko::Int savedStorey = 0;
  Ko::Camera savedCamera;
  TulRef<GameObject> board;
  Ko::Flt eyeDistance = 2.0f;
  Ko::Matrix aimFrame;
  Ko::Vec eyePoint, aimDir;
  Ko::Int turnCount = 3, scoreSlots = 5, turn = 0;
  Ko::Memc<Ko::Int> playerScores, rivalScores;
  std::unique_ptr<Ko::SimplexNoise> swayNoise[5];  // none until a game starts
  Ko::Flt swayAngles[3] = {};

  void enter() override;
  void leave() override;
  // The darts windows lead out of the game; Esc never reaches the game state.
  void update() override;
  // The eye before the board, swaying by the noise and the aim's amplitude.
  void updateCamera() override;
  void drawPrepare() override;
  void drawBlend() override;
  void drawOutline() override;
  void draw() override;
  void drawGui() override;
  void drawShadow() override;

  // Scores at zero, the sway at rest and new noise for it.
  void newGame();
  // The aim sways by the sway controller's value, or not at all.
  void setSway(Ko::Bool on);
  Ko::Int playerTotal() const;
  Ko::Int rivalTotal() const;
  // The eye point and the aim direction from the board's matrix.
  void placeEye(const Ko::Matrix &board);
};

// 7: the persuasion spin wheel.
class Mode_PersuassionMinigame : public Mode {
 public:
  Ko::Memc<Ko::Flt> results;
  Ko::Flt power = 0;
  Ko::Flt spinStep = 0.04f;  // radians per frame
  Ko::Flt angle = 3.1415927f;
  Ko::Flt bandRange = 10.0f;
  Ko::Vec2 wheelCentre{-0.26f, -0.11f};
  Ko::Flt pushScale = 1.0f;
  Ko::Byte finished = 0;
  Ko::Memc<Ko::Int> sectors;
  Ko::Int traitIndex = 0, spins = 0, lastSector = 0;
  void (*tickSound)() = nullptr;  // the wheel passing into another sector

  // The sector of a wheel angle, any number of turns: 0 above 1.6 pi, 4 above 1.2 pi, 3 above
  // 0.8 pi, 2 above 0.4 pi, else 1.
  static Ko::Int sectorOf(Ko::Flt angle);
  // The sector of the wheel's angle, ticking when it changed.
  Ko::Int sectorAt();
  // Which of the five band pictures shows a value, by thirds and tenths of bandRange.
  Ko::Int bandPicture(Ko::Flt value) const;
  MinigameState *current = nullptr;

  // A new wheel game for the candidate: angle pi, no turns, scores or used sectors; then the
  // game's own start. Before the switch to mode 7, as the card game's start.
  void start(WannabeWorker &candidate);
  void enter() override;
  void leave() override;
  void update() override;
  void drawGui() override;
};

// 8: the persuasion cards.
class Mode_PersuassionMinigameCards : public Mode {
 public:
  static constexpr Ko::Int Failed = 4;  // the outcome of a lost game
  Ko::UID applicant;  // the job seeker persuaded, by id
  Ko::Int traitIndex = 0;
  Ko::Memc<Ko::Int> skillValues;
  Ko::Int cardCounts[5] = {};
  Ko::Int traitsWon = 0;

  // "x" and the multiplier with up to three decimals, trailing zeros dropped; 0 gives "".
  static Ko::String multiplierLabel(Ko::Flt value);
  MinigameState *current = nullptr;  // none until the game's first state

  void enter() override;
  void leave() override;
  void update() override;
  void drawGui() override;
  // A card button's press, passed to the state in force.
  void forwardCard(Ko::Int index, Ko::Int flag);
};
// The end of either persuasion game: back to play, then the offer opened again with the
// persuasion spent for a lost game (outcome 4), or showing the changed term otherwise.
void endPersuasion(Ko::Int outcome, Ko::Int term, Ko::Int change);

// 9: dice.
class Mode_DicesMiniGame : public Mode {
 public:
  TulRef<GameObject> table;
  Ko::Camera savedCamera;  // the game camera before the approach, back on leave

  void enter() override;
  // Esc leaves to play.
  void update() override;
  void leave() override;
  void drawPrepare() override;
};

// 10: a dialogue in one of the two conversation windows.
class Mode_conversation : public Mode {
 public:
  Ko::Flt fade = 0;  // the portraits' opacity
  Ko::CacheRef<Ko::Image> portrait;
  Ko::Memc<TextReplacement> lineReplacements, replacements;
  Ko::Byte eventConversation = 0;  // in the event window instead of the dialogue window
  Conversation *conversation = nullptr;
  Ko::Vec4 colorAdd;

  // Every pattern of the line's list, from its last entry, then of the other list, likewise,
  // replaced wherever it occurs, letter case ignored.
  void applyReplacements(Ko::String &text) const;

  void enter() override;
  void leave() override;
  void update() override;
  void draw() override;
  void drawGui() override;
};

// 11: a narration, until it ends.
class Mode_Narration : public Mode {
 public:
  void enter() override;
  void update() override;
};

// 12: the innkeeper's journal.
class Mode_office : public Mode {
 public:
  void enter() override;
  void update() override;
  void drawGui() override;
};

// 14: the world-map editor; it carries the map's id, so the world is not drawn under it.
class Mode_EditorMap : public Mode {
 public:
  Ko::Int tool = 0;  // 1 select, 2 add, 3 move, 4 delete, 5 divide, 6 link
  Ko::Int kind = 1;  // 1 locations, 2 markers, 3 roads, 4 the open road's points, 5 quest zones
  Ko::Memc<RouteNode *> route;               // a preview route
  Ko::Memc<Ko::Memc<RouteNode *>> linkRoutes;  // to the selected location's linked ones
  Ko::String locationTemplate;  // the location kind chosen in the window's list; empty: none
  Ko::Byte showA = 0, showB = 0;
  Location *hoveredLocation = nullptr, *selectedLocation = nullptr;
  Ko::Int hoveredMarker = -1, selectedMarker = -1;  // indexes of the map's markers
  MapPath *openRoad = nullptr, *hoveredRoad = nullptr;
  Ko::Int hoveredZone = -1, selectedZone = -1;  // indexes of the map's zones
  Ko::Int pointIndex = -1, hoverPoint = -1;
  Ko::Flt zoom = 1.0f, panX = 0, panY = 0;
  Ko::Byte preview = 0;
  Ko::Byte questFilter = 1;
  Ko::Bool dragging = false;  // a move tool's push took the hovered item

  Mode_EditorMap() : Mode(ModeId::Map) {}
  void enter() override;
  void leave() override;
  void update() override;
  void draw() override;
  Ko::Vec2 mouseToMap() const;
  Ko::Vec2 mapToScreen(const Ko::Vec2 &p) const { return Ko::Vec2((p.x + panX) * zoom, (p.y + panY) * zoom); }
  // The window's tab control: tabs 0 to 3 are locations, markers, roads and zones.
  void chooseTab(Ko::Int tab);
  // The hovered and selected items forgotten.
  void clearItems();
  // Whether the editor view draws the zone: all of them without the filter, else only those of
  // the resource chosen in the map window (none while none is chosen); `chosen` tells the
  // zones of that resource.
  Ko::Bool zoneShown(const Zone &zone, Ko::Bool &chosen) const;
};

// 15: the 3D world with its portals, in the editor.
class Mode_EditorWorld : public Mode {
 public:
  void enter() override;
  void leave() override;
  void update() override { updateCamera(); }
  void drawPrepare() override;
  void drawBlend() override;
  void draw() override;
};

// 16: the scenario's settings, in the editor.
class Mode_EditorScenario : public Mode {
 public:
  void enter() override;
  void leave() override;
  void update() override { updateCamera(); }
  void drawBlend() override;
};

// A line of the conversation as the story editor draws it.
struct StoryNode {
  Ko::String key, name, text;
  Ko::Int level = -1;  // -1: not placed yet
  Ko::Vec2 layout;
  Ko::Flt scale[4] = {1, 1, 1, 0};
  Ko::Memc<Ko::String> links;  // the keys of the following lines
  Ko::String note;
  Ko::Byte custom = 0;
  Ko::Vec2 customPos;  // set by dragging
  Ko::Vec2 at() const { return custom ? customPos : layout; }
};

// 17: the selected conversation as a graph.
class Mode_EditorStory : public Mode {
 public:
  Ko::Byte graphShown = 0;
  Ko::Flt panX = 0, panY = 0, zoom = 1.0f;
  Ko::Map<Ko::String, StoryNode> nodes;
  Ko::Map<Ko::Int, Ko::Int> levelCounts;
  StoryNode *dragged = nullptr;

  void enter() override;
  void leave() override;
  void update() override;
  void draw() override;
  // The graph built again from the selected conversation; every link then leads to a line.
  void refreshFromStory();
  Ko::Vec2 toScreen(const Ko::Vec2 &p) const { return Ko::Vec2((p.x + panX) * zoom, (p.y + panY) * zoom); }
  Ko::Vec2 mouseToGraph() const;

 private:
  void place(const Ko::String &key, Ko::Int level);
};

// 18: the data editors.
class Mode_EditorData : public Mode {
 public:
  void enter() override;
  void leave() override;
  void update() override;
  void drawBlend() override;
};

// 19: staging characters and props by hand.
class Mode_SetScene : public Mode {
 public:
  ChrBase *heldCharacter = nullptr;
  SpecialItem *heldProp = nullptr;
  MouseOver mouseOver;

  void enter() override;
  void leave() override;
  void update() override;
  void drawPrepare() override {}
  void draw() override;
  // The mouse's picks and drops of the frame, from the mouse buttons and keys as they are.
  void scenePick();
};

// 20: the tavern through the eyes of one character.
class Mode_possesion : public Mode {
 public:
  MouseOver mouseOver;
  TulRef<Character> possessed;

  void enter() override;
  void leave() override;
  void update() override;
  void drawPrepare() override {}
  void draw() override;
  // The camera at the possessed character's head; nothing without one.
  virtual void headCamera();
  // The possessed character while it is still in the tavern; null once it has gone.
  Character *character() const;
};

// 22: a cutscene, and those queued after it.
class Mode_Cutscene : public Mode {
 public:
  Ko::Memc<Ko::String> queue;
  Ko::CacheRef<Ko::Image> overlayImage;
  Ko::UID overlayId;  // the picture over every cutscene, taken at enter; empty: none
  Ko::Flt elapsed = 0, holdTime = 0, lineTime = 0;
  Ko::String subtitle;

  void enter() override;
  void leave() override;
  void update() override;
  // The left button's hold over the frame's game time: true once it has been held over 1.0 s;
  // a release starts it again.
  Ko::Bool holdToSkip(Ko::Flt dt, Ko::Bool held);
  // The cutscene's sounds stopped, then the next queued cutscene the catalogue has, or play.
  void finish();
};

// The game state's draw while a cutscene plays: the cutscene's layers, the hint and the subtitle.
void drawCutsceneScreen();

// Without ids.
class Mode_choose : public Mode {
 public:
  MouseOver mouseOver;

  void enter() override;
  void update() override;
  void drawPrepare() override {}
  void draw() override;
};
class Mode_Editor : public Mode {
 public:
  void enter() override;
  void leave() override;
  void update() override { updateCamera(); }
};
class Mode_god : public Mode {
 public:
  void enter() override;
  void update() override;
};
class Mode_map3d : public Mode {
 public:
  Ko::Int savedStorey = 0;

  void enter() override;
  void leave() override;
  void update() override;
  void drawPrepare() override;
  void draw() override;
};

extern Mode_play modePlay;
extern Mode_map modeMap;
extern Mode_decorate modeDecorate;
extern Mode_build modeBuild;
extern Mode_options modeOptions;
extern Mode_minigameDarts modeDarts;
extern Mode_PersuassionMinigame modeWheel;
extern Mode_PersuassionMinigameCards modeCards;
extern Mode_DicesMiniGame modeDice;
extern Mode_conversation modeConversation;
extern Mode_Narration modeNarration;
extern Mode_office modeOffice;
extern Mode_EditorMap modeEditorMap;
extern Mode_EditorWorld modeEditorWorld;
extern Mode_EditorScenario modeEditorScenario;
extern Mode_EditorStory modeEditorStory;
extern Mode_EditorData modeEditorData;
extern Mode_SetScene modeSetScene;
extern Mode_possesion modePossesion;
extern Mode_Cutscene modeCutscene;
extern Mode_choose modeChoose;
extern Mode_Editor modeEditor;
extern Mode_god modeGod;
extern Mode_map3d modeMap3d;

// The owned land cells as flat squares at the height, as the tool modes show them.
void drawLandOverlay(Ko::Flt height);

// What the modes hold beyond a game goes back to its start, with its memory.
void shutModes();
// The editor modes' part of it.
void shutEditorModes();
