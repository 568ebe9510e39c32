/*
 * Turns a technique list and parsed GLSL templates into the records of one SHDR file.
 * BuildShaderSet expands the pattern of each family line into technique names, settles their
 * defines and has MakeRecipe write the text that identifies a stage. Equal recipes, equal binding
 * sets and repeated image names are stored once and referred to by index. AssignSlots runs both
 * for the recipe and for the technique's links, so the two agree only while both get the same
 * template and buffers. Templates should come from ParseShaderTemplate, because its limits on
 * blocks and images are not checked again later.
 */
#include "tools/lib/shader_set.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Ko::Tool {
namespace {
// Both limits hold for one template, so for one stage. Slot numbers can still run up to 15,
// because AssignSlots skips the slots fixed for other buffers.
constexpr int kMaxBlocks = 12, kMaxImages = 16;

std::vector<std::string> Words(const std::string &line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// A blank line gives an empty string. Dropping '\r' lets text with CRLF line ends parse the same
// way.
std::string Trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

const ShaderBufferDef *FindBuffer(const std::vector<ShaderBufferDef> &buffers, const std::string &name) {
  for (const ShaderBufferDef &b : buffers)
    if (b.name == name) return &b;
  return nullptr;
}

// Fixed slots belong to their buffers everywhere; the others take the lowest slot free of them.
std::vector<std::pair<int, std::string>> AssignSlots(const ShaderTemplate &t, const std::vector<ShaderBufferDef> &buffers) {
  // Collects the fixed slots of all buffers, not just those this template uses, so that a free
  // buffer cannot take a slot that the other stage may need for its fixed one.
  std::set<int> fixed;
  for (const ShaderBufferDef &b : buffers)
    if (b.slot >= 0) fixed.insert(b.slot);
  std::vector<std::pair<int, std::string>> out;
  std::set<int> used;
  for (const std::string &name : t.blocks) {
    const ShaderBufferDef *b = FindBuffer(buffers, name);
    if (!b) throw std::runtime_error("template " + t.name + " uses the unknown buffer " + name);
    int slot = b->slot;
    // With slots 0 and 3 fixed and 1 already used, the search stops at 2. It ends at 16 when
    // nothing is free, which the next check refuses.
    if (slot < 0)
      for (slot = 0; slot < 16 && (fixed.count(slot) || used.count(slot)); ++slot) {
      }
    // The used test matters for fixed slots, which skip the search: two blocks of one template
    // with the same fixed slot end here.
    if (slot >= 16 || used.count(slot)) throw std::runtime_error("template " + t.name + " runs out of buffer slots");
    used.insert(slot);
    out.push_back({slot, name});
  }
  return out;
}
}  // namespace

// Whether the text names the identifier as a whole word.
static bool Mentions(const std::string &text, const std::string &name) {
  // The cast is needed because isalnum is undefined for negative values, which a plain char
  // holding a UTF-8 byte may have.
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // A hit inside a longer word does not end the search: for FOG in "FOGGY FOG" the hit at 0 fails
  // on the G behind it, and the one at 6 succeeds. Comments and directive lines of a template
  // count as text too.
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    bool before = at == 0 || !word(text[at - 1]);
    bool after = at + name.size() >= text.size() || !word(text[at + name.size()]);
    if (before && after) return true;
  }
  return false;
}

