#pragma once
// A duty of a worker: a kind of work, its place in the worker's list and, per part of the day,
// whether (and how eagerly) the worker does it. Slot 0 is the whole day; slots 1 to 4 are the
// six-hour periods from midnight.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}

struct DutyEntry {
  DutyEntry() {
    for (Ko::Int &s : slots) s = 2;
  }
  DutyEntry &set(const Ko::Char *duty_name, Ko::Int list_order, Ko::Int code) {
    name = duty_name;
    order = list_order;
    dutyCode = code;
    return *this;
  }
  // The slot's value; the index is clamped to the seven slots.
  Ko::Int slotValue(Ko::Int index) const { return slots[index < 0 ? 0 : index > 6 ? 6 : index]; }

  // Version 2 and the end tag "Diuty"; versions 1 and 2 load, any other reads only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String name;
  Ko::Int order = 0;  // 1 first
  Ko::Int slots[7];
  Ko::Int dutyCode = 0;
};

// The default duties of each group of work, appended in their order.
void fillCookDuties(Ko::Memx<DutyEntry> &list);
void fillGuardDuties(Ko::Memx<DutyEntry> &list);
void fillInnkeeperDuties(Ko::Memx<DutyEntry> &list);
void fillLaborerDuties(Ko::Memx<DutyEntry> &list);
void fillServantDuties(Ko::Memx<DutyEntry> &list);
void fillCrupierDuties(Ko::Memx<DutyEntry> &list);
// The filler of the group ("cook", "guard", "innkeeper", "laborer", "servant", "crupier"; case
// ignored); other groups add nothing.
void fillGroupDuties(const Ko::String &group, Ko::Memx<DutyEntry> &list);

// A varint count, then each entry. A count the bytes left cannot hold fails before the list
// changes; a failing entry empties the list and fails.
Ko::Bool SaveDuties(Ko::File &f, const Ko::Memx<DutyEntry> &list);
Ko::Bool LoadDuties(Ko::File &f, Ko::Memx<DutyEntry> &list);
