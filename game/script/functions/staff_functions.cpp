// Script functions of the staff: the job seekers and the job market's settings, hiring, firing
// and experience, questions about the workers, and the innkeeper's skill tests with their
// messages.
#include <lua.hpp>

#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/characters/character_state.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/mode.h"
#include "game/base/text_keys.h"
#include "game/base/game_log.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/gui/game_gui.h"
#include "game/base/notification_messages.h"
#include "game/script/script_limits.h"
#include "game/script/script_records.h"

using namespace Ko;

namespace {
template <typename F> void EachWorker(F f) {
  ScriptVisits(Workers.count());
  for (Int i = 0; i < Workers.count(); ++i) f(Workers[i]);
}

Bool WorkerNamed(const String &name) {
  Bool found = false;
  EachWorker([&](Worker &w) {
    if (Equal(w.name(), name)) found = true;
  });
  return found;
}

void Fire(Worker &worker) {
  worker.setDefaultState(String(u"fired"));
  worker.ai.state.switchTo(String(u"fired"), false);
  worker.fired = 1;
  worker.dismissPending = 1;
}

// The difficulty of argument 2: 10 without it, a number's integer part, else a difficulty word.
Int DifficultyArg(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 10;
  if (lua_type(L, 2) == LUA_TNUMBER) return ScriptArgInt(L, 2);
  return skillDifficultyFromText(ScriptArgText(L, 2));
}

void Post(const String &text, Image *icon) {
  const Bool conversation = currentMode && currentMode == &modeConversation;
  if (conversation) logConversationLine(text, icon);
  else postMainMessage(text, icon);
}

// A job-market setting: stored from a first argument, returned.
template <typename T> int Setting(lua_State *L, T &field) {
  if (ScriptArgCount(L) >= 1) field = T(ScriptArgNumber(L, 1));
  return ScriptReturnNumber(L, field);
}
}  // namespace

int Lua_AddJobSeeker(lua_State *L) {
  const WannabeWorker *seeker = scenario.customWorkers.find(ScriptArgText(L, 1));
  if (!seeker || !ScriptMayCreateObject("AddJobSeeker", jobApplicants.count())) return ScriptReturnFlag(L, false);
  WannabeWorker &added = jobApplicants.New();
  added = *seeker;
  added.id.makeNew();  // a seeker added twice is two applicants
  return ScriptReturnFlag(L, true);
}

int Lua_ClearSeekers(lua_State *) {
  jobApplicants.clear();
  if (jobMarketHooks.refreshHireWindow) jobMarketHooks.refreshHireWindow();
  return 0;
}

int Lua_CreateJobSeeker(lua_State *L) {
  if (!ScriptMayCreateObject("CreateJobSeeker", jobApplicants.count())) return 0;
  jobApplicants.New().generate(ScriptArgText(L, 1), 1.0f);
  return 0;
}

// A catalogue seeker stays in the catalogue; its name already on the staff keeps it from being
// hired twice.
int Lua_Hire(lua_State *L) {
  const WannabeWorker *seeker = scenario.customWorkers.find(ScriptArgText(L, 1));
  if (!seeker || WorkerNamed(seeker->name) || !ScriptMayCreateCharacter("Hire")) return ScriptReturnFlag(L, false);
  Worker *hired = seeker->hire();
  if (!hired) return ScriptReturnFlag(L, false);
  if (ScriptArgBoolean(L, 2)) scriptList.currentCharacter.set(hired);
  return ScriptReturnFlag(L, true);
}

// Through the hire button's path, so the applicant leaves the pool and the window follows.
int Lua_HireRandom(lua_State *L) {
  if (!jobApplicants.count() || !ScriptMayCreateCharacter("HireRandom")) return ScriptReturnText(L, String());
  Worker *hired = hireApplicant(&jobApplicants[Int(Random(UInt(jobApplicants.count())))]);
  if (!hired) return ScriptReturnText(L, String());
  if (ScriptArgCount(L) >= 2 && lua_type(L, 2) == LUA_TBOOLEAN) scriptList.currentCharacter.set(hired);
  return ScriptReturnText(L, hired->name());
}

