/*
 * Turns a line-based text description of shader buffers into layouts, and those into ShdrBuffer
 * records and GLSL text. ParseShaderBuffers goes through the lines with the open buffer and the
 * open structure as its state, and places each value by std140 and by the engine's packing at
 * once, refusing a layout on which the two differ. BufferRecord, BlockTypes and BlockMembers take
 * its finished result and check nothing again. Bad input throws std::runtime_error with the source
 * and line number.
 */
#include "tools/lib/shader_defs.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace Ko::Tool {
namespace {
int Round16(int v) { return (v + 15) / 16 * 16; }

std::vector<std::string> Words(const std::string &line) {
  std::vector<std::string> w;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

bool ValidName(const std::string &s) {
  if (s.empty() || s.size() > 64 || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

int Number(const std::string &s, const std::string &where) {
  // A sign is refused like any other non-digit, so no result is negative, and at most six digits
  // keep std::stoi from overflowing.
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error(where + ": \"" + s + "\" is not a number");
  return std::stoi(s);
}

// "name[count]" or "name".
void NameAndCount(const std::string &word, std::string &name, int &count, const std::string &where) {
  size_t open = word.find('[');
  // A count of 0 means that there were no brackets, which is why [0] is refused below: "lights[4]"
  // gives 4, "lights" gives 0, and "lights[]" fails in Number.
  count = 0;
  name = word.substr(0, open);
  if (open != std::string::npos) {
    if (word.back() != ']') throw std::runtime_error(where + ": \"" + word + "\" has no closing bracket");
    count = Number(word.substr(open + 1, word.size() - open - 2), where);
    if (count < 1) throw std::runtime_error(where + ": an array of no elements");
  }
  if (!ValidName(name)) throw std::runtime_error(where + ": \"" + name + "\" is not a name");
}

// Where the next value goes under each rule, and where each rule's layout ends after it.
struct Cursor {
  int std140 = 0, hlsl = 0;

  // Places a value of std140 alignment `align`, std140 extent `size`, packed extent `packed`;
  // `registerStart` values begin a register under the packing rule. Returns the offset.
  int place(int align, int size, int packed, bool registerStart, const std::string &what) {
    int a = (std140 + align - 1) / align * align;
    int h = hlsl;
    // A value that would cross a 16-byte register moves to the next one. After a float, a vec3
    // still fits at 4 here while std140 puts it at 16, so that order throws; a float after a vec3
    // lands at 12 by both.
    if (registerStart || (h % 16) + packed > 16) h = Round16(h);
    if (a != h)
      throw std::runtime_error(what + " lies at " + std::to_string(a) + " by std140 but at " + std::to_string(h) +
                               " by the engine's packing");
    // The ends may differ where the starts agree: a mat3 at 0 ends at 48 by std140 but at 44 by
    // the packing, so a float after it throws, while a vec4 goes to 48 by both.
    std140 = a + size;
    hlsl = h + packed;
    return a;
  }
};

// The std140 alignment of a value of the type.
int Alignment(const ShaderType &t) { return t.matrix || t.size > 8 ? 16 : t.size; }
}  // namespace

bool LookUpShaderType(const std::string &name, ShaderType &t) {
  struct Row {
    const char *name;
    int size, hlsl, cpu, columns;
  };
  // The numbers are the std140, packed and CPU sizes and the matrix columns. A mat3 has three
  // 16-byte columns by std140, 44 bytes packed as the last column goes unpadded, and nine floats
  // on the CPU.
  static const Row rows[] = {{"float", 4, 4, 4, 0},   {"int", 4, 4, 4, 0},     {"uint", 4, 4, 4, 0},
                             {"vec2", 8, 8, 8, 0},    {"ivec2", 8, 8, 8, 0},   {"vec3", 12, 12, 12, 0},
                             {"ivec3", 12, 12, 12, 0}, {"vec4", 16, 16, 16, 0}, {"ivec4", 16, 16, 16, 0},
                             {"mat3", 48, 44, 36, 3},  {"mat3x4", 48, 48, 48, 3}, {"mat4", 64, 64, 64, 4}};
  for (const Row &r : rows)
    if (name == r.name) {
      t.glsl = r.name;
      t.size = r.size;
      t.hlslSize = r.hlsl;
      t.cpuSize = r.cpu;
      t.columns = r.columns;
      t.matrix = r.columns > 0;
      t.registerStart = t.matrix;
      return true;
    }
  return false;
}

std::vector<ShaderBufferDef> ParseShaderBuffers(const std::string &text, const std::string &source) {
  std::vector<ShaderBufferDef> buffers;
  std::map<std::string, std::string> seen;  // every parameter and buffer name, once
  std::istringstream in(text);
  std::string line;
  int number = 0;
  ShaderBufferDef *buffer = nullptr;
  ShaderMember *structure = nullptr;
  Cursor cursor, inner;
  int packedStruct = 0;
  auto where = [&] { return source + ":" + std::to_string(number); };
  // Runs at the next buffer line and once more after the last line, as no word closes a buffer.
  // Before the first buffer it does nothing.
  auto finishBuffer = [&] {
    if (!buffer) return;
    if (structure) throw std::runtime_error(where() + ": structure without \"end\"");
    if (buffer->members.empty()) throw std::runtime_error(where() + ": buffer " + buffer->name + " has no members");
    buffer->size = Round16(cursor.std140);
  };
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "buffer") {
      finishBuffer();
      if (w.size() != 2 && !(w.size() == 4 && w[2] == "slot")) throw std::runtime_error(where() + ": buffer <name> [slot <n>]");
      if (!ValidName(w[1])) throw std::runtime_error(where() + ": \"" + w[1] + "\" is not a name");
      // No valid name holds a space, so the prefix keeps buffer names apart from parameter names:
      // a buffer and a parameter may share a name, but parameters of two buffers may not.
      if (seen.count("buffer " + w[1])) throw std::runtime_error(where() + ": buffer " + w[1] + " defined twice");
      seen["buffer " + w[1]] = where();
      buffers.emplace_back();
      // Growing the vector may move the earlier buffers, so the pointer is taken anew each time.
      buffer = &buffers.back();
      buffer->name = w[1];
      if (w.size() == 4) {
        buffer->slot = Number(w[3], where());
        if (buffer->slot > 15) throw std::runtime_error(where() + ": slots run 0 to 15");
      }
      cursor = Cursor();
      structure = nullptr;
      continue;
    }
    if (!buffer) throw std::runtime_error(where() + ": a member outside any buffer");
    if (w[0] == "end") {
      if (!structure) throw std::runtime_error(where() + ": \"end\" without a structure");
      if (structure->fields.empty()) throw std::runtime_error(where() + ": an empty structure");
      // The structure's size is known only now, so it is placed at its end line. Elements step by
      // the rounded size, but the packed extent leaves the last one unpadded: an array of two
      // structures holding one vec3 has size 32 and packed extent 28.
      int size = Round16(inner.std140);
      int count = structure->count ? structure->count : 1;
      structure->stride = size;
      int packed = size * (count - 1) + inner.hlsl;
      structure->size = size * count;
      structure->offset = cursor.place(16, structure->size, packed, true, where() + ": structure " + structure->name);
      packedStruct = 0;
      structure = nullptr;
      continue;
    }
    if (w[0] == "struct") {
      if (structure) throw std::runtime_error(where() + ": structures do not nest");
      ShaderMember m;
      m.structure = true;
      NameAndCount(w[1 < w.size() ? 1 : 0], m.name, m.count, where());
      for (size_t i = 2; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) throw std::runtime_error(where() + ": \"" + w[i] + "\" without its value");
        if (w[i] == "cpu") m.cpuStride = Number(w[i + 1], where());
        else if (w[i] == "record") m.record = w[i + 1];
        else throw std::runtime_error(where() + ": unknown word \"" + w[i] + "\"");
      }
      if (!m.cpuStride) throw std::runtime_error(where() + ": a structure needs its CPU stride");
      if (seen.count(m.name)) throw std::runtime_error(where() + ": " + m.name + " also at " + seen[m.name]);
      seen[m.name] = where();
      buffer->members.push_back(m);
      // This pointer into members holds until "end", because no line inside a structure adds a
      // member to the buffer.
      structure = &buffer->members.back();
      inner = Cursor();
      continue;
    }

    ShaderType type;
    if (!LookUpShaderType(w[0], type)) throw std::runtime_error(where() + ": unknown type \"" + w[0] + "\"");
    if (w.size() < 2) throw std::runtime_error(where() + ": a member without a name");
    if (structure) {
      ShaderField f;
      f.type = type;
      int count = 0;
      NameAndCount(w[1], f.name, count, where());
      if (count) throw std::runtime_error(where() + ": structure fields are not arrays");
      if (type.matrix) throw std::runtime_error(where() + ": structure fields are not matrices");
      size_t i = 2;
      // The CPU offset is required and the byte count optional: "vec3 pos cpu 16" copies 12 bytes,
      // "vec3 pos cpu 16 8" copies 8.
      if (i < w.size() && w[i] == "cpu") {
        if (i + 1 >= w.size()) throw std::runtime_error(where() + ": cpu <offset> [<bytes>]");
        f.cpuOffset = Number(w[i + 1], where());
        f.cpuBytes = type.cpuSize;
        i += 2;
        if (i < w.size() && w[i] != "=") f.cpuBytes = Number(w[i++], where());
      } else {
        throw std::runtime_error(where() + ": a structure field needs its CPU offset");
      }
      if (i + 1 < w.size() && w[i] == "=") {
        f.record = w[i + 1];
        i += 2;
      }
      if (i != w.size()) throw std::runtime_error(where() + ": unexpected \"" + w[i] + "\"");
      // The copy may fall short of the GPU value but not exceed it, nor pass the end of one CPU
      // element: with a stride of 24, 12 bytes fit at offset 12 but not at 16.
      if (f.cpuBytes > type.size || f.cpuOffset + f.cpuBytes > structure->cpuStride)
        throw std::runtime_error(where() + ": field " + f.name + " reaches beyond its CPU record or value");
      f.offset = inner.place(Alignment(type), type.size, type.hlslSize, false, where() + ": field " + f.name);
      structure->fields.push_back(f);
      continue;
    }

    ShaderMember m;
    m.type = type;
    NameAndCount(w[1], m.name, m.count, where());
    m.cpuStride = type.cpuSize;
    m.cpuBytes = type.cpuSize < type.size ? type.cpuSize : type.size;
    for (size_t i = 2; i < w.size();) {
      if (w[i] == "cpu" && i + 1 < w.size()) {
        if (type.matrix) throw std::runtime_error(where() + ": matrices keep their own CPU layout");
        m.cpuStride = Number(w[i + 1], where());
        m.cpuBytes = m.cpuStride < type.size ? m.cpuStride : type.size;
        i += 2;
        if (i < w.size() && w[i] != "record") m.cpuBytes = Number(w[i++], where());
      } else if (w[i] == "record" && i + 1 < w.size()) {
        m.record = w[i + 1];
        i += 2;
      } else {
        throw std::runtime_error(where() + ": unexpected \"" + w[i] + "\"");
      }
    }
    if (m.cpuBytes < 1 || m.cpuBytes > m.cpuStride || m.cpuBytes > type.size)
      throw std::runtime_error(where() + ": " + m.name + " copies more than its CPU record or value holds");
    if (seen.count(m.name)) throw std::runtime_error(where() + ": " + m.name + " also at " + seen[m.name]);
    seen[m.name] = where();
    if (m.count) {
      // std140 starts each array element on a 16-byte boundary: float[4] steps by 16 and takes 64
      // bytes, yet ends at 52 by the packing, so a float right after it throws.
      m.stride = type.matrix ? 16 * type.columns : Round16(type.size);
      int last = type.matrix ? type.hlslSize : type.size;
      m.size = m.stride * m.count;
      m.offset = cursor.place(16, m.size, m.stride * (m.count - 1) + last, true, where() + ": " + m.name);
    } else {
      m.size = type.size;
      m.offset = cursor.place(Alignment(type), type.size, type.hlslSize, type.registerStart, where() + ": " + m.name);
    }
    buffer->members.push_back(m);
  }
  finishBuffer();
  (void)packedStruct;
  return buffers;
}

