#include "game/editor/editor_state.h"

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/math/matrix.h"
#include "game/content/scenario.h"
#include "game/editor/editor_support.h"
#include "game/base/save_game.h"
#include "game/frame/world_modes.h"

using namespace Ko;

EditorState editorState;

Scenario &EditorState::snapshot() {
  if (!snapshot_) snapshot_ = std::make_unique<Scenario>();
  return *snapshot_;
}

void EditorState::del() {
  snapshot_.reset();
  snapshotPending = dirty = false;
  conversationKey.free();
  conversation = nullptr;
  lineKey.free();
  resourceKey.free();
  // The editor's start sets them again; the start-up's hooks stay.
  for (EditorFileDialog &d : fileDialogs) {
    d.extension.free();
    d.folder.free();
  }
}

namespace {
// A pending copy replaces the scenario; true when one did.
Bool TakeSnapshot() {
  if (!editorState.snapshotPending) return false;
  scenario = editorState.snapshot();
  editorState.snapshotPending = false;
  return true;
}
}  // namespace

Bool editorAutosave() {
  // What a test run changed never reaches the copy, also when the editor ends during the run.
  TakeSnapshot();
  if (!scenario.filePath.is()) return false;
  const SaveRecordRow &row = gameStateRows.scenario;
  // Without the writer the file would be emptied.
  if (!row.save) return false;
  String target = scenario.filePath + u"_a";
  File f;
  f.writeMem(65536);
  Bool ok = row.save(f) && f.ok;
  f.pos(0);
  if (ok) ok = CopyToSafe(f, target);
  if (!ok) LogWarning(String(u"The editor's autosave could not be written to ") + target);
  return ok;
}

Bool editorEnter() {
  Bool taken = TakeSnapshot();
  editorAutosave();
  return taken;
}

void drawEditorBrush() {
  SetMatrix(Matrix(1.0f));
  if (!guiFreeUnderMouse()) return;
  PhysHit hit;
  if (pickRay(1u << 31, hit)) drawGroundMarker(groundMarker, hit.pos);
}
