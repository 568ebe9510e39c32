#pragma once
// Shader recipes: what a shader file's element holds. A recipe names one of the GLSL templates
// built into the program, the defines it is expanded with, and the slots of the constant
// buffers and images it declares:
//
//   ko-recipe 1
//   stage vs|ps
//   template <name>
//   define <name> <value>                      (any number)
//   placeholder                                (stands in for a shader not written yet)
//   block <slot> <buffer>                      (any number)
//   image <slot> <sampler slot> <kind> <name>  (kind 2D, 2DMS, 3D, Cube, Shadow)
//
// Blocks become std140 blocks named ko_b<slot>_<buffer>; images become samplers named
// ko_<v|p><slot>s<sampler slot>_<name>, reachable in the template by the image's name.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// The generated tables the templates and block declarations come from.
struct ShaderSourceText {
  const char *name;
  const char *text;
};
struct ShaderBlockText {
  const char *name;
  const char *types;    // structure types the members use
  const char *members;  // the block's body
};
extern const ShaderSourceText ShaderTemplates[];
extern const Int ShaderTemplateCount;
extern const ShaderBlockText ShaderBlocks[];
extern const Int ShaderBlockCount;
// What every template sees first (ko_clip and the stage conventions).
extern const char *const ShaderCommonText;

// The GLSL source of the recipe for that stage; false with the reason for a recipe that is not
// one, is of another stage, or names a template or block this program does not have.
Bool ExpandShaderRecipe(const Byte *recipe, Int size, Platform::GPU_STAGE stage, String8 &source, String8 &label,
                        String8 &error);
}  // namespace Ko
