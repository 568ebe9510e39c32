/*
 * Sets the common rules by which script functions read Lua arguments and return results, and
 * publishes the functions as Lua globals. A call reads its arguments by 1-based index through the
 * ScriptArg readers, which give a default or an empty text when the argument is absent, and
 * usually ends in a ScriptReturn function, whose int tells Lua how many values to take from the
 * top of the stack. Readers leave the stack height as they found it, because that height is the
 * argument count. The table of names must be registered on a Lua state before scripts on it can
 * call them.
 */
#include "game/script/script_functions.h"

#include <lua.hpp>

#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/characters/chr_base.h"
#include "game/script/script_records.h"
#include "game/world/location.h"

using namespace Ko;

// Argument and result rules

Int ScriptArgCount(lua_State *L) { return lua_gettop(L); }

// Takes strings and numbers. A missing argument, nil, a boolean or a table gives an empty text, so
// a caller can't tell these apart from an argument that is itself empty.
Ko::String8 ScriptArgText8(lua_State *L, Int i) {
  Ko::String8 text;
  // An index below 1 is refused because Lua would read a negative one as counted from the top of
  // the stack.
  if (i < 1 || lua_gettop(L) < i) return text;
  Int type = lua_type(L, i);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return text;
  // A number is converted on a copy, so the argument stays a number for later reads.
  lua_pushvalue(L, i);
  size_t length = 0;
  const char *bytes = lua_tolstring(L, -1, &length);
  // The bytes belong to Lua and are sure to last only while the copy is on the stack, so they are
  // taken over before the pop. The length is capped below the largest Int to keep the cast from
  // turning negative.
  if (bytes && length) text.appendRaw(bytes, length > 0x7FFFFFFE ? 0x7FFFFFFE : Int(length));
  // Removing the copy restores the stack height; otherwise ScriptArgCount would count one argument
  // too many and ScriptReturnLast would return the copy.
  lua_pop(L, 1);
  return text;
}

// Follows the same rules as ScriptArgText8, then converts the result to the wide string type.
Ko::String ScriptArgText(lua_State *L, Int i) { return Ko::String(ScriptArgText8(L, i)); }

// The default stands in for a missing argument only. One that is present but can't be read as a
// number gives 0: with a default of -1, no argument yields -1, "abc" yields 0 and "12" yields 12.
Dbl ScriptArgNumber(lua_State *L, Int i, Dbl def) {
  if (i < 1 || lua_gettop(L) < i) return def;
  return lua_tonumberx(L, i, nullptr);
}

// The value is narrowed to single precision, so large whole numbers lose their last digits:
// 16777217 arrives as 16777216.
Flt ScriptArgFloat(lua_State *L, Int i, Flt def) {
  if (i < 1 || lua_gettop(L) < i) return def;
  return Flt(lua_tonumberx(L, i, nullptr));
}

namespace {
Int TruncateToInt(Dbl value) {
  // NaN is the one value that differs from itself. It has to be caught here, since both range
  // tests below are false for it and it would reach the cast.
  if (!(value == value)) return 0;  // NaN
  if (value >= 2147483647.0) return 2147483647;
  // The lowest Int is written as a subtraction because 2147483648 alone doesn't fit a 32-bit int.
  if (value <= -2147483648.0) return -2147483647 - 1;
  return Int(value);
}
}  // namespace

// Reads the argument as a double first, so fractions are cut toward zero and huge values stop at
// the ends of the Int range. As in ScriptArgNumber, the default covers a missing argument, not an
// unreadable one.
Int ScriptArgInt(lua_State *L, Int i, Int def) {
  if (i < 1 || lua_gettop(L) < i) return def;
  return TruncateToInt(lua_tonumberx(L, i, nullptr));
}

// Uses Lua's own integer conversion instead of TruncateToInt, so values beyond 32 bits aren't
// clamped to the Int range. A value Lua can't convert gives 0, not the default.
Long ScriptArgLuaInt(lua_State *L, Int i, Long def) {
  if (i < 1 || lua_gettop(L) < i) return def;
  return Long(lua_tointegerx(L, i, nullptr));
}

// Follows Lua's truth: just nil and false are false, so the number 0 and an empty string count as
// true. An explicit nil is a present argument and gives false, even when the default is true.
Bool ScriptArgFlag(lua_State *L, Int i, Bool def) {
  if (i < 1 || lua_gettop(L) < i) return def;
  return lua_toboolean(L, i) != 0;
}

