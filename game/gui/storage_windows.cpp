// What a storage object accepts: the storage list with its ticks and the fuller settings window.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/gui/game_gui.h"
#include "game/objects/game_object.h"
#include "game/tavern/storage.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// Like the callbacks below, closeWindowCallback receives the window as its argument, so the window
// must outlive its button.
void BindFrameClose(GuiObjs &window, const Char *frame) {
  Window &w = window.get<Window>(frame, GO_WINDOW);
  w.buttons[2].func(closeWindowCallback, &window);
  w.buttons[2].show();
}
}  // namespace

// The storage list -------------------------------------------------------------------------------

Storage *GUI_StorageList::part() const { return object ? object->storages.find(Part) : nullptr; }

void GUI_StorageList::create() {
  // Also resets object to null, so a freshly created window belongs to no storage until openFor is
  // called.
  release();
  loadFile(AssetIds::Gui::StorageList);
  BindFrameClose(*this, u"");
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"all", GO_BUTTON).func([](void *w) { static_cast<GUI_StorageList *>(w)->onAll(); }, this);
  // The first column reads image2, where fill puts the accepted or not accepted mark; the
  // resource's own icon comes second. The offsets are those of ListElm, so the rows must be of
  // that type.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.12f, String()),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.12f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.35f, String(u"Name")),
  };
  list.create().setColumns(columns, 3, true);
  get(u"m", GO_REGION).add(list);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  get(u"CloseWindow", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// Rebuilds the rows from the storage's allowed keys. It runs after every change made here, so the
// marks are computed afresh and never patched in place. Without an object or a storage part the
// list ends up empty.
void GUI_StorageList::fill() {
  // The list gives up its data before the rows behind it are cleared.
  list.clearData(1);
  rows.clear();
  if (Storage *s = part())
    for (Int i = 0; i < s->allowed.count(); ++i) {
      const String &key = s->allowed[i];
      const BaseResources *resource = findResource(key);
      // An allowed key that has no resource gets no row, so row numbers need not match indexes in
      // allowed. That is why the row carries its key for toggle to use.
      if (!resource) continue;
      ListElm &row = rows.New();
      row.text = resourceDisplayName(key);
      row.image = resource->icon;
      row.key = key;
      Bool accepted = false;
      // The search stops at the first match, as the flag is part of the loop condition.
      for (Int k = 0; k < s->accepted.count() && !accepted; ++k) accepted = s->accepted[k] == key;
      row.image2 = accepted ? AssetIds::Image::storage_accepted : AssetIds::Image::storage_notAccepted;
    }
  list.setData(rows);
}

// Flips one key between accepted and not accepted in the storage itself, then refills. There is no
// separate confirmation step.
void GUI_StorageList::toggle(const String &key) {
  Storage *s = part();
  if (!s) return;
  Int found = -1;
  // Looks from the end and stops at the first hit, so one call removes one entry; found stays -1
  // when the key is not accepted yet.
  for (Int k = s->accepted.count() - 1; k >= 0 && found < 0; --k)
    if (s->accepted[k] == key) found = k;
  if (found < 0) s->accepted.add(key);
  else s->accepted.remove(found, true);
  fill();
}

void GUI_StorageList::update() {
  // The separate close window is placed relative to the frame on each update, before any early
  // return, so it follows the frame even when nothing is clicked.
  GuiObj &frame = get(u"", GO_WINDOW);
  get(u"CloseWindow", GO_WINDOW).moveLeftTopTo(Vec2(frame.rect_.min.x + 0.66f, frame.rect_.max.y));
  if (!Mouse.br(MOUSE_LEFT) || GUI.litObject != &list) return;
  const ListElm *row = static_cast<const ListElm *>(list.visToData(list.indexAtScreen(Mouse.position)));
  // The key is copied before the call, because toggle ends in fill, which clears the row the key
  // came from.
  if (row) toggle(String(row->key));
}

// With 4 allowed and 1 accepted, the first press leaves none accepted and the second accepts the
// 4.
void GUI_StorageList::onAll() {
  Storage *s = part();
  if (!s) return;
  // Any accepted key clears the list, a single one as well as many.
  if (s->accepted.count()) s->accepted.clear();
  else s->accepted = s->allowed;
  fill();
}

// Works on the shared guiStorageList. The object is set first because fill reads it through part,
// and the rows are ready before the window shows.
void GUI_StorageList::openFor(GameObject &o) {
  guiStorageList.object = &o;
  guiStorageList.fill();
  guiStorageList.show();
}

// The list is cleared before its rows are freed, and object becomes null so that part finds
// nothing afterwards.
void GUI_StorageList::release() {
  list.clear();
  rows.freeAll();
  object = nullptr;
}

// The storage settings ---------------------------------------------------------------------------

void GUI_StorageSettings::create() {
  release();
  loadFile(AssetIds::Gui::StorageSettings);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(BaseResources, icon), sizeof(CacheRef<Image>), 0.12f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(BaseResources, key), sizeof(String), 0.45f, String(u"Name")),
  };
  // The column points at the raw key, but this function supplies the displayed name instead. It
  // must be set before the columns are handed to the lists below.
  columns[1].member.textFunc = [](const void *row) {
    return resourceDisplayName(static_cast<const BaseResources *>(row)->key);
  };
  // Index 0 holds the accepted resources and index 1 the remaining allowed ones. refresh, move and
  // store depend on this order.
  const Char *const regions[] = {u"res", u"ava"};
  for (Int i = 0; i < 2; ++i) {
    lists[i].create().setColumns(columns, 2, true);
    get(regions[i], GO_REGION).add(lists[i]);
    lists[i].elmHeight(0.12f);
    lists[i].textSize(0.05f);
  }
  // Nothing opens the window with an object, so these run only for whoever does.
  get<Button>(u"add", GO_BUTTON).func([](void *w) { static_cast<GUI_StorageSettings *>(w)->move(1, false); }, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { static_cast<GUI_StorageSettings *>(w)->move(0, false); }, this);
  get<Button>(u"addAll", GO_BUTTON).func([](void *w) { static_cast<GUI_StorageSettings *>(w)->move(1, true); }, this);
  get<Button>(u"removeAll", GO_BUTTON).func([](void *w) { static_cast<GUI_StorageSettings *>(w)->move(0, true); }, this);
  get<Button>(u"ok", GO_BUTTON).func([](void *w) { static_cast<GUI_StorageSettings *>(w)->store(); }, this);
  get<Button>(u"cancel", GO_BUTTON).func(closeWindowCallback, this);
  // The position in this array is the priority number kept in the storage: 0 is "None - Unactive",
  // 2 is "Normal" and 4 "Very High". Reordering the names would change the meaning of stored
  // values.
  static const Char *const priorities[] = {u"None - Unactive", u"Low", u"Normal", u"High", u"Very High"};
  ComboBox &prio = get<ComboBox>(u"prio", GO_COMBOBOX);
  prio.menu.setData(priorities, 5);
  prio.set(2, QUIET);
  prio.func(
      [](void *w) {
        auto &window = *static_cast<GUI_StorageSettings *>(w);
        // The priority reaches the storage as soon as it is picked, while the two lists are
        // written back only by store.
        if (Storage *s = window.part()) s->priority = window.get<ComboBox>(u"prio", GO_COMBOBOX).selected;
      },
      this);
  refresh();
  hide();
}