// Directives may stand on any line and be indented; other lines are skipped. The text is kept
// whole, since BuildShaderSet searches it for define names. The order of the directives matters:
// it decides the slots of blocks without a fixed one and the index of each image.
ShaderTemplate ParseShaderTemplate(const std::string &name, const std::string &text) {
  ShaderTemplate t;
  t.name = name;
  t.text = text;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (line.rfind("//@", 0) != 0) continue;
    std::vector<std::string> w = Words(line.substr(3));
    if (w.size() == 2 && w[0] == "block") {
      t.blocks.push_back(w[1]);
    } else if (w.size() == 4 && w[0] == "image") {
      static const std::set<std::string> kinds = {"2D", "2DMS", "3D", "Cube", "Shadow"};
      if (!kinds.count(w[2])) throw std::runtime_error("template " + name + ": unknown image kind " + w[2]);
      int sampler = std::stoi(w[3]);
      if (sampler < 0 || sampler > 15) throw std::runtime_error("template " + name + ": sampler slots run 0 to 15");
      t.images.push_back({w[1], w[2], sampler});
    } else if (w.size() == 1 && w[0] == "placeholder") {
      t.placeholder = true;
    } else if (w.size() == 1 && w[0] == "clip") {
      t.clip = true;
    } else {
      // Refusing the line keeps a misspelt directive from passing as an ordinary GLSL comment and
      // silently losing a binding.
      throw std::runtime_error("template " + name + ": unknown directive \"" + line + "\"");
    }
  }
  if (int(t.blocks.size()) > kMaxBlocks) throw std::runtime_error("template " + name + " declares over 12 blocks");
  if (int(t.images.size()) > kMaxImages) throw std::runtime_error("template " + name + " declares over 16 images");
  return t;
}

// Starts from one empty name; literals are appended to every name so far and each group multiplies
// the list, the last group varying fastest. "a{0-1}_{4,6}" gives a0_4, a0_6, a1_4 and a1_6, the
// second with the values 0 and 6.
std::vector<PatternName> ExpandPattern(const std::string &pattern) {
  std::vector<PatternName> names = {PatternName{}};
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '{') {
      size_t j = pattern.find('{', i);
      std::string literal = pattern.substr(i, j == std::string::npos ? std::string::npos : j - i);
      for (PatternName &n : names) n.name += literal;
      i = j == std::string::npos ? pattern.size() : j;
      continue;
    }
    size_t close = pattern.find('}', i);
    if (close == std::string::npos) throw std::runtime_error("pattern " + pattern + " has an open group");
    std::string group = pattern.substr(i + 1, close - i - 1);
    std::vector<std::string> values;
    size_t dash = group.find('-');
    // Only a group with a dash and no comma is a range. A single number such as {3} falls to the
    // list branch and gives one value.
    if (dash != std::string::npos && group.find(',') == std::string::npos) {
      int from = std::stoi(group.substr(0, dash)), to = std::stoi(group.substr(dash + 1));
      if (from > to) throw std::runtime_error("pattern " + pattern + " has an empty range");
      // The numbers are printed anew, so leading zeros are lost: {00-02} gives 0, 1 and 2.
      for (int v = from; v <= to; ++v) values.push_back(std::to_string(v));
    } else {
      std::istringstream in(group);
      for (std::string v; std::getline(in, v, ',');) values.push_back(Trim(v));
    }
    std::vector<PatternName> next;
    for (const PatternName &n : names)
      for (const std::string &v : values) {
        PatternName m = n;
        m.name += v;
        m.values.push_back(v);
        next.push_back(m);
      }
    names = next;
    i = close + 1;
  }
  return names;
}

// The result serves as the key under which BuildShaderSet shares elements, so whatever changes the
// shader has to appear in it. Defines keep the order they are given in; the same defines in
// another order make a different recipe.
std::string MakeRecipe(const ShaderTemplate &t, const std::string &stage,
                       const std::vector<std::pair<std::string, std::string>> &defines,
                       const std::vector<ShaderBufferDef> &buffers) {
  std::string r = "ko-recipe 1\nstage " + stage + "\ntemplate " + t.name + "\n";
  for (const auto &d : defines) r += "define " + d.first + " " + d.second + "\n";
  if (t.placeholder) r += "placeholder\n";
  if (t.clip) r += "clip\n";
  for (const auto &b : AssignSlots(t, buffers)) r += "block " + std::to_string(b.first) + " " + b.second + "\n";
  for (size_t i = 0; i < t.images.size(); ++i) {
    const ShaderTemplate::Image &img = t.images[i];
    // The first number is the image's position in the template, the same one BuildShaderSet uses
    // as the link's slot; the second is the sampler slot.
    r += "image " + std::to_string(i) + " " + std::to_string(img.sampler) + " " + img.kind + " " + img.name + "\n";
  }
  return r;
}

