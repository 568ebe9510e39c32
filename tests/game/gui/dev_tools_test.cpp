// The developer's tool windows made from the game's archive: the template saver, the cheats,
// the props placed in the scene and the character test window, and every developer window's
// create.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/mode.h"
#include "game/base/story_hooks.h"
#include "game/objects/dev_switches.h"
#include "game/objects/static_part.h"
#include "game/tavern/tavern_state.h"
#include "menu_fixture.h"
#include "tests/game/frame/wired_start_up.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;
namespace fs = std::filesystem;

// Operates the developer windows through their own buttons, sliders, lists and text fields, then
// checks the shared game state behind them: gold, fame, the camera, placed props, a guest's hands
// and saved template files. Most fixtures set up that state, create the windows they need and undo
// their changes in TearDown. Input is usually followed by a frame, so that the window's update has
// run before a test reads the result.
constexpr Int HidCtrl = 224, HidAlt = 226;

// The visible row whose first text column reads the name; -1 for none.
template <typename Row> Int RowNamed(List<Row> &list, const char *name) {
  // Searches by visible row because callers pass the result to elementScreenRect and compare it
  // with the list's cursor; visToData gives the entry behind the row. With duplicate names the
  // first visible one wins.
  for (Int v = 0; v < list.visCount; ++v)
    if (Text8(list.visToData(v)->name) == name) return v;
  return -1;
}

class DevWindowTable : public MenuTest::MenuWindows {};

TEST_F(DevWindowTable, EveryDeveloperWindowIsMadeFromTheArchiveAndStaysHidden) {
  const struct {
    W id;
    const Char *root;
  } windows[] = {{W::GUI_DevTavern, u"bg"},   {W::GUI_DevCheats, u"bg"}, {W::GUI_DevProps, u""},
                 {W::GUI_DevVariables, u""},  {W::GUI_DevOrders, u"bg"}, {W::GUI_DevGuestLikes, u""},
                 {W::GUI_DevLog, u""},        {W::GUI_DevScript, u""},   {W::GUI_DevTasks, u""},
                 {W::GUI_DevResources, u""},  {W::GUI_TavernList, u"bg"}};
  // A missing element would end the program inside the create.
  for (const auto &w : windows) {
    gameGui.create(w.id);
    GameWindow &entry = gameWindow(w.id);
    EXPECT_TRUE(entry.created) << Text8(String(entry.name));
    // Fatal, unlike the checks around it: the next line looks at the same root element, and a
    // missing one should end the test with the window's name in the message.
    ASSERT_NE(entry.window->find(w.root, GO_WINDOW), nullptr) << Text8(String(entry.name));
    EXPECT_FALSE(visible(*entry.window, w.root)) << Text8(String(entry.name));
  }
  // Their frames run with nothing shown, and hide-all passes over them.
  gameGui.update();
  gameGui.hideAll();
  EXPECT_EQ(text(guiDevOrders, u"total"), "0");
}

// ------------------------------------------------------------------------------------------

class DevCheats : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    // Gold and fame belong to the global tavern state, so their values are kept here and put back
    // in TearDown. The removal switch and light range start from fixed values, which the tests
    // rely on.
    saved_ = {tavernState.gold, tavernState.fame};
    unrestrictedRemoval = false;
    objectLightRange = 4.0f;
    // The resource window is needed because one test shows it and expects it to be hidden later,
    // and the props window because the cheats' "add" button opens it.
    create({W::GUI_DevResources, W::GUI_DevCheats, W::GUI_DevProps});
  }
  void TearDown() override {
    // The "add" button enters a scene mode. It is left before the items and recipes are cleared,
    // and the pointer is then nulled so that the next test starts with no mode. Tests that entered
    // none skip the call.
    if (currentMode) currentMode->leave();
    currentMode = nullptr;
    SpecialItems.clear();
    scenario.recipes.clear();
    tavernState.knownRecipes.reset();
    tavernState.gold = saved_.first;
    tavernState.fame = saved_.second;
    unrestrictedRemoval = false;
    MenuWindows::TearDown();
  }
  void slide(Flt value) {
    guiDevCheats.get<Slider>(u"s", GO_SLIDER).set(value);
    // Lets the window's update run before the caller reads fame or the light range.
    frame();
  }
  std::string t() { return text(guiDevCheats, u"t"); }

  std::pair<Int, Flt> saved_;
};

