/*
 * Turns description text into lines of kind, name and fields, and later a field's items into
 * numbers or text. ParseDescription goes line by line: the comment is cut first, a blank rest is
 * skipped, and ParseLine walks what is left with one cursor that Token moves on. Values stay
 * strings until a caller asks for them through FieldInts, FieldFloats or FieldText, so a wrong
 * type or count shows up there and not while parsing. Token and ParseLine give a bare reason, and
 * ParseDescription puts the file and line before it. Parsing stops at the first bad line.
 */
#include "tools/kocontent/description.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace Ko::Tool {
namespace {
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One token from `at`: a bare run or a quoted text, up to a space, a comma or an "=" (those
// that end a bare run are left for the caller). False with a reason.
bool Token(const std::string &s, size_t &at, std::string &out, std::string &reason) {
  // An empty result still counts as success, as when `at` stands on a comma or at the end of the
  // line, so a caller that needs a word has to test for it.
  out.clear();
  if (at < s.size() && s[at] == '"') {
    for (++at; at < s.size(); ++at) {
      char c = s[at];
      if (c == '"') {
        // Steps behind the closing quote. Whatever touches it there, like the b in "a"b, is left
        // for the caller to refuse.
        ++at;
        return true;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (++at >= s.size()) break;
      switch (s[at]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: reason = std::string("unknown escape \\") + s[at]; return false;
      }
    }
    reason = "a quote is not closed";
    return false;
  }
  while (at < s.size() && !Space(s[at]) && s[at] != ',' && s[at] != '=' && s[at] != '"') out += s[at++];
  if (at < s.size() && s[at] == '"') {
    reason = "a quote inside a word";
    return false;
  }
  return true;
}

// The line without its comment: a "#" outside quotes ends it.
std::string Uncommented(const std::string &line) {
  // Inside quotes a backslash takes the next character with it, as in Token, so \" does not end
  // the quote and a "#" after it is still text.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (quoted && line[i] == '\\') {
      ++i;
      continue;
    }
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '#') return line.substr(0, i);
  }
  return line;
}

bool ParseLine(const std::string &text, DescLine &out, std::string &reason) {
  size_t at = 0;
  auto skip = [&] {
    while (at < text.size() && Space(text[at])) ++at;
  };
  skip();
  if (!Token(text, at, out.kind, reason)) return false;
  // The kind has to end at a space or the end of the line: "Image=x" stops at the "=" and is
  // refused here.
  if (out.kind.empty() || (at < text.size() && !Space(text[at]))) {
    reason = "a line begins with its kind";
    return false;
  }
  skip();
  if (at >= text.size()) {
    reason = "\"" + out.kind + "\" has no name";
    return false;
  }
  if (!Token(text, at, out.name, reason)) return false;
  if (at < text.size() && !Space(text[at])) {
    reason = "the name \"" + out.name + "\" is followed by \"" + text[at] + "\"";
    return false;
  }
  std::set<std::string> seen;
  for (skip(); at < text.size(); skip()) {
    DescField f;
    if (!Token(text, at, f.name, reason)) return false;
    if (f.name.empty() || at >= text.size() || text[at] != '=') {
      reason = "expected field=value";
      if (!f.name.empty()) reason += " at \"" + f.name + "\"";
      return false;
    }
    if (!seen.insert(f.name).second) {
      reason = "the field " + f.name + " is given twice";
      return false;
    }
    ++at;
    for (;;) {
      std::string item;
      if (!Token(text, at, item, reason)) return false;
      // Empty items are kept: a=1,,2 gives three, the middle one empty. A space ends the list, so
      // in a=1, 2 the second item is empty and the 2 is then taken for a field name without its
      // "=", which fails.
      f.values.push_back(item);
      if (at >= text.size() || text[at] != ',') break;
      ++at;
    }
    if (at < text.size() && !Space(text[at])) {
      reason = "the value of " + f.name + " is followed by \"" + text[at] + "\"";
      return false;
    }
    out.fields.push_back(f);
  }
  return true;
}
}  // namespace

const DescField *DescLine::field(const std::string &n) const {
  // The pointer leads into `fields` and holds only as long as that vector is not changed.
  for (const DescField &f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

bool ParseDescription(const std::string &text, const std::string &file, DescFile &out, std::string &error) {
  out.file = file;
  out.lines.clear();
  std::istringstream in(text);
  std::string raw;
  // Blank and comment lines are counted too, so the number matches the one an editor shows.
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string line = Uncommented(raw);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    DescLine d;
    d.line = number;
    std::string reason;
    // Looked for after the comment is cut; a reason set here keeps ParseLine from running.
    if (line.find('\0') != std::string::npos) reason = "a zero byte in the line";
    if (!reason.empty() || !ParseLine(line, d, reason)) {
      error = file + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
    out.lines.push_back(d);
  }
  return true;
}

bool ReadDescriptionFile(const std::string &path, const std::string &file, DescFile &out, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseDescription(text.str(), file, out, error);
}

std::string At(const DescFile &file, const DescLine &line) { return file.file + ":" + std::to_string(line.line) + ": "; }

bool FieldInts(const DescFile &file, const DescLine &line, const DescField &f, std::vector<long> &out, size_t minItems,
               size_t maxItems, long min, long max, std::string &error) {
  out.clear();
  if (f.values.size() < minItems || f.values.size() > maxItems) {
    error = At(file, line) + f.name + " takes " +
            (minItems == maxItems ? std::to_string(minItems)
                                  : std::to_string(minItems) + " to " + std::to_string(maxItems)) +
            (maxItems == 1 ? " number" : " numbers");
    return false;
  }
  for (const std::string &v : f.values) {
    long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole item must be used up: "12a" stops early, and "+5" or a number too big for a long
    // fails in from_chars. All get this message, not the range one.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
      error = At(file, line) + f.name + ": \"" + v + "\" is not a whole number";
      return false;
    }
    if (n < min || n > max) {
      error = At(file, line) + f.name + ": " + v + " lies outside " + std::to_string(min) + " to " + std::to_string(max);
      return false;
    }
    out.push_back(n);
  }
  return true;
}

bool FieldFloats(const DescFile &file, const DescLine &line, const DescField &f, std::vector<float> &out,
                 size_t items, std::string &error) {
  out.clear();
  if (f.values.size() != items) {
    error = At(file, line) + f.name + " takes " + std::to_string(items) + (items == 1 ? " number" : " numbers");
    return false;
  }
  for (const std::string &v : f.values) {
    float x = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    // from_chars also takes "inf" and "nan", hence the test for a finite value.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) {
      error = At(file, line) + f.name + ": \"" + v + "\" is not a number";
      return false;
    }
    out.push_back(x);
  }
  return true;
}

bool FieldText(const DescFile &file, const DescLine &line, const DescField &f, std::string &out, std::string &error) {
  // An unquoted comma splits a text into several items, so a text with a comma needs quotes to
  // pass here.
  if (f.values.size() != 1) {
    error = At(file, line) + f.name + " takes one text";
    return false;
  }
  out = f.values[0];
  return true;
}
}  // namespace Ko::Tool
