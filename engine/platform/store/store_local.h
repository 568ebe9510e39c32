#pragma once
// The platform's statistics and achievements, kept on this machine: the achievements the user
// unlocked are a file of names, one a line, in the application's folder under the user's data
// folder. The interfaces are fetched by their version texts, as the platform's own are.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace Ko::Platform {
// What the platform knows of the application; given before the store opens. It stays across a
// shut-down; an empty one forgets it.
struct StoreApp {
  UInt id = 0;
  std::u16string folder;                  // below the user's data folder
  std::vector<std::string> achievements;  // the names it defines
};
void StoreSetApp(const StoreApp &app);

// Opens the store for the current user: false when no data folder can be made (the store then
// stays closed and every interface is null).
Bool StoreInit();
// Runs what the store has queued; nothing is queued by the local store.
void StoreRunCallbacks();
// Closes the store; unlocks not stored are dropped. Safe when it never opened.
void StoreShutdown();
// The current user's handle, 0 while the store is closed.
Int StoreUser();

class StoreUserInterface {
 public:
  Bool loggedOn() const;
};
class StoreUserStatsInterface {
 public:
  // Reads the unlocked achievements; until then nothing can be set.
  Bool requestCurrentStats();
  // Marks the achievement unlocked; false for a name the application does not define or
  // before the statistics were read.
  Bool setAchievement(const char *name);
  // Whether the achievement is unlocked; false for an unknown name.
  Bool achieved(const char *name) const;
  // Writes the unlocked achievements (safely: a new file moved over the old one).
  Bool storeStats();
};
class StoreUtilsInterface {
 public:
  UInt appId() const;
};

// The interface of that version for the user ("SteamUser020",
// "STEAMUSERSTATS_INTERFACE_VERSION011"; the utilities "SteamUtils009" need no user); null for
// another version, another user or a closed store.
StoreUserInterface *StoreFindUser(Int user, const char *version);
StoreUserStatsInterface *StoreFindUserStats(Int user, const char *version);
StoreUtilsInterface *StoreFindUtils(const char *version);

// The file's reader: the defined names of its lines, each once, in file order (empty lines and a
// carriage return before the line feed are allowed). False when the file is damaged: longer
// than StoreMaxFileSize, or a line that is no name or names an achievement not defined; the
// sound names are still given.
inline constexpr std::size_t StoreMaxFileSize = 64 * 1024;
Bool StoreReadNames(const std::string &text, const std::vector<std::string> &defined, std::vector<std::string> &names);
}  // namespace Ko::Platform
