#pragma once
// The shader files of the program, from their technique lists and the GLSL templates.
//
// A template (shaders/glsl/<name>.glsl, one stage each: "draw.vs", "draw.ps") names what it
// uses in directive lines: "//@block <buffer>", "//@image <name> <kind> <sampler slot>" (kind
// 2D, 2DMS, 3D, Cube, Shadow) and "//@placeholder" for one that stands in for a shader not
// written yet.
//
// A technique list (shaders/files/*.tech) starts with "file <name>" and then gives one family
// per line: "<pattern> = <vertex template> <pixel template> [: <define>=<value> ...]". In the
// pattern, "{0-2}" stands for each digit of the range and "{4,6,8}" for each listed number; a
// value "$n" is the n-th group's.
#include <map>
#include <string>
#include <vector>

#include "tools/lib/shader_defs.h"
#include "tools/lib/shdr_writer.h"

namespace Ko::Tool {
struct ShaderTemplate {
  struct Image {
    std::string name, kind;
    int sampler = 0;
  };
  std::string name, text;
  std::vector<std::string> blocks;
  std::vector<Image> images;
  bool placeholder = false;
  bool clip = false;  // a vertex template cut by the user clip plane
};

// Throws std::runtime_error for a directive it does not know.
ShaderTemplate ParseShaderTemplate(const std::string &name, const std::string &text);

// Every name a pattern stands for, with the values of its groups.
struct PatternName {
  std::string name;
  std::vector<std::string> values;
};
std::vector<PatternName> ExpandPattern(const std::string &pattern);

struct ShaderSet {
  std::string name;  // the file name the engine asks for
  ShdrFile file;
};

// One file from its technique list. Throws for an unknown template or buffer, a name given
// twice, a stage over 12 blocks or 16 images, or a buffer the two stages bind at different
// slots.
ShaderSet BuildShaderSet(const std::string &techList, const std::string &source,
                         const std::map<std::string, ShaderTemplate> &templates,
                         const std::vector<ShaderBufferDef> &buffers);

// The recipe text of one stage of a template.
std::string MakeRecipe(const ShaderTemplate &t, const std::string &stage,
                       const std::vector<std::pair<std::string, std::string>> &defines,
                       const std::vector<ShaderBufferDef> &buffers);
}  // namespace Ko::Tool
