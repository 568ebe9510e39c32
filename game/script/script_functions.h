#pragma once
// The game's script functions: the table of global names, and the argument and result rules
// every function follows. A function takes the Lua state and returns how many results it
// pushed; it never raises a Lua error, whatever its arguments.
#include "engine/core/string.h"
#include "engine/core/types.h"

struct lua_State;
class Varible;

using ScriptCFunction = int (*)(lua_State *L);

struct ScriptFunction {
  const Ko::Char8 *name;  // Lua global, case-sensitive
  ScriptCFunction func;
};

// Every global name with its function; some functions carry two names.
extern const ScriptFunction ScriptFunctions[];
extern const Ko::Int ScriptFunctionCount;

// Binds every name of the table as a global of the state, and nothing else.
void registerScriptApi(lua_State *L);

// "d1" to "d5" (any case) as a skill-test difficulty; 10 for any other text.
Ko::Int skillDifficultyFromText(const Ko::String &text);

// Arguments. Argument i (from 1) is read only when at least i were passed; a missing one gives
// the default.
Ko::Int ScriptArgCount(lua_State *L);
// Numbers become their text; anything that is neither a string nor a number is empty. The
// argument itself is left as it was passed.
Ko::String8 ScriptArgText8(lua_State *L, Ko::Int i);
Ko::String ScriptArgText(lua_State *L, Ko::Int i);
// Numbers and numeric strings; anything else gives 0.
Ko::Dbl ScriptArgNumber(lua_State *L, Ko::Int i, Ko::Dbl def = 0);
Ko::Flt ScriptArgFloat(lua_State *L, Ko::Int i, Ko::Flt def = 0);
// The number truncated toward zero, kept inside the 32-bit range (NaN gives 0).
Ko::Int ScriptArgInt(lua_State *L, Ko::Int i, Ko::Int def = 0);
// A Lua integer: a number with a fraction and any non-number give 0.
Ko::Long ScriptArgLuaInt(lua_State *L, Ko::Int i, Ko::Long def = 0);
// Lua truth: only nil and false are false.
Ko::Bool ScriptArgFlag(lua_State *L, Ko::Int i, Ko::Bool def = false);
// Counts only when the argument is a boolean.
Ko::Bool ScriptArgBoolean(lua_State *L, Ko::Int i, Ko::Bool def = false);

// Results; each returns the number of values pushed.
int ScriptReturnNumber(lua_State *L, Ko::Dbl value);
int ScriptReturnInt(lua_State *L, Ko::Long value);
int ScriptReturnFlag(lua_State *L, Ko::Bool value);
// Narrowed to ANSI; characters without an ANSI form become '?'.
int ScriptReturnText(lua_State *L, const Ko::String &text);
int ScriptReturnText8(lua_State *L, const Ko::String8 &text);
int ScriptReturnPos(lua_State *L, Ko::Flt x, Ko::Flt y, Ko::Flt z);
// The call's last argument, or the function itself when there was none, pushed as the result.
int ScriptReturnLast(lua_State *L);
// Floats and integers as numbers, texts as text, booleans as booleans; nil for the rest.
int ScriptReturnVariable(lua_State *L, const Varible &v);
// Room for n more values on the stack; a function that pushes many results asks first and
// stops when this is false.
Ko::Bool ScriptRoom(lua_State *L, Ko::Int n);

