#include "tools/lib/furniture_rows.h"

#include <cstdlib>

#include "engine/io/text_data.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
std::string FurnitureRowValues::groupsText() const {
  std::string out;
  for (const std::string &g : groups) out += (out.empty() ? "" : ",") + g;
  return out;
}

namespace {
bool WholeNumber(const std::string &s, long max, int &out) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  const long v = std::stol(s);
  if (v > max) return false;
  out = int(v);
  return true;
}
}  // namespace

bool ReadFurnitureRows(const std::string &file, std::map<std::string, FurnitureRowValues> &out, std::string &error) {
  out.clear();
  TextData data;
  if (!data.load(FromUtf8(file))) {
    error = file + ": not readable as text data";
    return false;
  }
  return ReadFurnitureRows(data, file, out, error);
}

bool ReadFurnitureRows(const TextData &data, const std::string &file, std::map<std::string, FurnitureRowValues> &out,
                       std::string &error) {
  out.clear();
  for (const TextNode &row : data.nodes) {
    const std::string key = Utf8(row.name);
    const std::string where = file + ": " + (key.empty() ? std::string("a row without a key") : key);
    if (key.empty() || out.count(key)) {
      error = where + (key.empty() ? "" : " is listed twice");
      return false;
    }
    FurnitureRowValues values;
    bool priced = false;
    for (const TextNode &field : row.nodes) {
      const std::string name = Utf8(field.name);
      if (name == "price") {
        if (!WholeNumber(Utf8(field.value), 1000000, values.price)) {
          error = where + ": the price \"" + Utf8(field.value) + "\" is no whole number of 0 to 1000000";
          return false;
        }
        priced = true;
      } else if (name == "groups") {
        for (const TextNode &item : field.nodes) {
          const std::string group = Utf8(item.value);
          if (group.empty() || group.find_first_of(", \t") != std::string::npos) {
            error = where + ": the group \"" + group + "\" is empty or holds a comma or blank";
            return false;
          }
          values.groups.push_back(group);
        }
      } else if (name == "look") {
        values.look = Utf8(field.value);
        if (values.look.empty()) {
          error = where + ": a look without a name";
          return false;
        }
      } else if (name == "size") {
        for (const TextNode &item : field.nodes) {
          const std::string text = Utf8(item.value);
          char *end = nullptr;
          const float v = std::strtof(text.c_str(), &end);
          if (text.empty() || *end || !(v >= 0.01f && v <= 20)) {
            error = where + ": the size \"" + text + "\" is no length of 0.01 to 20";
            return false;
          }
          values.size.push_back(v);
        }
        if (values.size.size() != 3) {
          error = where + ": a size of " + std::to_string(values.size.size()) + " lengths, not 3";
          return false;
        }
      } else if (name == "materials") {
        for (const TextNode &item : field.nodes) {
          const std::string m = Utf8(item.value);
          if (m.empty()) {
            error = where + ": a material without a name";
            return false;
          }
          values.materials.push_back(m);
        }
      } else {
        error = where + ": no field \"" + name + "\"";
        return false;
      }
    }
    if (!priced) {
      error = where + ": no price";
      return false;
    }
    if (values.groups.empty()) {
      error = where + ": no groups";
      return false;
    }
    out[key] = std::move(values);
  }
  return true;
}
}  // namespace Ko::Tool
