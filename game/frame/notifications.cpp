/*
 * Keeps the notification log and passes its entries to the panel and the popup. addNotification
 * stores an entry, tells the panel and queues a pointer to it; pumpNotificationPopup, meant to run
 * once a frame, shows the queued entries one after another. Opinion messages take a separate path
 * through opinionMessages, where ageOpinionMessages times and fades them. Calls to the panel, the
 * sound and the warehouse go through notificationHooks, and each hook is tested first, so an unset
 * one is skipped.
 */
#include "game/frame/notifications.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "game/content/scenario.h"
#include "game/frame/lang_texts.h"

using namespace Ko;

NotificationLog notificationLog;

Vec Notification::position() const {
  // A living target is followed to where it is now; the stored place serves once it has gone.
  if (TulObject *object = target.get()) return object->pos();
  return stored;
}

void NotificationLog::clear() {
  // The queue and the popup point into entries, so they let go before the entries are destroyed.
  queue.clear();
  popup = NotificationPopup();
  entries.clear();
}

// The queue keeps the entry's address, so entries must not move its elements when it grows. The
// caller may still fill in the returned entry, for example its sound, because the popup reads it
// only when its turn comes.
Notification &addNotification(NotificationLog &log, const String &text, Int kind, CacheRef<Image> icon,
                              CacheRef<Image> picture, TulObject *target) {
  Notification &n = log.entries.New();
  n.icon = icon;
  n.picture = picture;
  n.text = text;
  n.kind = kind;
  n.target.set(target);
  if (notificationHooks.panelAdd) notificationHooks.panelAdd(text, n.icon, 1, kind, target);
  // Every entry gets its turn in the popup.
  log.queue.add(&n);
  return n;
}

Notification &addNotification(const String &text, Int kind, CacheRef<Image> icon, CacheRef<Image> picture,
                              TulObject *target) {
  return addNotification(notificationLog, text, kind, icon, picture, target);
}

void pumpNotificationPopup() {
  NotificationLog &log = notificationLog;
  NotificationPopup &popup = log.popup;
  popup.shownTime += Flt(Time.step());
  if (notificationHooks.updatePopup) notificationHooks.updatePopup();
  if (!popup.expired() || !log.queue.count()) return;
  // Taken before the removal, which drops only the queue's pointer. The sound belongs to the
  // moment of showing, so entries added together are not heard all at once.
  popup.current = log.queue[0];
  popup.shownTime = 0;
  log.queue.remove(0, true);
  if (popup.current->sound.valid() && notificationHooks.playSound) notificationHooks.playSound(popup.current->sound);
}

namespace {
// Hands message.portrait to the panel, so callers must set the portrait first.
void FillOpinion(OpinionMessage &message, const String &resident, const String &key, TulObject *target) {
  String text = langTexts.get(key, false);
  if (notificationHooks.panelAdd) notificationHooks.panelAdd(text, message.portrait, 2, 27, target);
  message.shownTime = 0;
  message.residentName = resident;
  message.key = key;
}
}  // namespace

void setOpinionMessage(OpinionMessage &message, Character &guest, const String &key) {
  CacheRef<Image> portrait;
  String name;
  if (notificationHooks.guestResident && notificationHooks.guestResident(guest, portrait, name))
    message.portrait = portrait;
  FillOpinion(message, name, key, &guest);
}

void postOpinionMessage(const Image *portrait, const String &resident, const String &key) {
  OpinionMessage &m = opinionMessages.New();
  // Without a portrait the new message keeps its empty reference; the cast is there because set
  // takes a non-const image.
  if (portrait) m.portrait.set(const_cast<Image *>(portrait));
  FillOpinion(m, resident, key, nullptr);
}

void ageOpinionMessages() {
  if (!opinionMessages.count()) return;
  // Only the first message ages; those behind it wait with their time at 0 until it is removed
  // after 7 seconds.
  OpinionMessage &m = opinionMessages[0];
  m.shownTime += Flt(Time.step());
  Flt t = m.shownTime;
  if (t >= 7) {
    opinionMessages.remove(0, true);
    return;
  }
  // The smaller of fade-in and fade-out: 0.5 at 0.3 and at 6.7 seconds, and 1 between 0.6 and 6.4.
  m.alpha = std::min(std::clamp((7 - t) / 0.6f, 0.0f, 1.0f), std::clamp(t / 0.6f, 0.0f, 1.0f));
}

void drawResourceBar() {
  static const TextStyle style;
  resourceBar.clear();
  const ContentMap<BaseResources> &resources = scenario.resources;
  // Runs backwards, so the last watched resource becomes entry 0 and stands leftmost.
  for (Int i = resources.count() - 1; i >= 0; --i) {
    const BaseResources &r = resources[i];
    if (!r.watched) continue;
    ResourceBarEntry &e = resourceBar.New();
    e.icon = r.icon;
    Int amount = notificationHooks.warehouseAmount ? notificationHooks.warehouseAmount(resources.key(i)) : 0;
    e.amount = String(amount);
    e.style = &style;
  }
  if (!D.created()) return;
  Flt w = D.half.x, h = D.half.y;
  for (Int i = resourceBar.count() - 1; i >= 0; --i) {
    const ResourceBarEntry &e = resourceBar[i];
    // Entries stand 0.15 apart: entry 2 has its icon from 1.12 to 1.27 right of the screen's left
    // edge.
    Flt x = 0.15f * i - w;
    if (e.icon) e.icon->draw(Rect(x + 0.82f, 0.02f - h, x + 0.97f, 0.17f - h));
    e.style->drawText(x + 0.95f, 0.04f - h, e.amount());
  }
}
