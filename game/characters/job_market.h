#pragma once
// The pool of job applicants: filled when a game starts, partly renewed each day with a size
// that grows with the tavern's fame, and saved with the game.
#include "engine/core/hook_list.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "game/characters/wannabe_worker.h"

namespace Ko {
class File;
}

struct JobMarket {
  Ko::Int poolSize = 12;
  Ko::Flt refreshRate = 1.0f;  // applicants replaced a day
  Ko::Flt refreshAccumulator = 0;
  Ko::Flt levelSpread = 1.0f;

  // Three waiters, three labourers, two cooks and two guards, in place of the pool.
  void fillInitial();
  // The pool size from fame, then as many applicants replaced as the accumulator allows, the
  // pool growing by at most two each.
  void refreshDaily();
  // A profession not locked, by its hiring weight; empty when there is none.
  static Ko::String randomProfession();

  // Version 1 and the end tag "jobMarket"; a load reads versions 0 and 1 (others only the tag).
  // A count the bytes left cannot hold or a failing applicant empties the pool.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};
inline JobMarket jobMarket;
inline Ko::Memx<WannabeWorker> jobApplicants;

// What the job market asks of the hire window, which lies in game/gui above the characters; the
// staff windows' install fills it (no window without them).
struct JobMarketHooks {
  void (*refreshHireWindow)() = nullptr;   // its list from the pool again
  void (*clearHireSelection)() = nullptr;  // no row selected
};
KO_HOOKS(JobMarketHooks, refreshHireWindow, clearHireSelection)
inline JobMarketHooks jobMarketHooks;

// The hire button: the click sound, the applicant hired and taken out of the pool keeping the
// others' order, the hire window refreshed and its selection cleared. Null, with the applicant
// kept, for no applicant or one that yields no worker.
Worker *hireApplicant(WannabeWorker *applicant);

// The job market's save row, the fresh pool of a game start and the raised level of a loaded
// sandbox, leaving filled ones.
void installJobMarketHooks();
// The tavern reset's step: no applicants, and the settings of a new game.
void resetJobMarket();
// The pool emptied and its memory given back, before the image cache goes.
void freeJobMarket();
// The spread of the applicants' levels raised to at least 1.
void raiseJobMarketLevel();
