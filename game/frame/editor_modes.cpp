// The editor modes around the editor's windows: the story graph, the 3D world with its portals,
// the scenario's settings, the data editors and the editor's entry mode.
#include <algorithm>

#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "engine/math/geometry.h"
#include "engine/math/solids.h"
#include "engine/sound/music.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/editor/editor_conversation.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_support.h"
#include "game/editor/editor_windows.h"
#include "game/editor/editor_world.h"
#include "game/editor/editor_state.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/modes.h"

using namespace Ko;

namespace {
// Both are distances on the screen, compared with the mouse after toScreen, so zooming the graph
// does not change how near the pointer must come.
constexpr Flt NodeReach = 0.05f, TextReach = 0.1f;

// A negative step gives the reciprocal of the positive one, so equal turns of the wheel cancel:
// 0.1 gives 1.1, -0.1 gives 1 / 1.1, and the factor stays above zero.
Flt ZoomStep(Flt a) { return a >= 0 ? 1 + a : 1 / (1 - a); }
// The desktop counts as free because it lies behind the windows; any other object under the wheel
// keeps it for its own scrolling.
Bool WheelFree() { return !GUI.wheelObject || GUI.wheelObject == static_cast<GuiObj *>(GUI.desktop); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The story graph.

Vec2 Mode_EditorStory::mouseToGraph() const {
  // The zoom is divided out before the pan is taken off, so the pan is in graph units: a mouse x
  // of 0.4 at zoom 2 with panX 0.1 gives 0.1.
  return Vec2(Mouse.position.x / zoom - panX, Mouse.position.y / zoom - panY);
}

void Mode_EditorStory::enter() {
  modeId = ModeId::EditorStory;
  editorEnter();
  // Looked up by key only after editorEnter, which may have assigned the pending copy over the
  // scenario and left the old pointer stale.
  editorState.conversation = scenario.conversations.find(editorState.conversationKey);
  editorState.lineKey.free();
  rebuildConversationEditor();
  refreshConversationEditor();
  showEditorModeBar(true);
}

void Mode_EditorStory::leave() {
  dragged = nullptr;
  hideWindowByName(u"GUI_EditorConversation");
}

// Gives each node reachable from start a level, its link depth on the path that reached it first,
// and a slot within that level. A negative level marks a node not yet placed.
void Mode_EditorStory::place(const String &start, Int level) {
  // Depth first without recursion, so a long chain of lines cannot exhaust the stack; a node is
  // placed once, so a conversation that loops back ends.
  struct Step {
    String key;
    Int level;
  };
  Memc<Step> stack;
  stack.add(Step{start, level});
  while (stack.count()) {
    // Copied before removeLast, since the adds below reuse the stack's memory.
    Step step = stack.last();
    stack.removeLast();
    // The call creates a missing node, so a link to a key without a line still gets a place in the
    // graph.
    StoryNode &node = *nodes(step.key);
    node.key = step.key;
    if (node.level >= 0) continue;
    node.level = step.level;
    Int &n = *levelCounts(step.level);
    // The slot count runs across and the level runs down the other axis: the third node placed on
    // level 2 lands at (0.2, 0.2).
    node.layout = Vec2(Flt(n) * 0.1f, Flt(step.level) * 0.1f);
    ++n;
    // Pushed first to last, so the last link is laid out first.
    for (const String &link : node.links)
      if (link.is()) stack.add(Step{link, step.level + 1});
  }
}

// Rebuilds the nodes from the selected conversation, places them from its start line, then writes
// back to the lines which ones were reached. The nodes hold copies, so a changed line shows in the
// graph only after another call.
void Mode_EditorStory::refreshFromStory() {
  nodes.clear();
  levelCounts.clear();
  // It points into nodes, which were just cleared.
  dragged = nullptr;
  Conversation *talk = editorState.conversation;
  if (!talk) return;
  for (Int i = talk->lines.count() - 1; i >= 0; --i) {
    const DialogueLine &line = talk->lines[i];
    const String &key = talk->lines.key(i);
    StoryNode &node = *nodes(key);
    node.key = key;
    node.name = line.displayedName;
    node.text = line.text;
    node.links = line.answers;
  }
  // Without a start line nothing is placed, and each line ends up marked unreachable.
  if (talk->startLineKey.is()) place(talk->startLineKey, 0);
  for (Int i = nodes.count() - 1; i >= 0; --i) {
    const StoryNode &node = nodes[i];
    DialogueLine *line = talk->lines.find(node.key);
    // Such a node came from a link to a key the conversation lacks. The line is added here so that
    // the link has a target to edit; the loop runs over nodes, so growing the lines does not
    // disturb it.
    if (!line) {
      line = talk->lines(node.key);
      line->key = node.key;
    }
    line->reachable = node.level >= 0;
  }
}

void Mode_EditorStory::update() {
  if (graphShown) {
    if (Mouse.wheel.y != 0 && WheelFree()) zoom *= ZoomStep(Mouse.wheel.y * 0.1f);
    zoom = std::clamp(zoom, 0.5f, 8.5f);
    if (Mouse.b(MOUSE_MIDDLE)) {
      panX += Mouse.delta.x;
      panY += Mouse.delta.y;
    }
    // The pan limit grows with the zoom: at zoom 1 and a half width of 1.6 it is 4.64, at zoom 2
    // it is 9.28.
    Flt maxX = 2.9f * zoom * D.half.x, maxY = 2.9f * zoom * D.half.y;
    panX = std::clamp(panX, -maxX, maxX);
    panY = std::clamp(panY, -maxY, maxY);
  }
  guiEditorConversation.mouseCheck();
  // A press on the menu's own list must leave it open, or the choice would vanish under the click.
  if ((Mouse.b(MOUSE_LEFT) || Mouse.b(MOUSE_RIGHT) || Mouse.b(MOUSE_MIDDLE)) && !editorContextMenu.overList())
    editorContextMenu.hide();

  if (Mouse.bp(MOUSE_RIGHT) && !dragged)
    for (Int i = nodes.count() - 1; i >= 0; --i) {
      if (Dist(toScreen(nodes[i].at()), Mouse.position) >= NodeReach) continue;
      // Copied: selecting may add a line, which does not touch the graph, but the key outlives it.
      String key = nodes[i].key;
      selectConversationLine(key);
      refreshConversationEditor();
    }
  // The search ends at the first node in reach, so one press drags a single node even where
  // several overlap.
  if (Mouse.bp(MOUSE_LEFT) && !dragged)
    for (Int i = nodes.count() - 1; i >= 0 && !dragged; --i)
      if (Dist(toScreen(nodes[i].at()), Mouse.position) < NodeReach) dragged = &nodes[i];
  if (dragged && Mouse.b(MOUSE_LEFT)) {
    // The node's position jumps to the pointer itself; the offset at which it was grabbed is not
    // kept.
    dragged->customPos = mouseToGraph();
    dragged->custom = 1;
  }
  if (Mouse.br(MOUSE_LEFT)) dragged = nullptr;
}

void Mode_EditorStory::draw() {
  if (!graphShown || !D.created()) return;
  const Color white(255, 255, 255, 255), grey(160, 160, 160, 255);
  TextStyle style;
  for (Int i = nodes.count() - 1; i >= 0; --i) {
    const StoryNode &node = nodes[i];
    Vec2 at = toScreen(node.at());
    Circle(0.007f, at).draw(white);
    style.drawText(at.x, at.y, node.name());
    // A link whose key has no node is skipped, so no edge is drawn for it.
    for (const String &link : node.links)
      if (const StoryNode *next = nodes.find(link)) Edge2(at, toScreen(next->at())).draw(grey, 0.001f);
    if (Dist(at, Mouse.position) < TextReach) style.drawText(at.x, at.y - 0.02f * zoom, node.text());
  }
}

// ---------------------------------------------------------------------------------------------
// The world, the scenario, the data editors and the entry mode.

void Mode_EditorWorld::enter() {
  modeId = ModeId::EditorWorld;
  editorEnter();
  showWindowByName(u"GUI_EditorWorld");
  // Each entry starts again from the origin, looking along +z with y up.
  Camera().setFromAt(VecD(0, 0, 0), Vec(0, 0, 1), Vec(0, 1, 0)).set();
  unfreezeCharacters();
}

void Mode_EditorWorld::leave() { hideWindowByName(u"GUI_EditorWorld"); }
void Mode_EditorWorld::drawPrepare() { drawPortalMarkers(); }
void Mode_EditorWorld::drawBlend() { drawEditorBrush(); }
void Mode_EditorWorld::draw() { drawPortalLabels(); }

void Mode_EditorScenario::enter() {
  modeId = ModeId::EditorScenario;
  editorEnter();
  // Opened after editorEnter, so the window shows the scenario as it stands once a pending copy
  // has been taken.
  openScenarioEditor();
  Music.stop();
  unfreezeCharacters();
}

void Mode_EditorScenario::leave() { closeScenarioEditor(); }
void Mode_EditorScenario::drawBlend() { drawEditorBrush(); }

void Mode_EditorData::enter() {
  modeId = ModeId::EditorData;
  // The copy may lack the conversation the editor had selected.
  if (editorEnter()) editorState.conversation = nullptr;
  openDataEditor();
}

void Mode_EditorData::leave() { closeDataEditors(); }

void Mode_EditorData::update() {
  updateCamera();
  updateEditorWindows();
}

void Mode_EditorData::drawBlend() { drawEditorBrush(); }

void Mode_Editor::enter() {
  // This also takes a pending copy before writing, as editorEnter does, but without telling
  // whether there was one.
  editorAutosave();
  showEditorModeBar(true);
  inEditor = 1;
  unfreezeCharacters();
}

void Mode_Editor::leave() { showEditorModeBar(false); }

void shutEditorModes() {
  modeEditorMap.clearItems();
  modeEditorMap.route.freeAll();
  modeEditorMap.linkRoutes.freeAll();
  modeEditorMap.locationTemplate.free();
  modeEditorStory.nodes.freeAll();
  modeEditorStory.levelCounts.freeAll();
  // Cleared with the nodes it points into.
  modeEditorStory.dragged = nullptr;
  editorState.del();
  editorWorld.del();
}
