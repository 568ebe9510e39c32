/*
 * Compares the hooks seen filled at the points of a run with two lists of hooks that may be null.
 * ReadList turns a list's text into reasons by member name and keeps unreadable lines as errors.
 * Check then merges the points into one view of where each member was filled, tests the lists
 * against it, and tests each member against the lists. Faults are gathered rather than stopping at
 * the first, and an empty result means that everything agrees.
 */
#include "wiring/hook_check.h"

#include <sstream>

namespace Wiring {
List ReadList(const std::string &text, const std::string &file) {
  List list;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and # comments are skipped, so the number in an error is the
    // line's real place in the text.
    ++number;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // The name ends at the first space or tab and the rest is the reason, which may itself hold
    // spaces.
    size_t end = line.find_first_of(" \t", first);
    std::string name = line.substr(first, end == std::string::npos ? std::string::npos : end - first);
    std::string reason;
    if (end != std::string::npos) {
      size_t r = line.find_first_not_of(" \t", end);
      if (r != std::string::npos) reason = line.substr(r);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
    }
    std::string where = file + ":" + std::to_string(number) + ": ";
    if (name.find("::") == std::string::npos) {
      list.errors.push_back(where + "\"" + name + "\" is not Struct::member");
      continue;
    }
    if (reason.empty()) {
      list.errors.push_back(where + name + " gives no reason");
      continue;
    }
    // emplace leaves an existing entry alone, so after a repeat the first reason is the one that
    // counts.
    if (!list.reasons.emplace(name, reason).second) list.errors.push_back(where + name + " is listed twice");
  }
  return list;
}

namespace {
// "while <point>: ..." names a point.
std::string PointOf(const std::string &reason) {
  if (reason.rfind("while ", 0) != 0) return "";
  size_t colon = reason.find(':');
  // 6 is the length of "while ". In "while darts: the board" the colon is at 11, so 5 characters
  // are taken: "darts". Without a colon the reason counts as an ordinary one.
  return colon == std::string::npos ? "" : reason.substr(6, colon - 6);
}
}  // namespace

std::vector<std::string> Check(const std::vector<Point> &points, const Lists &lists,
                               const std::vector<const void *> &conflicts) {
  std::vector<std::string> faults;
  for (const std::string &e : lists.pending.errors) faults.push_back(e);
  for (const std::string &e : lists.empty.errors) faults.push_back(e);

  // Filled at any point, and where.
  std::map<std::string, std::set<std::string>> filledAt;
  std::map<const void *, std::string> byAddress;
  // Keeps the members in the order first met, so faults come out in that order and not sorted by
  // name; known lets each name in once though it recurs at each point.
  std::vector<std::string> order;
  std::set<std::string> known;
  for (const Point &p : points)
    for (const Member &m : p.members) {
      if (known.insert(m.name).second) order.push_back(m.name);
      byAddress.emplace(m.address, m.name);
      // An entry is made only for a filled member, so a name missing from this map was null at
      // every point.
      if (m.filled) filledAt[m.name].insert(p.name);
    }
  std::set<std::string> pointNames;
  for (const Point &p : points) pointNames.insert(p.name);

  for (const auto &[name, title] : lists.pending.reasons) {
    if (!known.count(name)) faults.push_back(name + " is listed in pending.txt but is no hook member");
    if (lists.empty.reasons.count(name)) faults.push_back(name + " is listed in both pending.txt and empty.txt");
    if (!lists.titles.count(title)) faults.push_back(name + " in pending.txt names no known work: \"" + title + "\"");
  }
  for (const auto &[name, reason] : lists.empty.reasons) {
    if (!known.count(name)) faults.push_back(name + " is listed in empty.txt but is no hook member");
    std::string point = PointOf(reason);
    if (!point.empty() && !pointNames.count(point))
      faults.push_back(name + " in empty.txt names the point \"" + point + "\", which the test does not reach");
  }

  for (const std::string &name : order) {
    auto f = filledAt.find(name);
    bool filled = f != filledAt.end();
    auto p = lists.pending.reasons.find(name);
    auto e = lists.empty.reasons.find(name);
    // Pending is looked at first and ends the member's turn; one that is in both lists gets no
    // second fault from the rules for empty.txt.
    if (p != lists.pending.reasons.end()) {
      if (filled) faults.push_back(name + " is filled but listed in pending.txt");
      continue;
    }
    if (e != lists.empty.reasons.end()) {
      std::string point = PointOf(e->second);
      if (point.empty()) {
        if (filled) faults.push_back(name + " is filled but listed in empty.txt");
      } else if (!filled || !f->second.count(point)) {
        // Being filled at other points as well is no fault; only the named point counts. The test
        // of filled must come first, as f is the end iterator otherwise.
        faults.push_back(name + " is listed in empty.txt as filled while " + point + ", but is null there");
      }
      continue;
    }
    if (!filled) faults.push_back(name + " is null but listed in neither pending.txt nor empty.txt");
  }

  for (const void *c : conflicts) {
    auto n = byAddress.find(c);
    faults.push_back((n == byAddress.end() ? std::string("a member outside the hooks structs") : n->second) +
                     " was filled by two installs with different functions");
  }
  return faults;
}
}  // namespace Wiring
