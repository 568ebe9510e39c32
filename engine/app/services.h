#pragma once
// What the start-up, the frame, the message procedure and the shut-down call of the subsystems
// above them: the game, physics, the renderer, the GUI, input and the asset caches. Each
// subsystem fills its hooks when it is built; a null hook is not called.
#include "engine/core/types.h"
#include "engine/math/vec.h"

namespace Ko {
class GuiObj;

// The game's own steps of the start-up and the shut-down.
struct GameLink {
  // Before the single-instance check and the window: flags, the display mode, the project.
  void (*initPre)() = nullptr;
  // Last step of the start-up; its result is the start-up's (false ends the program).
  Bool (*init)() = nullptr;
  // After the last state's shut.
  void (*shut)() = nullptr;
  // The default state's draw (clears the screen and draws the world).
  void (*defaultDraw)() = nullptr;
};
inline GameLink GameServices;

struct PhysicsLink {
  // Starts the next simulation step when one is due and the last one has finished; never waits.
  void (*step)() = nullptr;
  // Finishes a running step and releases physics (after the "Object" cache is freed).
  void (*del)() = nullptr;
};
inline PhysicsLink PhysicsServices;

struct RendererLink {
  // Once per frame: once a second turns the counters into per-second values.
  void (*updateStatistics)() = nullptr;
  // The renderer measures how long the GPU takes.
  Bool (*gpuTiming)() = nullptr;
  // Before the state's draw: binds the main targets and the view; what it binds is held until
  // endDraw.
  void (*beginDraw)() = nullptr;
  // After the state's draw: drops the reference to the frame's final target.
  void (*cleanup)() = nullptr;
  void (*endDraw)() = nullptr;
  // With GPU timing: one more frame drawn, and the seconds spent presenting it.
  void (*countFrame)(Flt gpu_wait) = nullptr;
};
inline RendererLink RendererServices;

struct GuiLink {
  // The object under a point in screen coordinates.
  GuiObj *(*objectAt)(const Vec2 &pos) = nullptr;
  // Over the finished frame.
  void (*drawDragImage)() = nullptr;
};
inline GuiLink GuiServices;

// Keyboard, mouse, touches and joypads.
struct InputLink {
  Bool (*create)() = nullptr;  // false is a fatal error
  void (*del)() = nullptr;
  void (*update)() = nullptr;   // first in the frame
  void (*clear)() = nullptr;    // last in the frame: the per-frame state bits
  void (*acquire)(Bool active) = nullptr;
  void (*readLayout)() = nullptr;
  void (*windowCreated)() = nullptr;
  void (*windowDeleted)() = nullptr;
  void (*drawCursor)() = nullptr;     // the software cursor, over the frame
  void (*refreshCursor)() = nullptr;  // re-applies the cursor after a screen change

  // From the message procedure. Keys by their USB HID usage; mouse positions in client pixels,
  // movement y up; buttons 0 left, 1 right, 2 middle, 3 and 4 the side buttons; wheel in
  // notches, y up; touches 0..1 over the window.
  void (*keyPush)(Int code, Bool repeat) = nullptr;
  void (*keyRelease)(Int code) = nullptr;
  void (*text)(const Char *text) = nullptr;
  void (*composition)(const Char *text, Int cursor, Int selection_length) = nullptr;
  void (*mouseMove)(Int x, Int y, Int dx, Int dy) = nullptr;
  void (*mouseButton)(Int button, Bool down) = nullptr;
  void (*mouseWheel)(Flt x, Flt y) = nullptr;
  enum TOUCH : Byte { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP };
  void (*touch)(TOUCH kind, ULong id, Flt x, Flt y, Flt dx, Flt dy, Flt pressure) = nullptr;
  void (*joypadsChanged)() = nullptr;
};
inline InputLink InputServices;

// Services of the lower subsystems that the start-up and the shut-down run once.
struct StartupLink {
  void (*colorTables)() = nullptr;  // sRGB and colour conversion
};
inline StartupLink StartupServices;

// The asset caches the frame and the shut-down reach, by name: "Environment", "Object", "Mesh",
// "PhysBody", "Water Material", "Material", "Gui Skin", "Panel", "Panel Image", "Text Style",
// "Font", "ImageAtlas", "Image" (their delayed unloads run every frame, in this order), and
// "Enum", "Skeleton", "Animation". False for any other name.
Bool SetCacheHooks(const Char *name, void (*update)(), void (*free)());
// The delayed unloads, in the frame's order.
void UpdateCaches();
// Frees one cache at shut-down.
void FreeCache(const Char *name);
}  // namespace Ko
