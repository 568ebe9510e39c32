#pragma once
// A sandbox challenge: a goal with a condition, a reward and the challenges it unlocks. The live
// table is the scenario's; its operations and records live in game/world/quests/.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

namespace Ko {
class File;
}
class ChallengeProgress;

struct Challenge {
  Ko::String key;
  Ko::String rewardScript;  // run when the reward is claimed
  Ko::String condition;     // Lua expression, used without sub-challenges
  Ko::Byte showReward = 1;
  Ko::Byte showNotification = 1;
  Ko::String completionScript;  // script catalogue names
  Ko::String unlockScript;
  Ko::String repeatScript;
  Ko::Byte isSub = 0;
  Ko::Memc<Ko::String> subChallenges;
  Ko::Byte locked = 1;
  Ko::Byte completed = 0;
  Ko::Byte optional = 0;  // as a sub-challenge, not needed for the parent
  Ko::String title;
  Ko::String description;
  Ko::Byte autoFocus = 1;
  Ko::Byte shown = 0;
  Ko::UID rewardIcon;
  Ko::Byte claimed = 0;
  Ko::String rewardText;
  Ko::Memc<Ko::String> unlocks;

  // The stored record (version 11) with its end tag; false when the stream failed.
  Ko::Bool save(Ko::File &f) const;
  // A record of version 1 to 11: the fields it holds replace the challenge's, the others stay.
  // Records of version 7 and later take their texts from the language texts. False, logged, for
  // any other version, an impossible list count, a cut record or a wrong end tag.
  Ko::Bool load(Ko::File &f);

  // A table as stored: an int32 count, then each key followed by its record, in key order.
  static Ko::Bool saveTable(Ko::File &f, const Ko::Map<Ko::String, Challenge> &table);
  // Empties the table and reads one; stops at the first record that fails and gives false.
  static Ko::Bool loadTable(Ko::File &f, Ko::Map<Ko::String, Challenge> &table);

  // The live table becomes the built-in sandbox table.
  static void buildTable();

  // Once a world tick with the frame's game-time step: every second of game time the check
  // list is rebuilt and checked. Without arguments: the global progress and the engine's step.
  static void tick(ChallengeProgress &progress, Ko::Dbl step);
  static void tick();
  // Completes every challenge of the check list that is done, then rebuilds the list. Without
  // arguments: the global progress.
  static void evaluateAll(ChallengeProgress &progress);
  static void evaluateAll();

  static void complete(Challenge &challenge);
  static void clearCompleted(Challenge &challenge);
  // By key; a key that names no challenge changes nothing.
  static void unlock(const Ko::String &key);
  static void lock(const Ko::String &key);
  static void show(const Ko::String &key);

  // Title, description and reward text from the language texts ("challanges." + key + "@Name",
  // "@Desc", "@Reward"); a missing text is empty.
  static void translate(Challenge &challenge);
  static void translateAll();
  // The reverse: every non-empty text of the live table stored under those keys.
  static void publishTexts();
  // The challenge's own texts into the language texts, an empty one taken out.
  static void publishTexts(const Challenge &challenge);
  // The live table's texts as text data, one node per non-empty text named key + "@Name",
  // "@Desc" or "@Reward", saved in UTF-8.
  static Ko::Bool exportTexts(const Ko::String &file = Ko::String(u"chalanges.txt"));
};