// The level argument is the applicant's level value; the third argument is read by nobody.
int Lua_CreateWorker(lua_State *L) {
  if (!ScriptMayCreateCharacter("CreateWorker")) return ScriptReturnText(L, String());
  // A worker of a profession the catalogue lacks would have no duties and stand idle for good.
  const String profession = ScriptArgText(L, 1);
  if (profession.is() && !findProfession(profession)) {
    LogWarning(String(u"CreateWorker: no profession ") + profession);
    return ScriptReturnText(L, String());
  }
  WannabeWorker applicant;
  applicant.generate(profession, ScriptArgFloat(L, 2));
  Worker *hired = applicant.hire();
  if (!hired) return ScriptReturnText(L, String());
  hired->controller.actor.ccd(true);
  scriptList.currentCharacter.set(hired);
  return ScriptReturnText(L, hired->name());
}

int Lua_JobSeekersQuality(lua_State *L) { return Setting(L, jobMarket.levelSpread); }
int Lua_JobSeekersRotation(lua_State *L) { return Setting(L, jobMarket.refreshRate); }

int Lua_JobSeekersMax(lua_State *L) {
  if (ScriptArgCount(L) >= 1) jobMarket.poolSize = ScriptArgInt(L, 1);
  return ScriptReturnNumber(L, jobMarket.poolSize);
}

int Lua_RemoveWorker(lua_State *L) {
  if (ScriptArgCount(L) < 1) {
    if (Worker *worker = ScriptWorker()) Fire(*worker);
    return 0;
  }
  const String name = ScriptArgText(L, 1);
  EachWorker([&](Worker &w) {
    if (Equal(w.name(), name)) Fire(w);
  });
  return 0;
}

int Lua_WorkerAddExp(lua_State *L) {
  if (Worker *worker = ScriptWorker()) worker->addExperience(ScriptArgInt(L, 1), false);
  return 0;
}

int Lua_WorkerInTavern(lua_State *L) {
  const String name = ScriptArgText(L, 1);
  Bool found = false;
  EachWorker([&](Worker &w) {
    if (!w.hidden && Equal(w.name(), name)) found = true;
  });
  return ScriptReturnFlag(L, found);
}

int Lua_WorkersNumber(lua_State *L) {
  ScriptVisits(Workers.count());
  return ScriptReturnNumber(L, countWorkersWithProfession(ScriptArgText(L, 1)));
}

int Lua_TestWorkers(lua_State *L) {
  return ScriptReturnFlag(L, innkeeperSkills.test(String(u"deception"), ScriptArgInt(L, 1, 10)));
}

int Lua_Skill(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  return ScriptReturnNumber(L, innkeeperSkills.chance(ScriptArgText(L, 1), DifficultyArg(L)));
}

int Lua_SkillRise(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  innkeeperSkills.rise(ScriptArgText(L, 1), ScriptArgInt(L, 2, 1));
  return 0;
}

int Lua_SkillValue(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  const InnkeeperSkill *skill = innkeeperSkills.find(ScriptArgText(L, 1));
  return ScriptReturnNumber(L, skill ? skill->level : -1);
}

// Without arguments nothing is tested, yet the failure and the rise are shown, for the key "".
int Lua_TestSkill(lua_State *L) {
  const String key = ScriptArgText(L, 1);
  const Bool passed = ScriptArgCount(L) >= 1 && innkeeperSkills.test(key, DifficultyArg(L));
  const CacheRef<Image> icon = scenario.icons.getOrCreate(String(u"skill.") + key)->image();
  const String outcome = passed ? String(u"[col=003000]") + langTexts.get(String(u"gui.success"_tk), false)
                                : String(u"[col=300000]") + langTexts.get(String(u"gui.failure"_tk), false);
  Post(outcome + u"[/col]", icon.get());
  const String rise = langTexts.getWithName(langTexts.get(String(u"gui.") + key, false), String(u"reward.skillRise"_tk));
  Post(String(u"[col=003000]") + rise + u"[/col]", icon.get());
  return ScriptReturnFlag(L, passed);
}
