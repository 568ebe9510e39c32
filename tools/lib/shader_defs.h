#pragma once
// The constant buffers of every shader file, defined once (shaders/buffers.def) and laid out by
// std140. Each member must lie where the engine's packing rule (16-byte registers; arrays,
// matrices and structures start a register; a value never straddles one) puts it too, since the
// engine's setters write in that layout: a member where the two differ is refused.
//
// The definition, one item per line ('#' starts a comment):
//   buffer <name> [slot <n>]
//     <type> <name>[<count>] [cpu <stride> [<bytes>]] [record <C++ type>]
//     struct <name>[<count>] cpu <stride> [record <C++ type>]
//       <type> <field> cpu <offset> [<bytes>] [= <C++ field>]
//     end
// Types: float int uint vec2 vec3 vec4 ivec2 ivec3 ivec4 mat3 mat3x4 mat4. "cpu" gives the CPU
// record a structure setter copies from (its element stride, and how many bytes of each GPU
// value come from it); without it the CPU record is the value itself.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/shdr_writer.h"

namespace Ko::Tool {
struct ShaderType {
  std::string glsl;
  int size = 0;       // std140 bytes of one value (a matrix: its columns at 16 bytes each)
  int hlslSize = 0;   // bytes the packing rule gives it (a mat3 ends at 44)
  int cpuSize = 0;    // natural CPU record
  bool matrix = false;
  int columns = 0;
  bool registerStart = false;  // starts a register in both rules
};
// False for a name that is no type.
bool LookUpShaderType(const std::string &name, ShaderType &type);

struct ShaderField {
  std::string name;
  ShaderType type;
  int offset = 0;   // in the structure, std140
  int cpuOffset = 0, cpuBytes = 0;
  std::string record;  // the C++ field it stands for
};

struct ShaderMember {
  std::string name;
  ShaderType type;  // not used for structures
  bool structure = false;
  std::vector<ShaderField> fields;
  int count = 0;     // 0: not an array
  int offset = 0;    // std140, in the buffer
  int stride = 0;    // of an array element or structure, std140
  int size = 0;      // std140 extent
  int cpuStride = 0, cpuBytes = 0;
  std::string record;  // the C++ type of one CPU element
};

struct ShaderBufferDef {
  std::string name;
  int slot = -1;
  std::vector<ShaderMember> members;
  int size = 0;  // rounded to 16
};

// Parses and lays out; throws std::runtime_error naming the line for anything refused.
std::vector<ShaderBufferDef> ParseShaderBuffers(const std::string &text, const std::string &source);

// The file records of a buffer, its parameters with their translations.
ShdrBuffer BufferRecord(const ShaderBufferDef &buffer);
// The GLSL declarations: structure types, and the block's members.
std::string BlockTypes(const ShaderBufferDef &buffer);
std::string BlockMembers(const ShaderBufferDef &buffer);
}  // namespace Ko::Tool
