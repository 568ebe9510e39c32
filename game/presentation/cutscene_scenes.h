#pragma once
// The rows Cutscene::defineAll builds the cutscene table from (cutscene_scenes.cpp).
#include <cstddef>

#include "engine/core/types.h"
#include "engine/core/uid.h"

struct CutsceneLayerRow {
  Ko::UID object;  // the Object whose mesh the layer shows
  Ko::Flt scale, distance;
};
struct CutsceneSubtitleRow {
  const Ko::Char *textKey;
  Ko::Flt start;  // seconds
};
template <typename T> struct CutsceneRowList {
  const T *rows = nullptr;
  Ko::Int count = 0;
};
template <typename T, std::size_t N> constexpr CutsceneRowList<T> RowList(const T (&rows)[N]) {
  return {rows, Ko::Int(N)};
}

// The languages of the subtitle lists, in the order a row holds them: the default one first.
inline constexpr const Ko::Char *CutsceneLanguages[3] = {u"", u"german", u"polish"};

struct CutsceneRow {
  const Ko::Char *key, *narration, *music;
  CutsceneRowList<CutsceneLayerRow> layers;  // farthest first
  CutsceneRowList<CutsceneSubtitleRow> subtitles[3];  // by CutsceneLanguages, ascending start
};
inline constexpr Ko::Int CutsceneRowCount = 30;
extern const CutsceneRow CutsceneRows[CutsceneRowCount];