// The functions built so far, by their global name.
int Lua_Lock(lua_State *L);
int Lua_LockEvent(lua_State *L);
int Lua_SetMusicThame(lua_State *L);
int Lua_UnlockEvent(lua_State *L);
int Lua_UnlockAchievement(lua_State *L);
int Lua_LandAvalible(lua_State *L);
int Lua_TileCost(lua_State *L);
int Lua_getSelectedRoomID(lua_State *L);
int Lua_Abs(lua_State *L);
int Lua_ceil(lua_State *L);
int Lua_floor(lua_State *L);
int Lua_Max(lua_State *L);
int Lua_Min(lua_State *L);
int Lua_Random(lua_State *L);
int Lua_RandomNumber(lua_State *L);
int Lua_round(lua_State *L);
int Lua_Split(lua_State *L);
int Lua_LockScript(lua_State *L);  // also ScriptLock
int Lua_UnlockScript(lua_State *L);
int Lua_AddFame(lua_State *L);
int Lua_AddGold(lua_State *L);
int Lua_AddGossips(lua_State *L);
int Lua_AdvertPriceMod(lua_State *L);
int Lua_BonusFoodMargin(lua_State *L);
int Lua_CargoLimit(lua_State *L);
int Lua_CargoSpeed(lua_State *L);
int Lua_ChallangeTimer(lua_State *L);
int Lua_ClearProgress(lua_State *L);
int Lua_CloseTavern(lua_State *L);
int Lua_DayPassed(lua_State *L);
int Lua_ExtraGossipChance(lua_State *L);
int Lua_Fame(lua_State *L);
int Lua_FameLimit(lua_State *L);
int Lua_GameSpeed(lua_State *L);
int Lua_getGossips(lua_State *L);
int Lua_getIncome(lua_State *L);
int Lua_getLoan(lua_State *L);
int Lua_getSimpleStats(lua_State *L);
int Lua_getTavernSize(lua_State *L);
int Lua_Gold(lua_State *L);
int Lua_GoldLimit(lua_State *L);
int Lua_GoldLvl(lua_State *L);
int Lua_GossipLimit(lua_State *L);
int Lua_Hour(lua_State *L);
int Lua_KnowRecipesNumber(lua_State *L);
int Lua_MaxTavernLevel(lua_State *L);
int Lua_NotificationInject(lua_State *L);
int Lua_QuestsRatio(lua_State *L);
int Lua_RatsKilled(lua_State *L);
int Lua_RemoveGold(lua_State *L);
int Lua_RemoveVar(lua_State *L);
int Lua_TimePassed(lua_State *L);
int Lua_TimerConversation(lua_State *L);
int Lua_TimerConversationLikeEvent(lua_State *L);
int Lua_TimerEvent(lua_State *L);
int Lua_TimerScript(lua_State *L);
int Lua_TradeRoadCostMod(lua_State *L);
int Lua_TradeRoadsNumber(lua_State *L);
int Lua_TransportsNumber(lua_State *L);
int Lua_TravelersSpeed(lua_State *L);
int Lua_Var(lua_State *L);
int Lua_VarAdd(lua_State *L);
int Lua_TavernOpen(lua_State *L);  // also OpenTavern
// Current script character: selection
int Lua_getRandomWorker(lua_State *L);
int Lua_SetGuest(lua_State *L);
int Lua_setRandomGuest(lua_State *L);
int Lua_setRandomTenant(lua_State *L);
int Lua_SetRelatedChr(lua_State *L);
int Lua_SetWorker(lua_State *L);  // also EditWorker
// Character action and control
int Lua_ChrAddAction(lua_State *L);
int Lua_ChrAddActionDelayed(lua_State *L);
int Lua_ChrCheckAction(lua_State *L);
int Lua_ChrClearActions(lua_State *L);
int Lua_ChrCustomAI(lua_State *L);
int Lua_ChrForceStay(lua_State *L);
int Lua_ChrMoveTo(lua_State *L);
int Lua_ChrPlayBark(lua_State *L);
int Lua_ChrRemove(lua_State *L);
int Lua_ChrRun(lua_State *L);
int Lua_ChrScriptAction(lua_State *L);
int Lua_ChrSetDefaultState(lua_State *L);
int Lua_ChrTeleportTo(lua_State *L);
int Lua_ChrVanish(lua_State *L);
int Lua_hookerMurder(lua_State *L);
int Lua_Murder(lua_State *L);
int Lua_MurderAll(lua_State *L);
int Lua_PlayAnim(lua_State *L);  // also ChrPlayAnim
// Character data
int Lua_ChrData(lua_State *L);
int Lua_ChrDrunkLevel(lua_State *L);
int Lua_ChrHomeLocation(lua_State *L);
int Lua_ChrHurtLevel(lua_State *L);
int Lua_ChrIcon(lua_State *L);
int Lua_ChrName(lua_State *L);
int Lua_ChrNation(lua_State *L);
int Lua_ChrPos(lua_State *L);
int Lua_ChrResidentKey(lua_State *L);
int Lua_ChrSetAttributes(lua_State *L);
int Lua_ChrSocialGroup(lua_State *L);
int Lua_ChrSpecial(lua_State *L);
int Lua_ChrTenant(lua_State *L);
int Lua_ChrVar(lua_State *L);
int Lua_getChrRoomId(lua_State *L);
int Lua_IsChrSitting(lua_State *L);
int Lua_SetAdventurerAttr(lua_State *L);
int Lua_WorkerEternal(lua_State *L);
int Lua_WorkerLevel(lua_State *L);
// Needs, moods, traits, items and health
int Lua_AddMaxCure(lua_State *L);
int Lua_AddPositiveEffect(lua_State *L);
int Lua_ChrAddItem(lua_State *L);
int Lua_ChrAddMood(lua_State *L);
int Lua_ChrAddNeed(lua_State *L);
int Lua_ChrAddTrait(lua_State *L);  // also ChrAddRandomTrait
int Lua_ChrClearMood(lua_State *L);
int Lua_ChrClearNeeds(lua_State *L);
int Lua_ChrHaveTrait(lua_State *L);
int Lua_ChrRemoveTrait(lua_State *L);  // also ChrRemoveRandomTrait
int Lua_ChrUndress(lua_State *L);
int Lua_goToPhysician(lua_State *L);
int Lua_Heal(lua_State *L);
int Lua_Infect(lua_State *L);
int Lua_InfectWithHangover(lua_State *L);
// Chat, command, talk, requirement, event and spot
int Lua_ChrAddChat(lua_State *L);
int Lua_ChrAddChatRandom(lua_State *L);
int Lua_ChrAddCommand(lua_State *L);
int Lua_ChrAddEvent(lua_State *L);
int Lua_ChrAddRequirement(lua_State *L);
int Lua_ChrAddTalk(lua_State *L);
int Lua_ChrChatClear(lua_State *L);
int Lua_ChrRemoveCmd(lua_State *L);
int Lua_ChrRemoveEvents(lua_State *L);
int Lua_SpotAddCmdTalk(lua_State *L);
int Lua_SpotAddCommand(lua_State *L);
int Lua_SpotAddEvent(lua_State *L);
int Lua_SpotFurniture(lua_State *L);
int Lua_SpotFurnitureClear(lua_State *L);
int Lua_SpotRecipe(lua_State *L);
int Lua_SpotRecipeClear(lua_State *L);
// Spawning
int Lua_SpawnAdventurer(lua_State *L);
int Lua_SpawnBard(lua_State *L);
int Lua_SpawnChicken(lua_State *L);
int Lua_SpawnGriffon(lua_State *L);
int Lua_SpawnGuest(lua_State *L);
int Lua_SpawnHorse(lua_State *L);
int Lua_SpawnRat(lua_State *L);
int Lua_SpawnResident(lua_State *L);
int Lua_SpawnSpecial(lua_State *L);
int Lua_SpawnVedeta(lua_State *L);
int Lua_SpecialGuestNumber(lua_State *L);
// Worker, job-seeker and innkeeper-skill
int Lua_AddJobSeeker(lua_State *L);
int Lua_ClearSeekers(lua_State *L);
int Lua_CreateJobSeeker(lua_State *L);
int Lua_CreateWorker(lua_State *L);
int Lua_Hire(lua_State *L);
int Lua_HireRandom(lua_State *L);
int Lua_JobSeekersMax(lua_State *L);
int Lua_JobSeekersQuality(lua_State *L);
int Lua_JobSeekersRotation(lua_State *L);
int Lua_RemoveWorker(lua_State *L);
int Lua_Skill(lua_State *L);
int Lua_SkillRise(lua_State *L);
int Lua_SkillValue(lua_State *L);
int Lua_TestSkill(lua_State *L);
int Lua_TestWorkers(lua_State *L);
int Lua_WorkerAddExp(lua_State *L);
int Lua_WorkerInTavern(lua_State *L);
int Lua_WorkersNumber(lua_State *L);
// Guest, tenant, favour and brawl
int Lua_ChangeFavor(lua_State *L);
int Lua_ChrCanRent(lua_State *L);
int Lua_ChrRentRoom(lua_State *L);
int Lua_FavorPercentage(lua_State *L);
int Lua_ForceGuestsHide(lua_State *L);
int Lua_GuestInTavern(lua_State *L);
int Lua_GuestRentedRoomId(lua_State *L);
int Lua_guestsHappy(lua_State *L);
int Lua_GuestsNumber(lua_State *L);
int Lua_GuestsPanick(lua_State *L);
int Lua_GuestsPatience(lua_State *L);
int Lua_GuestsVisiting(lua_State *L);
int Lua_GuestTipLocked(lua_State *L);
int Lua_PeopleUpstairs(lua_State *L);
int Lua_Riot(lua_State *L);
int Lua_Riot2(lua_State *L);
int Lua_SetBrawlsActive(lua_State *L);
int Lua_SetBrawlStat(lua_State *L);
int Lua_SetFavor(lua_State *L);
int Lua_SetGuestFightable(lua_State *L);
int Lua_TenantCount(lua_State *L);
int Lua_TerminateTenant(lua_State *L);
int Lua_VisitsNumber(lua_State *L);
// Conversation and music
int Lua_CallConversation(lua_State *L);
int Lua_ConversationImg(lua_State *L);
int Lua_ConvName(lua_State *L);
// Resources, recipes and the menu
int Lua_ResourcesGive(lua_State *L);
int Lua_ResourcesGiveInPos(lua_State *L);
int Lua_ResourcesInject(lua_State *L);
int Lua_ResourcesTake(lua_State *L);
int Lua_ResourcesNumber(lua_State *L);
int Lua_ResourcesName(lua_State *L);
int Lua_ResourcesUse(lua_State *L);
int Lua_ResourcesLock(lua_State *L);
int Lua_getResourcesPrice(lua_State *L);
int Lua_getRandomResources(lua_State *L);
int Lua_getRandomOwnedResources(lua_State *L);
int Lua_RecipeLearn(lua_State *L);
int Lua_RecipeIsKnow(lua_State *L);
int Lua_RecipeName(lua_State *L);
int Lua_RenameRecipe(lua_State *L);
int Lua_RecipeNameWindow(lua_State *L);
int Lua_RecipeSells(lua_State *L);
int Lua_RecipeRandom(lua_State *L);
int Lua_UnlockAllRecipes(lua_State *L);
int Lua_AddToMenu(lua_State *L);
int Lua_InMenu(lua_State *L);
int Lua_InMenuElems(lua_State *L);
// Progression switches
int Lua_NeedLock(lua_State *L);
int Lua_NeedAllLock(lua_State *L);
int Lua_ProfessionLock(lua_State *L);
int Lua_SocialGroupLock(lua_State *L);
int Lua_ModeLock(lua_State *L);
int Lua_RatMeatLocked(lua_State *L);
int Lua_LocksRats(lua_State *L);
int Lua_LockShifts(lua_State *L);
int Lua_OuthouseFeeUnlock(lua_State *L);
int Lua_UnlockRandomAdventures(lua_State *L);
int Lua_UnlockSpecial(lua_State *L);
// Furniture, rooms, crops, upgrades and the walls
int Lua_FurnitureCreate(lua_State *L);
int Lua_FurnitureLock(lua_State *L);
int Lua_FurnitureLockAll(lua_State *L);
int Lua_UnlockAllFurniture(lua_State *L);
int Lua_FurnitureLockCheck(lua_State *L);
int Lua_FurnitureUnlock(lua_State *L);
int Lua_FurnitureTypeNumber(lua_State *L);
int Lua_getRandomObject(lua_State *L);
int Lua_getRandomObjectType(lua_State *L);
int Lua_getRoomDirt(lua_State *L);
int Lua_CleanTavern(lua_State *L);
int Lua_getRoomStats(lua_State *L);
int Lua_hasRoomFurnitureType(lua_State *L);
int Lua_getRoomID(lua_State *L);
int Lua_getRoomResources(lua_State *L);
int Lua_getRoomResourcesGroup(lua_State *L);
int Lua_RoomsNumber(lua_State *L);
int Lua_RoomTypeLock(lua_State *L);
int Lua_RoomTypeLockAll(lua_State *L);
int Lua_CropsIs(lua_State *L);
int Lua_UnlockCrops(lua_State *L);
int Lua_LockCrops(lua_State *L);
int Lua_UpgradeAllow(lua_State *L);
int Lua_UpgradeBlock(lua_State *L);
int Lua_UnlockAllUpgrades(lua_State *L);
int Lua_WallVisable(lua_State *L);
int Lua_RecalcPaths(lua_State *L);
// World-map places, markers and entrances
int Lua_LocationDiscover(lua_State *L);
int Lua_LocationShow(lua_State *L);
int Lua_LocationMark(lua_State *L);
int Lua_LocationMarket(lua_State *L);
int Lua_LocationTown(lua_State *L);
int Lua_LocationIsConnected(lua_State *L);
int Lua_LocationInfluance(lua_State *L);
int Lua_LocationAddInfluance(lua_State *L);
int Lua_LocationName(lua_State *L);
int Lua_LocationNation(lua_State *L);
int Lua_SetLocation(lua_State *L);
int Lua_getSpotKey(lua_State *L);
int Lua_UpdateMerchants(lua_State *L);
int Lua_CreateMarker(lua_State *L);
int Lua_MarkerPos(lua_State *L);
int Lua_MarkerSetImage(lua_State *L);
int Lua_MarkerSetText(lua_State *L);
int Lua_RemoveMarker(lua_State *L);
int Lua_RemoveAllMarkers(lua_State *L);
int Lua_OpenPortals(lua_State *L);
int Lua_ClosePortals(lua_State *L);
// Quests and challenges
int Lua_GenerateQuest(lua_State *L);
int Lua_RecallQuest(lua_State *L);
int Lua_RemoveQuest(lua_State *L);
int Lua_RemoveAllQuestsSafe(lua_State *L);
int Lua_ChallangeActive(lua_State *L);
int Lua_ChallangeCheck(lua_State *L);
int Lua_ChallangeIsLocked(lua_State *L);
int Lua_ChallangeRename(lua_State *L);
int Lua_ChallShow(lua_State *L);
int Lua_ChallangeFulfill(lua_State *L);
int Lua_AllChallFull(lua_State *L);
int Lua_ChallangeUnlock(lua_State *L);
// Fire and lights
int Lua_IgniteNear(lua_State *L);
int Lua_IgniteAllInRadius(lua_State *L);
int Lua_LightsNumber(lua_State *L);
// A room's stores
int Lua_removeRoomResources(lua_State *L);

