// The sandbox challenges at play: the timed check, completion, unlocking, the shown challenge
// and the language texts.
#include "game/base/text_keys.h"
#include "game/base/challenge.h"

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/io/text_data.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/sound_bank.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/tavern/tavern_state.h"
#include "game/world/quests/challenge_hooks.h"
#include "game/base/challenge_progress.h"

using namespace Ko;

// The live progress, used by the tick and evaluateAll overloads that take no progress.
ChallengeProgress challengeProgress;

namespace {
// The kind of notification a completed challenge posts.

Challenge *Find(const String &key) { return scenario.challenges.find(key); }

Script *CatalogueScript(const String &name) { return name.is() ? scenario.scripts.find(name) : nullptr; }

void RunCatalogueScript(const String &name) {
  if (Script *script = CatalogueScript(name)) script->run();
}

// A repeat script joins (unlocked) or leaves the per-frame list.
void SetRepeatScript(const String &name, Bool locked) {
  if (Script *script = CatalogueScript(name)) {
    script->locked = locked;
    scriptList.rebuild(scenario.scripts);
  }
}

void Refresh() {
  if (challengeHooks.refreshWindow) challengeHooks.refreshWindow();
}

// Whether the challenge's goal is met: its subs when it has them, else its condition.
Bool Done(const Challenge &c) {
  // With subs the challenge's own condition is not looked at. Optional subs and keys missing from
  // the table do not hold it back, so a challenge whose subs are all optional is done at its first
  // check.
  if (c.subChallenges.count()) {
    for (const String &key : c.subChallenges) {
      const Challenge *sub = Find(key);
      if (sub && !sub->completed && !sub->optional) return false;
    }
    return true;
  }
  // Without a condition the goal counts as met, so such a challenge completes at the first check
  // after it is unlocked.
  if (!c.condition.is()) return true;
  return scriptRunner.testCondition(String8(c.condition), c.key);
}

// Reading and publishing both build their keys here, so the prefix has to stay as spelled to match
// the language texts: key "inn" with "@Name" gives "challanges.inn@Name".
String TextKey(const String &key, const Char *part) { return String(u"challanges.") + key + part; }
}  // namespace

// Holds keys rather than pointers, because scripts run during a pass may change the table.
// Completed challenges are listed too and skipped by the pass.
void ChallengeProgress::rebuild() {
  checkList.clear();
  const Map<String, Challenge> &table = scenario.challenges;
  for (Int i = 0; i < table.count(); ++i)
    if (!table[i].locked) checkList.New() = table.key(i);
}

void ChallengeProgress::reset() {
  checkList.clear();
  timer = 1.0f;
}

void Challenge::tick(ChallengeProgress &progress, Dbl step) {
  // Checks run about once per second of the given step time. The overshoot is dropped: 0.01 left
  // and a step of 0.05 give -0.04, and the timer restarts at 1, not 0.96.
  progress.timer = Flt(progress.timer - step);
  if (progress.timer < 0) {
    progress.timer = 1.0f;
    progress.rebuild();
    evaluateAll(progress);
  }
}

void Challenge::tick() { tick(challengeProgress, Time.gameStep()); }

void Challenge::evaluateAll(ChallengeProgress &progress) {
  // Goes from the last key to the first. A parent listed before its last open sub can therefore
  // complete in the same pass, while one listed after it waits for the next.
  for (Int i = progress.checkList.count() - 1; i >= 0; --i) {
    // A completion's scripts may have changed the list.
    if (i >= progress.checkList.count()) continue;
    const String key = progress.checkList[i];
    Challenge *c = Find(key);
    // Tested again here because an earlier completion in this pass may have locked or completed a
    // challenge that is still listed.
    if (!c || c->locked || c->completed) continue;
    if (Done(*c)) {
      // The condition's script may have rebuilt the table.
      if ((c = Find(key))) complete(*c);
    }
  }
  // Brings the list in line with what the pass locked and unlocked.
  progress.rebuild();
}

void Challenge::evaluateAll() { evaluateAll(challengeProgress); }

void Challenge::complete(Challenge &c) {
  // Set before any script runs, so that a check started from one of them skips this challenge
  // instead of completing it twice.
  c.completed = 1;
  if (!c.isSub) {
    if (c.showReward && challengeHooks.raiseRewardMark) challengeHooks.raiseRewardMark();
    // Closes the subs left undone, optional ones among them.
    for (const String &key : c.subChallenges)
      if (Challenge *sub = Find(key); sub && !sub->completed) sub->locked = 1;
  }
  if (c.showNotification) {
    addNotification(langTexts.get(String(u"basic.completed"_tk), false) + u"\n" + c.title, NotificationKind::Journal,
                    CacheRef<Image>(AssetIds::Image::challenge_completed));
    soundBank.play(u"sfxQuest", -1);
  }
  // The scripts may touch the table; what follows them is taken first.
  const String repeat = c.repeatScript;
  // Copied because c may no longer be valid once the completion script has run; nothing below that
  // call reads c.
  const Memc<String> unlocks = c.unlocks;
  RunCatalogueScript(c.completionScript);
  SetRepeatScript(repeat, true);
  // Last to first, so when several of them take the focus, the first in the list is shown last and
  // stays shown.
  for (Int i = unlocks.count() - 1; i >= 0; --i) unlock(unlocks[i]);
  Refresh();
}

