// The developer's list of base resources and the object group tip.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/graphics/color.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/object_group_tip.h"

using namespace Ko;

void GUI_DevResources::create() {
  list.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::DevResources);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(BaseResources, icon), sizeof(CacheRef<Image>), 0.15f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(BaseResources, key), sizeof(String), 0.45f, String(u"Name")),
  };
  // The cell shows the name looked up for the key, not the key itself. The cast relies on the
  // list's rows being BaseResources.
  columns[1].member.textFunc = [](const void *row) {
    return resourceDisplayName(static_cast<const BaseResources *>(row)->key);
  };
  list.create().setColumns(columns, 2, false);
  list.elmHeight(0.1f);
  list.textSize(0.04f);
  list.selectMode = 2;
  get(u"", GO_REGION).add(list);
  hide();
}

void GUI_DevResources::refresh() {
  // The list lets go of its data before the rows it was bound to are cleared. The rows are then
  // filled with copies, last resource first.
  list.clearData(1);
  rows.clear();
  const ContentMap<BaseResources> &all = scenario.resources;
  for (Int i = all.count() - 1; i >= 0; --i) rows.New() = all[i];
  list.setData(rows);
}

// Fills out with one icon for each catalogue entry in the group, dropping what it held before;
// skipSpecial leaves out the locked ones.
void objectGroupTipIcons(const Vec2 &cursor, const String &group, Bool skipSpecial, Memc<ObjectGroupTipIcon> &out) {
  out.clear();
  const Memc<ObjectBase> &catalogue = scenario.furniture;
  for (Int i = catalogue.count() - 1; i >= 0; --i) {
    const ObjectBase &entry = catalogue[i];
    if (skipSpecial && entry.locked) continue;
    if (!entry.hasGroup(group)) continue;
    ObjectGroupTipIcon &t = out.New();
    // This points into scenario.furniture, so the result is good only as long as the catalogue
    // does not change.
    t.entry = &entry;
    t.icon = entry.icon;
  }
  // The squares need the final count, hence the second loop. Centres lie 0.2 apart and each square
  // is 0.2 wide, so neighbours touch.
  const Int n = out.count();
  for (Int j = 0; j < n; ++j) {
    const Vec2 centre(cursor.x - 0.1f * n + 0.2f * j, cursor.y - 0.2f);
    out[j].square = Rect(centre.x - 0.1f, centre.y - 0.1f, centre.x + 0.1f, centre.y + 0.1f);
  }
}

void drawObjectGroupTip(const Vec2 &cursor, const String &group, Bool skipSpecial) {
  Memc<ObjectGroupTipIcon> icons;
  objectGroupTipIcons(cursor, group, skipSpecial, icons);
  if (!icons.count()) return;
  // Looked up for each tip, not kept: the image cache may be emptied while the game runs on.
  CacheRef<Image> frame;
  acquireOptional(frame, AssetIds::Image::objectGroupTip_frame);
  for (const ObjectGroupTipIcon &t : icons) {
    // The frame goes first so the icon lies over it. If either image is missing, the other is
    // still drawn.
    if (frame.is()) frame->draw(Color(255, 255, 255, 200), Color(0, 0, 0, 0), t.square);
    if (t.icon.is()) t.icon->draw(t.square);
  }
}
