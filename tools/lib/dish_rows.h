#pragma once
// The dish rows that the content writes by hand: an engine text data file with one node per dish,
//   key={equipment=Ovens ingredients=[flour eggs honey] likedBy=nobles region=Sambria}
// (likedBy and region may be left out), turned into the game's table source. Nothing reads the
// file at run time.
#include <string>

namespace Ko {
struct TextData;
}

namespace Ko::Tool {
// The C++ source of the rows, in file order. False with a message in `error` for an unreadable
// file, a dish listed twice (letter case ignored), a dish without equipment, with no or more
// than four ingredients, or with a field of another name.
bool WriteDishRows(const std::string &file, std::string &out, std::string &error);
// The same from text data already read; `file` names it in the messages.
bool WriteDishRows(const TextData &data, const std::string &file, std::string &out, std::string &error);
}  // namespace Ko::Tool
