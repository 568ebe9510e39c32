#pragma once
// What the base reads of the running program: the flags, language and main thread of the
// application, the fatal error's callback and box, the main thread's queued calls and the
// clipboard. The application object names the first ones as its own and fills the hooks when it
// is constructed; until then the base falls back to standard error and no clipboard.
#include <string>

#include "engine/core/call_queue.h"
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

struct ProgramLink {
  UInt flags = 0;       // AppFlag bits
  Byte language = 9;    // Windows primary language id: 9 English, 21 Polish
  ULong mainThreadId = 0;
  // First step of a fatal error.
  void (*exitCallback)(const Char *text) = nullptr;
  // The error box, after whatever the window needs first (leaving full screen); returns once
  // it is closed.
  void (*showError)(const Char *text) = nullptr;
  Bool (*clipboardGet)(std::u16string &text) = nullptr;
  Bool (*clipboardSet)(const Char *text) = nullptr;
};
constinit inline ProgramLink ProgramServices;

// Calls from any thread, run on the main thread at the start of its next frame.
CallQueue &MainCalls();
}  // namespace Ko