// Stricter than ScriptArgFlag: anything but a real boolean gives the default. With a default of
// true, an explicit nil gives true here and false there.
Bool ScriptArgBoolean(lua_State *L, Int i, Bool def) {
  if (i < 1 || lua_gettop(L) < i || lua_type(L, i) != LUA_TBOOLEAN) return def;
  return lua_toboolean(L, i) != 0;
}

// A C function starts with a limited number of free stack slots, and pushing past them corrupts
// the state. lua_checkstack grows the stack or returns 0, without raising an error, when it can't.
Bool ScriptRoom(lua_State *L, Int n) { return n <= 0 || lua_checkstack(L, n) != 0; }

// Pushes a floating-point number even for counts. Where Lua keeps integers and floats apart,
// ScriptReturnInt is the one that gives an integer.
int ScriptReturnNumber(lua_State *L, Dbl value) {
  // Without a free slot the call returns no result at all, which the script sees as nil. The other
  // return functions give up in the same way.
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushnumber(L, value);
  return 1;
}

int ScriptReturnInt(lua_State *L, Long value) {
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushinteger(L, lua_Integer(value));
  return 1;
}

// Pushes a real boolean. A number wouldn't do, since 0 is true in a Lua condition.
int ScriptReturnFlag(lua_State *L, Bool value) {
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushboolean(L, value ? 1 : 0);
  return 1;
}

// Lua copies the bytes, so the text may be a temporary, as it is when ScriptReturnText calls this.
int ScriptReturnText8(lua_State *L, const Ko::String8 &text) {
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushlstring(L, text(), size_t(text.length()));
  return 1;
}

int ScriptReturnText(lua_State *L, const Ko::String &text) { return ScriptReturnText8(L, Ko::String8(text)); }

int ScriptReturnPos(lua_State *L, Flt x, Flt y, Flt z) {
  // All three slots are asked for at once, so the script gets either a whole position or nothing,
  // never x without z.
  if (!ScriptRoom(L, 3)) return 0;
  lua_pushnumber(L, x);
  lua_pushnumber(L, y);
  lua_pushnumber(L, z);
  return 3;
}

// Gives a setter's last argument back to the script: SetBrawlStat("Fear", 5) returns 5. It takes
// whatever is on top of the stack, so the caller must not leave values of its own there.
int ScriptReturnLast(lua_State *L) {
  if (!ScriptRoom(L, 1)) return 0;
  Int top = lua_gettop(L);
  if (top > 0) {
    // The copy goes on top because Lua takes results from there; the arguments below it are
    // discarded when the call returns.
    lua_pushvalue(L, top);
    return 1;
  }
  // No arguments: the called function itself, as the script would see it on top of the call.
  lua_Debug info;
  // Level 0 is the function now running, and the "f" option pushes it onto the stack, using the
  // slot reserved above. If either call fails, nil is pushed instead, so there is one value to
  // return in both cases.
  if (!lua_getstack(L, 0, &info) || !lua_getinfo(L, "f", &info)) lua_pushnil(L);
  return 1;
}

// Skill tests

Int skillDifficultyFromText(const Ko::String &text) {
  // Maps the difficulty words to numbers: "d4" gives 14. The rise isn't even, so the values can't
  // be worked out from the digit.
  static const struct {
    const Ko::Char8 *word;
    Int difficulty;
  } words[] = {{"d1", 3}, {"d2", 6}, {"d3", 10}, {"d4", 14}, {"d5", 17}};
  for (const auto &w : words)
    if (Ko::Equal(text, w.word)) return w.difficulty;
  // An unknown or empty word counts as medium, the same 10 as "d3".
  return 10;
}

// Math and random

int Lua_Abs(lua_State *L) {
  // Demands exactly one argument; with none or several the answer is 0.
  if (ScriptArgCount(L) != 1) return ScriptReturnNumber(L, 0);
  return ScriptReturnNumber(L, std::fabs(ScriptArgFloat(L, 1)));
}

namespace {
// The extreme argument, each taken truncated toward zero; nothing without arguments.
int Extreme(lua_State *L, Bool largest) {
  Int n = ScriptArgCount(L);
  // Max() and Min() without arguments return no value, unlike Abs and round, which return 0.
  if (n < 1) return 0;
  Int result = ScriptArgInt(L, 1);
  for (Int i = 2; i <= n; ++i) {
    // The comparison uses the full value, but what is kept is the truncated one. Max(1.2, 2.9)
    // starts with 1, finds 2.9 larger and returns 2. An argument that isn't a number takes part as
    // 0.
    Dbl x = ScriptArgNumber(L, i);
    if (largest ? x > result : x < result) result = ScriptArgInt(L, i);
  }
  return ScriptReturnNumber(L, result);
}

// floor and ceil of a single-precision value; outside the 32-bit range the lowest integer.
Int FloorCeil(Flt x, Bool up) {
  // The range test is written as a negated "inside", so NaN, which fails both comparisons, is
  // turned away here as well and never reaches the cast.
  if (!(x >= -2147483648.0f && x < 2147483648.0f)) return INT_MIN;
  // The cast cuts toward zero, which already is the floor of a positive value and the ceiling of a
  // negative one. Only the other two cases need a step.
  Int t = Int(x);
  // A whole number needs no step. For -2.5 the cast gives -2, which ceil keeps and floor lowers to
  // -3. A float that still has a fraction is far from the ends of the range, so the step can't
  // overflow.
  if (Flt(t) != x) {
    if (up && x > 0) ++t;
    if (!up && x < 0) --t;
  }
  return t;
}
}  // namespace

