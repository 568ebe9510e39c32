#pragma once
// The line form of the content's descriptions: one thing per line, its kind, its name and its
// fields, e.g.
//   Image Cursor look=cursor hotSpot=0,0
//   Button yes parent=bg rect=0.1,-0.3,0.4,-0.38 text="Yes"
// A field's value is a list of items separated by commas, each bare or in double quotes (with
// \" \\ \n and \t); "#" outside quotes starts a comment. Texts are UTF-8.
#include <string>
#include <vector>

namespace Ko::Tool {
struct DescField {
  std::string name;
  std::vector<std::string> values;
};

struct DescLine {
  int line = 0;
  std::string kind, name;
  std::vector<DescField> fields;

  // The field of that name; null when the line has none.
  const DescField *field(const std::string &name) const;
};

struct DescFile {
  std::string file;  // as it is named in messages
  std::vector<DescLine> lines;
};

// False with "file:line: reason" in `error` for a line without a kind and name, a field that is
// not name=value, a field given twice, an unclosed quote or an unknown escape.
bool ParseDescription(const std::string &text, const std::string &file, DescFile &out, std::string &error);
bool ReadDescriptionFile(const std::string &path, const std::string &file, DescFile &out, std::string &error);

// Where a line's messages point.
std::string At(const DescFile &file, const DescLine &line);

// Values of a field; false with "file:line: reason" for the wrong number of items or an item
// that is not of the type, or lies outside [min, max].
bool FieldInts(const DescFile &file, const DescLine &line, const DescField &f, std::vector<long> &out, size_t minItems,
               size_t maxItems, long min, long max, std::string &error);
bool FieldFloats(const DescFile &file, const DescLine &line, const DescField &f, std::vector<float> &out,
                 size_t items, std::string &error);
bool FieldText(const DescFile &file, const DescLine &line, const DescField &f, std::string &out, std::string &error);
}  // namespace Ko::Tool
