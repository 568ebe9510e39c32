// The sandboxed state: exactly the game's script functions, none of Lua's libraries, and text
// sources only.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>

#include "game/script/lua_state.h"
#include "game/script/script_functions.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "script_test_support.h"

namespace {
// The variable exists so that the registration runs during static initialisation, before main
// starts the tests. GoogleTest takes ownership of the environment and deletes it, so nothing here
// may do so.
const auto *const quiet_log = ::testing::AddGlobalTestEnvironment(new ScriptTest::QuietLog);

// The spelling and case must match the registered globals exactly, odd ones included, because the
// tests look these strings up as they stand. The order is free, since the names go into a set.
// Adding or removing a script function means changing this list and the counts of 364 and 342
// below.
const char *const kNames[] = {
    "EditWorker", "getRandomWorker", "SetGuest", "setRandomGuest", "setRandomTenant", "SetRelatedChr",
    "SetWorker", "ChrAddAction", "ChrAddActionDelayed", "ChrCheckAction", "ChrClearActions", "ChrCustomAI",
    "ChrForceStay", "ChrMoveTo", "ChrPlayAnim", "ChrPlayBark", "ChrRemove", "ChrRun",
    "ChrScriptAction", "ChrSetDefaultState", "ChrTeleportTo", "ChrVanish", "hookerMurder", "Murder",
    "MurderAll", "PlayAnim", "ChrData", "ChrDrunkLevel", "ChrHomeLocation", "ChrHurtLevel",
    "ChrIcon", "ChrName", "ChrNation", "ChrPos", "ChrResidentKey", "ChrSetAttributes",
    "ChrSocialGroup", "ChrSpecial", "ChrTenant", "ChrVar", "getChrRoomId", "IsChrSitting",
    "SetAdventurerAttr", "WorkerEternal", "WorkerLevel", "AddMaxCure", "AddPositiveEffect", "ChrAddItem",
    "ChrAddMood", "ChrAddNeed", "ChrAddRandomTrait", "ChrAddTrait", "ChrClearMood", "ChrClearNeeds",
    "ChrHaveTrait", "ChrRemoveRandomTrait", "ChrRemoveTrait", "ChrUndress", "goToPhysician", "Heal",
    "Infect", "InfectWithHangover", "ChrAddChat", "ChrAddChatRandom", "ChrAddCommand", "ChrAddEvent",
    "ChrAddRequirement", "ChrAddTalk", "ChrChatClear", "ChrRemoveCmd", "ChrRemoveEvents", "SpotAddCmdTalk",
    "SpotAddCommand", "SpotAddEvent", "SpotFurniture", "SpotFurnitureClear", "SpotRecipe", "SpotRecipeClear",
    "SpawnAdventurer", "SpawnBard", "SpawnChicken", "SpawnGriffon", "SpawnGuest", "SpawnHorse",
    "SpawnRat", "SpawnResident", "SpawnSpecial", "SpawnVedeta", "SpecialGuestNumber", "AddJobSeeker",
    "ClearSeekers", "CreateJobSeeker", "CreateWorker", "Hire", "HireRandom", "JobSeekersMax",
    "JobSeekersQuality", "JobSeekersRotation", "RemoveWorker", "Skill", "SkillRise", "SkillTest",
    "SkillValue", "TestSkill", "TestWorkers", "WorkerAddExp", "WorkerInTavern", "WorkersNumber",
    "ChangeFavor", "ChrCanRent", "ChrRentRoom", "FavorPercentage", "ForceGuestsHide", "GetFavor",
    "GuestInTavern", "GuestPatience", "GuestRentedRoomId", "guestsHappy", "GuestsNumber", "GuestsPanick",
    "GuestsPatience", "GuestsVisiting", "GuestTipLocked", "PeopleUpstairs", "ResidentInTavern", "Riot",
    "Riot2", "SetBrawlsActive", "SetBrawlStat", "SetFavor", "SetGuestFightable", "TenantCount",
    "TerminateTenant", "VisitsNumber", "CallConversation", "ConversationImg", "ConversationName", "ConvName",
    "SetMusicThame", "AddFame", "AddGold", "AddGossips", "AdvertPriceMod", "BonusFoodMargin",
    "CargoLimit", "CargoSpeed", "ClearProgress", "CloseTavern", "ExtraGossipChance", "Fame",
    "FameLimit", "getGossips", "getIncome", "getLoan", "getSimpleStats", "getTavernSize",
    "Gold", "GoldLimit", "GoldLvl", "GossipLimit", "KnowRecipesNumber", "MaxTavernLevel",
    "NotificationInject", "OpenTavern", "QuestsRatio", "RatsKilled", "RemoveGold", "TavernOpen",
    "TileCost", "TradeRoadCostMod", "TradeRoadsNumber", "TransportsNumber", "TravelersSpeed", "Abs",
    "ceil", "DayPassed", "floor", "GameSpeed", "Hour", "Max",
    "Min", "Random", "RandomNumber", "round", "Split", "TimePassed",
    "AddToMenu", "getRandomOwnedResources", "getRandomRecipe", "getRandomResources", "getResourcesPrice", "InMenu",
    "InMenuElems", "LearnRecipe", "RecipeIsKnow", "RecipeLearn", "RecipeName", "RecipeNameWindow",
    "RecipeRandom", "RecipeSells", "RenameRecipe", "ResourcesGive", "ResourcesGiveInPos", "ResourcesInject",
    "ResourcesLock", "ResourcesName", "ResourcesNumber", "ResourcesTake", "ResourcesUse", "ResourcesUseType",
    "UnlockAllRecipes", "CleanTavern", "CropsIs", "FurnitureCreate", "FurnitureLock", "FurnitureLockAll",
    "FurnitureLockCheck", "FurnitureNumber", "FurnitureTypeNumber", "FurnitureUnlock", "getRandomObject", "getRandomObjectStyle",
    "getRandomObjectType", "getRoomDirt", "getRoomID", "getRoomResources", "getRoomResourcesGroup", "getRoomStats",
    "getSelectedRoomID", "hasRoomFurnitureType", "IgniteAllInRadius", "IgniteNear", "LandAvalible", "LightsNumber",
    "LockCrops", "RecalcPaths", "removeRoomResources", "RoomDirtness", "RoomsNumber", "RoomTypeLock",
    "RoomTypeLockAll", "UnlockAllFurniture", "UnlockAllUpgrades", "UnlockCrops", "UpgradeAllow", "UpgradeBlock",
    "WallVisable", "Lock", "LockEvent", "LockScript", "LockShifts", "LocksRats",
    "ModeLock", "NeedAllLock", "NeedLock", "OuthouseFeeUnlock", "ProfessionLock", "RatMeatLocked",
    "ScriptLock", "SocialGroupLock", "UnlockEvent", "UnlockRandomAdventures", "UnlockScript", "UnlockSpecial",
    "ClosePortals", "CreateMarker", "EditLocation", "getSpotKey", "LocationAddInfluance", "LocationDiscover",
    "LocationInfluance", "LocationIsConnected", "LocationMark", "LocationMarket", "LocationName", "LocationNation",
    "LocationShow", "LocationTown", "MarkerPos", "MarkerSetImage", "MarkerSetText", "OpenPortals",
    "RemoveAllMarkers", "RemoveMarker", "SetLocation", "UpdateMerchants", "AllChallFull", "ChallangeActive",
    "ChallangeCheck", "ChallangeFulfill", "ChallangeIsLocked", "ChallangeRename", "ChallangeUnlock", "ChallFull",
    "ChallShow", "GenerateQuest", "RecallQuest", "RemoveAllQuestsSafe", "RemoveQuest", "UnlockChallange",
    "CameraFollowChr", "CameraJumpTo", "CameraLock", "CameraMoveTo", "CameraMoveToChr", "CameraMoveToSpeed",
    "CameraNearestObj", "CameraZoom", "CursorVisable", "FadeOut", "HideGUI", "MouseClicked",
    "MouseDelta", "MouseOverKey", "MouseOverType", "MouseWorldPos", "Rain", "SetBlackWhite",
    "SetMono", "SetSepia", "ShowGUI", "Sunny", "DrawText", "FlyText",
    "getText", "HideAllWindows", "HideTip", "isWindowOpen", "LetterNew", "LetterRemove",
    "Notification", "OpenWindow", "PlaySound", "replaceText", "SetGuiArrow", "ShowTip",
    "StartReplacingText", "StopReplacingText", "TipFailure", "TipNeutral", "TipSkillV", "TipSucces",
    "TipTitle", "Title", "UnlockAchievement", "EndGame", "EndSandbox", "getMode",
    "IncludeScenarioData", "LoadBasicEvents", "NextAct", "NextScenario", "SetMode", "ShowCredits",
    "StartCutscene", "RemoveVar", "Var", "VarAdd", "ChallangeTimer", "TimerChallange",
    "TimerConversation", "TimerConversationLikeEvent", "TimerEvent", "TimerScript", 
};

// Names registered with the same C function. Some are two spellings of one action, others, such as
// SetFavor and GetFavor, look like different ones. No name appears in two pairs, so each of the 22
// pairs takes exactly one off the number of distinct functions.
const char *const kPairs[][2] = {
    {"EndGame", "ShowCredits"},
    {"SetFavor", "GetFavor"},
    {"ResourcesUse", "ResourcesUseType"},
    {"RecipeLearn", "LearnRecipe"},
    {"RecipeRandom", "getRandomRecipe"},
    {"TavernOpen", "OpenTavern"},
    {"LockScript", "ScriptLock"},
    {"ChallangeUnlock", "UnlockChallange"},
    {"ChallangeTimer", "TimerChallange"},
    {"ChallangeFulfill", "ChallFull"},
    {"getRandomObject", "getRandomObjectStyle"},
    {"SetWorker", "EditWorker"},
    {"PlayAnim", "ChrPlayAnim"},
    {"ChrAddTrait", "ChrAddRandomTrait"},
    {"ChrRemoveTrait", "ChrRemoveRandomTrait"},
    {"GuestInTavern", "ResidentInTavern"},
    {"ConvName", "ConversationName"},
    {"SetLocation", "EditLocation"},
    {"getRoomDirt", "RoomDirtness"},
    {"FurnitureTypeNumber", "FurnitureNumber"},
    {"TestSkill", "SkillTest"},
    {"GuestsPatience", "GuestPatience"},
};

// A state of its own, so nothing another test assigned is in it.
class FreshState : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use a null
  // state.
  void SetUp() override { ASSERT_NE(state, nullptr); }
  void TearDown() override { CloseScriptState(state); }