int Lua_Max(lua_State *L) { return Extreme(L, true); }
int Lua_Min(lua_State *L) { return Extreme(L, false); }

int Lua_round(lua_State *L) {
  if (ScriptArgCount(L) < 1) return ScriptReturnInt(L, 0);
  Flt x = ScriptArgFloat(L, 1);
  // Adds half a unit away from zero before the cast cuts the fraction, so halves go outward: 2.5
  // becomes 3 and -2.5 becomes -3.
  x = x >= 0 ? x + 0.5f : x - 0.5f;
  // NaN is tested first, since it fails the two bounds checks and would reach the cast. As a
  // float, 2147483647 is rounded up to 2147483648, so the >= catches the first value that doesn't
  // fit an Int.
  Int r = !(x == x) ? 0 : x >= 2147483647.0f ? INT_MAX : x <= -2147483648.0f ? INT_MIN : Int(x);
  return ScriptReturnInt(L, r);
}

// No argument gives 0, and so does one that isn't a number. The value passes through single
// precision on its way.
int Lua_floor(lua_State *L) {
  return ScriptReturnInt(L, ScriptArgCount(L) < 1 ? 0 : FloorCeil(ScriptArgFloat(L, 1), false));
}

int Lua_ceil(lua_State *L) {
  return ScriptReturnInt(L, ScriptArgCount(L) < 1 ? 0 : FloorCeil(ScriptArgFloat(L, 1), true));
}

// The number of arguments picks the form: one value, or a pair. With none, or with more than two,
// the result is 0 and no random number is drawn.
int Lua_Random(lua_State *L) {
  switch (ScriptArgCount(L)) {
    case 1: return ScriptReturnNumber(L, Ko::Random.randomFloat(ScriptArgFloat(L, 1)));
    case 2: return ScriptReturnNumber(L, Ko::Random.randomFloat(ScriptArgFloat(L, 1), ScriptArgFloat(L, 2)));
    default: return ScriptReturnNumber(L, 0);
  }
}

// The whole-number counterpart of Random. Its arguments are truncated first, so RandomNumber(1.9,
// 6.9) draws with 1 and 6.
int Lua_RandomNumber(lua_State *L) {
  switch (ScriptArgCount(L)) {
    case 1: return ScriptReturnNumber(L, Ko::Random(UInt(ScriptArgInt(L, 1))));
    case 2: return ScriptReturnNumber(L, Ko::Random(ScriptArgInt(L, 1), ScriptArgInt(L, 2)));
    default: return ScriptReturnNumber(L, 0);
  }
}

// Returns the pieces between the dots as separate results, not as a table: "a.b..c" gives "a",
// "b", an empty string and "c". A text without a dot comes back whole.
int Lua_Split(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  Ko::String8 text = ScriptArgText8(L, 1);
  // Points into the buffer of the local text, which therefore has to live until the last piece is
  // pushed.
  const Char8 *start = text();
  Int pushed = 0;
  // The loop has no end condition because the closing zero must still be handled as the end of the
  // last piece; the break after the push leaves it.
  for (const Char8 *p = start;; ++p) {
    if (*p != '.' && *p) continue;
    // The number of pieces depends on the script's text, so room is asked for piece by piece. If
    // the stack can't grow, the pieces pushed so far are returned.
    if (!ScriptRoom(L, 1)) break;
    lua_pushlstring(L, start, size_t(p - start));
    ++pushed;
    if (!*p) break;
    // The next piece begins after the dot. Two dots in a row make its length 0, which yields the
    // empty string.
    start = p + 1;
  }
  return pushed;
}

// Registration

