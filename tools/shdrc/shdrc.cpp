// The shader writer: reads the shader sources (buffers.def, glsl/*.glsl, files/*.tech, and the
// technique name lists of the stage files in stages/*.names) and writes the archive of shader
// files "Shader/4/<File>", the C++ source that builds the templates and block declarations into
// the program, and a header of the buffer layouts for the tests.
//
//   shdrc <shader folder> <archive> <C++ source> <layout header>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lib/pak_writer.h"
#include "tools/lib/shader_defs.h"
#include "tools/lib/shader_set.h"
#include "tools/lib/shdr_writer.h"

namespace fs = std::filesystem;
using namespace Ko::Tool;

namespace {
std::string ReadText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("can't read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Leaves an unchanged file alone, so that what depends on it is not rebuilt.
void WriteIfChanged(const fs::path &path, const std::string &bytes) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (s.str() == bytes) return;
  }
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("can't write " + path.string());
}

std::vector<fs::path> Sorted(const fs::path &dir, const std::string &extension) {
  std::vector<fs::path> files;
  for (const fs::directory_entry &e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A C++ raw string literal of any text.
std::string Literal(const std::string &text) {
  std::string delimiter = "ko";
  while (text.find(")" + delimiter + "\"") != std::string::npos) delimiter += "x";
  return "R\"" + delimiter + "(" + text + ")" + delimiter + "\"";
}

std::u16string Wide(const std::string &s) { return std::u16string(s.begin(), s.end()); }

// A stage file's name list ("file <name>", then one technique per line) as a technique list.
// Each family draws with the mesh and surface templates, its digits becoming defines (the wind
// effect, detail, macro and reflection images among them); cone lights keep the object
// placeholder.
std::string Digit(const std::string &name, size_t i) { return std::string(1, name[i]); }

std::string Surface(const std::string &pass, const std::string &skin, const std::string &materials,
                    const std::string &layout, const std::string &bump, const std::string &alphaTest,
                    const std::string &colour, const std::string &multi, const std::string &heightmap,
                    const std::string &extra) {
  // Relief levels draw alike here: a normal image applies from level 2 with both images.
  std::string relief = bump > "1" && layout == "2" ? "2" : "0";
  std::string d = "KO_PASS=" + pass + " SKIN=" + skin + " MATERIALS=" + materials + " LAYOUT=" + layout +
                  " BUMP=" + relief + " ALPHA_TEST=" + alphaTest + " COLOR=" + colour + " MULTI=" + multi +
                  " HEIGHTMAP=" + heightmap;
  if (!extra.empty()) d += " " + extra;
  return "mesh.vs surface.ps : " + d;
}

std::string StageProgram(const std::string &file, const std::string &n) {
  auto all = [&](size_t size) { return n.size() == size && n.find_first_not_of("0123456789") == std::string::npos; };
  if (file == "Forward" && all(23)) {
    // Lights: directional on, shadow, splits; point on, shadow; linear on, shadow; cone on, shadow.
    if (n[20] != '0') return "ph3d.vs ph3d.ps";
    std::string light = "LIGHT=0 SHADOW=0";
    if (n[13] != '0') light = "LIGHT=1 SHADOW=" + std::string(n[14] != '0' ? Digit(n, 15) : "0");
    else if (n[16] != '0') light = "LIGHT=2 SHADOW=" + Digit(n, 17);
    else if (n[18] != '0') light = "LIGHT=3 SHADOW=" + Digit(n, 19);
    return Surface("0", Digit(n, 0), Digit(n, 1), Digit(n, 2), Digit(n, 3), Digit(n, 4), Digit(n, 8), Digit(n, 9),
                   Digit(n, 10), light + " DETAIL=" + Digit(n, 6) + " REFLECT=" + Digit(n, 7) + " FX=" + Digit(n, 11));
  }
  if (file == "Deferred" && all(13))
    return Surface("1", Digit(n, 0), Digit(n, 1), Digit(n, 2), Digit(n, 3), Digit(n, 4), Digit(n, 8), Digit(n, 9),
                   Digit(n, 10),
                   "DETAIL=" + Digit(n, 5) + " MACRO=" + Digit(n, 6) + " REFLECT=" + Digit(n, 7) + " FX=" + Digit(n, 11));
  if (file == "Blend Light" && all(12))
    return Surface("2", Digit(n, 0), "1", Digit(n, 2), Digit(n, 3), Digit(n, 4), Digit(n, 1), "0", "0",
                   "SHADOW=" + Digit(n, 10) + " REFLECT=" + Digit(n, 7) + " FX=" + Digit(n, 8));
  if (file == "Ambient" && all(3))
    return Surface("3", Digit(n, 0), "1", Digit(n, 1), "0", n[1] != '0' ? "1" : "0", "0", "0", "0",
                   "LIGHT=" + Digit(n, 2));
  if (file == "Behind" && all(2))
    return Surface("4", Digit(n, 0), "1", Digit(n, 1), "0", n[1] != '0' ? "1" : "0", "0", "0", "0", "");
  if (file == "Set Color" && all(3))
    return Surface("5", Digit(n, 0), "1", Digit(n, 1), "0", n[1] != '0' ? "1" : "0", "0", "0", "0", "");
  if (file == "Early Z" && all(1)) return Surface("6", Digit(n, 0), "1", "0", "0", "0", "0", "0", "0", "");
  // Blended surfaces without lights: skin, colour, reflect, layout.
  if (file == "Blend" && all(4))
    return Surface("7", Digit(n, 0), "1", Digit(n, 3), "0", "0", Digit(n, 1), "0", "0", "REFLECT=" + Digit(n, 2));
  if (file == "Position" && all(5))
    return Surface("6", Digit(n, 0), "1", Digit(n, 1), "0", n[1] != '0' ? "1" : "0", "0", "0", "0", "FX=" + Digit(n, 3));
  // Fur shells and tattoos, skinned or not.
  if (file == "Fur" && n.size() == 7) return "mesh_tex.vs fur.ps : KO_FUR=1 SKIN=" + Digit(n, 4);
  if (file == "Tattoo" && n.size() == 2 && n[1] == '0') return "mesh_tex.vs tattoo.ps : KO_FUR=0 SKIN=" + Digit(n, 0);
  return "ph3d.vs ph3d.ps";
}

std::string StageTechList(const std::string &names) {
  std::istringstream in(names);
  std::string out, line, file;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("file ", 0) == 0) {
      file = line.substr(5);
      out += line + "\n";
    } else {
      out += line + " = " + StageProgram(file, line) + "\n";
    }
  }
  return out;
}