  // Returns the C function behind a global, or null when the global is nil or holds anything else,
  // a function written in Lua included. The one value pushed is popped again, so the stack ends as
  // it began and calls can be repeated in a loop.
  lua_CFunction function(const char *name) {
    lua_getglobal(state, name);
    lua_CFunction f = lua_iscfunction(state, -1) ? lua_tocfunction(state, -1) : nullptr;
    lua_pop(state, 1);
    return f;
  }

  // GoogleTest builds a new fixture object for each test, so this initialiser gives each one its
  // own state before SetUp runs.
  lua_State *state = NewScriptState();
};

// Checks both directions: each listed name is a C function, and the global table has no key
// outside the list. The first alone would miss an extra global.
TEST_F(FreshState, HoldsEveryNameAsAFunctionAndNothingElse) {
  std::set<std::string> expected(std::begin(kNames), std::end(kNames));
  // A name listed twice would collapse in the set and make it smaller than 364, so this also
  // guards the list against duplicates.
  ASSERT_EQ(expected.size(), 364u);
  EXPECT_EQ(ScriptFunctionCount, 364);
  for (const char *name : kNames) EXPECT_NE(function(name), nullptr) << name;

  // Walk the global table: every key is one of the names.
  std::set<std::string> found;
  lua_pushglobaltable(state);
  // A nil key asks lua_next for the first entry of the table.
  lua_pushnil(state);
  // lua_next pops the key and pushes the next key and its value, leaving the key at -2 and the
  // value at -1. At the end it pushes nothing and returns 0.
  while (lua_next(state, -2)) {
    // The type must be checked before lua_tostring, which turns a number key into a string in
    // place and would confuse the next lua_next.
    ASSERT_EQ(lua_type(state, -2), LUA_TSTRING);
    found.insert(lua_tostring(state, -2));
    // Drops the value but keeps the key, which the next step needs to find its place.
    lua_pop(state, 1);
  }
  lua_pop(state, 1);
  EXPECT_EQ(found, expected);
  // Shows that the walk and the lookups through function() took off all they had pushed.
  EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(FreshState, LibrariesAreAbsent) {
  for (const char *name : {"print", "math", "string", "table", "io", "os", "package", "debug", "coroutine", "utf8",
                           "load", "loadfile", "dofile", "require", "loadstring", "_G", "pcall", "error",
                           "setmetatable", "getmetatable", "rawset", "collectgarbage", "select", "tostring"}) {
    // Reading an undefined global pushes nil and raises no error, so an absent name can be tested
    // directly.
    lua_getglobal(state, name);
    EXPECT_TRUE(lua_isnil(state, -1)) << name;
    lua_pop(state, 1);
  }
  // No string metatable either, so ("x"):rep and friends do not exist.
  lua_pushstring(state, "x");
  // Without a metatable lua_getmetatable pushes nothing, so the single pop below removes the
  // string. Lua keeps one metatable for all strings, so testing one value is enough.
  EXPECT_EQ(lua_getmetatable(state, -1), 0);
  lua_pop(state, 1);
}

TEST_F(FreshState, PairedNamesShareOneFunction) {
  for (const auto &pair : kPairs) {
    lua_CFunction a = function(pair[0]), b = function(pair[1]);
    // Checked apart from the equality, because two missing names would both give null and count as
    // equal.
    EXPECT_NE(a, nullptr) << pair[0];
    EXPECT_EQ(a, b) << pair[0] << " / " << pair[1];
  }
  // The other names are all distinct functions: 364 names, 342 functions.
  std::set<lua_CFunction> distinct;
  for (const char *name : kNames) distinct.insert(function(name));
  // 364 names less one for each of the 22 pairs gives 342. A smaller number means two names share
  // a function without being listed as a pair, provided the pairs themselves hold.
  EXPECT_EQ(distinct.size(), 342u);
}

// A binary chunk put in a source: a signature and a dumped function.
std::string DumpedChunk(const char *source) {
  // A plain Lua state, separate from the game's, because the chunk has to be compiled from text
  // before it can be dumped. It is never run here, so no libraries are opened.
  lua_State *L = luaL_newstate();
  std::string bytes;
  // On success the compiled function is left on top of the stack, which is where lua_dump takes it
  // from.
  EXPECT_EQ(luaL_loadstring(L, source), LUA_OK);
  lua_dump(
      L,
      [](lua_State *, const void *p, size_t n, void *out) {
        // Lua may hand over the dump in several pieces, so each is appended. The length is passed
        // along because the bytes can contain zeros. Returning 0 tells Lua to carry on.
        static_cast<std::string *>(out)->append(static_cast<const char *>(p), n);
        return 0;
      },
      &bytes, 1);
  lua_close(L);
  return bytes;
}

// Offers the same binary source to each way in: the syntax check, compiling, running the script
// and running its source directly. All must refuse it, and its assignment must never take effect.
TEST(ScriptSandbox, BytecodeInASourceIsRefused) {
  ScriptTest::LogCapture log;
  std::string chunk = DumpedChunk("sandboxMarker = 5");
  // Precompiled Lua chunks start with the escape byte and "Lua". Without this check the test could
  // pass on a source refused for some other reason.
  ASSERT_EQ(chunk.substr(0, 4), "\x1bLua");
  // The runner's state is shared between tests, so the marker is cleared to make the last check
  // meaningful.
  ScriptTest::SetNil("sandboxMarker");

  Script script;
  script.key = u"binary";
  // Appended by length, since a copy that stops at the first zero byte could cut the chunk short.
  script.source.appendRaw(chunk.data(), Ko::Int(chunk.size()));

  EXPECT_FALSE(scriptRunner.checkSyntax(script));
  EXPECT_NE(std::string(script.error()).find("binary"), std::string::npos) << script.error();
  // A failed compile leaves the script without a chunk, so the run() below has nothing to execute
  // and returns false.
  scriptRunner.compile(script);
  EXPECT_FALSE(script.compiled);
  EXPECT_EQ(script.chunk(), nullptr);
  EXPECT_FALSE(script.run());
  EXPECT_FALSE(scriptRunner.runSource(script));
  // The four refusals together log this failure once, so a script that keeps being tried does not
  // repeat the line.
  EXPECT_EQ(log.lines("Script failed: binary: ").size(), 1u);
  // Had either run executed the chunk, the marker would now be the number 5.
  EXPECT_EQ(ScriptTest::TypeOf("sandboxMarker"), LUA_TNIL);
}
}  // namespace