const ScriptFunction ScriptFunctions[] = {
    // Current script character: selection functions
    {"EditWorker", Lua_SetWorker},
    {"getRandomWorker", Lua_getRandomWorker},
    {"SetGuest", Lua_SetGuest},
    {"setRandomGuest", Lua_setRandomGuest},
    {"setRandomTenant", Lua_setRandomTenant},
    {"SetRelatedChr", Lua_SetRelatedChr},
    {"SetWorker", Lua_SetWorker},
    // Character action and control
    {"ChrAddAction", Lua_ChrAddAction},
    {"ChrAddActionDelayed", Lua_ChrAddActionDelayed},
    {"ChrCheckAction", Lua_ChrCheckAction},
    {"ChrClearActions", Lua_ChrClearActions},
    {"ChrCustomAI", Lua_ChrCustomAI},
    {"ChrForceStay", Lua_ChrForceStay},
    {"ChrMoveTo", Lua_ChrMoveTo},
    {"ChrPlayAnim", Lua_PlayAnim},
    {"ChrPlayBark", Lua_ChrPlayBark},
    {"ChrRemove", Lua_ChrRemove},
    {"ChrRun", Lua_ChrRun},
    {"ChrScriptAction", Lua_ChrScriptAction},
    {"ChrSetDefaultState", Lua_ChrSetDefaultState},
    {"ChrTeleportTo", Lua_ChrTeleportTo},
    {"ChrVanish", Lua_ChrVanish},
    {"hookerMurder", Lua_hookerMurder},
    {"Murder", Lua_Murder},
    {"MurderAll", Lua_MurderAll},
    {"PlayAnim", Lua_PlayAnim},
    // Character data
    {"ChrData", Lua_ChrData},
    {"ChrDrunkLevel", Lua_ChrDrunkLevel},
    {"ChrHomeLocation", Lua_ChrHomeLocation},
    {"ChrHurtLevel", Lua_ChrHurtLevel},
    {"ChrIcon", Lua_ChrIcon},
    {"ChrName", Lua_ChrName},
    {"ChrNation", Lua_ChrNation},
    {"ChrPos", Lua_ChrPos},
    {"ChrResidentKey", Lua_ChrResidentKey},
    {"ChrSetAttributes", Lua_ChrSetAttributes},
    {"ChrSocialGroup", Lua_ChrSocialGroup},
    {"ChrSpecial", Lua_ChrSpecial},
    {"ChrTenant", Lua_ChrTenant},
    {"ChrVar", Lua_ChrVar},
    {"getChrRoomId", Lua_getChrRoomId},
    {"IsChrSitting", Lua_IsChrSitting},
    {"SetAdventurerAttr", Lua_SetAdventurerAttr},
    {"WorkerEternal", Lua_WorkerEternal},
    {"WorkerLevel", Lua_WorkerLevel},
    // Needs, moods, traits, items and health
    {"AddMaxCure", Lua_AddMaxCure},
    {"AddPositiveEffect", Lua_AddPositiveEffect},
    {"ChrAddItem", Lua_ChrAddItem},
    {"ChrAddMood", Lua_ChrAddMood},
    {"ChrAddNeed", Lua_ChrAddNeed},
    {"ChrAddRandomTrait", Lua_ChrAddTrait},
    {"ChrAddTrait", Lua_ChrAddTrait},
    {"ChrClearMood", Lua_ChrClearMood},
    {"ChrClearNeeds", Lua_ChrClearNeeds},
    {"ChrHaveTrait", Lua_ChrHaveTrait},
    {"ChrRemoveRandomTrait", Lua_ChrRemoveTrait},
    {"ChrRemoveTrait", Lua_ChrRemoveTrait},
    {"ChrUndress", Lua_ChrUndress},
    {"goToPhysician", Lua_goToPhysician},
    {"Heal", Lua_Heal},
    {"Infect", Lua_Infect},
    {"InfectWithHangover", Lua_InfectWithHangover},
    // Chat, command, talk, requirement, event and spot
    {"ChrAddChat", Lua_ChrAddChat},
    {"ChrAddChatRandom", Lua_ChrAddChatRandom},
    {"ChrAddCommand", Lua_ChrAddCommand},
    {"ChrAddEvent", Lua_ChrAddEvent},
    {"ChrAddRequirement", Lua_ChrAddRequirement},
    {"ChrAddTalk", Lua_ChrAddTalk},
    {"ChrChatClear", Lua_ChrChatClear},
    {"ChrRemoveCmd", Lua_ChrRemoveCmd},
    {"ChrRemoveEvents", Lua_ChrRemoveEvents},
    {"SpotAddCmdTalk", Lua_SpotAddCmdTalk},
    {"SpotAddCommand", Lua_SpotAddCommand},
    {"SpotAddEvent", Lua_SpotAddEvent},
    {"SpotFurniture", Lua_SpotFurniture},
    {"SpotFurnitureClear", Lua_SpotFurnitureClear},
    {"SpotRecipe", Lua_SpotRecipe},
    {"SpotRecipeClear", Lua_SpotRecipeClear},
    // Spawning
    {"SpawnAdventurer", Lua_SpawnAdventurer},
    {"SpawnBard", Lua_SpawnBard},
    {"SpawnChicken", Lua_SpawnChicken},
    {"SpawnGriffon", Lua_SpawnGriffon},
    {"SpawnGuest", Lua_SpawnGuest},
    {"SpawnHorse", Lua_SpawnHorse},
    {"SpawnRat", Lua_SpawnRat},
    {"SpawnResident", Lua_SpawnResident},
    {"SpawnSpecial", Lua_SpawnSpecial},
    {"SpawnVedeta", Lua_SpawnVedeta},
    {"SpecialGuestNumber", Lua_SpecialGuestNumber},
    // Worker, job-seeker and innkeeper-skill
    {"AddJobSeeker", Lua_AddJobSeeker},
    {"ClearSeekers", Lua_ClearSeekers},
    {"CreateJobSeeker", Lua_CreateJobSeeker},
    {"CreateWorker", Lua_CreateWorker},
    {"Hire", Lua_Hire},
    {"HireRandom", Lua_HireRandom},
    {"JobSeekersMax", Lua_JobSeekersMax},
    {"JobSeekersQuality", Lua_JobSeekersQuality},
    {"JobSeekersRotation", Lua_JobSeekersRotation},
    {"RemoveWorker", Lua_RemoveWorker},
    {"Skill", Lua_Skill},
    {"SkillRise", Lua_SkillRise},
    {"SkillTest", Lua_TestSkill},
    {"SkillValue", Lua_SkillValue},
    {"TestSkill", Lua_TestSkill},
    {"TestWorkers", Lua_TestWorkers},
    {"WorkerAddExp", Lua_WorkerAddExp},
    {"WorkerInTavern", Lua_WorkerInTavern},
    {"WorkersNumber", Lua_WorkersNumber},
    // Guest, tenant, favour and brawl
    {"ChangeFavor", Lua_ChangeFavor},
    {"ChrCanRent", Lua_ChrCanRent},
    {"ChrRentRoom", Lua_ChrRentRoom},
    {"FavorPercentage", Lua_FavorPercentage},
    {"ForceGuestsHide", Lua_ForceGuestsHide},
    {"GetFavor", Lua_SetFavor},
    {"GuestInTavern", Lua_GuestInTavern},
    {"GuestPatience", Lua_GuestsPatience},
    {"GuestRentedRoomId", Lua_GuestRentedRoomId},
    {"guestsHappy", Lua_guestsHappy},
    {"GuestsNumber", Lua_GuestsNumber},
    {"GuestsPanick", Lua_GuestsPanick},
    {"GuestsPatience", Lua_GuestsPatience},
    {"GuestsVisiting", Lua_GuestsVisiting},
    {"GuestTipLocked", Lua_GuestTipLocked},
    {"PeopleUpstairs", Lua_PeopleUpstairs},
    {"ResidentInTavern", Lua_GuestInTavern},
    {"Riot", Lua_Riot},
    {"Riot2", Lua_Riot2},
    {"SetBrawlsActive", Lua_SetBrawlsActive},
    {"SetBrawlStat", Lua_SetBrawlStat},
    {"SetFavor", Lua_SetFavor},
    {"SetGuestFightable", Lua_SetGuestFightable},
    {"TenantCount", Lua_TenantCount},
    {"TerminateTenant", Lua_TerminateTenant},
    {"VisitsNumber", Lua_VisitsNumber},
    // Conversation and music
    {"CallConversation", Lua_CallConversation},
    {"ConversationImg", Lua_ConversationImg},
    {"ConversationName", Lua_ConvName},
    {"ConvName", Lua_ConvName},
    {"SetMusicThame", Lua_SetMusicThame},
    // Tavern numbers, limits and economy
    {"AddFame", Lua_AddFame},
    {"AddGold", Lua_AddGold},
    {"AddGossips", Lua_AddGossips},
    {"AdvertPriceMod", Lua_AdvertPriceMod},
    {"BonusFoodMargin", Lua_BonusFoodMargin},
    {"CargoLimit", Lua_CargoLimit},
    {"CargoSpeed", Lua_CargoSpeed},
    {"ClearProgress", Lua_ClearProgress},
    {"CloseTavern", Lua_CloseTavern},
    {"ExtraGossipChance", Lua_ExtraGossipChance},
    {"Fame", Lua_Fame},
    {"FameLimit", Lua_FameLimit},
    {"getGossips", Lua_getGossips},
    {"getIncome", Lua_getIncome},
    {"getLoan", Lua_getLoan},
    {"getSimpleStats", Lua_getSimpleStats},
    {"getTavernSize", Lua_getTavernSize},
    {"Gold", Lua_Gold},
    {"GoldLimit", Lua_GoldLimit},
    {"GoldLvl", Lua_GoldLvl},
    {"GossipLimit", Lua_GossipLimit},
    {"KnowRecipesNumber", Lua_KnowRecipesNumber},
    {"MaxTavernLevel", Lua_MaxTavernLevel},
    {"NotificationInject", Lua_NotificationInject},
    {"OpenTavern", Lua_TavernOpen},
    {"QuestsRatio", Lua_QuestsRatio},
    {"RatsKilled", Lua_RatsKilled},
    {"RemoveGold", Lua_RemoveGold},
    {"TavernOpen", Lua_TavernOpen},
    {"TileCost", Lua_TileCost},
    {"TradeRoadCostMod", Lua_TradeRoadCostMod},
    {"TradeRoadsNumber", Lua_TradeRoadsNumber},
    {"TransportsNumber", Lua_TransportsNumber},
    {"TravelersSpeed", Lua_TravelersSpeed},
    // Math, random and game-time
    {"Abs", Lua_Abs},
    {"ceil", Lua_ceil},
    {"DayPassed", Lua_DayPassed},
    {"floor", Lua_floor},
    {"GameSpeed", Lua_GameSpeed},
    {"Hour", Lua_Hour},
    {"Max", Lua_Max},
    {"Min", Lua_Min},
    {"Random", Lua_Random},
    {"RandomNumber", Lua_RandomNumber},
    {"round", Lua_round},
    {"Split", Lua_Split},
    {"TimePassed", Lua_TimePassed},
    // Resource, recipe and menu
    {"AddToMenu", Lua_AddToMenu},
    {"getRandomOwnedResources", Lua_getRandomOwnedResources},
    {"getRandomRecipe", Lua_RecipeRandom},
    {"getRandomResources", Lua_getRandomResources},
    {"getResourcesPrice", Lua_getResourcesPrice},
    {"InMenu", Lua_InMenu},
    {"InMenuElems", Lua_InMenuElems},
    {"LearnRecipe", Lua_RecipeLearn},
    {"RecipeIsKnow", Lua_RecipeIsKnow},
    {"RecipeLearn", Lua_RecipeLearn},
    {"RecipeName", Lua_RecipeName},
    {"RecipeNameWindow", Lua_RecipeNameWindow},
    {"RecipeRandom", Lua_RecipeRandom},
    {"RecipeSells", Lua_RecipeSells},
    {"RenameRecipe", Lua_RenameRecipe},
    {"ResourcesGive", Lua_ResourcesGive},
    {"ResourcesGiveInPos", Lua_ResourcesGiveInPos},
    {"ResourcesInject", Lua_ResourcesInject},
    {"ResourcesLock", Lua_ResourcesLock},
    {"ResourcesName", Lua_ResourcesName},
    {"ResourcesNumber", Lua_ResourcesNumber},
    {"ResourcesTake", Lua_ResourcesTake},
    {"ResourcesUse", Lua_ResourcesUse},
    {"ResourcesUseType", Lua_ResourcesUse},
    {"UnlockAllRecipes", Lua_UnlockAllRecipes},
    // Furniture, room, crop, upgrade and land
    {"CleanTavern", Lua_CleanTavern},
    {"CropsIs", Lua_CropsIs},
    {"FurnitureCreate", Lua_FurnitureCreate},
    {"FurnitureLock", Lua_FurnitureLock},
    {"FurnitureLockAll", Lua_FurnitureLockAll},
    {"FurnitureLockCheck", Lua_FurnitureLockCheck},
    {"FurnitureNumber", Lua_FurnitureTypeNumber},
    {"FurnitureTypeNumber", Lua_FurnitureTypeNumber},
    {"FurnitureUnlock", Lua_FurnitureUnlock},
    {"getRandomObject", Lua_getRandomObject},
    {"getRandomObjectStyle", Lua_getRandomObject},
    {"getRandomObjectType", Lua_getRandomObjectType},
    {"getRoomDirt", Lua_getRoomDirt},
    {"getRoomID", Lua_getRoomID},
    {"getRoomResources", Lua_getRoomResources},
    {"getRoomResourcesGroup", Lua_getRoomResourcesGroup},
    {"getRoomStats", Lua_getRoomStats},
    {"getSelectedRoomID", Lua_getSelectedRoomID},
    {"hasRoomFurnitureType", Lua_hasRoomFurnitureType},
    {"IgniteAllInRadius", Lua_IgniteAllInRadius},
    {"IgniteNear", Lua_IgniteNear},
    {"LandAvalible", Lua_LandAvalible},
    {"LightsNumber", Lua_LightsNumber},
    {"LockCrops", Lua_LockCrops},
    {"RecalcPaths", Lua_RecalcPaths},
    {"removeRoomResources", Lua_removeRoomResources},
    {"RoomDirtness", Lua_getRoomDirt},
    {"RoomsNumber", Lua_RoomsNumber},
    {"RoomTypeLock", Lua_RoomTypeLock},
    {"RoomTypeLockAll", Lua_RoomTypeLockAll},
    {"UnlockAllFurniture", Lua_UnlockAllFurniture},
    {"UnlockAllUpgrades", Lua_UnlockAllUpgrades},
    {"UnlockCrops", Lua_UnlockCrops},
    {"UpgradeAllow", Lua_UpgradeAllow},
    {"UpgradeBlock", Lua_UpgradeBlock},
    {"WallVisable", Lua_WallVisable},
    // Lock and unlock
    {"Lock", Lua_Lock},
    {"LockEvent", Lua_LockEvent},
    {"LockScript", Lua_LockScript},
    {"LockShifts", Lua_LockShifts},
    {"LocksRats", Lua_LocksRats},
    {"ModeLock", Lua_ModeLock},
    {"NeedAllLock", Lua_NeedAllLock},
    {"NeedLock", Lua_NeedLock},
    {"OuthouseFeeUnlock", Lua_OuthouseFeeUnlock},
    {"ProfessionLock", Lua_ProfessionLock},
    {"RatMeatLocked", Lua_RatMeatLocked},
    {"ScriptLock", Lua_LockScript},
    {"SocialGroupLock", Lua_SocialGroupLock},
    {"UnlockEvent", Lua_UnlockEvent},
    {"UnlockRandomAdventures", Lua_UnlockRandomAdventures},
    {"UnlockScript", Lua_UnlockScript},
    {"UnlockSpecial", Lua_UnlockSpecial},
    // World-map, marker and portal
    {"ClosePortals", Lua_ClosePortals},
    {"CreateMarker", Lua_CreateMarker},
    {"EditLocation", Lua_SetLocation},
    {"getSpotKey", Lua_getSpotKey},
    {"LocationAddInfluance", Lua_LocationAddInfluance},
    {"LocationDiscover", Lua_LocationDiscover},
    {"LocationInfluance", Lua_LocationInfluance},
    {"LocationIsConnected", Lua_LocationIsConnected},
    {"LocationMark", Lua_LocationMark},
    {"LocationMarket", Lua_LocationMarket},
    {"LocationName", Lua_LocationName},
    {"LocationNation", Lua_LocationNation},
    {"LocationShow", Lua_LocationShow},
    {"LocationTown", Lua_LocationTown},
    {"MarkerPos", Lua_MarkerPos},
    {"MarkerSetImage", Lua_MarkerSetImage},
    {"MarkerSetText", Lua_MarkerSetText},
    {"OpenPortals", Lua_OpenPortals},
    {"RemoveAllMarkers", Lua_RemoveAllMarkers},
    {"RemoveMarker", Lua_RemoveMarker},
    {"SetLocation", Lua_SetLocation},
    {"UpdateMerchants", Lua_UpdateMerchants},
    // Quest and challenge
    {"AllChallFull", Lua_AllChallFull},
    {"ChallangeActive", Lua_ChallangeActive},
    {"ChallangeCheck", Lua_ChallangeCheck},
    {"ChallangeFulfill", Lua_ChallangeFulfill},
    {"ChallangeIsLocked", Lua_ChallangeIsLocked},
    {"ChallangeRename", Lua_ChallangeRename},
    {"ChallangeUnlock", Lua_ChallangeUnlock},
    {"ChallFull", Lua_ChallangeFulfill},
    {"ChallShow", Lua_ChallShow},
    {"GenerateQuest", Lua_GenerateQuest},
    {"RecallQuest", Lua_RecallQuest},
    {"RemoveAllQuestsSafe", Lua_RemoveAllQuestsSafe},
    {"RemoveQuest", Lua_RemoveQuest},
    {"UnlockChallange", Lua_ChallangeUnlock},
    // Camera, input and screen-effect
    {"CameraFollowChr", Lua_CameraFollowChr},
    {"CameraJumpTo", Lua_CameraJumpTo},
    {"CameraLock", Lua_CameraLock},
    {"CameraMoveTo", Lua_CameraMoveTo},
    {"CameraMoveToChr", Lua_CameraMoveToChr},
    {"CameraMoveToSpeed", Lua_CameraMoveToSpeed},
    {"CameraNearestObj", Lua_CameraNearestObj},
    {"CameraZoom", Lua_CameraZoom},
    {"CursorVisable", Lua_CursorVisable},
    {"FadeOut", Lua_FadeOut},
    {"HideGUI", Lua_HideGUI},
    {"MouseClicked", Lua_MouseClicked},
    {"MouseDelta", Lua_MouseDelta},
    {"MouseOverKey", Lua_MouseOverKey},
    {"MouseOverType", Lua_MouseOverType},
    {"MouseWorldPos", Lua_MouseWorldPos},
    {"Rain", Lua_Rain},
    {"SetBlackWhite", Lua_SetBlackWhite},
    {"SetMono", Lua_SetMono},
    {"SetSepia", Lua_SetSepia},
    {"ShowGUI", Lua_ShowGUI},
    {"Sunny", Lua_Sunny},
    // Window, tip, notification, text and sound
    {"DrawText", Lua_DrawText},
    {"FlyText", Lua_FlyText},
    {"getText", Lua_getText},
    {"HideAllWindows", Lua_HideAllWindows},
    {"HideTip", Lua_HideTip},
    {"isWindowOpen", Lua_isWindowOpen},
    {"LetterNew", Lua_LetterNew},
    {"LetterRemove", Lua_LetterRemove},
    {"Notification", Lua_Notification},
    {"OpenWindow", Lua_OpenWindow},
    {"PlaySound", Lua_PlaySound},
    {"replaceText", Lua_replaceText},
    {"SetGuiArrow", Lua_SetGuiArrow},
    {"ShowTip", Lua_ShowTip},
    {"StartReplacingText", Lua_StartReplacingText},
    {"StopReplacingText", Lua_StopReplacingText},
    {"TipFailure", Lua_TipFailure},
    {"TipNeutral", Lua_TipNeutral},
    {"TipSkillV", Lua_TipSkillV},
    {"TipSucces", Lua_TipSucces},
    {"TipTitle", Lua_TipTitle},
    {"Title", Lua_Title},
    {"UnlockAchievement", Lua_UnlockAchievement},
    // Mode, cutscene, game-flow and scenario-merge
    {"EndGame", Lua_EndGame},
    {"EndSandbox", Lua_EndSandbox},
    {"getMode", Lua_getMode},
    {"IncludeScenarioData", Lua_IncludeScenarioData},
    {"LoadBasicEvents", Lua_LoadBasicEvents},
    {"NextAct", Lua_NextAct},
    {"NextScenario", Lua_NextScenario},
    {"SetMode", Lua_SetMode},
    {"ShowCredits", Lua_EndGame},
    {"StartCutscene", Lua_StartCutscene},
    // Script variables
    {"RemoveVar", Lua_RemoveVar},
    {"Var", Lua_Var},
    {"VarAdd", Lua_VarAdd},
    // Delayed script actions
    {"ChallangeTimer", Lua_ChallangeTimer},
    {"TimerChallange", Lua_ChallangeTimer},
    {"TimerConversation", Lua_TimerConversation},
    {"TimerConversationLikeEvent", Lua_TimerConversationLikeEvent},
    {"TimerEvent", Lua_TimerEvent},
    {"TimerScript", Lua_TimerScript},
};

// Taken from the size of the table, so a new row is registered without changing a number anywhere.
const Int ScriptFunctionCount = Int(sizeof(ScriptFunctions) / sizeof(ScriptFunctions[0]));

// Sets one global per row and replaces a global that already has the name. Several names may share
// a function, as EditWorker and SetWorker do, and Lua names are case-sensitive, so "floor" and
// "Floor" would be different functions.
void registerScriptApi(lua_State *L) {
  for (Int i = 0; i < ScriptFunctionCount; ++i) {
    lua_pushcclosure(L, ScriptFunctions[i].func, 0);
    // lua_setglobal pops the function just pushed, so the stack stays level however long the table
    // grows.
    lua_setglobal(L, ScriptFunctions[i].name);
  }
}

// Read from scriptList at each call and not kept, so a change of the current character shows at
// the next call. The result is the base type; code that needs a guest or worker has to narrow it.
ChrBase *ScriptCharacter() { return scriptList.currentCharacter.get(); }
// The current spot is held apart from the current character, so a script can have one without the
// other.
Location *ScriptSpot() { return scriptList.currentSpot.get(); }