std::string Sources(const std::string &common, const std::map<std::string, ShaderTemplate> &templates,
                    const std::vector<ShaderBufferDef> &buffers) {
  std::string out = "// Generated by shdrc from the shader sources; do not edit.\n"
                    "#include \"engine/graphics/shader_recipe.h\"\n\nnamespace Ko {\n";
  out += "const char *const ShaderCommonText = " + Literal(common) + ";\n\n";
  out += "const ShaderSourceText ShaderTemplates[] = {\n";
  for (const auto &t : templates) out += "    {\"" + t.first + "\", " + Literal(t.second.text) + "},\n";
  out += "};\nconst Int ShaderTemplateCount = " + std::to_string(templates.size()) + ";\n\n";
  out += "const ShaderBlockText ShaderBlocks[] = {\n";
  for (const ShaderBufferDef &b : buffers)
    out += "    {\"" + b.name + "\", " + Literal(BlockTypes(b)) + ", " + Literal(BlockMembers(b)) + "},\n";
  out += "};\nconst Int ShaderBlockCount = " + std::to_string(buffers.size()) + ";\n}  // namespace Ko\n";
  return out;
}

// Where every member lies, as the driver names it, and the CPU records the definition claims.
std::string Layout(const std::vector<ShaderBufferDef> &buffers) {
  std::string out =
      "#pragma once\n// Generated by shdrc from shaders/buffers.def; do not edit.\n"
      "namespace Ko::ShaderLayout {\n"
      "struct Member {\n  const char *buffer, *name;  // the driver's name of element 0\n"
      "  int offset, arrayStride, matrixStride;\n  int elementStride;  // of a structure array, else 0\n};\n"
      "struct Buffer {\n  const char *name;\n  int size, slot;\n};\n"
      "inline constexpr Buffer Buffers[] = {\n";
  for (const ShaderBufferDef &b : buffers)
    out += "    {\"" + b.name + "\", " + std::to_string(b.size) + ", " + std::to_string(b.slot) + "},\n";
  out += "};\ninline constexpr Member Members[] = {\n";
  for (const ShaderBufferDef &b : buffers)
    for (const ShaderMember &m : b.members) {
      if (m.structure) {
        for (const ShaderField &f : m.fields)
          out += "    {\"" + b.name + "\", \"" + m.name + (m.count ? "[0]" : "") + "." + f.name + "\", " +
                 std::to_string(m.offset + f.offset) + ", 0, 0, " + std::to_string(m.count ? m.stride : 0) + "},\n";
        continue;
      }
      out += "    {\"" + b.name + "\", \"" + m.name + (m.count ? "[0]" : "") + "\", " + std::to_string(m.offset) +
             ", " + std::to_string(m.count ? m.stride : 0) + ", " + std::to_string(m.type.matrix ? 16 : 0) + ", 0},\n";
    }
  out += "};\n}  // namespace Ko::ShaderLayout\n\n";
  out += "// X(parameter, C++ type, CPU element stride) and X(parameter, C++ type, field, CPU offset).\n";
  out += "#define KO_SHADER_RECORDS(X)";
  for (const ShaderBufferDef &b : buffers)
    for (const ShaderMember &m : b.members)
      if (!m.record.empty()) out += " \\\n  X(\"" + m.name + "\", " + m.record + ", " + std::to_string(m.cpuStride) + ")";
  out += "\n#define KO_SHADER_FIELDS(X)";
  for (const ShaderBufferDef &b : buffers)
    for (const ShaderMember &m : b.members)
      for (const ShaderField &f : m.fields)
        if (!f.record.empty() && !m.record.empty())
          out += " \\\n  X(\"" + m.name + "\", " + m.record + ", " + f.record + ", " + std::to_string(f.cpuOffset) + ")";
  out += "\n";
  return out;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: shdrc <shader folder> <archive> <C++ source> <layout header>\n");
    return 2;
  }
  try {
    fs::path dir = argv[1];
    std::vector<ShaderBufferDef> buffers = ParseShaderBuffers(ReadText(dir / "buffers.def"), "buffers.def");
    std::string common;
    std::map<std::string, ShaderTemplate> templates;
    for (const fs::path &p : Sorted(dir / "glsl", ".glsl")) {
      std::string name = p.stem().string();
      if (name == "ko") common = ReadText(p);
      else templates[name] = ParseShaderTemplate(name, ReadText(p));
    }
    if (common.empty()) throw std::runtime_error("glsl/ko.glsl is missing");
    std::vector<PakEntry> files;
    for (const fs::path &p : Sorted(dir / "files", ".tech")) {
      ShaderSet set = BuildShaderSet(ReadText(p), p.filename().string(), templates, buffers);
      files.push_back(PakEntry::File(Wide(set.name), WriteShdr(set.file)));
    }
    if (fs::exists(dir / "stages"))
      for (const fs::path &p : Sorted(dir / "stages", ".names")) {
        ShaderSet set = BuildShaderSet(StageTechList(ReadText(p)), p.filename().string(), templates, buffers);
        files.push_back(PakEntry::File(Wide(set.name), WriteShdr(set.file)));
      }
    std::vector<PakEntry> roots = {PakEntry::Folder(u"Shader", {PakEntry::Folder(u"4", files)})};
    WriteIfChanged(argv[2], WritePak(roots));
    WriteIfChanged(argv[3], Sources(common, templates, buffers));
    WriteIfChanged(argv[4], Layout(buffers));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "shdrc: %s\n", e.what());
    return 1;
  }
  return 0;
}
