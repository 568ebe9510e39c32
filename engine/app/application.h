#pragma once
// The application object: flags, language and the callbacks the frame and the fatal path use.
#include <atomic>

#include "engine/core/types.h"

namespace Ko {
enum AppFlag : UInt {
  PopupWindow = 0x1,
  CloseDisabled = 0x2,
  MinimizeBox = 0x4,
  MaximizeBox = 0x8,
  ResizableFrame = 0x10,
  CreateHidden = 0x20,
  AltEnterFullScreen = 0x40,
  RunInBackground = 0x80,
  ActivateRunningInstance = 0x100,
  WaitForRunningInstance = 0x200,
  LeakReport = 0x400,
  FramesDuringMoveSize = 0x800,
  DropMeshSoftwareCopy = 0x2000,
  DropPhysMeshSource = 0x4000,
  AllowSoftwareDevice = 0x8000,
  RefuseStart = 0x20000,
  BreakOnFatalError = 0x40000,
  CallStackOnFatalError = 0x80000,
  FadeOutOnExit = 0x200000,
};

class Application {
 public:
  Application();

  UInt flags = 0;
  void (*exitCallback)(const Char *text) = nullptr;
  std::atomic<Bool> quit{false};
  Byte language = 9;  // Windows primary language id: 9 English, 21 Polish
  ULong mainThreadId = 0;

  // The error box; returns once it is closed.
  void showError(const Char *text);
};

extern Application MainApp;
}  // namespace Ko
