#pragma once
// The build and decorate modes over the building parts' world: owned land inside the tavern's
// bounds, a ground the rays hit, walls and furniture with box bodies, a camera straight above
// the point the mouse is meant to be over, mouse and keys pressed frame by frame, and the
// floating texts recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../objects/building_fixture.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "game/base/game_camera.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/path_manager.h"
#include "game/base/world_overlays.h"
#include "game/base/settings.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_records.h"
#include "play_fixture.h"

namespace ToolModeTest {
using namespace Ko;
using Ko::Test::Text;

// A floating text and where it rose: from the mouse, or at a world point.
struct Floated {
  std::string text;
  Bool atMouse;
  Vec at;
};
// The game's own list of floating texts, read as such.
struct FloatedTexts {
  size_t size() const { return size_t(floatingTexts.count()); }
  bool empty() const { return size() == 0; }
  Floated operator[](size_t i) const {
    const WorldFloatingText &f = floatingTexts[Int(i)];
    return {Text(f.text), !f.atWorld, f.atWorld ? f.worldPos : Vec()};
  }
  void clear() { floatingTexts.clear(); }
};
inline FloatedTexts floated;

class ToolWorld : public BuildingTest::BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    asset(AssetIds::Object::building_wall, &wallMesh.mesh, true);
    asset(AssetIds::Object::building_doorFrame, &wallMesh.mesh, true);
    gameStateHooks = GameStateHooks();
    floated.clear();
    tavernState.minX = tavernState.minZ = -32;
    tavernState.maxX = tavernState.maxZ = 32;
    tavernState.origin = Vec();
    tavernState.createLandGrid();
    tavernState.gold = 100000;
    tavernState.tileCost = 500;
    statistics.clear();
    roomCounter = 1;
    Mode_build &b = modeBuild;
    b.freeBuild = b.stroke = b.removeMode = b.rectMode = b.rectDragging = b.holdingStairs = false;
    b.style = 0;
    b.tool = 1;
    b.roomId = newRoomId();
    Mode_decorate &d = modeDecorate;
    d.freeDecorate = d.sellMode = d.placing = false;
    d.moving = nullptr;
    d.price = 0;
    pathManager.areaPathsDirty = 0;
    pathRebuildPending = 0;
    userSettings.snapToGrid = true;
    ground.create(Box(Vec(-60, -1, -60), Vec(60, 0, 60)), 1, nullptr, true);
    ground.group(31);
    // The camera straight above the point aimed at, the mouse in the middle of the view.
    viewPresets.clear();
    viewPresets.New().topDown = 1;
    viewPresetIndex = 0;
    D.half = Vec2(1.6f, 1);
    Mouse.position = D.viewCenter;
    aim(Vec());
  }
  void TearDown() override {
    if (currentMode == &modeDecorate) modeDecorate.cancelMove();
    modeDecorate.moving = nullptr;
    modeDecorate.hovered.clear();
    modeDecorate.releaseTemplate();
    modeBuild.releaseHeldStairs();
    GameObjects.clear();
    ground.del();
    viewPresets.clear();
    gameStateHooks = GameStateHooks();
    langTexts.map.clear();
    statistics.clear();
    tavernState.landGrid.del();
    tavernState.gold = 0;
    floated.clear();
    PlayTest::ReleaseAll();
    for (Byte &b : Mouse.buttons) b = 0;
    BuildingWorld::TearDown();
  }

  // The mouse points straight down at the point from now on.
  static void aim(const Vec &at) {
    Cam.at = VecD(at);
    Cam.dist = 20;
    Cam.setSpherical(Cam.at, 0, -1.5707964f, 0, Cam.dist).set();
  }
  // One frame of the current mode: the events given, its update, then the frame's end.
  static void frame() {
    currentMode->update();
    Mouse.clear();
    PlayTest::EndFrame();
  }
  static void push(Byte button) {
    Mouse.push(button);
    Mouse.lastPushTime = Time.appTime();
  }
  static void release(Byte button) { Mouse.release(button); }
  // A left click at the point: pushed in one frame, released in the next.
  static void clickAt(const Vec &at) {
    aim(at);
    push(MOUSE_LEFT);
    frame();
    release(MOUSE_LEFT);
    frame();
  }
  static void keys(std::initializer_list<Byte> held) {
    for (Byte k : held) Keyboard.push(k, -1);
    Keyboard.update();
  }

  // A game object with a box body (half size 0.5, or the small one of 0.2) at the point.
  GameObject &furniture(const Vec &at, const char16_t *groups = u"decor", Bool small = false) {
    Object o;
    o.alignment = 0;
    o.matrix = Matrix(at);
    o.physBody.set(small ? smallBody() : body, nullptr);
    o.flags |= OBJ_OWN_PHYS_BODY;
    ObjParam g;
    g.setText(String(groups));
    g.name = u"groups";
    o.addParam(g);
    GameObject &object = GameObjects.New();
    object.create(o);
    object.setupFromTemplate(o);
    object.floor = tavernState.viewedStorey;
    object.actor.group(2);
    return object;
  }
  const String &smallBody() {
    if (!small.is()) small = writeBody("small.phys", 0.2f);
    return small;
  }

  static Flt Income(Int category) {
    const Statistic *s = statistics.income.find(category);
    return s ? s->today() : 0;
  }
  static Flt Cost(Int category) {
    const Statistic *s = statistics.costs.find(category);
    return s ? s->today() : 0;
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (size_t i = 0; i < floated.size(); ++i) out.push_back(floated[i].text);
    return out;
  }

  Actor ground;
  BuildingTest::TestMesh wallMesh;
  String small;
  PlayTest::TestClock clock;
};
}  // namespace ToolModeTest
