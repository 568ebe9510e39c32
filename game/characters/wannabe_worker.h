#pragma once
// A job applicant, and a job seeker that a scenario defines by key.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/characters/trait.h"

namespace Ko {
class File;
}
class Worker;
struct ListElm;

struct WannabeWorker {
  WannabeWorker() { id.makeNew(); }

  // A random applicant of the profession (an empty key draws one); x sets how far its level
  // may rise above the profession's base. An unknown profession fills only its key.
  void generate(const Ko::String &profession, Ko::Flt x);
  // Up to four traits weighted by x, each hidden with chance 35 in 100.
  void generateTraits(Ko::Flt x);
  // "workers.rndDesc" + "M" 1..30 for kind 1, "F" 1..10 for kind 2.
  static Ko::String randomDescriptionKey(Ko::Int kind);
  Ko::String descriptionText() const;
  // The custom-worker editor's row: the key and the name; false for no applicant.
  static Ko::Bool copyToListRow(ListElm &row, const WannabeWorker *applicant);

  // A new worker of the worker list made from the applicant: its own model or the profession's,
  // a drawn look without one of its own, level, loyalty, pay and the pay hour of now, standing
  // at a random open entrance. The applicant stays in the pool. Null, logged, when neither
  // model has a mesh to make a body from.
  Worker *hire() const;

  // Version 8 and the end tag "newWorker"; a load reads versions 1 to 8. Id, gender and looks
  // are not stored: a loaded applicant is male with a fresh id and its looks drawn at hiring.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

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
