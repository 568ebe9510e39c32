/*
 * Turns a job applicant into a worker and takes that applicant off the job market. hireApplicant
 * is the outer step: it lets hire build the worker, then removes the applicant from the pool and
 * calls the window hooks that are set. hire picks a body model, creates the worker on it, copies
 * the applicant's data and draws a look when the applicant has no model id of its own.
 */
#include "game/characters/wannabe_worker.h"

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/math/random.h"
#include "engine/world/object.h"
#include "game/characters/character.h"
#include "game/characters/job_market.h"
#include "game/characters/portal.h"
#include "game/characters/profession.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/content/list_elm.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
// The object of the id when it carries a mesh to make a body from; null (released) otherwise.
Object *BodyModel(const UID &id) {
  // A non-null result still holds the acquired reference, so the caller has to give it back; hire
  // does so once create has used the model.
  if (!id.valid()) return nullptr;
  Object *o = Objects.acquire(id);
  if (o && o->mesh.is()) return o;
  if (o) Objects.releaseRef(o);
  return nullptr;
}

// The look drawn for an applicant without a model of its own: head and body variants, the parts
// the head leaves bare, one of the profession's outfits and accessories.
void DressHired(Worker &w, const WannabeWorker &a, const Profession &job) {
  const Int head = a.headVariant >= 0 ? a.headVariant : Int(Random(0, 6));
  const Int body = a.bodyVariant >= 0 ? a.bodyVariant : Int(Random(0, 4));
  w.meshVariation = head;
  w.bodyVariant = body;
  // Heads 0 to 2 give 2, heads 3 and 4 give 4, and heads from 5 up give 8. An outfit's parts are
  // joined to this value and do not replace it.
  w.baseParts = head >= 5 ? 8 : head >= 3 ? 4 : 2;
  w.lookParts = w.baseParts;
  if (job.outfits.count()) {
    const Outfit &look = job.outfits[Int(Random(UInt(job.outfits.count())))];
    w.lookMesh = look.meshId;
    w.lookVariant = look.layer > 0 ? Int(Random(UInt(look.layer))) : 0;
    w.lookParts = look.parts | w.baseParts;
    wearObjectMesh(w.clothesMesh, look.meshId);
    w.clothesVariation = w.lookVariant;
  }
  w.bodyDrawMask = w.lookParts;
  w.accessoryVariant = body;
  if (job.accessories.count()) {
    w.accessoryMesh = job.accessories[Int(Random(UInt(job.accessories.count())))];
    wearObjectMesh(w.thirdMesh, w.accessoryMesh);
    w.thirdVariation = body;
  }
}
}  // namespace

String WannabeWorker::descriptionText() const { return langTexts.get(descriptionKey, false); }

Bool WannabeWorker::copyToListRow(ListElm &row, const WannabeWorker *applicant) {
  if (!applicant) return false;
  row.key = applicant->key;
  row.text = applicant->name;
  return true;
}

Worker *WannabeWorker::hire() const {
  Profession &job = professionOf(professionKey);
  Object *object = BodyModel(model);
  if (!object) object = BodyModel(job.model);
  if (!object) {
    LogWarning(String(u"No worker model for ") + name + u" (" + professionKey + u")");
    return nullptr;
  }
  Worker &w = Workers.New();
  w.setId(UID().makeNew());
  w.create(*object);
  Objects.releaseRef(object);
  // This puts the profession key on the worker, which addAIEvents needs to decide whether the
  // guards' event is added.
  w.setupFromApplicant(*this);
  w.addAIEvents();
  if (!model.valid()) DressHired(w, *this, job);
  if (motivation > 0) w.setMood(String(u"Very motivated"), motivation, 72);
  w.level = level;
  w.loyalty = Flt(loyalty);
  w.salary = salary;
  w.eternal = eternal ? 1 : 0;
  w.payHour = gameClock.hour();
  if (Portal *entrance = randomSpawnPortal()) w.pos(entrance->position);
  return &w;
}

Worker *hireApplicant(WannabeWorker *applicant) {
  if (!applicant) return nullptr;
  GUI.playClickSound();
  Worker *hired = applicant->hire();
  if (!hired) return nullptr;
  // The applicant goes only after a successful hire, so a failed one leaves the pool as it was.
  // One that is not in the pool is hired without a removal.
  const Int at = jobApplicants.validIndex(applicant);
  if (at >= 0) jobApplicants.remove(at, true);
  if (jobMarketHooks.refreshHireWindow) jobMarketHooks.refreshHireWindow();
  if (jobMarketHooks.clearHireSelection) jobMarketHooks.clearHireSelection();
  return hired;
}
