/*
 * Keeps a queue of chat entries for one character and draws the current line above its head. Keys
 * enter through add, finished lines through say, and both set the display clock back to zero. The
 * per-frame update advances that clock in game hours, drains the queue once the limit is passed
 * and picks chats from the random pool. Drawing depends on the queue, the clock and the owner's
 * state agreeing, and that test also covers a null owner before the position is read.
 */
#include "game/characters/chat_bubbles.h"

#include "content/asset_ids.h"
#include "engine/graphics/render_services.h"
#include "engine/gui/text_style.h"
#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"

using namespace Ko;

namespace {
constexpr Flt kShowHours = 0.15f;
}

ChatBubbles::ChatBubbles() { nextRandom = Random.randomFloat(randomMin, randomMax); }

Bool ChatBubbles::lineOf(const String &key) {
  const SingleTalk *talk = scenario.talks.find(key);
  if (!talk) return false;
  text = langTexts.get(String(u"chats.") + talk->pickVariant(), false);
  return true;
}

void ChatBubbles::add(const String &key) {
  queue.add(key);
  shownFor = 0;
  if (queue.count() == 1) lineOf(key);
}

void ChatBubbles::say(const String &line) {
  queue.clear();
  queue.add(line);
  shownFor = 0;
  text = line;
}

Bool ChatBubbles::stateShowsBubbles() const {
  const CharacterStateBase *state = owner ? owner->ai.state.current : nullptr;
  return state && state->chatBubbles;
}

void ChatBubbles::update() {
  if (!stateShowsBubbles()) return;
  shownFor += gameClock.frameHours;
  // After its time the line goes; the keys queued behind it go one a frame.
  if (shownFor > kShowHours && queue.count()) {
    queue.removeLast();
    if (queue.count()) lineOf(queue.last());
  }
  if (randomPool.count() && shownFor > nextRandom) {
    // The display and the wait for the next random chat share this clock, so a chat added from
    // elsewhere also postpones the random one. With 20 guests the default range of 1 to 6 becomes
    // 3 to 8 game hours.
    shownFor = 0;
    // A busy tavern chats less often.
    nextRandom = Random.randomFloat(randomMin, randomMax) + 0.1f * Flt(Guests.count());
    add(randomPool[Int(Random(UInt(randomPool.count())))]);
  }
}

Bool ChatBubbles::shown() const {
  return owner && queue.count() && stateShowsBubbles() && shownFor < kShowHours;
}

void ChatBubbles::draw() {
  if (guiHiddenByScript || !shown()) return;
  CacheRef<TextStyle> style(AssetIds::TextStyle::character_chatBubble);
  TextStyle bubble = *style;
  bubble.size = Vec2(0.05f, 0.05f);
  Vec2 at;
  if (PosToScreen(owner->pos() + Vec(0, 1.6f, 0), at)) bubble.drawText(at.x, at.y, text());
}
