#include "engine/app/application.h"

#include "engine/platform/threads_posix.h"

namespace Ko {
Application::Application() : mainThreadId(Platform::CurrentThreadId()) {}

Application MainApp;
}  // namespace Ko
