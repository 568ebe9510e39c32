#pragma once
// The OpenGL 3.3 core device (texture storage, texture views and texture barriers required; a
// read-only depth target may be sampled while bound). The thread that creates it keeps the
// context current until the device is deleted, and only that thread calls the driver; the
// others queue their work, which that thread runs in order before its next device call
// (`drain`). Memory keeps the engine's row order (row 0 at the top): the only flip is the
// present's copy to the window.
#include <string>
#include <vector>

#include "engine/platform/gpu/gpu.h"

namespace Ko::Platform {
// Null when the window has no OpenGL surface or the driver gives no such context. `software`
// asks for the software rasterizer.
GpuDevice *GpuCreateGL(NativeWindow *window, Bool software);
// The driver names alive across every OpenGL device (textures, framebuffers, buffers, samplers,
// shaders, programs, queries); 0 once everything is released.
Long GpuGLLiveObjects();
// GL errors go to the handler (a test fails on them) instead of the log. Every device reports
// them through the driver's debug output, whatever the build.
void GpuGLSetErrorHandler(void (*handler)(const char *message));
// GL errors seen so far across every OpenGL device.
Long GpuGLErrors();
// Devices made afterwards use clip control (depth 0..1) where the driver has it; off, the
// shaders map depth themselves.
void GpuGLUseClipControl(Bool on);
Bool GpuGLClipControl(const GpuDevice *device);

// What a linked vertex and pixel shader pair holds, as the driver reports it (device thread).
struct GpuGLUniform {
  std::string block, name;
  Int offset = -1, arrayStride = 0, matrixStride = 0;
};
struct GpuGLProgramInfo {
  Int blocks[2] = {0, 0};    // blocks the vertex and the pixel stage use
  Int samplers[2] = {0, 0};  // samplers of each stage
  std::vector<std::string> blockNames;
  std::vector<Int> blockBindings;
  std::vector<GpuGLUniform> uniforms;  // members of blocks
};
// Links the pair (a failure is fatal, as at a draw) and reads it back.
Bool GpuGLInspect(GpuDevice *device, GpuShader *vs, GpuShader *ps, GpuGLProgramInfo &info);

// Test hook: devices made from now on find that their driver cannot store the DXGI format
// (-1: none), as a driver that lacks it would answer.
void SetGpuGLProbeRefusal(Int format);
// The window's pixels as a present shows them, 8-bit RGBA rows from the top (device thread).
Bool GpuGLReadWindow(GpuDevice *device, void *dest, Int width, Int height);
}  // namespace Ko::Platform
