/*
 * Records game events in a log, queues pointers to the new entries for the popup, and passes each
 * text to the panel through a hook that may be unset. Opinion messages skip log and popup: they
 * reach the panel at once, then wait in their own list, where the front one ages.
 */
#include "game/base/notifications.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "game/base/lang_texts.h"

using namespace Ko;

NotificationLog notificationLog;

Vec Notification::position() const {
  if (TulObject *object = target.get()) return object->pos();
  return stored;
}

void NotificationLog::clear() {
  // The queue points into entries, so it and the popup's pointer are dropped before the entries
  // themselves go.
  queue.clear();
  // The popup keeps its images: they are loaded once, when the game state starts.
  popup.current = nullptr;
  popup.shownTime = NotificationPopup::DisplayTime + 1;
  entries.clear();
}

Notification &addNotification(NotificationLog &log, const String &text, Int kind, CacheRef<Image> icon,
                              CacheRef<Image> picture, TulObject *target) {
  // The queue keeps this entry's address, so the entry must stay in place while it waits.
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

void postPanelLine(const String &text, const CacheRef<Image> &icon, Int category, Int kind, TulObject *target) {
  if (notificationHooks.panelAdd) notificationHooks.panelAdd(text, icon, category, kind, target);
}

Notification &addNotification(const String &text, Int kind, CacheRef<Image> icon, CacheRef<Image> picture,
                              TulObject *target) {
  return addNotification(notificationLog, text, kind, icon, picture, target);
}

void fillOpinionMessage(OpinionMessage &message, const String &resident, const String &key, TulObject *target) {
  String text = langTexts.get(key, false);
  if (notificationHooks.panelAdd)
    notificationHooks.panelAdd(text, message.portrait, 2, NotificationKind::Opinion, target);
  message.shownTime = 0;
  message.residentName = resident;
  message.key = key;
}


void postOpinionMessage(const Image *portrait, const String &resident, const String &key) {
  OpinionMessage &m = opinionMessages.New();
  // Set before the fill, which hands message.portrait on to the panel.
  if (portrait) m.portrait.set(const_cast<Image *>(portrait));
  fillOpinionMessage(m, resident, key, nullptr);
}

void ageOpinionMessages() {
  if (!opinionMessages.count()) return;
  OpinionMessage &m = opinionMessages[0];
  m.shownTime += Flt(Time.step());
  Flt t = m.shownTime;
  if (t >= 7) {
    opinionMessages.remove(0, true);
    return;
  }
  // The lower of the two ramps wins: t = 0.3 and t = 6.7 both give 0.5, and from 0.6 to 6.4 the
  // message is fully opaque.
  m.alpha = std::min(std::clamp((7 - t) / 0.6f, 0.0f, 1.0f), std::clamp(t / 0.6f, 0.0f, 1.0f));
}
