#pragma once
// What the player should notice: the notification log with its popup queue, the guests'
// opinion messages that leave one at a time, and the resource bar along the bottom of the
// screen. Any part of the game posts to them; the popup's frame, drawing and clicks and the
// resource bar's drawing are the orchestration's (game/frame/notification_popup.cpp). The panel,
// the popup's look and the warehouse's counts belong to the windows; they are reached through
// the hooks at the end.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

class Character;

// What a notification is about, and so what a click on it does; saves keep these numbers.
namespace NotificationKind {
inline constexpr Ko::Int Plain = 0, QuickSave = 1, Research = 2, Delivery = 3, Journal = 4, QuestOffer = 5,
                         QuestStarted = 6, RecipeLearned = 7, LevelUp = 8, Place = 9, WatchedGuest = 10,
                         NewGuestType = 11, Visit = 12, Advert = 13, Unlocked = 14, Sickness = 15, BarFight = 16,
                         Letter = 18, LocationFound = 19, CannotStore = 21, Rubble = 22, FuelOut = 23,
                         ResourceStored = 24, Loan = 25, RecipeDiscovered = 26, Opinion = 27, NewPatron = 28,
                         LostPatron = 29, OfficeWorkers = 30, NewDay = 31, Tenant = 32, SkillRise = 33, Tip = 34;
}  // namespace NotificationKind

struct Notification {
  Ko::Int kind = NotificationKind::Delivery;
  Ko::Int flag = 0;
  Ko::CacheRef<Ko::Image> icon, picture;
  Ko::String text;
  Ko::UID sound;  // zero: none
  TulRef<TulObject> target;

  // The target's position while it is still the object it was; else the stored one.
  Ko::Vec position() const;
  void setPosition(const Ko::Vec &pos) { stored = pos; }

 private:
  Ko::Vec stored;
};

// The popup in the top-right corner: the entry it shows and for how long it has shown it. Its
// box slides in over the first second and out over the last; a click on it leads to what the
// entry is about.
struct NotificationPopup {
  static constexpr Ko::Flt DisplayTime = 7;
  static constexpr Ko::Flt RightMargin = 0.2f;
  Notification *current = nullptr;
  Ko::Flt shownTime = DisplayTime + 1;  // expired at the start
  Ko::CacheRef<Ko::Image> background, frame;

  Ko::Bool expired() const { return shownTime > DisplayTime; }
  // Its two images, from the game state's start.
  void loadImages();
  // The entry from now on, its sound played once.
  void show(Notification &entry);
  // Clicks on the shown box, from the notification pump: the push is used up.
  void update();
  // The box's width as it slides in and out: 0.8 at most.
  Ko::Flt width() const;
  void draw() const;
  // What a click on an entry of that kind does: the camera to the entry, the office, the recipe
  // chooser, the report's first page, the target outlined.
  static void open(Notification &entry);
};

struct NotificationLog {
  Ko::Memx<Notification> entries{32};
  Ko::Memc<Notification *> queue;  // waiting for the popup, the oldest first
  NotificationPopup popup;

  // The log, the queue and the popup emptied, for a new game.
  void clear();
};
extern NotificationLog notificationLog;

// A new log entry posted to the panel and queued for the popup. The image references are taken
// over.
Notification &addNotification(NotificationLog &log, const Ko::String &text, Ko::Int kind, Ko::CacheRef<Ko::Image> icon,
                               Ko::CacheRef<Ko::Image> picture, TulObject *target);
Notification &addNotification(const Ko::String &text, Ko::Int kind, Ko::CacheRef<Ko::Image> icon = {},
                               Ko::CacheRef<Ko::Image> picture = {}, TulObject *target = nullptr);
// A line for the notification panel alone, with no popup and no log entry.
void postPanelLine(const Ko::String &text, const Ko::CacheRef<Ko::Image> &icon, Ko::Int category, Ko::Int kind,
                   TulObject *target);
// The popup's frame: its own update, then the next queued entry once the shown one's time is up.
void pumpNotificationPopup();

// What a guest thinks of the tavern as it leaves.
struct OpinionMessage {
  Ko::String residentName, key;
  Ko::Flt shownTime = 0, alpha = 0;
  Ko::CacheRef<Ko::Image> portrait;
  Ko::String secondText;
};
inline Ko::Memc<OpinionMessage> opinionMessages;

// Fills the message from the guest (its resident's portrait when the resident is its own) and
// posts the key's text to the panel.
void setOpinionMessage(OpinionMessage &message, Character &guest, const Ko::String &key);
// The message's text posted to the panel (with the target), its resident's name and key, its
// time from the start.
void fillOpinionMessage(OpinionMessage &message, const Ko::String &resident, const Ko::String &key, TulObject *target);
// A new message at the end of the list from what a leaving guest hands over: its resident's
// portrait (null for none) and key, and the opinion's text key.
void postOpinionMessage(const Ko::Image *portrait, const Ko::String &resident, const Ko::String &key);
// Only the first message ages: it fades in and out over 0.6 s and leaves after 7 s.
void ageOpinionMessages();

struct ResourceBarEntry {
  Ko::CacheRef<Ko::Image> icon;
  Ko::Int count = 1;
  Ko::String amount;
  const Ko::TextStyle *style = nullptr;
};
inline Ko::Memc<ResourceBarEntry> resourceBar;
// The marked resources of the scenario, the last first, with the warehouse's amounts; drawn as a
// row of icons along the bottom of the screen when a display is up.
void drawResourceBar();

struct NotificationHooks {
  // The HUD's notification panel.
  void (*panelAdd)(const Ko::String &text, const Ko::CacheRef<Ko::Image> &icon, Ko::Int count, Ko::Int kind,
                   TulObject *target) = nullptr;
  // The warehouse window's count of the resource; empty: nothing counted. game/gui's warehouse
  // fills it; the tavern's recipes and the cleaning actions below it ask.
  Ko::Int (*warehouseAmount)(const Ko::String &resource) = nullptr;
};
KO_HOOKS(NotificationHooks, panelAdd, warehouseAmount)
inline NotificationHooks notificationHooks;
