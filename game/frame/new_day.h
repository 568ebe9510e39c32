#pragma once
// The new day's bookkeeping that the game clock's rollover runs, over the whole game.
#include "engine/sound/music.h"

// The day's bookkeeping after a rollover: the report, prices, locations, statistics, marks and
// assignments, loans, pay reviews, old orders, sickness, needs, the scenario's new-day script,
// the season's music and the day's autosave.
void newDay();
// The new day's steps of the marks: a worker's away mark stays while a caravan takes it along, a
// guest's also while the tavern has the quest its resident is on; a resident's visiting mark
// stays while its guest is in the tavern; a game object's users stay while they still live.
void checkAwayMarks();
void clearPresentMarks();
void dropStaleUsers();
// Each resource's price drifts a day's step; the game starters run it too.
void driftPrices();
// Every world-map location's daily step; the game starters run it too.
void runLocationDays();
// The task manager emptied and the job applicants renewed, for a game start.
void resetDayServices();

// The season playlists the scenario's music theme chooses from.
extern Ko::Playlist seasonPlaylists[4];
// Fills the season music hook with the music manager's play.
void installSeasonMusic();