TEST_F(DevCheats, TheSliderEditsFameOrLightOnlyAfterItsButton) {
  tavernState.fame = 3;
  // No button has been pressed yet, so the slider has no value to edit and both stay as they were.
  slide(0.5f);
  EXPECT_FLOAT_EQ(tavernState.fame, 3);
  EXPECT_FLOAT_EQ(objectLightRange, 4);

  call(guiDevCheats, u"fame");
  EXPECT_EQ(t(), "Fame: " + Text8(String(3.0f)));
  // The full slider stands for 20, so fame 3 puts it at 3 / 20 = 0.15. Moving it to 0.5 gives fame
  // 10, and 0.25 later gives a light range of 5.
  EXPECT_FLOAT_EQ(guiDevCheats.get<Slider>(u"s", GO_SLIDER).value, 0.15f);
  slide(0.5f);
  EXPECT_FLOAT_EQ(tavernState.fame, 10);
  EXPECT_EQ(t(), "Fame: " + Text8(String(10.0f)));
  EXPECT_FLOAT_EQ(objectLightRange, 4);

  call(guiDevCheats, u"l");
  EXPECT_EQ(t(), "Light: " + Text8(String(4.0f)));
  slide(0.25f);
  // After the light button the slider has changed target: fame must keep the 10 set earlier.
  EXPECT_FLOAT_EQ(objectLightRange, 5);
  EXPECT_FLOAT_EQ(tavernState.fame, 10);
  EXPECT_EQ(t(), "Light: " + Text8(String(5.0f)));
}

TEST_F(DevCheats, GoldRemovalRecipesAndTheCameraBookmark) {
  tavernState.gold = 250;
  guiDevResources.show();
  // Each press adds 1000: 250 + 3 * 1000 = 3250. The resource window shown just before must be
  // hidden again afterwards.
  for (Int i = 0; i < 3; ++i) call(guiDevCheats, u"goldAdd");
  EXPECT_EQ(tavernState.gold, 3250);
  EXPECT_FALSE(visible(guiDevResources, u""));

  call(guiDevCheats, u"remove");
  EXPECT_TRUE(unrestrictedRemoval);
  call(guiDevCheats, u"remove");
  EXPECT_FALSE(unrestrictedRemoval);

  // Only a recipe not yet known is learned; with all of them known nothing is.
  for (const Char *key : {u"stew", u"ale"}) scenario.recipes.getOrCreate(String(key))->key = key;
  // With stew known, the first press can teach only ale and the second finds nothing left. A
  // duplicate would make the list longer than two. The names are sorted because the order of
  // learning is not being tested.
  tavernState.knownRecipes.known.New() = u"stew";
  call(guiDevCheats, u"unlockRecipe");
  call(guiDevCheats, u"unlockRecipe");
  std::vector<std::string> known;
  for (Int i = 0; i < tavernState.knownRecipes.known.count(); ++i) known.push_back(Text8(tavernState.knownRecipes.known[i]));
  std::sort(known.begin(), known.end());
  EXPECT_EQ(known, (std::vector<std::string>{"ale", "stew"}));

  Cam.at = VecD(1, 2, 3);
  Cam.yaw = 0.5f;
  call(guiDevCheats, u"saveCam");
  // Moves the camera off the bookmark; otherwise a load that did nothing would pass.
  Cam.at = VecD(9, 9, 9);
  Cam.yaw = 0;
  call(guiDevCheats, u"loadCam");
  EXPECT_EQ(Cam.at.x, 1);
  EXPECT_EQ(Cam.at.z, 3);
  EXPECT_FLOAT_EQ(Cam.yaw, 0.5f);
}

