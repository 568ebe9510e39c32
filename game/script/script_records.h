#pragma once
// Script records, the per-frame script list and the script context (which script runs, on
// which character and at which map place).
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "game/base/game_log.h"
#include "game/base/tul_object.h"

namespace Ko {
class File;
}
class ChrBase;
class Location;

// One Lua script. The catalogue holds named ones; quests, conversations, events and timers
// embed their own.
class Script {
 public:
  Script() = default;
  Script(const Script &src) { assign(src); }
  Script &operator=(const Script &src) { return assign(src); }
  ~Script();

  // Every field, the compiled chunk as a copy of its bytes.
  Script &assign(const Script &src);

  // Runs the record: compiles first when it has no valid chunk or asks for it. False for an
  // empty source and for a failed run.
  Ko::Bool run();

  // The stored record. Stored bytecode is read and dropped: a loaded record always runs a
  // chunk compiled here from its source.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  // The compiled chunk: bytes that ScriptRunner dumped in this process, never bytes from a file.
  const Ko::Byte *chunk() const { return chunk_; }
  Ko::Int chunkSize() const { return chunk_size_; }

  Ko::String key;     // catalogue key; saved by the catalogue, not by the record
  Ko::String name;    // editor name, chunk name of the compiled chunk
  Ko::String8 source;
  Ko::String8 error;  // last Lua error message; not saved
  Ko::Bool compiled = false;  // true while the chunk is valid
  Ko::Bool locked = true;     // kept out of the per-frame pass
  Ko::Byte recompile = 0;     // 1: compile before every run

 private:
  friend class ScriptRunner;
  // Takes over a block from std::malloc, or drops the chunk for null.
  void setChunk(Ko::Byte *bytes, Ko::Int size);

  Ko::Byte *chunk_ = nullptr;
  Ko::Int chunk_size_ = 0;
};

// Held while a record runs: a script may destroy its own record (by reloading content), and
// whoever ran it must not touch the record afterwards.
class ScriptRunGuard {
 public:
  explicit ScriptRunGuard(const Script &script);
  ~ScriptRunGuard();
  ScriptRunGuard(const ScriptRunGuard &) = delete;
  ScriptRunGuard &operator=(const ScriptRunGuard &) = delete;

  Ko::Bool alive() const { return alive_; }

 private:
  friend class Script;
  const Script *script_;
  ScriptRunGuard *outer_;
  Ko::Bool alive_ = true;
};

// The end tag of a stored script record.
extern const Ko::Char8 ScriptModuleName[];

// The per-frame list and the script context.
class ScriptList {
 public:
  ScriptList();
  ~ScriptList();
  ScriptList(const ScriptList &) = delete;
  ScriptList &operator=(const ScriptList &) = delete;

  // Runs the unlocked scripts from the last to the first and drops the locked ones.
  void runAll();
  // The unlocked scripts of the catalogue (the scenario's) in ascending key order.
  void rebuild(Ko::Map<Ko::String, Script> &catalogue);
  // Empties both lists and the context.
  void clear();
  // The same, and the lists' memory given back.
  void del();
  // Forgets a record that is going away.
  void forget(const Script *script);

  Ko::Memc<Script *> scripts;
  Ko::Memc<Ko::String> keys;
  Script *currentScript = nullptr;
  ObjRef<ChrBase> currentCharacter;
  TulRef<Location> currentSpot;
};

extern ScriptList scriptList;

// The current character and place, or null when unset or no longer the same object.
ChrBase *ScriptCharacter();
Location *ScriptSpot();
