#pragma once
// The holder of every input device: creates, updates, clears, acquires and releases the
// keyboard, the mouse, the joypads and the touches in one place, and keeps the latest pushes of
// any device.
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class GuiObj;

enum INPUT_KIND : Byte {
  INPUT_NONE,
  INPUT_KEYBOARD = 1,  // index: the key
  INPUT_MOUSE = 2,     // index: the button
  INPUT_JOYPAD = 3,    // index: the button; extra: the joypad's position in the list
};

struct InputEntry {
  Byte kind = INPUT_NONE;
  Byte index = 0;
  Byte extra = 0;
};

// What touches need of the GUI: object kinds, the dragged touch, the mouse focus and the
// scrollable regions; null until the GUI registers (then "none"). The object under a point is
// GuiServices.objectAt, the keyboard's focus KeyboardGuiServices.
enum REGION_PART : Byte {
  REGION_CONTENT,     // an object inside the region's content
  REGION_SCROLL_X,    // part of the horizontal scroll bar
  REGION_SCROLL_Y,    // part of the vertical scroll bar
  REGION_VIEW,        // the region's own view
};
struct GuiInputLink {
  Byte (*objectKind)(const GuiObj *obj) = nullptr;  // GuiObjType
  UInt (*draggedTouch)() = nullptr;                 // id of the touch the GUI drags, 0 none
  void (*setMouseFocus)(GuiObj *obj) = nullptr;     // both mouse-focus objects
  GuiObj *(*regionOf)(GuiObj *obj) = nullptr;       // the scrollable region holding obj
  REGION_PART (*regionPart)(GuiObj *region, GuiObj *obj) = nullptr;
  // Moves a scroll bar at once (axis 0 horizontal, 1 vertical) by delta screen units.
  void (*scroll)(GuiObj *region, Int axis, Flt delta) = nullptr;
  // Lets a scroll bar keep sliding at that speed.
  void (*slide)(GuiObj *region, Int axis, Flt speed) = nullptr;

  Byte kind(const GuiObj *obj) const { return obj && objectKind ? objectKind(obj) : 0; }
  UInt dragged() const { return draggedTouch ? draggedTouch() : 0; }
  GuiObj *region(GuiObj *obj) const { return obj && regionOf ? regionOf(obj) : nullptr; }
  REGION_PART part(GuiObj *region, GuiObj *obj) const {
    return regionPart ? regionPart(region, obj) : REGION_CONTENT;
  }
};
inline GuiInputLink GuiInputServices;

class InputDevicesClass {
 public:
  // Starts the joystick layer, the keyboard, the mouse and the joypads; false when the joystick
  // layer can't start.
  Bool create();
  void del();
  void update();  // start of frame
  void clear();   // end of frame
  void acquire(Bool active);
  // Records a push as the latest input, at the application time.
  void addRecent(Byte kind, Byte index, Byte extra = 0);

  // The ring of the latest pushes, oldest first: i in 0..recentCount()-1.
  Int recentCount() const { return recent_count_; }
  const InputEntry &recent(Int i) const { return recent_inputs_[(recent_pos_ + 8 - recent_count_ + i) & 7]; }
  Dbl recentTime(Int i) const { return recent_times_[(recent_pos_ + 8 - recent_count_ + i) & 7]; }
  void clearRecent() { recent_pos_ = recent_count_ = 0; }

  Bool created() const { return created_; }

 private:
  Bool created_ = false;
  Byte recent_pos_ = 0;    // written next
  Byte recent_count_ = 0;  // at most 8
  Dbl recent_times_[8] = {};
  InputEntry recent_inputs_[8];
};
extern InputDevicesClass InputDevices;

// Fills the application's input hooks (create, update, clear, acquire, release, touches and
// joypad changes) with the input devices'.
void RegisterInputDevices();
}  // namespace Ko
