#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include <algorithm>
#include <vector>

#include "engine/core/program.h"
#include "engine/core/string.h"

namespace Ko::Test {
// The folders of the temporary folders that live now. Never freed: a folder may outlive every
// other static object.
inline std::vector<std::filesystem::path> &LiveTempFolders() {
  static auto *live = new std::vector<std::filesystem::path>;
  return *live;
}

class TempFolder {
 public:
  explicit TempFolder(const std::string &prefix = "ko_test_") {
    std::mt19937_64 rng(std::random_device{}() ^
                        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rng()));
    std::filesystem::create_directories(path_);
    LiveTempFolders().push_back(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    auto &live = LiveTempFolders();
    live.erase(std::remove(live.begin(), live.end(), path_), live.end());
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  std::filesystem::path path(const std::string &name) const { return path_ / name; }
  // The same path as an engine string.
  String name(const std::string &name) const { return String((path_ / name).string().c_str()); }
  const std::filesystem::path &root() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// For a death test's statement: the program's fatal exit, which runs no destructor, first
// removes the temporary folders the test made (the child of a "threadsafe" death test runs the
// test again up to the statement and makes its own).
inline void RemoveTempFoldersOnFatalExit() {
  ProgramServices.exitCallback = [](const Char *) {
    std::error_code ec;
    for (const std::filesystem::path &folder : LiveTempFolders()) std::filesystem::remove_all(folder, ec);
  };
}
}  // namespace Ko::Test
