#pragma once
// What the script functions and the scripted events call of modules built apart from them. Each
// hook is filled by its owner; an empty hook is the absent case, as the comment on each says.
// The owners lie above the script folder: the windows, the HUD and the developer log
// (game/gui), the challenges (game/world), the characters and the storages of the simulation.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

class Character;
class Guest;
namespace Ko {
class Image;
}
class TulObject;

struct ScriptHooks {
  // A line of the developer log window with its kind (nothing without the window).
  void (*devLog)(const Ko::String &text, Ko::Int kind) = nullptr;
  // The challenge of the key unlocks (nothing without the challenges).
  void (*unlockChallenge)(const Ko::String &key) = nullptr;
  // A random present guest, or worker, matching the filter text; null without them.
  TulObject *(*pickGuest)(const Ko::String &filter) = nullptr;
  TulObject *(*pickWorker)(const Ko::String &filter) = nullptr;
  // Resource units into the storages, and out of them with what could not be taken returned
  // (nothing moves without the storages).
  void (*injectResources)(const Ko::String &key, Ko::Int amount) = nullptr;
  Ko::Int (*takeResources)(const Ko::String &key, Ko::Int amount) = nullptr;
  // The HUD's speed-up and fastest controls, with their toggles; empty: the game's own speeds 2
  // and 4. Stop and play are the game state's hudStop and hudPlay.
  void (*hudSpeedUp)() = nullptr;
  void (*hudSpeedUpMax)() = nullptr;
  // The character the open guest card shows (null without an open card), and the guest or worker
  // card let go of the character, fading out, when it shows it (nothing without the cards).
  Character *(*guestCardCharacter)() = nullptr;
  void (*closeCardOf)(Character &character) = nullptr;
  // A line with its icon into the running conversation's message list, or into the main message
  // list (nothing without the lists).
  void (*conversationMessage)(const Ko::String &text, Ko::Image *icon) = nullptr;
  void (*mainMessage)(const Ko::String &text, Ko::Image *icon) = nullptr;
  // The conversation window's "name" element's text (empty without the window).
  Ko::String (*conversationName)() = nullptr;
  // The rent-room window opens for the guest (nothing without the window).
  void (*openRentRoom)(Guest &guest) = nullptr;
};
KO_HOOKS(ScriptHooks, devLog, unlockChallenge, pickGuest, pickWorker, injectResources, takeResources,
         hudSpeedUp, hudSpeedUpMax, guestCardCharacter, closeCardOf, conversationMessage, mainMessage,
         conversationName, openRentRoom)
inline ScriptHooks scriptHooks;
// The storages answer ResourcesInject and ResourcesTake; the challenges unlockChallenge.
void installTavernScriptHooks();
