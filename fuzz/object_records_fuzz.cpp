// Stored typed variables, slots (particle slots with their emitters) and burning records from
// arbitrary bytes: read, used, written and read again; what a record writes after reading it must
// read back to the same record. The first byte chooses the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/objects/object_records.h"
#include "game/objects/slots.h"
#include "game/base/varible.h"

namespace {
const char Target[] = "object_records";

// Writes the record and reads it into a fresh one; that one writes the same bytes.
template <typename T> void Again(const T &record) {
  Ko::File a;
  a.writeMem();
  record.save(a);
  a.pos(0);
  T back;
  back.load(a);
  Ko::File b;
  b.writeMem();
  back.save(b);
  Ko::Fuzz::CheckThat(Ko::Fuzz::Written(a) == Ko::Fuzz::Written(b), Target, "the second record has the first one's bytes");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Particle slots read their emitters through the renderer; any image id loads as an empty image.
  Ko::ParticlesInstall();
  Ko::Images.setLoadUser([](Ko::Image &, const Ko::String &, void *) { return true; }, nullptr);
  // Each record as the game writes it, behind the byte that picks it.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    Ko::Fuzz::Seeds out;
    Varible values[4];
    values[0].set(Ko::Int(42));
    values[1].set(2.5f);
    values[2].set(Ko::String(u"ale"));
    values[3].set(true);
    for (const Varible &v : values) out.push_back(Prefixed(0, Record([&](Ko::File &f) { v.save(f); })));
    SlotSeat seat;
    seat.position = Ko::Vec(1, 0, 2);
    seat.seatKind = 1;
    seat.direction = Ko::Vec(0, 0, 1);
    out.push_back(Prefixed(1, Record([&](Ko::File &f) { seat.save(f); })));
    SlotItem item;
    item.position = Ko::Vec(0, 1, 0);
    item.slotValue = 3;
    out.push_back(Prefixed(3, Record([&](Ko::File &f) { item.save(f); })));
    SlotTable spot;
    spot.position = Ko::Vec(2, 0, 2);
    spot.taken = 1;
    out.push_back(Prefixed(4, Record([&](Ko::File &f) { spot.save(f); })));
    SlotParticle particle;
    out.push_back(Prefixed(5, Record([&](Ko::File &f) { particle.save(f); })));
    BurningObject burning;
    burning.spreadRadius = 2.5f;
    out.push_back(Prefixed(6, Record([&](Ko::File &f) { burning.save(f); })));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 7) {
    case 0: {
      Varible v;
      if (v.load(f)) {
        v.asBool();
        v.asInt();
        v.asFloat();
        v.toText(data[0] >> 3);
        Varible sum = v;
        sum.add(Ko::Int(7)).add(1.5f).add(Ko::String(u"2"));
      }
      if (v.type != VARIBLE_TEXT2) Again(v);
      break;
    }
    case 1: {
      SlotSeat seat;
      seat.load(f);
      seat.pos();
      Again(seat);
      break;
    }
    case 2: {
      SlotSeat seat;
      seat.loadOld(f);
      break;
    }
    case 3: {
      SlotItem item;
      item.load(f);
      Again(item);
      break;
    }
    case 4: {
      SlotTable spot;
      spot.load(f);
      Again(spot);
      break;
    }
    case 5: {
      SlotParticle slot;
      if (slot.load(f)) {
        Ko::Fuzz::CheckThat(slot.image.get() == slot.emitter.image, Target, "the slot holds its emitter's image");
        Again(slot);
      }
      break;
    }
    default: {
      BurningObject burning;
      burning.load(f);
      Again(burning);
      break;
    }
  }
  Ko::Images.freeAll();
  return 0;
}
