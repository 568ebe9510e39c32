#include "engine/platform/os/folders_xdg.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/os/files_posix.h"

namespace Ko::Platform {
namespace {
std::string Home() {
  const char *home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  struct passwd pw, *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string StripSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A base-directory variable counts only when it holds an absolute path.
std::string BaseDir(const char *variable, const char *below_home) {
  const char *value = std::getenv(variable);
  if (value && value[0] == '/') return StripSlashes(value);
  std::string home = Home();
  return home.empty() ? home : home + below_home;
}

// "$HOME/x" or "/x", shell-quoted as user-dirs.dirs writes them.
std::string UserDirValue(const char *value, const std::string &home) {
  std::string v;
  const char *s = value;
  while (*s == ' ' || *s == '\t') ++s;
  char quote = (*s == '"' || *s == '\'') ? *s++ : 0;
  for (; *s && *s != quote && *s != '\n'; ++s) {
    if (*s == '\\' && s[1]) ++s;
    v += *s;
  }
  if (v.compare(0, 5, "$HOME") == 0 && (v.size() == 5 || v[5] == '/')) {
    if (home.empty()) return {};
    v = home + v.substr(5);
  }
  if (v.empty() || v[0] != '/') return {};
  return StripSlashes(v);
}

std::string UserDir(const char *variable, const char *fallback) {
  std::string home = Home();
  if (const char *value = std::getenv(variable)) {
    std::string v = UserDirValue(value, home);
    if (!v.empty()) return v;
  }
  std::string config = BaseDir("XDG_CONFIG_HOME", "/.config");
  if (!config.empty()) {
    if (FILE *f = std::fopen((config + "/user-dirs.dirs").c_str(), "re")) {
      char line[4096];
      std::size_t name_len = std::strlen(variable);
      std::string found;
      while (std::fgets(line, sizeof line, f)) {
        const char *s = line;
        while (*s == ' ' || *s == '\t') ++s;
        if (std::strncmp(s, variable, name_len) == 0 && s[name_len] == '=') found = UserDirValue(s + name_len + 1, home);
      }
      std::fclose(f);
      if (!found.empty()) return found;
    }
  }
  return home.empty() ? home : home + fallback;
}
}  // namespace

std::u16string XdgFolder(XDG_FOLDER folder) {
  std::string path;
  switch (folder) {
    case XDG_FOLDER_HOME: path = Home(); break;
    case XDG_FOLDER_DESKTOP: path = UserDir("XDG_DESKTOP_DIR", "/Desktop"); break;
    case XDG_FOLDER_DOCUMENTS: path = UserDir("XDG_DOCUMENTS_DIR", "/Documents"); break;
    case XDG_FOLDER_CONFIG: path = BaseDir("XDG_CONFIG_HOME", "/.config"); break;
    case XDG_FOLDER_DATA: path = BaseDir("XDG_DATA_HOME", "/.local/share"); break;
    case XDG_FOLDER_SHARED_DATA: {
      const char *dirs = std::getenv("XDG_DATA_DIRS");
      if (dirs && dirs[0] == '/') {
        const char *end = std::strchr(dirs, ':');
        path = StripSlashes(end ? std::string(dirs, end) : std::string(dirs));
      } else {
        path = "/usr/local/share";
      }
      break;
    }
    case XDG_FOLDER_AUTOSTART:
      path = BaseDir("XDG_CONFIG_HOME", "/.config");
      if (!path.empty()) path += "/autostart";
      break;
    case XDG_FOLDER_APPLICATIONS:
      path = BaseDir("XDG_DATA_HOME", "/.local/share");
      if (!path.empty()) path += "/applications";
      break;
  }
  return FromUtf8(path.c_str());
}

Bool MakeFolders(const std::u16string &path) {
  std::string p = NativePath(path.c_str());
  if (p.empty()) return false;
  for (std::size_t i = 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace Ko::Platform
