#pragma once
// The furniture's design values: an engine text data file with one node per catalogue key,
//   stove1={price=260 groups=[Stoves fuelWood]}
// the price in gold and the groups the AI and the recipes find the piece by. The content tool
// gives them to the furniture Objects.
#include <map>
#include <string>
#include <vector>

namespace Ko {
struct TextData;
}

namespace Ko::Tool {
struct FurnitureRowValues {
  int price = 0;
  std::vector<std::string> groups;
  // The look the content tool builds the piece's mesh with: its name, its size in metres (width,
  // height, depth) and the materials of its parts by slot; empty where a row gives none.
  std::string look;
  std::vector<float> size;
  std::vector<std::string> materials;
  // The groups as the Object's "groups" text: comma-separated.
  std::string groupsText() const;
};

// The rows by key, in any order. False with "file: key: reason" in `error` for an unreadable
// file, a key listed twice, a price outside 0..1000000 or not a whole number, no groups, a group
// with a comma or blank, a size that is not three lengths of 0.01 to 20, a look or material
// without a name, or a field of another name.
bool ReadFurnitureRows(const std::string &file, std::map<std::string, FurnitureRowValues> &out, std::string &error);
// The same from text data already read; `file` names it in the messages.
bool ReadFurnitureRows(const TextData &data, const std::string &file, std::map<std::string, FurnitureRowValues> &out,
                       std::string &error);
}  // namespace Ko::Tool
