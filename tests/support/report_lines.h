#pragma once
// Reading the driver's report files: the first value of each name, and the lines of one kind.
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Play {
// The "name value" lines of a report, the first of each name.
inline std::map<std::string, std::string> Values(const std::string &report) {
  std::map<std::string, std::string> v;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos && !v.count(line.substr(0, space))) v[line.substr(0, space)] = line.substr(space + 1);
  }
  return v;
}

// The report's lines that start with the word, without it, in their order.
inline std::vector<std::string> Lines(const std::string &report, const std::string &word) {
  std::vector<std::string> found;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word + " ", 0) == 0) found.push_back(line.substr(word.size() + 1));
  return found;
}
}  // namespace Play
