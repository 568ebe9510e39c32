#include "support/driven_game.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Play {
namespace fs = std::filesystem;

std::string ReadText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int RunDriven(const Ko::Test::TempFolder &folder, const char *program, const char *archive, const std::string &env) {
  fs::create_directories(folder.path("Bin"));
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path(d));
  const std::string name = fs::path(program).filename().string();
  fs::copy_file(program, folder.path(name), fs::copy_options::overwrite_existing);
  fs::copy_file(archive, folder.path("Bin/Project.pak"), fs::copy_options::overwrite_existing);
  const std::string dir = folder.str();
  const std::string cmd = "cd '" + dir + "' && env KO_NO_MSGBOX=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" +
                          dir + "' XDG_DATA_HOME='" + dir + "/data' XDG_CONFIG_HOME='" + dir +
                          "/config' XDG_CACHE_HOME='" + dir + "/cache' " + env + " KO_TEST_DRIVE=steps.txt ./" + name +
                          " >out.txt 2>err.txt";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace Play
