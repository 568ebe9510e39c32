#pragma once
// The notification list: every passing message of the game as a row with an icon and a wrapped
// text, the last 201 kept, filtered by category and saved with the tavern state.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "game/base/notifications.h"
#include "game/base/tul_object.h"

struct NotificationMessage {
  Ko::Flt iconSize = 0.1f;
  Ko::CacheRef<Ko::Image> icon;
  Ko::UID iconId;  // kept for the save; zero when none
  Ko::String text;
  TulRef<TulObject> target;
  Ko::Byte reserved[12] = {};
  Ko::Int actionKind = 0;
  Ko::Color rowColor;
  Ko::Flt rowHeight = 0, rowTop = 0, rowBottom = 0;
  Ko::Int category = 0;
  Ko::Byte hovered = 0;

  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // What a click on the row does, by its action kind and the current mode.
  void onClick();
};

namespace Ko {
class Region;
}

// The list control: a custom object that draws its rows inside the panel's "list" region.
class NotificationMessages : public Ko::GuiCustom {
 public:
  static constexpr Ko::Int MaxKept = 201;
  static constexpr Ko::Flt TextMargin = 0.01f, IconColumn = 0.1f, LeastRowHeight = 0.11f;

  Ko::Memb<NotificationMessage> visibleRows{32};
  Ko::Memb<NotificationMessage> entries{32};  // oldest first
  Ko::Int categoryMask = 0;
  Ko::TextStyle style;
  const Ko::TextStyle *textStyle = nullptr;  // the rows' wrapping; none: one line each
  Ko::Flt textWidth = 0;                       // outside a region; inside one its client width
  Ko::Flt contentHeight = 0;                   // the rows' total height after layout

  // The oldest dropped beyond 201 entries; the target's current id kept with it.
  // The control and its text style, ready to go into "list".
  NotificationMessages &setup();
  // Out of its region, and its text style's font let go: the window it lay in is gone.
  void release();
  // The region it lies in; null outside one.
  Ko::Region *region() const;
  void add(const Ko::String &text, const Ko::CacheRef<Ko::Image> &icon, Ko::Int category, Ko::Int actionKind,
           TulObject *target);
  void removeAll();
  void refresh();
  void refilter();
  void layout();
  // Left push of this frame: the hovered visible rows clicked, the last first; the button eaten.
  void update();
  void update(const Ko::GuiContext &) override {}
  // The rows meeting the region's view, with the hovered ones lit and marked.
  void draw(const Ko::GuiContext &ctx) override;

  using Ko::GuiCustom::load;
  Ko::Bool save(Ko::File &f) const override;
  // A failed entry, a cut record or a count beyond the bytes left empties the list and fails.
  Ko::Bool load(Ko::File &f);
};
extern NotificationMessages notificationMessages;

// The panel's entry point: onto the panel once its window is made, else into the list alone.
void postToNotificationPanel(const Ko::String &text, const Ko::CacheRef<Ko::Image> &icon, Ko::Int category,
                             Ko::Int actionKind, TulObject *target);
// A script's line outside a conversation: a row of the panel's first filter.
void postMainMessage(const Ko::String &text, Ko::Image *icon);
// The tavern record's notification block and the panel's entry point, given to their hooks.
void wireNotificationMessages();
// Every game start slides the panel in again from the screen's edge.
void refreshNotificationPanel();