TEST_F(DevCheats, AddedPropsRiseWithCtrlAndTurnWithAltOnly) {
  call(guiDevCheats, u"add");
  EXPECT_EQ(currentModeId(), 19);
  EXPECT_EQ(guiDevCheats.mode, 3);
  ASSERT_TRUE(visible(guiDevProps, u""));
  frame();
  List<GUI_DevProps::Prop> &list = guiDevProps.list;
  ASSERT_EQ(list.visCount, 16);
  // An ASSERT inside a lambda returns from the lambda, not from the test, so a failed pick is
  // reported but the steps after it still run. The click goes to the row's place on screen, and
  // the cursor confirms that the intended row took it.
  auto pick = [&](const char *name) {
    Int row = RowNamed(list, name);
    ASSERT_GE(row, 0) << name;
    click(list.elementScreenRect(row).center());
    ASSERT_EQ(list.cursor, row) << name;
  };

  // The "none" entry can be selected, but adding it must create no item.
  pick("none");
  call(guiDevProps, u"add");
  EXPECT_EQ(SpecialItems.count(), 0);
  pick("tray");
  call(guiDevProps, u"add");
  ASSERT_EQ(SpecialItems.count(), 1);
  SpecialItem &prop = SpecialItems[0];
  // The window keeps a pointer to the item in SpecialItems itself, so moving the placed prop
  // changes the scene's own entry.
  ASSERT_EQ(guiDevProps.placing, &prop);
  // The archive's placeholder props have no body: no actor here takes the props' group.
  prop.pos(Vec(1, 0.5f, 2));

  // A frame of the scene mode with the mouse moved by (dx, dy) pixels; the move in GUI units.
  Vec2 moved;
  // At 300 pixels to a GUI unit, a move of (30, 20) is about (0.1, 0.067). The delta is recorded
  // inside the frame that uses it, so later checks compare against what updatePlacement read and
  // not against the pixels asked for.
  auto move = [&](Int dx, Int dy) {
    pointAt(Mouse.position + Vec2(dx / 300.0f, dy / 300.0f));
    frameThen([&] {
      moved = Mouse.delta;
      guiDevProps.updatePlacement();
    });
  };
  const Matrix start = prop.matrix();
  move(30, 20);
  // With a zero delta, the checks that nothing moves without a key would prove nothing, and the
  // Ctrl check would compare 0.5 with 0.5.
  ASSERT_NE(moved.y, 0);
  EXPECT_EQ(prop.pos(), Vec(1, 0.5f, 2));
  EXPECT_EQ(prop.matrix().x, start.x);

  key(HidCtrl, true);
  move(30, 20);
  // Ctrl adds the vertical mouse movement to the height and leaves x and the rotation alone.
  EXPECT_FLOAT_EQ(prop.pos().y, 0.5f + moved.y);
  EXPECT_FLOAT_EQ(prop.pos().x, 1);
  EXPECT_EQ(prop.matrix().x, start.x);
  key(HidCtrl, false);

  // The height gained with Ctrl is the new baseline: Alt must keep this position exactly and
  // change the axes alone.
  const Vec lifted = prop.pos();
  key(HidAlt, true);
  move(30, 20);
  key(HidAlt, false);
  EXPECT_EQ(prop.pos(), lifted);
  EXPECT_GT((prop.matrix().z - start.z).length(), 1e-3f);

  // A prop the scene has let go of is no longer moved.
  SpecialItems.clear();
  key(HidCtrl, true);
  move(30, 20);
  key(HidCtrl, false);
  // The prop reference above refers to a cleared item by now, so the test reads nothing but the
  // window's own pointer.
  EXPECT_EQ(guiDevProps.placing, nullptr);
}

// ------------------------------------------------------------------------------------------

