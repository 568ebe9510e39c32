#pragma once
// The campaign's cutscenes: layered pictures of scenery meshes placed one behind the other along
// the view axis, with a narration and music from the sound bank and subtitles per language. The
// table is built once at start-up; the cutscene mode plays its records and draws their layers
// through Cutscene::drawLayers. Main thread only.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/mesh.h"
#include "engine/math/vec.h"

struct CutsceneLayer {
  Ko::Flt distance = 0;  // how far behind the origin the layer stands
  Ko::Flt scale = 0;     // uniform
  Ko::CacheRef<Ko::Mesh> mesh;
  Ko::Vec position;  // (0, 0, -distance)
};

struct CutsceneSubtitle {
  Ko::String textKey;  // a language-text key without its final point
  Ko::Flt start = 0;   // seconds after the cutscene's start
};

struct Cutscene {
  Ko::String key;        // equal to its key in the table
  Ko::String narration;  // sound-bank names
  Ko::String music;
  Ko::Flt duration = 60;  // seconds; the mode sets it when the cutscene starts
  Ko::Memc<CutsceneLayer> layers;  // in drawing order, farthest first
  // By language name, letter case ignored: empty for the default language, else "german" or
  // "polish".
  Ko::Map<Ko::String, Ko::Memc<CutsceneSubtitle>> subtitles{4};

  // Every record of the table. The subtitle lists are appended to, so it runs once.
  static void defineAll();
  // The layer shows the Object's mesh at that scale and distance. The ids are the program's own:
  // a missing Object ends the program.
  static void setupLayer(CutsceneLayer &layer, const Ko::UID &object, Ko::Flt scale, Ko::Flt distance);
  // The renderer's callback: in the prepare stage, the layers of the current cutscene queue
  // their meshes.
  static void drawLayers();

  // Seconds of the narration's last started sound; 0 while the bank has no such entry.
  Ko::Flt narrationLength() const;
};

// Keys compare without regard to letter case ("SCENE1" finds "scene1"); addresses stay valid.
extern Ko::Map<Ko::String, Cutscene> cutscenes;
// The record being played; null until a cutscene starts, kept when it ends.
extern Cutscene *currentCutscene;