// Camera, input and screen effects
int Lua_CameraFollowChr(lua_State *L);
int Lua_CameraJumpTo(lua_State *L);
int Lua_CameraLock(lua_State *L);
int Lua_CameraMoveTo(lua_State *L);
int Lua_CameraMoveToChr(lua_State *L);
int Lua_CameraMoveToSpeed(lua_State *L);
int Lua_CameraNearestObj(lua_State *L);
int Lua_CameraZoom(lua_State *L);
int Lua_CursorVisable(lua_State *L);
int Lua_FadeOut(lua_State *L);
int Lua_HideGUI(lua_State *L);
int Lua_MouseClicked(lua_State *L);
int Lua_MouseDelta(lua_State *L);
int Lua_MouseOverKey(lua_State *L);
int Lua_MouseOverType(lua_State *L);
int Lua_MouseWorldPos(lua_State *L);
int Lua_Rain(lua_State *L);
int Lua_SetBlackWhite(lua_State *L);
int Lua_SetMono(lua_State *L);
int Lua_SetSepia(lua_State *L);
int Lua_ShowGUI(lua_State *L);
int Lua_Sunny(lua_State *L);

// Windows, the answer tip, notifications, texts and sound
int Lua_HideAllWindows(lua_State *L);
int Lua_OpenWindow(lua_State *L);
int Lua_isWindowOpen(lua_State *L);
int Lua_TipTitle(lua_State *L);
int Lua_TipSucces(lua_State *L);
int Lua_TipFailure(lua_State *L);
int Lua_TipNeutral(lua_State *L);
int Lua_HideTip(lua_State *L);
int Lua_TipSkillV(lua_State *L);
int Lua_ShowTip(lua_State *L);
int Lua_LetterNew(lua_State *L);
int Lua_SetGuiArrow(lua_State *L);
int Lua_Notification(lua_State *L);
int Lua_LetterRemove(lua_State *L);
int Lua_Title(lua_State *L);
int Lua_FlyText(lua_State *L);
int Lua_DrawText(lua_State *L);
int Lua_getText(lua_State *L);
int Lua_replaceText(lua_State *L);
int Lua_StartReplacingText(lua_State *L);
int Lua_StopReplacingText(lua_State *L);
int Lua_PlaySound(lua_State *L);

// Modes and cutscenes
int Lua_getMode(lua_State *L);
int Lua_SetMode(lua_State *L);
int Lua_StartCutscene(lua_State *L);
int Lua_EndSandbox(lua_State *L);

// The end of the game
int Lua_EndGame(lua_State *L);

// Scenario merge
int Lua_IncludeScenarioData(lua_State *L);
int Lua_LoadBasicEvents(lua_State *L);

// The next act or scenario
int Lua_NextAct(lua_State *L);
int Lua_NextScenario(lua_State *L);
