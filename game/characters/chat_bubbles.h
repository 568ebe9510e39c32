#pragma once
// A character's speech bubble: a short queue of chat keys, the last of which is shown as one
// translated line over the head for a while, and a pool of keys the character chats from on its
// own now and then. Nothing of it is saved.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

class Character;

class ChatBubbles {
 public:
  ChatBubbles();

  // Queues the key and restarts the display; the first key of an empty queue shows its line.
  void add(const Ko::String &key);
  // Shows the line as it is, in place of whatever was queued.
  void say(const Ko::String &line);
  // Empties the queue; the line stays but is no longer shown.
  void clear() { queue.clear(); }
  // Once a frame while the owner's state shows bubbles: the queue drains after 0.15 game hours,
  // one entry a frame, and random chats come from the pool.
  void update();
  void draw();
  // Whether the line shows now.
  Ko::Bool shown() const;

  Character *owner = nullptr;
  Ko::Memc<Ko::String> randomPool;
  Ko::Memc<Ko::String> queue;  // the entry shown is the last
  Ko::String text;
  Ko::Flt shownFor = 10;  // game hours since the queue changed or the last random chat
  Ko::Flt nextRandom = 1;
  Ko::Flt randomMin = 1, randomMax = 6;
  Ko::Int spare = -1;

 private:
  // The owner's state lets bubbles show.
  Ko::Bool stateShowsBubbles() const;
  // The line of one of the key's variants; false, the line kept, for a key the catalogue lacks.
  Ko::Bool lineOf(const Ko::String &key);
};
