/*
 * Turns a short text recipe into the GLSL source of one vertex or pixel shader. ExpandShaderRecipe
 * walks the recipe line by line, has Split cut a line into words, and checks their count and form
 * before using them. Defines, constant blocks and images gather in separate strings, so these
 * kinds of line may be mixed freely after the header. At the end the strings go in front of the
 * common text and the template body, so that the template can use what they declare. An error
 * leaves the source empty and gives a reason.
 */
#include "engine/graphics/shader_recipe.h"

#include <cstring>

namespace Ko {
namespace {
// One line of the recipe, split at spaces.
struct Line {
  // Words point into the recipe text and have no end mark, so the text must outlive the line and
  // the lengths go along. Entries from count on are unset.
  const char *word[6];
  Int length[6];
  Int count = 0;

  Bool is(Int i, const char *text) const {
    Int n = Int(std::strlen(text));
    // The lengths must agree first, so "vs" does not match "vsx" and memcmp stays inside the word.
    return i < count && length[i] == n && std::memcmp(word[i], text, size_t(n)) == 0;
  }
  String8 text(Int i) const {
    String8 s;
    if (i < count) s.appendRaw(word[i], length[i]);
    return s;
  }
  // A decimal number of at most 3 digits.
  Bool number(Int i, Int &value) const {
    // Three digits bound the value at 999, so it cannot overflow. After a failure value may hold a
    // part, such as 12 from "12x".
    if (i >= count || length[i] < 1 || length[i] > 3) return false;
    value = 0;
    for (Int k = 0; k < length[i]; ++k) {
      char c = word[i][k];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  }
};

// Names of templates, blocks, images and defines: letters, digits, '_' and '.'.
Bool Identifier(const Line &l, Int i) {
  // The words are pasted into GLSL, so operators and quotes are refused. A leading digit is fine,
  // which lets 1 or 0.5 pass as the value of a define, while -1 does not.
  if (i >= l.count || l.length[i] < 1 || l.length[i] > 64) return false;
  for (Int k = 0; k < l.length[i]; ++k) {
    char c = l.word[i][k];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
      return false;
  }
  return true;
}

Bool Split(const char *from, const char *to, Line &l) {
  l.count = 0;
  const char *p = from;
  while (p < to) {
    while (p < to && *p == ' ') ++p;
    // Leaves before the limit is tested, so spaces after a sixth word do no harm.
    if (p >= to) break;
    if (l.count == 6) return false;
    const char *start = p;
    while (p < to && *p != ' ') ++p;
    l.word[l.count] = start;
    l.length[l.count] = Int(p - start);
    ++l.count;
  }
  return true;
}

const ShaderSourceText *FindTemplate(const String8 &name) {
  for (Int i = 0; i < ShaderTemplateCount; ++i)
    if (!std::strcmp(ShaderTemplates[i].name, name())) return &ShaderTemplates[i];
  return nullptr;
}
const ShaderBlockText *FindBlock(const String8 &name) {
  for (Int i = 0; i < ShaderBlockCount; ++i)
    if (!std::strcmp(ShaderBlocks[i].name, name())) return &ShaderBlocks[i];
  return nullptr;
}
// Null for an unknown kind, which ExpandShaderRecipe uses as its check of that word.
const char *SamplerType(const Line &l, Int i) {
  if (l.is(i, "2D")) return "sampler2D";
  if (l.is(i, "2DMS")) return "sampler2DMS";
  if (l.is(i, "3D")) return "sampler3D";
  if (l.is(i, "Cube")) return "samplerCube";
  if (l.is(i, "Shadow")) return "sampler2DShadow";
  return nullptr;
}
}  // namespace

Bool ExpandShaderRecipe(const Byte *recipe, Int size, Platform::GPU_STAGE stage, String8 &source, String8 &label,
                        String8 &error) {
  source.clear();
  label.clear();
  error.clear();
  if (stage != Platform::GPU_STAGE_VERTEX && stage != Platform::GPU_STAGE_PIXEL) {
    error = "no shaders of that stage";
    return false;
  }
  // A negative size counts as empty, and an empty recipe fails below for want of a header.
  const char *text = reinterpret_cast<const char *>(recipe), *end = text + (size > 0 ? size : 0);
  String8 defines, blocks, images;
  const ShaderSourceText *body = nullptr;
  Bool placeholder = false, clip = false, header = false, staged = false;
  const char stage_char = stage == Platform::GPU_STAGE_VERTEX ? 'v' : 'p';
  for (const char *p = text; p < end;) {
    const char *eol = p;
    while (eol < end && *eol != '\n') ++eol;
    Line l;
    if (!Split(p, eol, l)) {
      error = "a line of too many words";
      return false;
    }
    p = eol + 1;
    if (!l.count) continue;
    if (!header) {
      if (!(l.count == 2 && l.is(0, "ko-recipe") && l.is(1, "1"))) {
        error = "not a shader recipe";
        return false;
      }
      header = true;
      continue;
    }
    Int slot = 0, sampler = 0;
    if (l.count == 2 && l.is(0, "stage")) {
      if (!l.is(1, stage == Platform::GPU_STAGE_VERTEX ? "vs" : "ps")) {
        error = "a recipe of another stage";
        return false;
      }
      staged = true;
    } else if (l.count == 2 && l.is(0, "template") && Identifier(l, 1)) {
      body = FindTemplate(l.text(1));
      if (!body) {
        error = EmptyString8 + "unknown template " + l.text(1)();
        return false;
      }
      label = l.text(1);
    } else if (l.count == 3 && l.is(0, "define") && Identifier(l, 1) && Identifier(l, 2)) {
      defines += "#define ";
      defines += l.text(1);
      defines += " ";
      defines += l.text(2);
      defines += "\n";
    } else if (l.count == 1 && l.is(0, "placeholder")) {
      placeholder = true;
    } else if (l.count == 1 && l.is(0, "clip")) {
      // Accepted in a pixel recipe too, but without effect there.
      clip = stage == Platform::GPU_STAGE_VERTEX;
    } else if (l.count == 3 && l.is(0, "block") && l.number(1, slot) && slot < 16 && Identifier(l, 2)) {
      const ShaderBlockText *b = FindBlock(l.text(2));
      if (!b) {
        error = EmptyString8 + "unknown constant buffer " + l.text(2)();
        return false;
      }
      // Shared code tells which blocks a template has by these names.
      blocks += "#define KO_BLOCK_";
      blocks += b->name;
      blocks += " 1\n";
      // Structure types come first because the members in the block use them.
      blocks += b->types;
      blocks += "layout(std140) uniform ko_b";
      blocks += slot;
      blocks += "_";
      blocks += b->name;
      blocks += " {\n";
      blocks += b->members;
      blocks += "};\n";
    } else if (l.count == 5 && l.is(0, "image") && l.number(1, slot) && slot < 20 && l.number(2, sampler) &&
               sampler < 16 && SamplerType(l, 3) && Identifier(l, 4)) {
      // For a pixel shader, "image 2 1 Cube Sky" gives the uniform ko_p2s1_Sky of type samplerCube
      // and a define that maps Sky to it.
      String8 uniform = EmptyString8 + "ko_";
      uniform += stage_char;
      uniform += slot;
      uniform += "s";
      uniform += sampler;
      uniform += "_";
      uniform += l.text(4);
      images += "uniform ";
      images += SamplerType(l, 3);
      images += " ";
      images += uniform;
      images += ";\n#define ";
      images += l.text(4);
      images += " ";
      images += uniform;
      images += "\n";
    } else {
      error = "a line the recipe format does not have";
      return false;
    }
  }
  if (!header || !staged || !body) {
    error = !header ? "not a shader recipe" : !staged ? "a recipe without its stage" : "a recipe without a template";
    return false;
  }
  // Defines lead so that they hold in the blocks, the common text and the template alike.
  source += defines;
  if (placeholder) {
    source += "#define KO_PLACEHOLDER 1\n";
    label += " (placeholder)";
  }
  if (clip) source += "#define KO_CLIP_PLANE 1\n";
  source += blocks;
  source += images;
  source += ShaderCommonText;
  source += body->text;
  return true;
}
}  // namespace Ko
