/*
 * Builds the cutscene table from the constant rows and draws the layers of the record being
 * played. defineAll has to run before a record can be looked up in the table; later drawLayers,
 * called by the renderer, reads the meshes and positions that setupLayer stored.
 */
#include "game/presentation/cutscenes.h"

#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/math/area_link.h"
#include "engine/math/matrix.h"
#include "engine/world/object.h"
#include "game/presentation/cutscene_scenes.h"
#include "game/base/sound_bank.h"

using namespace Ko;

Map<String, Cutscene> cutscenes(32);
Cutscene *currentCutscene = nullptr;

void Cutscene::setupLayer(CutsceneLayer &layer, const UID &object, Flt scale, Flt distance) {
  CacheRef<Object> o(object);
  Mesh *mesh = static_cast<Mesh *>(o->mesh.get());
  if (layer.mesh.get() != mesh) layer.mesh.set(mesh);
  layer.scale = scale;
  layer.distance = distance;
  layer.position = Vec(0, 0, -distance);
}

void Cutscene::defineAll() {
  for (const CutsceneRow &row : CutsceneRows) {
    const String key(row.key);
    Cutscene &c = *cutscenes.getOrCreate(key);
    c.key = key;
    c.layers.clear();
    c.narration = row.narration;
    c.music = row.music;
    for (Int i = 0; i < row.layers.count; ++i) {
      const CutsceneLayerRow &l = row.layers.rows[i];
      setupLayer(c.layers.New(), l.object, l.scale, l.distance);
    }
    for (Int language = 0; language < 3; ++language) {
      const CutsceneRowList<CutsceneSubtitleRow> &list = row.subtitles[language];
      for (Int i = 0; i < list.count; ++i) {
        // The list is created along with its first row, so a language without rows gets no entry
        // in the map.
        CutsceneSubtitle &s = c.subtitles.getOrCreate(String(CutsceneLanguages[language]))->New();
        s.textKey = list.rows[i].textKey;
        s.start = list.rows[i].start;
      }
    }
  }
}

void Cutscene::drawLayers() {
  if (Renderer.stage != RS_PREPARE || !currentCutscene) return;
  for (CutsceneLayer &layer : currentCutscene->layers) {
    SetMatrix(Matrix(1.0f));
    if (!layer.mesh) continue;
    // The position is written after the scale and isn't multiplied by it: scale 2 at distance 10
    // doubles the mesh, which still stands at (0, 0, -10).
    Matrix m(layer.scale);
    m.pos = layer.position;
    layer.mesh->draw(m);
  }
}

Flt Cutscene::narrationLength() const {
  SoundBankEntry *e = soundBank.find(narration);
  return e ? e->sound.length() : 0;
}
