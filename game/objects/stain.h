#pragma once
// Dirt on the floor of a room: a decal inside one floor cell with a small trigger box, which
// fades in, can be selected and is cleaned by the workers. Rooms spawn and keep their stains; a
// character walking into one that shows may slip on it.
#include "engine/graphics/renderer/decals.h"
#include "engine/math/matrix.h"
#include "engine/physics/actor.h"
#include "engine/world/game_obj.h"
#include "game/base/tul_object.h"

namespace Ko {
class File;
struct ActorInfo;
}  // namespace Ko

// The kinds: 0 kitchen mess, 1 blood, 2 vomit, 3 lager, 4 water, 5 wine.
constexpr Ko::Int StainKinds = 6;
// The trigger boxes' physics group, and a cleaned stain's.
constexpr Ko::Int StainGroup = 14;
constexpr Ko::Int CleanedStainGroup = 10;
// Time units between two reactions of one character.
constexpr Ko::Flt StainReactionPause = 3.0f;

class Character;
class Stain;
// A character's reaction to walking into a stain: the character's own while this is empty, a
// recording one's when a test sets it.
inline void (*StainReaction)(Character &character, Stain &stain) = nullptr;

class Stain : public Ko::Game::Obj, public TulObject {
 public:
  using Ko::Game::Obj::pos;
  using TulObject::pos;
  // The selectable id; the engine part's own is Obj::id.
  using TulObject::id;

  Stain();
  ~Stain();

  // Placed in the room at the matrix's position with a size from minSize to 1; null, and not
  // placed, where no room is.
  Stain *create(Ko::Int stainKind, const Ko::Matrix &at, Ko::Flt minSize);
  // No longer shown nor a trigger.
  void clean();

  void create(const Ko::Object &) override {}
  void pos(const Ko::Vec &) override {}
  Ko::Vec pos() override { return actor.pos(); }
  void matrix(const Ko::Matrix &) override {}
  Ko::Matrix matrix() override { return actor.matrix(); }
  // The fade-in over one time unit.
  Ko::Bool update() override;
  Ko::UInt drawPrepare() override { return 0; }
  void drawOverlay() override;
  // Version 2 and the end tag "Room"; the trigger box is made again from the decal.
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;

  Ko::Vec pos() const override { return position; }
  Ko::Int roomId() const override { return room; }
  Ko::Memc<CentextMenuElem> menu() override;
  void onMenuChoice(CentextMenuElem choice) override;

  // The contact report of a character's actor with a stain's, in that order.
  static void onCharacterContact(const Ko::ActorInfo &character, const Ko::ActorInfo &stain);
  // The reaction pauses of the characters, forgotten (a new game).
  static void forgetContacts();

  Ko::Int kind = 0;
  Ko::Byte cleaned = 0;
  Ko::Actor actor;
  Ko::Vec position;
  Ko::Int room = -1;
  Ko::Flt reserved = 0;
  Ko::Flt size = 0;
  Ko::Flt created = 0;  // time units
  Ko::Decal decal;
  Ko::Flt opacity = 1;
  Ko::Byte shown = 0;

 private:
  void makeTrigger();
};
