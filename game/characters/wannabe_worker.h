#pragma once
// A job applicant, and a job seeker that a scenario defines by key.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/characters/trait.h"

struct WannabeWorker {
  WannabeWorker() { id.makeNew(); }

  Ko::UID id;
  Ko::String name = u"New Worker";
  Ko::String key;  // person definition of a custom worker
  Ko::String descriptionKey;
  Ko::CacheRef<Ko::Image> portrait;
  Ko::CacheRef<Ko::Image> professionIcon;
  Ko::Bool male = true;
  Ko::UID model;  // own character model; zero: the profession's and a random look
  Ko::Bool spareFlag = true;
  Ko::Int bodyVariant = -1;  // -1: random at hiring
  Ko::Bool hasEvents = false;
  Ko::Bool locked = false;
  Ko::Bool eternal = false;
  Ko::Bool fixedLevel = false;
  Ko::Int level = 1;
  Ko::Bool fixedSalary = false;
  Ko::Int salary = 0;
  Ko::Int loyalty = 25;
  Ko::Int motivation = 0;
  Ko::Bool persuaded = false;
  Ko::String professionKey;
  Ko::String professionTitle;
  Ko::Map<Ko::String, Trait> traits;
  Ko::Int headVariant = -1;  // -1: random at hiring
};
