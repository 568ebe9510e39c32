#pragma once
// Every OpenGL error fails the running test: the GL test programs install this handler before
// any device is made.
#include <gtest/gtest.h>

#include "engine/platform/gpu/gpu_gl.h"

namespace Ko::Test {
inline void FailOnGlErrors() {
  Platform::GpuGLSetErrorHandler([](const char *message) { ADD_FAILURE() << "OpenGL error: " << message; });
}
}  // namespace Ko::Test
