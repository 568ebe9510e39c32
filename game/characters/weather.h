#pragma once
// The weather over the tavern: its state, the five playlists of the weather sounds and whether
// the rain emitter runs. The sky, light and sounds follow the state where they are built.
#include "engine/core/types.h"
#include "engine/sound/music.h"

enum WEATHER_STATE : Ko::Int { WEATHER_NONE = 0, WEATHER_SUNNY = 1, WEATHER_CLOUDY = 2, WEATHER_RAIN = 3, WEATHER_STORM = 4 };

struct Weather {
  Ko::Int state = WEATHER_SUNNY;
  Ko::Playlist playlists[5];
  Ko::Byte emitter = 0;  // the rain particles run

  void setState(Ko::Int next) {
    state = next;
    emitter = next == WEATHER_RAIN || next == WEATHER_STORM;
  }
};
inline Weather weather;