ShdrBuffer BufferRecord(const ShaderBufferDef &buffer) {
  ShdrBuffer b;
  b.name = buffer.name;
  b.size = std::uint32_t(buffer.size);
  b.slot = std::int8_t(buffer.slot);
  for (const ShaderMember &m : buffer.members) {
    ShdrParam p;
    p.name = m.name;
    // Describes the first element alone, each entry holding the CPU offset, the offset from the
    // start of the buffer and the byte count; the strides below lead to later elements.
    std::vector<ShdrTranslation> element;
    if (m.structure) {
      // Field offsets count from the structure's start, so a field at 16 in a structure at 64 goes
      // to 80.
      for (const ShaderField &f : m.fields) element.push_back({f.cpuOffset, m.offset + f.offset, f.cpuBytes});
    } else if (m.type.glsl == "mat3") {
      // Three rows of three floats, 16 bytes apart.
      for (int r = 0; r < 3; ++r) element.push_back({12 * r, m.offset + 16 * r, 12});
    } else {
      element.push_back({0, m.offset, m.cpuBytes});
    }
    int count = m.count ? m.count : 1;
    p.elements = std::uint32_t(count);
    p.cpuSize = std::uint32_t(m.cpuStride * count);
    p.gpuSize = std::uint32_t(m.size);
    // An array of one keeps the default strides, as a single value does, since there is no second
    // element to step to.
    if (count >= 2) {
      p.gpuStride = std::uint16_t(m.stride);
      p.cpuStride = std::uint16_t(m.cpuStride);
      p.entries = element;
    } else {
      p.entries = element;
    }
    b.params.push_back(p);
  }
  return b;
}

// GLSL wants a structure declared before its use, so this text has to precede the block that holds
// BlockMembers' text; both must build the same type name.
std::string BlockTypes(const ShaderBufferDef &buffer) {
  std::string out;
  for (const ShaderMember &m : buffer.members) {
    if (!m.structure) continue;
    out += "struct ko_" + m.name + "_t {\n";
    for (const ShaderField &f : m.fields) out += "  " + f.type.glsl + " " + f.name + ";\n";
    out += "};\n";
  }
  return out;
}

// The text carries no offsets, so the block around it must be std140 for those in BufferRecord to
// hold.
std::string BlockMembers(const ShaderBufferDef &buffer) {
  std::string out;
  for (const ShaderMember &m : buffer.members) {
    out += "  " + (m.structure ? "ko_" + m.name + "_t" : m.type.glsl) + " " + m.name;
    if (m.count) out += "[" + std::to_string(m.count) + "]";
    out += ";\n";
  }
  return out;
}
}  // namespace Ko::Tool
