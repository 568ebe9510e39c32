// The upgrades editor: the tree in a view that pans and zooms, the node under a click selected
// and moved, its texts and flags edited, the catalogue rebuilt and kept in ".upgrades" files.
#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/log.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/keyed_entries.h"
#include "game/content/scenario.h"
#include "game/editor/economy_editors.h"
#include "game/base/lang_texts.h"
#include "game/tavern/upgrade_catalogue.h"
#include "game/tavern/upgrade_manager.h"

using namespace Ko;

GUI_EditorUpgrades guiEditorUpgrades;

namespace {
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

// The zoom is a divisor in cellAt and in the panning, so its lower bound has to stay above zero.
// The offset is counted in cells.
constexpr Flt ZoomMin = 0.001f, ZoomMax = 0.5f, OffsetMax = 40;

// The viewport's callback receives no window, hence the global instance. The background comes
// first so that the nodes lie over it.
void DrawTree(Viewport &) {
  GUI_EditorUpgrades &w = guiEditorUpgrades;
  if (w.background) w.background->drawFullscreen(1, -1);
  for (Int i = scenario.upgrades.count() - 1; i >= 0; --i) drawUpgradeNodeForEditor(scenario.upgrades[i], w.offset, w.zoom);
}

Flt Clamp(Flt v, Flt lo, Flt hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

Bool saveUpgradesFile(File &f, const Map<String, Upgrade> &upgrades) { return saveKeyedEntries(upgrades, f); }

// Reads into a map of its own and assigns it to the caller's only at the end, so a failed read
// leaves the current upgrades as they were.
Bool loadUpgradesFile(File &f, Map<String, Upgrade> &upgrades) {
  Int count = -1;
  f.get(&count, 4);
  // The bytes left limit how many entries can follow: with 100 left and a least size of 10, a
  // count of 11 would be refused before a record is read.
  if (!f.ok || count < 0 || Long(count) > f.left() / KeyedEntryLeastBytes) {
    WriteLogLine(String(u"Upgrades file not read: its count does not fit"));
    return false;
  }
  Map<String, Upgrade> read;
  for (Int i = 0; i < count; ++i) {
    const String key = f.getStr();
    if (!f.ok) break;
    // A key that occurs twice returns the same record, and the later one is loaded over it.
    Upgrade &upgrade = *read.getOrCreate(key);
    upgrade.key = key;
    if (!upgrade.load(f)) {
      // Marks the file as failed, so the test after the loop covers both ways out of it.
      f.ok = false;
      break;
    }
  }
  if (!f.ok) {
    WriteLogLine(String(u"Upgrades file not read: a record does not read whole"));
    return false;
  }
  upgrades = read;
  return true;
}

void GUI_EditorUpgrades::create() {
  loadFile(AssetIds::Gui::EditorUpgrades);
  background = AssetIds::Image::upgrade_background;
  get(u"key", GO_TEXTLINE);
  get(u"nameS", GO_TEXTLINE);
  get(u"icon", GO_IMAGE);
  get(u"icon2", GO_IMAGE);
  get(u"pos2", GO_TEXT);
  get<TextLine>(u"name", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorUpgrades>(w).onName(); }, this);
  get<TextBox>(u"desc", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorUpgrades>(w).onDesc(); }, this);
  get<TextBox>(u"effect", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorUpgrades>(w).onEffect(); }, this);
  for (const Char *name : {u"blocked", u"locked", u"hidden"})
    get<CheckBox>(name, GO_CHECKBOX).func([](void *w) { Self<GUI_EditorUpgrades>(w).onFlags(); }, this);
  get<Button>(u"textFile", GO_BUTTON).func([](void *w) { Self<GUI_EditorUpgrades>(w).onTexts(); }, this);
  get<Button>(u"default_R", GO_BUTTON).func([](void *w) { Self<GUI_EditorUpgrades>(w).onDefault(); }, this);
  get<Button>(u"update", GO_BUTTON).func([](void *w) { Self<GUI_EditorUpgrades>(w).onUpdate(); }, this);
  get<Button>(u"sf", GO_BUTTON).func([](void *w) { Self<GUI_EditorUpgrades>(w).onSave(); }, this);
  get<Button>(u"lf", GO_BUTTON).func([](void *w) { Self<GUI_EditorUpgrades>(w).onLoad(); }, this);
  get<Viewport>(u"v", GO_VIEWPORT).drawFunc = DrawTree;
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorUpgrades::open() { get(u"", GO_WINDOW).show(); }

