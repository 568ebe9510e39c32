#pragma once
// The tool has no display: while a NullDevice lives, render buffers are made on the null device,
// which keeps them in memory, so that the engine's writers store them and its readers read them
// back. The tool has no shaders either, so mesh parts choose no techniques meanwhile: the shader
// filter names a material no part has.
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/platform/gpu/gpu_null.h"

namespace Ko::Tool {
class NullDevice {
 public:
  NullDevice() {
    if (!old_) Display::device = &device_;
    if (!oldFilter_) D.shaderFilter = &none_;
  }
  ~NullDevice() {
    if (D.shaderFilter == &none_) D.shaderFilter = oldFilter_;
    if (old_) return;
    MeshLayoutsFree();
    Display::device = nullptr;
  }
  NullDevice(const NullDevice &) = delete;
  NullDevice &operator=(const NullDevice &) = delete;

 private:
  Platform::GpuNullDevice device_;
  Platform::GpuDevice *const old_ = Display::device;
  const Material *const oldFilter_ = D.shaderFilter;
  Material none_;
};
}  // namespace Ko::Tool
