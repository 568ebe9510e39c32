#include "engine/platform/store/store_local.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/platform/os/folders_xdg.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
namespace {
constexpr std::size_t kMaxNameLength = 128;

struct LocalStore {
  StoreApp app;
  Bool open = false;
  Bool received = false;  // the unlocked names were read
  Bool dirty = false;     // unlocked since the last store
  std::string folder, file;
  std::vector<std::string> unlocked;  // in the order they were unlocked
  StoreUserInterface user;
  StoreUserStatsInterface stats;
  StoreUtilsInterface utils;
};
LocalStore Store;

void Log(const std::string &text) { WriteLogLine(String(FromUtf8(text.c_str()).c_str())); }

Bool Defined(const std::string &name) {
  return std::find(Store.app.achievements.begin(), Store.app.achievements.end(), name) != Store.app.achievements.end();
}
Bool Unlocked(const std::string &name) {
  return std::find(Store.unlocked.begin(), Store.unlocked.end(), name) != Store.unlocked.end();
}

Bool NameCharacters(const std::string &name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (unsigned char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The new file is written, flushed to the disk and moved over the old one.
Bool WriteNames() {
  std::string text;
  for (const std::string &name : Store.unlocked) text += name + "\n";
  std::string temp = Store.file + ".new";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  Bool ok = done == text.size() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), Store.file.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

// Reads the unlocked names. A damaged file is kept beside as "<name>.bad", and the names that
// were sound stay unlocked.
void ReadNames() {
  Store.unlocked.clear();
  std::FILE *f = std::fopen(Store.file.c_str(), "rb");
  if (!f) return;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;) {
    text.append(buffer, n);
    if (text.size() > StoreMaxFileSize) break;
  }
  std::fclose(f);
  if (StoreReadNames(text, Store.app.achievements, Store.unlocked)) return;
  std::string bad = Store.file + ".bad";
  if (::rename(Store.file.c_str(), bad.c_str()) == 0) {
    Log("The achievement file \"" + Store.file + "\" is damaged; it is kept as \"" + bad + "\"");
    if (!Store.unlocked.empty() && !WriteNames()) Log("Can't write the achievement file \"" + Store.file + "\"");
  } else {
    Log("The achievement file \"" + Store.file + "\" is damaged and can't be moved aside");
  }
}
}  // namespace

Bool StoreReadNames(const std::string &text, const std::vector<std::string> &defined, std::vector<std::string> &names) {
  names.clear();
  if (text.size() > StoreMaxFileSize) return false;
  Bool sound = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!NameCharacters(line) || std::find(defined.begin(), defined.end(), line) == defined.end()) {
      sound = false;
      continue;
    }
    if (std::find(names.begin(), names.end(), line) == names.end()) names.push_back(line);
  }
  return sound;
}

void StoreSetApp(const StoreApp &app) {
  // Swapped in, so the old one's memory goes with the copy: an empty app leaves nothing held.
  StoreApp copy = app;
  std::swap(Store.app, copy);
}

Bool StoreInit() {
  if (Store.open) return true;
  std::u16string data = XdgFolder(XDG_FOLDER_DATA);
  if (data.empty() || Store.app.folder.empty()) return false;
  std::u16string folder = data + u"/" + Store.app.folder;
  std::string native = ToUtf8(folder.c_str());
  if (!MakeFolders(folder) || ::access(native.c_str(), W_OK | X_OK) != 0) {
    Log("No achievements: the folder \"" + native + "\" can't be used");
    return false;
  }
  Store.folder = native;
  Store.file = native + "/achievements.txt";
  Store.open = true;
  Store.received = Store.dirty = false;
  Store.unlocked.clear();
  return true;
}

void StoreRunCallbacks() {}

void StoreShutdown() {
  Store.open = Store.received = Store.dirty = false;
  // Emptied with their memory given back.
  std::vector<std::string>().swap(Store.unlocked);
  std::string().swap(Store.folder);
  std::string().swap(Store.file);
}

Int StoreUser() { return Store.open ? 1 : 0; }

Bool StoreUserInterface::loggedOn() const { return Store.open; }

Bool StoreUserStatsInterface::requestCurrentStats() {
  if (!Store.open) return false;
  ReadNames();
  Store.received = true;
  Store.dirty = false;
  return true;
}

Bool StoreUserStatsInterface::setAchievement(const char *name) {
  if (!Store.open || !Store.received || !name) return false;
  std::string n = name;
  if (!Defined(n)) return false;
  if (!Unlocked(n)) {
    Store.unlocked.push_back(n);
    Store.dirty = true;
  }
  return true;
}

Bool StoreUserStatsInterface::achieved(const char *name) const {
  return Store.open && Store.received && name && Unlocked(name);
}

Bool StoreUserStatsInterface::storeStats() {
  if (!Store.open || !Store.received) return false;
  if (!Store.dirty) return true;
  if (!WriteNames()) {
    Log("Can't write the achievement file \"" + Store.file + "\"");
    return false;
  }
  Store.dirty = false;
  return true;
}

UInt StoreUtilsInterface::appId() const { return Store.open ? Store.app.id : 0; }

StoreUserInterface *StoreFindUser(Int user, const char *version) {
  if (!Store.open || user != StoreUser() || !version || std::string(version) != "SteamUser020") return nullptr;
  return &Store.user;
}

StoreUserStatsInterface *StoreFindUserStats(Int user, const char *version) {
  if (!Store.open || user != StoreUser() || !version || std::string(version) != "STEAMUSERSTATS_INTERFACE_VERSION011")
    return nullptr;
  return &Store.stats;
}

StoreUtilsInterface *StoreFindUtils(const char *version) {
  if (!Store.open || !version || std::string(version) != "SteamUtils009") return nullptr;
  return &Store.utils;
}
}  // namespace Ko::Platform
