// What the guests' fighting state asks of the fight.
#include "game/ai/fighting_module.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"

void installFightingHooks() {
  GuestHooks &g = guestHooks;
  Ko::Fill(g.fightStep, [](FightingModule &m) { m.update(); });
  Ko::Fill(g.prepareFight, [](FightingModule &m, Character &owner, Ko::Bool reset) { m.initGuest(owner, reset); });
  Ko::Fill(g.mayFight, [](const FightingModule &m) { return m.currentActive(); });
  Ko::Fill(g.isBrawler, [](const FightingModule &m) { return m.current && m.current->canAttack != 0; });
  Ko::Fill(g.partnerOpponent, [](const FightingModule &m) -> Character * {
    const FightingModule *partner = m.opponent.get();
    return partner ? partner->opponentModule() ? partner->opponentModule()->ownerChr() : nullptr : nullptr;
  });
  Ko::Fill(g.startFight, [](FightingModule &m) { m.startFight(); });
  Ko::Fill(g.stopFight, [](FightingModule &m) { m.stopFight(); });
  // The fighting state's frame: the attack step while the fighter can act.
  Ko::Fill(g.fightAsksDecision, [](const FightingModule &m) { return m.currentActive(); });
  Ko::Fill(g.decideFight, [](FightingModule &m) { m.attackTick(); });
}
