/*
 * Keeps the notification rows, draws them inside a scrolling region and carries out a row's action
 * when it is clicked. The kept entries are the full list; a refresh copies those that pass the
 * category mask into a second list and measures them, so drawing and clicking work on copies.
 * Drawing decides which row is hovered, and the later click check relies on that result. Saving
 * writes the mask and the kept entries, and loading rebuilds both lists. Posts go through the
 * panel window once it is created and straight to the list before that.
 */
#include "game/base/notification_messages.h"

#include <cmath>
#include <cstring>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/hook_list.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/region.h"
#include "engine/sound/sound.h"
#include "game/characters/guest.h"
#include "game/base/game_camera.h"
#include "game/base/game_helpers.h"
#include "game/base/game_lookups.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/base/quest_adventurer.h"

using namespace Ko;

NotificationMessages notificationMessages;

namespace {
// These tags are written into saved games, so changing either one makes existing saves fail to
// load.
const Char *const EntryTag = u"NotificationMessage";
const Char *const ListTag = u"NotificationMessages";
// Version, the shortest icon id, an empty text, the target id, the reserved bytes, kind,
// category and the shortest tag.
constexpr Long LeastEntry = 4 + 1 + 1 + 16 + 12 + 4 + 4 + 1;

// Each record ends in a tag, so a read that has drifted from the written layout is caught here
// instead of carrying shifted fields onward.
Bool ReadTag(File &f, const Char *tag) {
  String read;
  f.getStr(read);
  if (f.ok && read == String(tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}

// A loaded row's target is found again by its id.
void Relink(TulRef<TulObject> &ref) {
  // A reference that already resolves, or that never had a target, is left alone.
  if (ref.valid() || !ref.storedId().valid()) return;
  TulObject *found = findTulObjectById(ref.storedId());
  if (found && found->id() == ref.storedId()) ref.relink(found);
}
}  // namespace

Bool NotificationMessage::save(File &f) const {
  // The fields must stay in the order load reads them. Colour, hover and position are not written,
  // because refilter, layout and draw make them again.
  Int version = 1;
  f.put(&version, 4);
  f.putUID(iconId);
  f.putStr(text);
  UID id = target.storedId();
  f.put(&id, 16);
  f.put(reserved, 12);
  f.put(&actionKind, 4);
  f.put(&category, 4);
  f.putStr(EntryTag);
  return f.ok;
}

Bool NotificationMessage::load(File &f) {
  Int version = 0;
  f.get(&version, 4);
  // For another version the fields are not consumed, so the tag check runs against whatever
  // follows the version number.
  if (f.ok && version == 1) {
    // Only the id is read here; the list's load fetches the image after all entries are in.
    iconId = f.getUID();
    f.getStr(text);
    UID id;
    f.get(&id, 16);
    target.setId(id);
    f.get(reserved, 12);
    f.get(&actionKind, 4);
    f.get(&category, 4);
  }
  return f.ok && ReadTag(f, EntryTag);
}

// Kinds with a target relink it at the click, since the object may not have been found at load
// time. If it is still missing the click does nothing, except that a found location opens the map
// anyway.
void NotificationMessage::onClick() {
  Int mode = currentModeId();
  if (!currentMode || mode == ModeId::Conversation) return;
  switch (actionKind) {
    case NotificationKind::Delivery: gameCamera.moveTo(tavernState.origin, 0); break;
    case NotificationKind::Journal: guiSideMenu.onOffice(); break;
    case NotificationKind::QuestOffer:
      if (gameWindow(GameWindowId::GUI_QuestAdventurer).created) guiQuestAdventurer.openFromNotification();
      break;
    case NotificationKind::QuestStarted: {
      Relink(target);
      Guest *guest = asGuest(dynamic_cast<Character *>(target.get()));
      if (!guest || !guest->validResident() || !gameWindow(GameWindowId::GUI_QuestLog).created) break;
      // The quest the resident is on is the one whose adventurer it is.
      Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
      // The inner break leaves only the loop, and the one after it ends the case.
      for (Int i = quests.count() - 1; i >= 0; --i)
        if (quests[i].adventurer.get() == guest) {
          guiQuestLog.setQuest(&quests[i]);
          guiQuestLog.open();
          break;
        }
      break;
    }
    case NotificationKind::RecipeLearned: GUI_SelectRecipe::showFromNotification(); break;
    case NotificationKind::LevelUp:
    case NotificationKind::WatchedGuest:
    case NotificationKind::NewGuestType:
    case NotificationKind::Visit:
    case NotificationKind::CannotStore:
    case NotificationKind::FuelOut:
    case NotificationKind::RecipeDiscovered:
    case NotificationKind::Opinion:
    case NotificationKind::Tenant:
      Relink(target);
      if (TulObject *object = target.get()) {
        gameCamera.setFollowTarget(target, 1);
        object->flash = 3.0f;
      }
      break;
    case NotificationKind::Place:
      Relink(target);
      if (TulObject *object = target.get()) gameCamera.moveTo(object->pos(), 0);
      break;
    case NotificationKind::Unlocked: guiSideMenu.onMode(ModeId::Decorate, u"decorate"); break;
    case NotificationKind::LocationFound: {
      setMode(ModeId::Map);
      Relink(target);
      if (auto *place = dynamic_cast<Location *>(target.get())) {
        place->flash = 1.0f;
        modeMap.zoom = 1.5f;
        // The view is set after the mode change, so entering the map cannot overwrite it. The pan
        // is the negated position: a place at (0.4, -0.2) gives (-0.4, 0.2).
        modeMap.panX = -place->mapPos.x;
        modeMap.panY = -place->mapPos.y;
      }
      break;
    }
    case NotificationKind::OfficeWorkers: guiSideMenu.openOfficePage(2); break;
    case NotificationKind::NewDay: guiNewDayPage1.show(); break;
    case NotificationKind::SkillRise: guiSideMenu.openOfficePage(1); break;
    case NotificationKind::Tip: guiSideMenu.openOfficePage(3); break;
    default: break;
  }
}

NotificationMessages &NotificationMessages::setup() {
  GuiCustom::create(this);
  CacheRef<TextStyle> shared;
  acquireOptional(shared, AssetIds::TextStyle::notification_text);
  // The style is a copy, so the size and alignment set below do not reach other users of the
  // shared asset. Without the asset a default style gets the same two settings.
  if (shared.is()) style = *shared;
  style.size = Vec2(0.04f, 0.04f);
  style.align = Vec2(1, -1);
  textStyle = &style;
  return *this;
}

// The entries are kept, so they survive the window being created again. While textStyle is null,
// layout gives rows the least height and draw leaves out their text.
void NotificationMessages::release() {
  GuiObj::clear();
  textStyle = nullptr;
  style = TextStyle();
}

Region *NotificationMessages::region() const {
  GuiObj *p = parent();
  return p && p->kind == GO_REGION ? static_cast<Region *>(p) : nullptr;
}

void NotificationMessages::add(const String &text, const CacheRef<Image> &icon, Int category, Int actionKind,
                               TulObject *target) {
  while (entries.count() >= MaxKept) entries.remove(0, true);
  NotificationMessage &m = entries.New();
  // Assigning a fresh message puts every field at its default, whatever the new slot held.
  m = NotificationMessage();
  m.text = text;
  m.icon = icon;
  m.iconId = icon.is() ? icon.id() : UID();
  m.category = category;
  m.actionKind = actionKind;
  m.target.set(target);
  refresh();
}

void NotificationMessages::removeAll() {
  entries.clear();
  refresh();
}

void NotificationMessages::refresh() {
  refilter();
  layout();
}

void NotificationMessages::refilter() {
  visibleRows.clear();
  for (Int i = 0; i < entries.count(); ++i) {
    const NotificationMessage &e = entries[i];
    // Category 3 tests bit 8, so a mask of 31 passes categories 0 to 4. The & 31 keeps the shift
    // inside the width of an Int.
    if (!(categoryMask & (1 << (e.category & 31)))) continue;
    NotificationMessage &row = visibleRows.New();
    row = e;
    // The shade follows the position among all entries, not among the visible ones.
    row.rowColor = (i & 1) ? Color(107, 65, 46, 255) : Color(85, 47, 32, 255);
  }
}

void NotificationMessages::layout() {
  Region *r = region();
  const Flt client = r ? r->clientRect().w() : textWidth;
  // These are the margins draw leaves beside the text, so the text wraps into the number of lines
  // measured here.
  Flt width = client > 0 ? client - TextMargin - IconColumn : 0;
  if (width < 0) width = 0;
  Flt top = 0;
  for (Int i = 0; i < visibleRows.count(); ++i) {
    NotificationMessage &row = visibleRows[i];
    Flt height = LeastRowHeight;
    if (row.text.is() && textStyle) {
      Flt lines = Flt(textStyle->lineCount(row.text(), width, 1)) * textStyle->lineHeight();
      if (lines > height) height = lines;
    }
    row.rowHeight = height;
    row.rowTop = top;
    row.rowBottom = top + height;
    top += height;
  }
  contentHeight = top;
  if (r) {
    const Vec2 size(0, top);
    r->setContentSize(&size);
  }
}

void NotificationMessages::draw(const GuiContext &ctx) {
  Region *r = region();
  if (!visible || !ctx.visible || !r) return;
  D.clip(&ctx.clip);
  const Flt scroll = r->area.vertical.offset, band = r->clientRect().h();
  const Flt left = ctx.offset.x, top = ctx.offset.y, right = left + r->clientRect().w();
  const Flt t = Flt(Time.gameTime());
  for (Int i = 0; i < visibleRows.count(); ++i) {
    NotificationMessage &row = visibleRows[i];
    // Hover must be cleared on rows outside the scrolled band, or a click could still act on a row
    // that has scrolled away.
    if (row.rowBottom < scroll || row.rowTop > scroll + band) {
      row.hovered = 0;
      continue;
    }
    // Row positions grow downward while screen y grows upward. With an offset of 0.5, a row at 0.2
    // of height 0.1 spans 0.2 to 0.3 on screen.
    const Flt y1 = top - row.rowTop, y0 = y1 - row.rowHeight;
    const Rect box(left + IconColumn, y0, right, y1);
    const Vec2 &m = Mouse.position;
    row.hovered = m.x >= box.min.x && m.x <= box.max.x && m.y >= box.min.y && m.y <= box.max.y;
    // The sine keeps the alpha between 50 and 150, which fits a Byte.
    const Int pulse = Int(std::sin(10 * t) * 50 + 100);
    box.draw(row.hovered ? Color(160, 120, 100, Byte(pulse)) : row.rowColor);
    if (row.icon.is() && row.icon->h() > 0) {
      const Rect square(left, y1 - IconColumn, left + IconColumn, y1);
      row.icon->draw(Rect::fitAspect(square, Flt(row.icon->w()) / Flt(row.icon->h()), 0));
    }
    if (textStyle && row.text.is())
      textStyle->drawWrapped(Rect(box.min.x + TextMargin, box.min.y, box.max.x, box.max.y), row.text(), 1);
  }
}

void NotificationMessages::update() {
  if (!Mouse.bp(0)) return;
  for (Int i = visibleRows.count() - 1; i >= 0; --i)
    if (visibleRows[i].hovered) visibleRows[i].onClick();
  // The press is used up whether or not a row was hit.
  Mouse.eat(0);
}

Bool NotificationMessages::save(File &f) const {
  Int version = 1;
  f.put(&version, 4);
  f.put(&categoryMask, 4);
  f.putUInt(UInt(entries.count()));
  for (Int i = 0; i < entries.count(); ++i) entries[i].save(f);
  f.putStr(ListTag);
  return f.ok;
}

Bool NotificationMessages::load(File &f) {
  // A loaded game never shows the rows of the one before.
  entries.clear();
  Int version = 0;
  f.get(&version, 4);
  Bool failed = !f.ok;
  if (!failed && version == 1) {
    f.get(&categoryMask, 4);
    UInt n = 0;
    f.getUInt(n);
    // The count is checked before any entry is made, so a damaged one cannot fill memory.
    // LeastEntry adds up to 43 bytes: with 430 left, 10 entries pass and 11 fail.
    if (!f.ok || Long(n) > f.left() / LeastEntry) {
      LogWarning(String(u"The notification list counts more entries than its record holds"));
      failed = true;
    }
    for (UInt i = 0; i < n && !failed; ++i) {
      NotificationMessage &m = entries.New();
      m = NotificationMessage();
      if (!m.load(f)) failed = true;
    }
    if (failed) entries.clear();
    for (Int i = 0; i < entries.count(); ++i) {
      Relink(entries[i].target);
      // An icon the archive lacks is logged and the row shows none.
      if (entries[i].iconId.valid() && !acquireOptional(entries[i].icon, entries[i].iconId))
        LogWarning(String(u"A notification's icon is missing: ") + entries[i].iconId.toHex());
    }
  }
  Bool ok = !failed && f.ok && ReadTag(f, ListTag);
  if (!ok) entries.clear();
  // Runs after a failure too, so the visible copies never outlast the entries they came from.
  refresh();
  return ok;
}

void postToNotificationPanel(const String &text, const CacheRef<Image> &icon, Int category, Int actionKind,
                             TulObject *target) {
  if (gameWindow(GameWindowId::GUI_Notifications).created)
    guiNotifications.add(text, icon, category, actionKind, target);
  else
    notificationMessages.add(text, icon, category, actionKind, target);
}

void refreshNotificationPanel() {
  notificationMessages.refresh();
  // Starting at -1, an open panel slides in again at 2 per second and arrives after half a second;
  // a collapsed one goes straight to its resting -0.8.
  if (gameWindow(GameWindowId::GUI_Notifications).created) guiNotifications.slideOffset = -1.0f;
}

void postMainMessage(const String &text, Image *icon) {
  CacheRef<Image> held;
  held.set(icon);
  postToNotificationPanel(text, held, 0, NotificationKind::Plain, nullptr);
}

// Only empty hooks are filled, so a second call changes nothing and a handler set earlier stays.
void wireNotificationMessages() {
  if (!notificationHooks.panelAdd) notificationHooks.panelAdd = postToNotificationPanel;
  if (!gameGui.updateNotificationMessages) gameGui.updateNotificationMessages = [] { notificationMessages.update(); };
  if (!gameGui.notificationPanelOpen)
    gameGui.notificationPanelOpen = [] {
      return gameWindow(GameWindowId::GUI_Notifications).created && !guiNotifications.collapsed;
    };
}