ShaderSet BuildShaderSet(const std::string &techList, const std::string &source,
                         const std::map<std::string, ShaderTemplate> &templates,
                         const std::vector<ShaderBufferDef> &buffers) {
  ShaderSet set;
  ShdrFile &file = set.file;
  // Keeps the order of the buffers argument, because bufferIndex returns positions in that
  // argument and the links use them as indices into the file's list.
  for (const ShaderBufferDef &b : buffers) file.buffers.push_back(BufferRecord(b));
  file.bufferSets.push_back({});  // set 0 is empty: absent stages use it
  file.imageSets.push_back({});
  std::map<std::string, std::uint32_t> elements[4];
  std::map<std::vector<std::pair<int, int>>, std::uint16_t> buffer_sets, image_sets;
  // Registering the empty key lets a stage that binds nothing share set 0 instead of adding a
  // second empty set.
  buffer_sets[{}] = 0;
  image_sets[{}] = 0;
  std::map<std::string, int> image_index;
  std::set<std::string> names;

  auto bufferIndex = [&](const std::string &name) {
    for (size_t i = 0; i < buffers.size(); ++i)
      if (buffers[i].name == name) return int(i);
    throw std::runtime_error("unknown buffer " + name);
  };
  // Returns the index of a recipe in its stage's list, adding it on first sight. Stages are kept
  // apart, so each has its own numbering from 0.
  auto element = [&](int stage, const std::string &recipe) {
    auto it = elements[stage].find(recipe);
    if (it != elements[stage].end()) return it->second;
    std::uint32_t index = std::uint32_t(file.elements[stage].size());
    file.elements[stage].push_back(recipe);
    elements[stage][recipe] = index;
    return index;
  };
  auto linkSet = [](auto &sets, auto &list, std::vector<std::pair<int, int>> key) {
    // Sorting makes the key independent of the order of declaration, so templates that bind the
    // same things at the same slots share one set.
    std::sort(key.begin(), key.end());
    auto it = sets.find(key);
    if (it != sets.end()) return it->second;
    std::uint16_t index = std::uint16_t(list.size());
    std::vector<ShdrLink> links;
    for (const auto &k : key) links.push_back(ShdrLink{std::uint8_t(k.first), std::uint16_t(k.second)});
    list.push_back(links);
    sets[key] = index;
    return index;
  };

  std::istringstream in(techList);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = source + ":" + std::to_string(number);
    std::string body = Trim(line.substr(0, line.find('#')));
    if (body.empty()) continue;
    if (body.rfind("file ", 0) == 0) {
      set.name = Trim(body.substr(5));
      continue;
    }
    // The first '=' ends the pattern; those of the defines come later and stay in the rest.
    size_t eq = body.find('=');
    if (eq == std::string::npos) throw std::runtime_error(where + ": <pattern> = <vertex> <pixel> [: defines]");
    std::string pattern = Trim(body.substr(0, eq));
    std::string rest = body.substr(eq + 1);
    std::string define_text;
    size_t colon = rest.find(':');
    if (colon != std::string::npos) {
      define_text = rest.substr(colon + 1);
      rest = rest.substr(0, colon);
    }
    std::vector<std::string> stages = Words(rest);
    if (stages.size() != 2) throw std::runtime_error(where + ": a family needs a vertex and a pixel template");
    const ShaderTemplate *vs = nullptr, *ps = nullptr;
    for (int s = 0; s < 2; ++s) {
      auto it = templates.find(stages[size_t(s)]);
      if (it == templates.end()) throw std::runtime_error(where + ": unknown template " + stages[size_t(s)]);
      (s ? ps : vs) = &it->second;
    }
    std::vector<std::string> define_words = Words(define_text);
    for (const PatternName &n : ExpandPattern(pattern)) {
      // The set spans the whole list, so overlapping patterns on different lines are caught as
      // well.
      if (!names.insert(n.name).second) throw std::runtime_error(where + ": technique " + n.name + " given twice");
      std::vector<std::pair<std::string, std::string>> defines;
      for (const std::string &d : define_words) {
        size_t e = d.find('=');
        if (e == std::string::npos) throw std::runtime_error(where + ": define " + d + " has no value");
        std::string value = d.substr(e + 1);
        // Groups count from 1: with the values 0 and 6, "$2" becomes 6, and "$3" is refused.
        if (!value.empty() && value[0] == '$') {
          size_t g = size_t(std::stoi(value.substr(1)));
          if (g < 1 || g > n.values.size()) throw std::runtime_error(where + ": " + value + " names no group");
          value = n.values[g - 1];
        }
        defines.push_back({d.substr(0, e), value});
      }
      ShdrTechnique t;
      t.name = n.name;
      std::map<std::string, int> slot_of;  // a buffer the two stages share keeps its slot
      std::vector<std::uint16_t> uploads;
      for (int s = 0; s < 2; ++s) {
        const ShaderTemplate &tpl = s ? *ps : *vs;
        // Vertex is element list 0 and pixel is 3. Entries 1 and 2 keep the defaults of
        // ShdrTechnique: no element, and the empty set 0.
        int stage = s ? 3 : 0;
        // A placeholder's defines change nothing, so all of a family share its element; nor do
        // defines a template never names, so stages that read fewer digits share theirs.
        decltype(defines) used;
        if (!tpl.placeholder)
          for (const auto &d : defines)
            if (Mentions(tpl.text, d.first)) used.push_back(d);
        std::string recipe = MakeRecipe(tpl, s ? "ps" : "vs", used, buffers);
        t.data[stage] = element(stage, recipe);
        std::vector<std::pair<int, int>> blinks, ilinks;
        for (const auto &b : AssignSlots(tpl, buffers)) {
          // A buffer without a fixed slot gets one from the block order of its template. If the
          // vertex stage lists A and B and the pixel stage only B, with no slots fixed, B lands on
          // 1 and then on 0, and the technique is refused.
          auto it = slot_of.find(b.second);
          if (it != slot_of.end() && it->second != b.first)
            throw std::runtime_error(where + ": " + n.name + " binds " + b.second + " at two slots");
          slot_of[b.second] = b.first;
          int index = bufferIndex(b.second);
          blinks.push_back({b.first, index});
          // The list covers both stages, so a buffer they share is entered once, in order of first
          // use.
          if (std::find(uploads.begin(), uploads.end(), std::uint16_t(index)) == uploads.end())
            uploads.push_back(std::uint16_t(index));
        }
        for (size_t i = 0; i < tpl.images.size(); ++i) {
          const std::string &img = tpl.images[i].name;
          // Image names are shared by all techniques of the file and numbered in order of first
          // use.
          auto it = image_index.find(img);
          if (it == image_index.end()) {
            it = image_index.emplace(img, int(file.images.size())).first;
            file.images.push_back(img);
          }
          ilinks.push_back({int(i), it->second});
        }
        t.bufferSets[stage] = linkSet(buffer_sets, file.bufferSets, blinks);
        t.imageSets[stage] = linkSet(image_sets, file.imageSets, ilinks);
      }
      t.uploads = uploads;
      file.techniques.push_back(t);
    }
  }
  if (set.name.empty()) throw std::runtime_error(source + ": no \"file <name>\" line");
  // Sorting last is harmless: techniques point to elements and sets by index, and nothing built
  // here points back to a technique's position.
  std::sort(file.techniques.begin(), file.techniques.end(),
            [](const ShdrTechnique &a, const ShdrTechnique &b) { return a.name < b.name; });
  return set;
}
}  // namespace Ko::Tool