class DevVariables : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    // The prop catalogue has to exist before giveMesh, which looks props up by name and
    // dereferences the result without a check.
    AnimationCatalogue.clear();
    createPropCatalogue();
    // The props' placeholder objects are empty: two get meshes, so that the hands tell them apart.
    giveMesh(u"tray", AssetIds::Mesh::guest_mug, trayMesh_);
    giveMesh(u"pan", AssetIds::Mesh::guest_cutlery, panMesh_);
    // The window recognises its character by id, so the guest needs one before openOn.
    guest.setId(UID().makeNew());
    create({W::GUI_DevVariables});
  }
  void TearDown() override {
    guest.rightHand.model.clear();
    guest.leftHand.model.clear();
    // The meshes were set on the objects that the catalogue's props refer to, so they are taken
    // off again through the references kept in dressed_ before those references and the catalogue
    // go.
    for (CacheRef<Object> &o : dressed_) o->mesh.clear();
    dressed_.clear();
    trayMesh_.clear();
    panMesh_.clear();
    guiDevVariables.target.clear();
    PropCatalogue.clear();
    MenuWindows::TearDown();
  }
  void pick(List<GUI_DevVariables::Row> &list, const char *name) {
    Int row = RowNamed(list, name);
    ASSERT_GE(row, 0) << name;
    click(list.elementScreenRect(row).center());
    ASSERT_EQ(list.cursor, row) << name;
    frame();
  }
  void typeVariation(const Char *text) {
    guiDevVariables.get<TextLine>(u"var", GO_TEXTLINE).set(String(text));
    frame();
  }
  void giveMesh(const Char *prop, const UID &mesh, LinkedRef &shown) {
    // The reference from emplace_back holds until the vector next grows, so it is used within this
    // call only. The entry stays in dressed_ for TearDown.
    CacheRef<Object> &object = dressed_.emplace_back(PropCatalogue.find(String(prop))->model);
    object->mesh.set(mesh, nullptr);
    // Hands out the mesh reference that the tests later compare with the models in the guest's
    // hands.
    shown = object->mesh;
  }
  // The meshes in the guest's hands.
  std::pair<void *, void *> hands() const { return {guest.rightHand.model.get(), guest.leftHand.model.get()}; }

  std::vector<CacheRef<Object>> dressed_;
  LinkedRef trayMesh_{MeshAssetServices.meshes}, panMesh_{MeshAssetServices.meshes};
  Guest guest;
};

TEST_F(DevVariables, HandListsAndVariationActOnTheChosenCharacterWhileItIsThere) {
  GUI_DevVariables::openOn(guest);
  ASSERT_TRUE(visible(guiDevVariables, u""));
  EXPECT_EQ(guiDevVariables.target.get(), &guest);
  frame();
  // The props table from its last entry to its first.
  EXPECT_EQ(Text8(guiDevVariables.props[0].name), Text8(PropCatalogue[PropCatalogue.count() - 1].name));

  // If either mesh were missing, its pointer would be null and would match an empty hand in the
  // comparisons below.
  ASSERT_TRUE(trayMesh_.is() && panMesh_.is());
  pick(guiDevVariables.hand1List, "tray");
  // hands() gives the right hand first. The first list fills the right hand and leaves the left
  // empty; the second list then fills the left and keeps the tray.
  EXPECT_EQ(hands(), std::make_pair(trayMesh_.get(), static_cast<void *>(nullptr)));
  pick(guiDevVariables.hand2List, "pan");
  EXPECT_EQ(hands(), std::make_pair(trayMesh_.get(), panMesh_.get()));

  typeVariation(u"2");
  EXPECT_EQ(guest.meshVariation, 2);

  // The character went: its id is no longer the one chosen.
  guest.setId(UID().makeNew());
  // The guest object is still alive, so the changed id is the one thing that can stop the window.
  // "mug" and 5 differ from the present tray and 2, so a write that got through would show.
  pick(guiDevVariables.hand1List, "mug");
  typeVariation(u"5");
  EXPECT_EQ(hands(), std::make_pair(trayMesh_.get(), panMesh_.get()));
  EXPECT_EQ(guest.meshVariation, 2);
}

