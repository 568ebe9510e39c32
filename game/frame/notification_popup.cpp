// The popup's frame, drawing and clicks, and the resource bar: what the log shows on screen.
#include "game/base/notifications.h"

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/sound/sound_record.h"
#include "game/base/mode.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/gui/game_gui.h"

using namespace Ko;

void NotificationPopup::loadImages() {
  background = AssetIds::Image::NotificationPopup;
  frame = AssetIds::Image::NotificationPopupFrame;
}

// Keeps only the address of the entry, which must therefore stay where it is while the popup shows
// it. The time restarts at 0, where width() is 0, so the popup slides in from nothing.
void NotificationPopup::show(Notification &entry) {
  current = &entry;
  shownTime = 0;
  if (entry.sound.valid()) SoundPlay(entry.sound, 1.0f);
}

// Grows to 0.8 during the first second and shrinks back during the last: 0.5 seconds after the
// start or before DisplayTime it is 0.4. Outside that span it is 0.
Flt NotificationPopup::width() const {
  const Flt t = shownTime;
  if (t <= 0) return 0;
  if (t < 1) return t * 0.8f;
  if (t > DisplayTime) return 0;
  if (t > DisplayTime - 1) return (DisplayTime - t) * 0.8f;
  return 0.8f;
}

void NotificationPopup::update() {
  // Clicks count only once the popup is partly out and until it is nearly gone; at 0.4 seconds it
  // is 0.32 wide.
  if (!current || shownTime <= 0.4f || shownTime >= DisplayTime - 0.4f || !Mouse.bp(MOUSE_LEFT)) return;
  const Flt w = D.half.x, h = D.half.y;
  const Vec2 &m = Mouse.position;
  if (m.x < w - 0.8f || m.x > w - 0.1f || m.y < h - 0.35f || m.y > h - 0.05f) return;
  open(*current);
  // Used up here, so that code reading the mouse later in the frame does not take the same click
  // for the world beneath.
  Mouse.eat(MOUSE_LEFT);
}

// Kinds without a case do nothing when clicked. The target may have gone since the entry was made,
// so it is fetched anew and tested before it flashes.
void NotificationPopup::open(Notification &entry) {
  switch (entry.kind) {
    case NotificationKind::Delivery:
    case NotificationKind::Place: gameCamera.moveTo(entry.position(), 0); break;
    case NotificationKind::Journal: setMode(ModeId::Office); break;
    case NotificationKind::RecipeLearned: GUI_SelectRecipe::showFromNotification(); break;
    case NotificationKind::LevelUp:
    case NotificationKind::WatchedGuest:
    case NotificationKind::NewGuestType:
    case NotificationKind::RecipeDiscovered:
      gameCamera.moveTo(entry.position(), 0);
      if (TulObject *target = entry.target.get()) target->flash = 3.0f;
      break;
    case NotificationKind::NewDay:
      if (gameWindow(GameWindowId::GUI_NewDayPage1).created) guiNewDayPage1.open();
      break;
    default: break;
  }
}

void NotificationPopup::draw() const {
  if (!current || shownTime <= 0 || shownTime >= DisplayTime || !D.created()) return;
  const Flt w = D.half.x, h = D.half.y, m = RightMargin;
  // f is the share of the full width that is out. At width 0.4 it is 0.5, and the background shows
  // only the right half of its image, from 0.5 to 1.
  const Flt width = this->width(), f = width / 0.8f;
  const Rect box(w - m - width, h - 0.6f, w - m, h + 0.2f);
  if (background.is()) background->drawPart(box, Rect(1 - f, 0, 1, 1));
  // Icon, picture and text have fixed places and are uncovered as the box widens. The clip must be
  // lifted before the frame is drawn, because the frame reaches past the box's left edge.
  D.clip(&box);
  auto fitted = [](const Image *image, const Vec2 &centre, Flt half) {
    // The height test also keeps the aspect ratio below from dividing by zero.
    if (!image || image->h() <= 0) return;
    const Rect square(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
    image->draw(Rect::fitAspect(square, Flt(image->w()) / Flt(image->h()), 0));
  };
  fitted(current->icon.get(), Vec2(w - 0.65f - m, h - 0.2f), 0.09f);
  fitted(current->picture.get(), Vec2(w - 0.6f - m, h - 0.25f), 0.075f);
  const Flt x = w - 0.3f - m;
  drawTextWrapped(Rect(x - 0.25f, h - 0.29f, x + 0.25f, h - 0.11f), current->text(), 2);
  D.clip(nullptr);
  if (frame.is()) {
    // Moves with f, so the frame travels along with the box's left edge.
    const Vec2 c(w - 0.78f * f - m, h - 0.2f);
    frame->draw(Rect(c.x - 0.225f, c.y - 0.225f, c.x + 0.225f, c.y + 0.225f));
  }
}

void pumpNotificationPopup() {
  NotificationLog &log = notificationLog;
  NotificationPopup &popup = log.popup;
  popup.shownTime += Flt(Time.step());
  // The entry on show gets its click before the next one can replace it.
  popup.update();
  if (!popup.expired() || !log.queue.count()) return;
  Notification *next = log.queue[0];
  // Only the queue's pointer goes; the entry itself stays in the log, where the popup goes on
  // reading it.
  log.queue.remove(0, true);
  popup.show(*next);
}

void setOpinionMessage(OpinionMessage &message, Character &guest, const String &key) {
  String name;
  Guest *g = asGuest(&guest);
  // Anyone who is not a guest with a valid resident leaves the message's portrait as it was and
  // passes on an empty name.
  if (const Resident *r = g ? g->validResident() : nullptr) {
    message.portrait = r->portrait;
    name = r->name;
  }
  fillOpinionMessage(message, name, key, &guest);
}

void drawResourceBar() {
  // Static because the bar's entries keep its address after this call returns.
  static const TextStyle style;
  resourceBar.clear();
  const ContentMap<BaseResources> &resources = scenario.resources;
  for (Int i = resources.count() - 1; i >= 0; --i) {
    const BaseResources &r = resources[i];
    if (!r.watched) continue;
    ResourceBarEntry &e = resourceBar.New();
    e.icon = r.icon;
    Int amount = notificationHooks.warehouseAmount ? notificationHooks.warehouseAmount(resources.key(i)) : 0;
    e.amount = String(amount);
    e.style = &style;
  }
  // The entries are already rebuilt at this point, so resourceBar is up to date even without a
  // display.
  if (!D.created()) return;
  Flt w = D.half.x, h = D.half.y;
  for (Int i = resourceBar.count() - 1; i >= 0; --i) {
    const ResourceBarEntry &e = resourceBar[i];
    Flt x = 0.15f * i - w;
    if (e.icon) e.icon->draw(Rect(x + 0.82f, 0.02f - h, x + 0.97f, 0.17f - h));
    e.style->drawText(x + 0.95f, 0.04f - h, e.amount());
  }
}
