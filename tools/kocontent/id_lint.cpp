/*
 * Finds manifest ids that are written out literally in source and content files. A Finder indexes
 * the manifest once in three forms: the id's text, its 32 hexadecimal digits, and its four
 * numbers. Its find() then scans a text once for each form and appends a file, line and entry name
 * per hit. FindIdLiterals feeds it the files of the linted folders in sorted order, while
 * FindIdLiteralsIn does the same for a single string.
 */
#include "tools/kocontent/id_lint.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
namespace fs = std::filesystem;

// strchr also finds the terminating null of its string, so a null character has to be ruled out
// first.
bool IdDigit(char c) { return c && std::strchr(UIDDigits, c) != nullptr; }
bool Hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
// The dot belongs to a word so that the 5 of "1.5" isn't taken for a number of its own.
bool Word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

class Finder {
 public:
  explicit Finder(const std::vector<ManifestEntry> &manifest) {
    for (const ManifestEntry &e : manifest) {
      const std::string name = e.kind + "/" + e.key;
      // Two entries with the same id share one slot in `text_` and `hex_`, where the later name
      // wins; `words_` keeps both.
      text_[Utf8(e.id.toText())] = name;
      std::string hex = Utf8(e.id.toHex());
      for (char &c : hex) c = char(std::tolower(static_cast<unsigned char>(c)));
      hex_[hex] = name;
      // Keyed by the first of the four numbers alone. Different ids may share it, so find()
      // compares the rest.
      words_.emplace(e.id.i[0], std::make_pair(e.id, name));
    }
  }

  // Hits come pass by pass, so within a file they aren't sorted by line.
  void find(const std::string &s, const std::string &file, std::vector<IdLiteral> &out) const {
    std::vector<size_t> lines;  // where each line starts
    lines.push_back(0);
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == '\n') lines.push_back(i + 1);
    auto add = [&](size_t at, const std::string &entry) {
      int line = int(std::upper_bound(lines.begin(), lines.end(), at) - lines.begin());
      out.push_back({file, line, entry});
    };
    // Runs of id digits hold the text form, runs of hexadecimal digits the hex form.
    for (size_t i = 0; i < s.size();) {
      size_t j = i;
      while (j < s.size() && IdDigit(s[j])) ++j;
      // Tries every start within the run, as an id may be glued to other characters that are id
      // digits too.
      for (size_t k = i; k + UIDTextLength <= j; ++k) {
        auto found = text_.find(s.substr(k, UIDTextLength));
        if (found != text_.end()) add(k, found->second);
      }
      i = j == i ? i + 1 : j;
    }
    for (size_t i = 0; i < s.size();) {
      size_t j = i;
      while (j < s.size() && Hex(s[j])) ++j;
      // A run of 34 digits gives three starts to test, one of 31 gives none.
      for (size_t k = i; k + 32 <= j; ++k) {
        std::string w = s.substr(k, 32);
        for (char &c : w) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto found = hex_.find(w);
        if (found != hex_.end()) add(k, found->second);
      }
      i = j == i ? i + 1 : j;
    }
    // Numbers: four in a row with only spaces and commas between them.
    struct Number {
      size_t at;
      unsigned long long value;
      bool chained;  // follows the number before it directly
    };
    std::vector<Number> numbers;
    size_t last_end = std::string::npos;
    for (size_t i = 0; i < s.size();) {
      // A digit inside a word, like the 2 of "vec2", doesn't begin a number.
      if (!std::isdigit(static_cast<unsigned char>(s[i])) || (i && Word(s[i - 1]))) {
        ++i;
        continue;
      }
      size_t j = i;
      unsigned long long v = 0;
      bool hex = s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X');
      if (hex) {
        for (j = i + 2; j < s.size() && Hex(s[j]); ++j) v = v * 16 + unsigned(std::isdigit(s[j]) ? s[j] - '0' : std::tolower(s[j]) - 'a' + 10);
      } else {
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j) v = v * 10 + unsigned(s[j] - '0');
      }
      while (j < s.size() && std::strchr("uUlL", s[j]) && s[j]) ++j;
      bool chained = last_end != std::string::npos;
      // In "1, 2u, 3; 4" the 2 and the 3 are chained, but the semicolon breaks the chain before
      // the 4.
      for (size_t k = last_end; chained && k < i; ++k) chained = s[k] == ',' || std::isspace(static_cast<unsigned char>(s[k]));
      numbers.push_back({i, v, chained});
      last_end = j;
      i = j;
    }
    for (size_t n = 0; n + 3 < numbers.size(); ++n) {
      // The first number's own flag isn't asked, so an id is also found in the middle of a longer
      // list.
      if (!numbers[n + 1].chained || !numbers[n + 2].chained || !numbers[n + 3].chained) continue;
      auto range = words_.equal_range(UInt(numbers[n].value));
      for (auto it = range.first; it != range.second; ++it) {
        const UID &id = it->second.first;
        // Compares the full value, because the cast to UInt for the lookup may have cut off high
        // bits.
        bool same = numbers[n].value == id.i[0];
        for (int w = 1; w < 4; ++w) same = same && numbers[n + size_t(w)].value == id.i[w];
        if (same) add(numbers[n].at, it->second.second);
      }
    }
  }

 private:
  std::unordered_map<std::string, std::string> text_, hex_;
  std::unordered_multimap<UInt, std::pair<UID, std::string>> words_;
};
}  // namespace

const std::vector<std::string> &LintedFolders() {
  static const std::vector<std::string> folders = {"bench", "cmake", "content", "engine", "fuzz",
                                                   "game",  "scripts", "shaders", "tests", "tools"};
  return folders;
}

std::vector<IdLiteral> FindIdLiteralsIn(const std::string &text, const std::string &file,
                                        const std::vector<ManifestEntry> &manifest) {
  std::vector<IdLiteral> out;
  Finder(manifest).find(text, file, out);
  return out;
}

std::vector<IdLiteral> FindIdLiterals(const std::string &root, const std::vector<ManifestEntry> &manifest) {
  // Shared by all files, so the manifest is indexed only once.
  Finder finder(manifest);
  std::vector<IdLiteral> out;
  std::vector<std::string> files;
  std::error_code ec;
  for (const std::string &folder : LintedFolders()) {
    const fs::path base = fs::path(root) / folder;
    if (!fs::is_directory(base, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::string rel = fs::relative(it->path(), root, ec).generic_string();
      // Doesn't descend into this folder, so ids written there are not reported.
      if (rel == "content/manifest") {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file(ec)) files.push_back(rel);
    }
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  for (const std::string &rel : files) {
    // A file that can't be opened reads as empty and gives no hits.
    std::ifstream in(fs::path(root) / rel, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (s.find('\0') != std::string::npos) continue;  // not a text
    finder.find(s, rel, out);
  }
  return out;
}
}  // namespace Ko::Tool
