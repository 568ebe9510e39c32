#pragma once
// Helpers of the script tests: a log sent to a temporary file, and Lua values set and read
// straight on the runner's state.
#include <lua.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "support/temp_folder.h"

namespace ScriptTest {
// Sends the log to a fresh file for the fixture's life.
class LogCapture {
 public:
  LogCapture() : old_(Ko::LogFileName()) { Ko::SetLogFileName(folder_.name("log.txt")); }
  ~LogCapture() { Ko::SetLogFileName(old_); }

  std::string text() const {
    std::ifstream in(folder_.path("log.txt"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Lines of the log equal to line.
  int count(const std::string &line) const { return int(lines(line, false).size()); }
  // The lines of the log that begin with the text.
  std::vector<std::string> lines(const std::string &start, bool prefix = true) const {
    std::istringstream in(text());
    std::string l;
    std::vector<std::string> found;
    while (std::getline(in, l)) {
      if (l.size() >= 3 && l.compare(0, 3, "\xEF\xBB\xBF") == 0) l.erase(0, 3);
      if (prefix ? l.rfind(start, 0) == 0 : l == start) found.push_back(l);
    }
    return found;
  }

 private:
  Ko::Test::TempFolder folder_{"ko_script_log_"};
  Ko::String old_;
};

// The log of the whole test program goes to a temporary file rather than the working folder.
class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { Ko::SetLogFileName(folder_.name("log.txt")); }
  void TearDown() override { Ko::SetLogFileName(Ko::String()); }

 private:
  Ko::Test::TempFolder folder_{"ko_script_tests_"};
};

inline lua_State *L() { return scriptRunner.state(); }

inline void SetNil(const char *name) {
  lua_pushnil(L());
  lua_setglobal(L(), name);
}

// The global's Lua type.
inline int TypeOf(const char *name) {
  lua_getglobal(L(), name);
  int t = lua_type(L(), -1);
  lua_pop(L(), 1);
  return t;
}

// The first results of a call as typed texts: "i:3" an integer, "f:2.5" a float, "s:x" a text,
// "b:true" a boolean; the list ends at the first nil.
inline std::vector<std::string> Results(const char *call) {
  std::string source = std::string("r1, r2, r3, r4 = ") + call;
  Script s;
  s.key = u"results";
  s.source = source.c_str();
  EXPECT_TRUE(s.run()) << call << ": " << s.error();
  std::vector<std::string> out;
  for (const char *name : {"r1", "r2", "r3", "r4"}) {
    lua_getglobal(L(), name);
    char text[64];
    if (lua_isinteger(L(), -1)) std::snprintf(text, sizeof text, "i:%lld", (long long)lua_tointeger(L(), -1));
    else if (lua_type(L(), -1) == LUA_TNUMBER) std::snprintf(text, sizeof text, "f:%g", lua_tonumber(L(), -1));
    else if (lua_type(L(), -1) == LUA_TSTRING) std::snprintf(text, sizeof text, "s:%s", lua_tostring(L(), -1));
    else if (lua_type(L(), -1) == LUA_TBOOLEAN)
      std::snprintf(text, sizeof text, "b:%s", lua_toboolean(L(), -1) ? "true" : "false");
    else text[0] = 0;
    lua_pop(L(), 1);
    if (!text[0]) break;
    out.push_back(text);
  }
  return out;
}
}  // namespace ScriptTest