TEST_F(DevVariables, TheSceneModesCharacterClickOpensItBesideThePoseWindow) {
  const StoryHooks saved = storyHooks;
  // Installing the developer hooks keeps the handler found in openPose and adds the variables
  // window to it. The pose handler is therefore set first, and one call then gives both windows
  // the guest.
  storyHooks.openPose = GUI_CharacterPose::openOn;
  installDevWindowHooks();
  // Wiring again must not chain the window to itself.
  installDevWindowHooks();
  storyHooks.openPose(guest);
  EXPECT_TRUE(visible(guiDevVariables, u""));
  EXPECT_EQ(guiDevVariables.target.get(), &guest);
  EXPECT_EQ(guiCharacterPose.character.get(), &guest);
  // The guest is a member of the fixture and is destroyed with it, while the pose window is global
  // and would keep its reference. TearDown does the same for the variables window.
  guiCharacterPose.character.clear();
  storyHooks = saved;
}

// ------------------------------------------------------------------------------------------

class DevTavern : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    // The path is relative to the working directory, as are the listings in files(). An existing
    // folder is not an error.
    fs::create_directories("Taverns");
    create({W::GUI_DevTavern, W::GUI_TavernList});
  }
  void save(const std::u16string &name, const Char *author, const Char *description) {
    guiDevTavern.show();
    // Fills the fields with QUIET and leaves the saving to the "yes" button. The window must close
    // whatever the name, including those that have to be altered.
    guiDevTavern.get<TextLine>(u"name", GO_TEXTLINE).set(String(name.c_str()), QUIET);
    guiDevTavern.get<TextLine>(u"author", GO_TEXTLINE).set(String(author), QUIET);
    guiDevTavern.get<TextBox>(u"desc", GO_TEXTBOX).set(String(description), QUIET);
    call(guiDevTavern, u"yes");
    EXPECT_FALSE(visible(guiDevTavern, u"bg"));
  }
  static std::vector<std::string> files(const char *folder) {
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    // A directory iterator gives no particular order; sorting lets the tests compare whole
    // listings and index into them.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(DevTavern, SavedTemplatesAreListedWithTheirHeadsAndKeepToTheirFolder) {
  FrameTest::WiredStartUp wired;
  showDevTemplateWindow();
  EXPECT_TRUE(visible(guiDevTavern, u"bg"));

  save(u"Inn", u"Ada", u"Two rooms and a cellar");
  guiTavernList.fill();
  ASSERT_EQ(guiTavernList.list.visCount, 1);
  const tavernElement &row = *guiTavernList.list.visToData(0);
  EXPECT_EQ(Text8(row.name), "Inn");
  EXPECT_EQ(Text8(row.author), "Ada");
  EXPECT_EQ(Text8(row.description), "Two rooms and a cellar");

  // Taken before the save, so that a file written through "../" into the parent of Taverns would
  // show up as a difference.
  const std::vector<std::string> outside = files(".");
  save(u"../x", u"", u"");
  EXPECT_EQ(files("."), outside);
  const std::u16string longName(200, u'a');
  save(longName, u"", u"");
  const std::vector<std::string> saved = files("Taverns");
  ASSERT_EQ(saved.size(), 3u);
  // Sorting puts '.' before 'I' before 'a', so Inn.tavern is at index 1. The name "../x" keeps its
  // length: the second dot and the slash each become an underscore.
  EXPECT_EQ(saved[0], ".__x.tavern");
  // The 200 letters are cut to 128 before the extension is added.
  EXPECT_EQ(saved[2], std::string(128, 'a') + ".tavern");
  guiTavernList.fill();
  EXPECT_EQ(RowNamed(guiTavernList.list, std::string(128, 'a').c_str()) >= 0, true);
}
}  // namespace
