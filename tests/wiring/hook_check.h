#pragma once
// The check of the game's hooks: every member of every listed hooks struct, by name, filled or
// not at each point the test brought the game to, against the two lists beside the test.
//   pending.txt  members not wired yet: "Struct::member  the title of the work that wires it"
//   empty.txt    members empty on purpose: "Struct::member  why"; a reason that begins with
//                "while <point>:" names the point (a mode the test enters) where it must be filled
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/hook_list.h"

namespace Wiring {
struct Member {
  std::string name;  // "Struct::member", a group's members "Struct::group.member"
  const void *address = nullptr;
  bool filled = false;
};
using Members = std::vector<Member>;

template <class T>
concept HookGroup = requires(T &t) { ForEachHook(t, [](const char *, auto &) {}); };

template <class S>
void Collect(S &hooks, const std::string &prefix, Members &out) {
  ForEachHook(hooks, [&](const char *name, auto &member) {
    using M = std::remove_reference_t<decltype(member)>;
    if constexpr (HookGroup<M>)
      Collect(member, prefix + name + ".", out);
    else
      out.push_back({prefix + name, &member, member != nullptr});
  });
}
template <class S>
void Collect(S &hooks, Members &out) {
  Collect(hooks, std::string(HookStructName(&hooks)) + "::", out);
}

// One list: member name to its reason; errors for lines that do not read or repeat.
struct List {
  std::map<std::string, std::string> reasons;
  std::vector<std::string> errors;
};
List ReadList(const std::string &text, const std::string &file);

// What the members were at one point of the run.
struct Point {
  std::string name;
  Members members;
};

struct Lists {
  List pending, empty;
  // The titles a pending line may name.
  std::set<std::string> titles;
};

// Every fault, one a line: a member filled but listed, null but unlisted, listed for a point where
// it is still null, listed twice or under no member's name, a pending line naming no known work,
// and a member two installs filled (by the conflicts' addresses).
std::vector<std::string> Check(const std::vector<Point> &points, const Lists &lists,
                               const std::vector<const void *> &conflicts);
}  // namespace Wiring
