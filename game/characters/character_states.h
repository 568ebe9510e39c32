#pragma once
// The state prototypes, one class a state, each with its constant properties; their behaviour
// beyond the base operations joins them with the worker, guest, sleep and activity states.
#include "game/characters/character_state.h"

class ChrStateWorking : public CharacterStateBase {
 public:
  ChrStateWorking();
};
class ChrStateWorkingSick : public CharacterStateBase {
 public:
  ChrStateWorkingSick();
};
class ChrStateBreak : public CharacterStateBase {
 public:
  ChrStateBreak();
};
class ChrStateDiscover : public CharacterStateBase {
 public:
  ChrStateDiscover();
};
class ChrStateCarried : public CharacterStateBase {
 public:
  ChrStateCarried();
};
class ChrStateSleep : public CharacterStateBase {
 public:
  ChrStateSleep();
};
class ChrStateStuckForever : public CharacterStateBase {
 public:
  ChrStateStuckForever();
};
class ChrStateEmployeeRestInBed : public CharacterStateBase {
 public:
  ChrStateEmployeeRestInBed();
};
class ChrStateGambling : public CharacterStateBase {
 public:
  ChrStateGambling();
};
class ChrStateFired : public CharacterStateBase {
 public:
  ChrStateFired();
};
class ChrStateGuestWaiting : public CharacterStateBase {
 public:
  ChrStateGuestWaiting();
};
class ChrStateGuestWonder : public CharacterStateBase {
 public:
  ChrStateGuestWonder();
};
class ChrStateGuestPlaying : public CharacterStateBase {
 public:
  ChrStateGuestPlaying();
};
class ChrStateGuestSmoking : public CharacterStateBase {
 public:
  ChrStateGuestSmoking();
};
class ChrStateGuestLeaving : public CharacterStateBase {
 public:
  ChrStateGuestLeaving();
};
class ChrStateGuestFleeing : public CharacterStateBase {
 public:
  ChrStateGuestFleeing();
};
class ChrStateEating : public CharacterStateBase {
 public:
  ChrStateEating();
};
class ChrStateEscorting : public CharacterStateBase {
 public:
  ChrStateEscorting();
};
class ChrStateEscorted : public CharacterStateBase {
 public:
  ChrStateEscorted();
};
class ChrStateGuestSleeping : public CharacterStateBase {
 public:
  ChrStateGuestSleeping();
};
class ChrStateGuestFighting : public CharacterStateBase {
 public:
  ChrStateGuestFighting();
};
class ChrStateTavernFire : public CharacterStateBase {
 public:
  ChrStateTavernFire();
};
class ChrStateDead : public CharacterStateBase {
 public:
  ChrStateDead();
};
class ChrStateGuestGambling : public CharacterStateBase {
 public:
  ChrStateGuestGambling();
};
class ChrStatePassedOut : public CharacterStateBase {
 public:
  ChrStatePassedOut();
};
class ChrStateGuestRent : public CharacterStateBase {
 public:
  ChrStateGuestRent();
};
class ChrStateGuestPerformance : public CharacterStateBase {
 public:
  ChrStateGuestPerformance();
};
class ChrStateGuestWedding : public CharacterStateBase {
 public:
  ChrStateGuestWedding();
};
class ChrStateGuestChatting : public CharacterStateBase {
 public:
  ChrStateGuestChatting();
};
class ChrStateGuestLove : public CharacterStateBase {
 public:
  ChrStateGuestLove();
};
class ChrStateGuestTenant : public CharacterStateBase {
 public:
  ChrStateGuestTenant();
};

// Every prototype, in the order they are built.
inline constexpr Ko::Int CharacterStatePrototypeCount = 31;
extern const CharacterStateBase *const CharacterStatePrototypes[CharacterStatePrototypeCount];
