#pragma once
// The technique names the material technique selection can ask each stage shader file for, found
// by running the selection over every combination of its inputs at feature class 6: vertex
// components, heightmap, level, the display's options, the renderer's paths and shadow map,
// and materials taken by class (each value on either side of every threshold the selection
// compares with).
#include <string>
#include <vector>

namespace Ko::Tool {
struct StageNameList {
  std::string file;    // the shader file the engine asks for ("Early Z")
  std::string source;  // its list's file name in shaders/stages ("early_z.names")
  std::vector<std::string> names;  // in byte order
};

// The eleven lists, in the order of their file names.
std::vector<StageNameList> EnumerateStageNames();
// A list as the shader writer reads it.
std::string StageNameListText(const StageNameList &list);
}  // namespace Ko::Tool