void GUI_EditorUpgrades::refresh() {
  if (!selected) return;
  const Upgrade &u = *selected;
  get<TextLine>(u"name", GO_TEXTLINE).set(u.name, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(u.key);
  get<TextBox>(u"desc", GO_TEXTBOX).set(u.desc);
  get<TextBox>(u"effect", GO_TEXTBOX).set(u.script);
  get<GuiImage>(u"icon", GO_IMAGE).image = u.icon2;
  get<GuiImage>(u"icon2", GO_IMAGE).image = u.icon;
  get<Text>(u"pos2", GO_TEXT).set(String(u"pos:") + u.cell.x + u", " + u.cell.y);
  get<CheckBox>(u"blocked", GO_CHECKBOX).set(u.blocked != 0, QUIET);
  get<CheckBox>(u"locked", GO_CHECKBOX).set(u.locked != 0, QUIET);
  get<CheckBox>(u"hidden", GO_CHECKBOX).set(u.hidden != 0, QUIET);
}

// Dividing by the zoom turns a screen position into cells, and subtracting the offset takes out
// the shift. At zoom 0.1 and offset 2, the position 0.52 becomes 5.2, then 3.2, and rounds to cell
// 3.
VecI2 GUI_EditorUpgrades::cellAt(const Vec2 &screen) const {
  return VecI2(Int(std::round(screen.x / zoom - offset.x)), Int(std::round(screen.y / zoom - offset.y)));
}

void GUI_EditorUpgrades::zoomBy(Flt wheel) {
  const Flt a = 0.1f * wheel;
  // Steps in and out cancel each other away from the limits: a wheel of 1 multiplies by 1.1, a
  // wheel of -1 by 1 / 1.1.
  zoom *= a >= 0 ? 1 + a : 1 / (1 - a);
  // A value that is no number also ends at the smallest zoom.
  if (!(zoom >= ZoomMin)) zoom = ZoomMin;
  if (zoom > ZoomMax) zoom = ZoomMax;
}

void GUI_EditorUpgrades::selectAt(const VecI2 &cell) {
  // The loop goes on after a match, so of several upgrades in one cell the lowest index stays
  // selected. An empty cell keeps the selection.
  for (Int i = scenario.upgrades.count() - 1; i >= 0; --i) {
    Upgrade &u = scenario.upgrades[i];
    if (u.cell.x != cell.x || u.cell.y != cell.y) continue;
    // Points into scenario.upgrades, so whatever rebuilds or replaces that map has to clear it.
    selected = &u;
    refresh();
  }
}

void GUI_EditorUpgrades::moveSelectedTo(const VecI2 &cell) {
  if (!selected) return;
  for (Int i = 0; i < scenario.upgrades.count(); ++i) {
    Upgrade &u = scenario.upgrades[i];
    // An upgrade already in the target cell trades places: with the selected one at 2, 3 and
    // another at 5, 3, the other goes to 2, 3 first.
    if (u.cell.x == cell.x && u.cell.y == cell.y) u.cell = selected->cell;
  }
  selected->cell = cell;
}

void GUI_EditorUpgrades::updateView() {
  if (GUI.litObject != &get(u"v", GO_VIEWPORT)) return;
  if (Mouse.wheel.y != 0) zoomBy(Mouse.wheel.y);
  // The closer the view, the fewer cells the same mouse movement covers.
  if (Mouse.b(2)) offset += Mouse.delta * (0.5f / zoom);
  // Taken after zooming and panning, so a click is matched against the changed view.
  const VecI2 cell = cellAt(Mouse.position);
  if (Mouse.br(0)) selectAt(cell);
  if (Mouse.br(1)) moveSelectedTo(cell);
  offset.x = Clamp(offset.x, -OffsetMax, OffsetMax);
  offset.y = Clamp(offset.y, -OffsetMax, OffsetMax);
}

void GUI_EditorUpgrades::onName() {
  if (!selected) return;
  selected->name = get<TextLine>(u"name", GO_TEXTLINE).text;
  refresh();
}

void GUI_EditorUpgrades::onDesc() {
  if (!selected) return;
  selected->desc = get<TextBox>(u"desc", GO_TEXTBOX).text;
  refresh();
}

void GUI_EditorUpgrades::onEffect() {
  if (!selected) return;
  selected->script = get<TextBox>(u"effect", GO_TEXTBOX).text;
  refresh();
}

void GUI_EditorUpgrades::onFlags() {
  if (!selected) return;
  selected->blocked = get<CheckBox>(u"blocked", GO_CHECKBOX).on ? 1 : 0;
  selected->locked = get<CheckBox>(u"locked", GO_CHECKBOX).on ? 1 : 0;
  selected->hidden = get<CheckBox>(u"hidden", GO_CHECKBOX).on ? 1 : 0;
  refresh();
}

void GUI_EditorUpgrades::onTexts() {
  for (Int i = scenario.upgrades.count() - 1; i >= 0; --i) {
    const Upgrade &u = scenario.upgrades[i];
    const String base = String(u"upgrades.") + scenario.upgrades.key(i);
    // An empty text is skipped and so does not overwrite a stored one. For the key "cellar" the
    // entries are "upgrades.cellar@Name" and "upgrades.cellar@Desc".
    if (u.name.is()) langTexts.set(base + u"@Name", u.name, false);
    if (u.desc.is()) langTexts.set(base + u"@Desc", u.desc, false);
  }
}

void GUI_EditorUpgrades::onDefault() {
  selected = nullptr;
  buildUpgradeCatalogue();
}

// Rebuilds the catalogue but carries over the cell and the three flags of each upgrade whose key
// is in both. Names, descriptions and scripts come from the new build.
void GUI_EditorUpgrades::onUpdate() {
  selected = nullptr;
  const Map<String, Upgrade> kept = scenario.upgrades;
  buildUpgradeCatalogue();
  for (Int i = 0; i < scenario.upgrades.count(); ++i) {
    const Upgrade *old = kept.find(scenario.upgrades.key(i));
    if (!old) continue;
    Upgrade &u = scenario.upgrades[i];
    u.cell = old->cell;
    u.blocked = old->blocked;
    u.locked = old->locked;
    u.hidden = old->hidden;
  }
}

namespace {
// The typed name with ".upgrades", "upgrades" for an empty one; empty when it would leave the
// working folder.
String UpgradesFileName(GuiObjs &w) {
  String name = w.get<TextLine>(u"nameS", GO_TEXTLINE).text;
  if (!name.is()) name = u"upgrades";
  if (!editorFileNameOk(name)) {
    WriteLogLine(String(u"Refused file name: \"") + name + u"\"");
    return String();
  }
  return name + u".upgrades";
}
}  // namespace

Bool GUI_EditorUpgrades::onSave() {
  const String path = UpgradesFileName(*this);
  if (!path.is()) return false;
  // Written to memory first, so a record that fails to save does not touch the file on disk.
  File f;
  f.writeMem();
  if (!saveUpgradesFile(f, scenario.upgrades)) return false;
  // Back to the start, because the copy reads from the current position.
  f.pos(0);
  if (CopyToSafe(f, path)) return true;
  WriteLogLine(String(u"Upgrades file not saved: ") + path);
  return false;
}

Bool GUI_EditorUpgrades::onLoad() {
  const String path = UpgradesFileName(*this);
  File f;
  if (!path.is() || !f.read(path)) return false;
  if (!loadUpgradesFile(f, scenario.upgrades)) return false;
  // The entry it pointed to has been replaced. After a failed load the map is unchanged and the
  // selection stays.
  selected = nullptr;
  return true;
}