// Clears the flag alone: subs locked by the completion stay locked and the effects of scripts
// remain. If it is unlocked and its goal still holds, the next check completes it again.
void Challenge::clearCompleted(Challenge &c) {
  c.completed = 0;
  Refresh();
}

void Challenge::unlock(const String &key) {
  Challenge *c = Find(key);
  // Unknown and already unlocked keys end here, so the unlock script runs once for each change
  // from locked to unlocked. The flag is cleared before that script, which may then name its own
  // challenge without recursing.
  if (!c || !c->locked) return;
  c->locked = 0;
  // The key and the fields needed later are copied first, as the unlock script may change the
  // table that c points into.
  const String own = scenario.challenges.dataKey(c);
  const String repeat = c->repeatScript;
  const Bool focus = c->autoFocus, sub = c->isSub;
  RunCatalogueScript(c->unlockScript);
  SetRepeatScript(repeat, false);
  if (!focus) return;
  if (!sub) {
    show(own);
    return;
  }
  // Every parent is shown in turn from the last in key order, so the first one stays shown.
  const Map<String, Challenge> &table = scenario.challenges;
  for (Int i = table.count() - 1; i >= 0; --i) {
    if (i >= table.count()) continue;
    for (const String &s : table[i].subChallenges)
      if (Equal(s, own)) {
        show(table.key(i));
        break;
      }
  }
}

void Challenge::lock(const String &key) {
  // Changes the flag alone: no script runs, and the repeat script stays in the state it had.
  if (Challenge *c = Find(key); c && !c->locked) c->locked = 1;
}

void Challenge::show(const String &key) {
  Challenge *c = Find(key);
  // An unknown key leaves the current challenge shown. Otherwise the flag is cleared on all before
  // it is set on one, so a single challenge carries it.
  if (!c) return;
  Map<String, Challenge> &table = scenario.challenges;
  for (Int i = 0; i < table.count(); ++i) table[i].shown = 0;
  c->shown = 1;
  tavernState.currentChallenge = c;
  tavernState.currentChallengeKey = scenario.challenges.dataKey(c);
}

void Challenge::translate(Challenge &c) {
  c.title = langTexts.get(TextKey(c.key, u"@Name"), false);
  c.description = langTexts.get(TextKey(c.key, u"@Desc"), false);
  c.rewardText = langTexts.get(TextKey(c.key, u"@Reward"), false);
}

void Challenge::translateAll() {
  Map<String, Challenge> &table = scenario.challenges;
  for (Int i = 0; i < table.count(); ++i) translate(table[i]);
}

void Challenge::publishTexts() {
  const Map<String, Challenge> &table = scenario.challenges;
  for (Int i = 0; i < table.count(); ++i) {
    const Challenge &c = table[i];
    // Empty texts are skipped, which leaves an entry already in the language texts as it was; the
    // overload for one challenge removes it instead.
    if (c.title.is()) langTexts.set(TextKey(c.key, u"@Name"), c.title, false);
    if (c.description.is()) langTexts.set(TextKey(c.key, u"@Desc"), c.description, false);
    if (c.rewardText.is()) langTexts.set(TextKey(c.key, u"@Reward"), c.rewardText, false);
  }
}

void Challenge::publishTexts(const Challenge &c) {
  const struct {
    const Char *part;
    const String &text;
  } texts[] = {{u"@Name", c.title}, {u"@Desc", c.description}, {u"@Reward", c.rewardText}};
  for (const auto &t : texts) {
    const String key = TextKey(c.key, t.part);
    if (t.text.is()) langTexts.set(key, t.text, false);
    else langTexts.map.removeKey(key);
  }
}

Bool Challenge::exportTexts(const String &file) {
  TextData data;
  const Map<String, Challenge> &table = scenario.challenges;
  for (Int i = table.count() - 1; i >= 0; --i) {
    const Challenge &c = table[i];
    // Node names carry no prefix, unlike the language keys: "inn@Name" rather than
    // "challanges.inn@Name". Empty texts get no node.
    if (c.title.is()) data.getNode(c.key + u"@Name").value = c.title;
    if (c.description.is()) data.getNode(c.key + u"@Desc").value = c.description;
    if (c.rewardText.is()) data.getNode(c.key + u"@Reward").value = c.rewardText;
  }
  return data.save(file, ENCODING_UTF8);
}
