// The script functions still answered by a placeholder are exactly the checked-in list beside
// this file: building a function takes its name off the list, and no built one falls back.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/script/script_functions.h"

namespace {
TEST(ScriptFunctionTable, ThePlaceholdersAreThoseOfTheList) {
  static const char *const list[] = {
#include "pending_script_functions.inc"
  };
  std::set<std::string> listed;
  for (const char *name : list) EXPECT_TRUE(listed.insert(name).second) << "listed twice: " << name;
  std::set<std::string> pending, names;
  for (Ko::Int i = 0; i < ScriptFunctionCount; ++i) {
    EXPECT_TRUE(names.insert(ScriptFunctions[i].name).second) << "registered twice: " << ScriptFunctions[i].name;
    if (ScriptFunctionPending(ScriptFunctions[i].func)) pending.insert(ScriptFunctions[i].name);
  }
  for (const std::string &name : listed) EXPECT_TRUE(pending.count(name)) << "built, still listed: " << name;
  for (const std::string &name : pending) EXPECT_TRUE(listed.count(name)) << "a placeholder, not listed: " << name;
  EXPECT_FALSE(pending.count("CameraZoom"));
  EXPECT_FALSE(pending.count("Var"));
}
}  // namespace
