#pragma once
// The zoomable and pannable view of the upgrade tree inside the upgrades window: wheel, keys and
// the middle button move it, a click selects the node under the cursor, and draw puts the
// nodes of the catalogue on the screen.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

struct Upgrade;

// What the view asks of the upgrades window; an empty hook is a window not there. The windows
// (game/gui's room windows fill these) lie above the tavern, so the view cannot call them.
struct UpgradeWindowHooks {
  // Shows the window with its "showAll" check box set so.
  void (*show)(Ko::Bool showAll) = nullptr;
  // The node clicked becomes the window's selected upgrade.
  void (*select)(Upgrade &upgrade) = nullptr;
};
KO_HOOKS(UpgradeWindowHooks, show, select)
inline UpgradeWindowHooks upgradeWindowHooks;

class UpgradeManager {
 public:
  virtual ~UpgradeManager() = default;

  // One frame of input, while the cursor is inside the window's "rect".
  virtual void update();
  // The window shown and the background loaded.
  virtual void open();
  // The tree, clipped by the caller to the window's "rect".
  virtual void draw();
  // Zoom and pan as the window opens.
  void reset();
  // The grid cell under a screen point.
  Ko::VecI2 cellAt(const Ko::Vec2 &screen) const;
  // The screen point at the centre of a cell's node.
  Ko::Vec2 nodeCentre(const Ko::VecI2 &cell) const;

  Ko::CacheRef<Ko::Image> background;
  Ko::Flt zoom = 0.1f;            // screen units per grid cell
  Ko::Vec2 pan;                   // in cells
  Ko::Vec2 centre{6.0f, 2.5f};    // puts the grid's centre at the screen point (0.6, 0.25)
  Ko::Byte showAll = 1;           // hidden and locked nodes drawn too
  Upgrade *selected = nullptr;    // the node last clicked
};

// Windows virtual-key codes of the view's keys.
enum UPGRADE_VIEW_KEY : Ko::Byte {
  UPGRADE_KEY_LEFT = 0x25,
  UPGRADE_KEY_UP = 0x26,
  UPGRADE_KEY_RIGHT = 0x27,
  UPGRADE_KEY_DOWN = 0x28,
  UPGRADE_KEY_NUMPAD3 = 0x63,
  UPGRADE_KEY_PLUS = 0xBB,   // the main block's plus
  UPGRADE_KEY_MINUS = 0xBD,  // the main block's minus
};

extern UpgradeManager upgradeManager;

// The content editor's node: the frame and the dim icon in white about (cell + offset) x zoom,
// whatever the flags.
void drawUpgradeNodeForEditor(const Upgrade &upgrade, const Ko::Vec2 &offset, Ko::Flt zoom);
