#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/string.h"

namespace Ko::Test {
class TempFolder {
 public:
  explicit TempFolder(const std::string &prefix = "ko_test_") {
    std::mt19937_64 rng(std::random_device{}() ^
                        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rng()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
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
}  // namespace Ko::Test
