#pragma once
// The four season playlists that the scenario's music theme chooses from.
#include "engine/core/types.h"

enum SEASON_PLAYLIST : Ko::Byte {
  SEASON_SPRING,
  SEASON_SUMMER,
  SEASON_AUTUMN,
  SEASON_WINTER,
};

// Plays the season's playlist on the music manager with no song index, so a playlist that
// already plays keeps its song. The sound layer fills it; while it is empty the music stays as
// it is.
inline void (*PlaySeasonPlaylist)(SEASON_PLAYLIST season) = nullptr;