Storage *GUI_StorageSettings::part() const { return object ? object->storages.find(GUI_StorageList::Part) : nullptr; }

// Splits the storage's allowed resources into the two row sets, each found resource going to
// exactly one of them. The lists are detached from their data first and get it back once the rows
// are complete.
void GUI_StorageSettings::refresh() {
  for (_List &l : lists) l.clearData(1);
  rows[0].clear();
  if (Storage *s = part()) {
    rows[1].clear();
    for (Int i = 0; i < s->allowed.count(); ++i)
      if (const BaseResources *r = findResource(s->allowed[i])) {
        Bool accepted = false;
        for (Int k = 0; k < s->accepted.count() && !accepted; ++k) accepted = s->accepted[k] == s->allowed[i];
        rows[accepted ? 0 : 1].add(*r);
      }
    get<ComboBox>(u"prio", GO_COMBOBOX).set(s->priority, QUIET);
  }
  for (Int i = 0; i < 2; ++i) lists[i].setData(rows[i]);
}

// Moves one or all resources into rows[to], where to is 0 or 1 and the source is the other set.
// Only the window's own copies change; the storage is untouched until store runs.
void GUI_StorageSettings::move(Int to, Bool all) {
  Memc<BaseResources> &from = rows[1 - to];
  for (_List &l : lists) l.clearData(1);
  if (all) {
    for (Int i = 0; i < from.count(); ++i) rows[to].add(from[i]);
    from.clear();
  } else {
    const Int at = lists[1 - to].visToAbs(lists[1 - to].cursor);
    // A position outside the source, such as -1 or one in an empty list, moves nothing.
    if (at >= 0 && at < from.count()) {
      // Copies the row over before removing it, since from[at] is no longer that row afterwards.
      rows[to].add(from[at]);
      from.remove(at, true);
    }
  }
  for (Int i = 0; i < 2; ++i) lists[i].setData(rows[i]);
}

// Replaces the accepted keys with those of rows[0]. An accepted key that is not allowed, or has no
// resource, never reached the rows and is therefore dropped here.
void GUI_StorageSettings::store() {
  if (Storage *s = part()) {
    s->accepted.clear();
    for (Int i = 0; i < rows[0].count(); ++i) s->accepted.add(rows[0][i].key);
  }
  hide();
}

void GUI_StorageSettings::release() {
  for (_List &l : lists) l.clear();
  for (Memc<BaseResources> &r : rows) r.freeAll();
  object = nullptr;
}
