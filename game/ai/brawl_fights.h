#pragma once
// Bar fights that break out on their own: triggers score each room every few seconds, a draw
// starts a fight in one of them, at most one a game day, and the fight ends once nobody fights.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}
class Room;

// One reason for a brawl; its score grows with what it sees in the room.
class BarFightTrigger {
 public:
  BarFightTrigger() = default;
  BarFightTrigger(const Ko::Char *own_name, Ko::Flt own_threshold, Ko::Flt own_weight, Ko::Flt own_scale,
                  Ko::Flt own_max)
      : name(own_name), threshold(own_threshold), weight(own_weight), scale(own_scale), maxScore(own_max) {}
  virtual ~BarFightTrigger() = default;
  // 0 for a room without guests.
  virtual Ko::Flt check(const Room &room) const;
  // The notification of the fight this trigger started.
  virtual void announce() const;

  Ko::String name;
  Ko::Flt threshold = 0;
  Ko::Flt weight = 0;
  Ko::Flt scale = 1.0f;
  Ko::Flt maxScore = 7.0f;

 protected:
  // The share of guests, as the share 0.75 gives the most.
  Ko::Flt shareScore(Ko::Flt share) const;
  void post(const Ko::Char *text) const;
};

class PoliticalBarFightTrigger : public BarFightTrigger {
 public:
  using BarFightTrigger::BarFightTrigger;
  Ko::Flt check(const Room &room) const override;
  void announce() const override;
};
// The share of guests at drunkenness 2 or more.
class DrunkennessBarFightTrigger : public BarFightTrigger {
 public:
  using BarFightTrigger::BarFightTrigger;
  Ko::Flt check(const Room &room) const override;
  void announce() const override;
};
class CrowdBarFightTrigger : public BarFightTrigger {
 public:
  using BarFightTrigger::BarFightTrigger;
  Ko::Flt check(const Room &room) const override;
  void announce() const override;
};
class HappinessBarFightTrigger : public BarFightTrigger {
 public:
  using BarFightTrigger::BarFightTrigger;
  Ko::Flt check(const Room &room) const override;
  void announce() const override;
};
// The group compares without letter case: the catalogue writes "Outlaws".
class OutlawsBarFightTrigger : public BarFightTrigger {
 public:
  using BarFightTrigger::BarFightTrigger;
  Ko::Flt check(const Room &room) const override;
  void announce() const override;
};

class BrawlFightController {
 public:
  // The frame, by the engine's game time.
  void update();
  void update(Ko::Dbl gameTime);
  void checkRoom(const BarFightTrigger &trigger, const Room &room);
  void checkRoom(const BarFightTrigger &trigger, const Room &room, Ko::Dbl gameTime);
  // Half of the guests in rooms make a fuss at once; the day is used, fightDay kept.
  void startRiot();
  void end();
  void reset();
  void setActive(Ko::Bool on) { active = on ? 1 : 0; }
  // Version 1 and the end tag "BrawlFightController"; other versions read only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String name = u"BrawlFightController";
  Ko::Flt interval = 5.0f;
  Ko::Flt lastCheckTime = 0;
  PoliticalBarFightTrigger politics{u"Politics", 0.1f, 0.02f, 1.0f, 25.0f};
  DrunkennessBarFightTrigger drunkenness{u"Drunkenness", 0, 1.0f, 1.0f, 7.0f};
  CrowdBarFightTrigger crowd{u"Crowd", 0, 1.0f, 1.0f, 7.0f};
  HappinessBarFightTrigger happiness{u"Happiness", 0, 1.0f, 1.0f, 7.0f};
  OutlawsBarFightTrigger outlaws{u"Outlaws", 0, 1.0f, 1.0f, 7.0f};
  Ko::Byte active = 1;
  Ko::Flt factor = 0.1f;
  Ko::Byte fightActive = 0;
  Ko::Byte foughtToday = 0;
  Ko::Int fightDay = 0;
  Ko::Flt fightStartTime = 0;
};
inline BrawlFightController brawlController;

