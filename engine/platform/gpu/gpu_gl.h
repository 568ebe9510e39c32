#pragma once
// The OpenGL 3.3 core device (texture storage and texture views required). The thread that
// creates it keeps the context current until the device is deleted, and only that thread calls
// the driver; the others queue their work, which that thread runs in order before its next
// device call (`drain`). Memory keeps the engine's row order (row 0 at the top): the only flip
// is the present's copy to the window.
#include "engine/platform/gpu/gpu.h"

namespace Ko::Platform {
// Null when the window has no OpenGL surface or the driver gives no such context. `software`
// asks for the software rasterizer.
GpuDevice *GpuCreateGL(NativeWindow *window, Bool software);
// The driver names alive across every OpenGL device (textures, framebuffers, buffers, samplers,
// queries); 0 once everything is released.
Long GpuGLLiveObjects();
// The window's pixels as a present shows them, 8-bit RGBA rows from the top (device thread).
Bool GpuGLReadWindow(GpuDevice *device, void *dest, Int width, Int height);
}  // namespace Ko::Platform
