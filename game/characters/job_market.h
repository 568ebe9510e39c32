#pragma once
// The pool of job applicants: filled when a game starts, partly renewed each day with a size
// that grows with the tavern's fame, and saved with the game.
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
