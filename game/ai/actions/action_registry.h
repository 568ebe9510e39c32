#pragma once
// The prototypes of every action kind with their settings, and the registry that finds them by
// text key (letter case ignored).
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "game/ai/actions/action_base.h"

// One prototype's settings as the table lists them.
struct ActionRow {
  enum Flag : Ko::Byte {
    F_keepsTargets = 1,
    F_runsWhileDown = 2,
    F_runsWhileInactive = 4,
    F_dropsCarried = 8,
    F_noStuckPass = 16,
  };
  const char *className;
  const Ko::Char *key;        // own key; empty for none
  const Ko::Char *registry1;  // registry keys; null for none
  const Ko::Char *registry2;
  Ko::Byte walksToTarget;
  Ko::Flt duration;
  const Ko::Char *toolName;
  Ko::Int retryLimit;
  Ko::Int iconGroup;  // prototypes of one group share an icon; 0 for none
  Ko::UID icon;
  Ko::Byte flags;
};

inline constexpr Ko::Int ActionPrototypeCount = 164;
extern const ActionRow ActionTable[ActionPrototypeCount];
// The registry keys in registration order (the empty key comes last, added by the build).
inline constexpr Ko::Int ActionRegistryKeyCount = 140;
extern const Ko::Char *const ActionRegistryKeys[ActionRegistryKeyCount];

// The prototype of the table row; a kind that has been built replaces its row's placeholder
// through registerActionKind before the registry is built.
const ActionBase &actionPrototype(Ko::Int row);
// The prototype of a class name; null for none.
const ActionBase *findActionClass(const char *class_name);
// A built kind takes over its class's row: the settings are copied onto it.
void registerActionKind(const char *class_name, ActionBase &kind);

// Clears the registry and fills it in registration order, ending with the empty key.
void buildActionRegistry();
// At shut-down: empties the registry and frees the prototypes' texts, so the run ends holding no
// memory of theirs; nothing reads a prototype afterwards.
void releaseActionRegistry();
// The prototype of the key (letter case ignored); null for none.
const ActionBase *findAction(const Ko::String &key);
// The prototype a saved Action names: the kind saved under that name, else (older saves) the
// registry's; null for none.
const ActionBase *findSavedAction(const Ko::String &name);
// A new Action of the kind (by registry key, else by saved name, else by class name) on top of the
// owner's list, aimed at the target and started; false when there is no such kind or it did not
// start (the Action then stays in the list, as any other that failed to start).
Ko::Bool startAction(Character &owner, const Ko::String &key, TulObject *target = nullptr);
// The registry itself: key -> prototype.
extern Ko::Map<Ko::String, const ActionBase *> actionRegistry;
