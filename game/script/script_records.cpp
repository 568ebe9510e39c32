/*
 * Keeps script records, copies and stores them, and drives the per-frame pass over the unlocked
 * ones. Compiling and running are left to scriptRunner, while a record owns its source and the
 * malloc block of its compiled chunk. Guards on the stack form a linked list of running records,
 * so a record destroyed during its own run can mark them dead. The same destructor removes the
 * record from scriptList, whose entries are plain pointers into the catalogue.
 */
#include "game/script/script_records.h"

#include <cstdlib>
#include <cstring>

#include "engine/io/file.h"
#include "game/script/script_functions.h"
#include "game/script/script_runner.h"

using namespace Ko;

const Ko::Char8 ScriptModuleName[] = "Script";

namespace {
// Records that outlive the list (other static objects) must not reach into it.
Bool list_alive = false;
// The records running now, innermost first.
ScriptRunGuard *running = nullptr;
}  // namespace

ScriptRunGuard::ScriptRunGuard(const Script &script) : script_(&script), outer_(running) { running = this; }

// Guards must end in reverse order of creation, since each one restores the head it found.
ScriptRunGuard::~ScriptRunGuard() { running = outer_; }

// ---------------------------------------------------------------------------------------------
// Script

Script::~Script() {
  std::free(chunk_);
  chunk_ = nullptr;
  // The walk doesn't stop at the first match: a record that runs again inside its own run has
  // several guards.
  for (ScriptRunGuard *g = running; g; g = g->outer_)
    if (g->script_ == this) g->alive_ = false;
  if (list_alive) scriptList.forget(this);
}

void Script::setChunk(Byte *bytes, Int size) {
  std::free(chunk_);
  chunk_ = bytes;
  chunk_size_ = bytes ? size : 0;
}

Script &Script::assign(const Script &src) {
  if (&src == this) return *this;
  key = src.key;
  name = src.name;
  source = src.source;
  error = src.error;
  locked = src.locked;
  recompile = src.recompile;
  Byte *copy = nullptr;
  if (src.chunk_ && src.chunk_size_ > 0) {
    // The copy is made before setChunk frees the old block; if malloc fails, the record ends up
    // with no chunk and compiled false, but keeps its source.
    copy = static_cast<Byte *>(std::malloc(size_t(src.chunk_size_)));
    if (copy) std::memcpy(copy, src.chunk_, size_t(src.chunk_size_));
  }
  setChunk(copy, src.chunk_size_);
  compiled = src.compiled && copy;
  return *this;
}

Bool Script::run() { return scriptRunner.run(*this); }

Bool Script::save(Ko::File &f) const {
  Int version = 2;
  f.put(&version, 4);
  f.putStr(name);
  f.putStr(source);
  Byte flag = locked ? 1 : 0;
  f.put(&flag, 1);
  Int size = chunk_size_;
  f.put(&size, 4);
  flag = compiled ? 1 : 0;
  f.put(&flag, 1);
  if (compiled) {
    // Only the chunk's signature is kept: the bytes before its first zero.
    Ko::String8 head;
    // Bytes 27, 76, 0, 5 would store only the first two, although the size written above is still
    // 4.
    for (Int i = 0; chunk_ && i < chunk_size_ && chunk_[i]; ++i) head += Ko::Char8(chunk_[i]);
    f.putStr(head);
  }
  f.putStr(ScriptModuleName);
  return f.ok;
}

Bool Script::load(Ko::File &f) {
  Int version = 0;
  f.get(&version, 4);
  // Version 0 ends after the locked flag, 1 adds size, flag and raw bytes, 2 replaces the bytes
  // with a string. Any other version leaves the fields alone and goes straight to the tag check.
  if (version >= 0 && version <= 2) {
    f.getStr(name);
    f.getStr(source);
    Byte flag = 0;
    f.get(&flag, 1);
    locked = flag != 0;
    if (version >= 1) {
      Int size = 0;
      f.get(&size, 4);
      Byte stored = 0;
      f.get(&stored, 1);
      if (stored) {
        if (version == 1) {
          // Raw bytecode: skipped, within what the file holds.
          if (size < 0 || Long(size) > f.left()) f.ok = false;
          else f.pos(f.pos() + size);
        } else {
          Ko::String8 dropped;
          f.getStr(dropped);
        }
      }
    }
    // Stored bytecode is never trusted: the chunk is made again from the source.
    setChunk(nullptr, 0);
    compiled = false;
    scriptRunner.compile(*this);
  }
  Ko::String tag = f.getStr();
  if (!Ko::Equal(tag, ScriptModuleName) || !f.ok) {
    LogWarning(Ko::String(u"Loading failed at data: ") + ScriptModuleName);
    // The fields read so far stay in the record; only the result reports the failure.
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// ScriptList

ScriptList scriptList;

ScriptList::ScriptList() { list_alive = true; }

ScriptList::~ScriptList() {
  del();
  list_alive = false;
}

void ScriptList::runAll() {
  // Going backward, a removal shifts only entries already visited. The script pointer isn't used
  // after its run, which may have destroyed the record.
  for (Int i = scripts.count() - 1; i >= 0; --i) {
    // A script may have rebuilt or shortened the list while it ran.
    if (i >= scripts.count()) continue;
    Script *script = scripts[i];
    if (script->locked) {
      scripts.remove(i, true);
      continue;
    }
    if (script->source.is()) scriptRunner.run(*script);
  }
}

void ScriptList::rebuild(Ko::Map<Ko::String, Script> &catalogue) {
  keys.clear();
  for (Int i = catalogue.count() - 1; i >= 0; --i)
    if (!catalogue[i].locked) keys.New() = catalogue.key(i);
  scripts.clear();
  // Both loops go backward, so the order is reversed twice: catalogue a, b, c gives keys c, b, a
  // and scripts a, b, c.
  for (Int i = keys.count() - 1; i >= 0; --i)
    if (Script *script = catalogue.find(keys[i])) scripts.New() = script;
}

void ScriptList::clear() {
  scripts.clear();
  keys.clear();
  currentScript = nullptr;
  currentCharacter.clear();
  currentSpot.clear();
}

void ScriptList::del() {
  clear();
  scripts.freeAll();
  keys.freeAll();
}

void ScriptList::forget(const Script *script) {
  if (currentScript == script) currentScript = nullptr;
  for (Int i = scripts.count() - 1; i >= 0; --i)
    if (scripts[i] == script) scripts.remove(i, true);
}


// ---------------------------------------------------------------------------------------------
// Script functions of the script context

int Lua_Lock(lua_State *L) {
  // Lock() and Lock(0) lock, Lock(false) unlocks. A locked script leaves the list at its next turn
  // in runAll, and unlocking it later doesn't put it back until rebuild.
  Bool flag = ScriptArgFlag(L, 1, true);
  if (scriptList.currentScript) scriptList.currentScript->locked = flag;
  return 0;
}
