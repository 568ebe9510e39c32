/*
 * Runs the darts game as five states, one of them current at a time: the start state picks who
 * throws first, the two throwing sides take their turns, the round summary awards the round and
 * opens the next, and the final summary reports the totals. setState leaves the old state before
 * it enters the new one. In a frame the throwing side's update moves the darts, throws when
 * canThrow allows it, and ends the turn once the dart has landed and its delay has run out. The
 * states share dartsGame for parameters, darts and counters, and modeDarts for scores, aim frame
 * and noise.
 */
#include "game/presentation/darts_minigame.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/gui.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/world/object.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/minigame_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"

using namespace Ko;

DartsMinigame dartsGame;

namespace {
constexpr Int KeyEsc = 27;

void AddToDesktop(GuiObj &o) {
  if (GUI.desktop) GUI.desktop->add(o);
}
// An element without a parent is left alone, so this may be called for one that was never shown.
void RemoveFromDesktop(GuiObj &o) {
  if (GuiObj *p = o.parent()) p->removeChild(o);
}

void SetAimingCursor(Int hotSpot) {
  CacheRef<Image> image;
  if (acquireOptional(image, AssetIds::Image::darts_cursor)) Mouse.setCursor(image.get(), VecI2(hotSpot, hotSpot), true);
}

void SummaryText(Text &text, const String &shown) {
  text.create(shown);
  acquireOptional(text.textStyle, AssetIds::TextStyle::darts_summary);
  text.rect(Rect(-0.225f, -0.04f, 0.225f, 0.04f));
  AddToDesktop(text);
}

String Line(const Char *label, Int value) {
  String s(label);
  s += value;
  return s;
}

// A round outside the array yields a shared spare integer, so callers can add to the result
// without a check and the array isn't written out of bounds.
Int &RoundScore(Memc<Int> &scores) {
  static Int none = 0;
  const Int r = dartsGame.params.round;
  return r >= 0 && r < scores.count() ? scores[r] : none;
}

void YesClicked(void *) { setMode(ModeId::Play); }
// The pointer must have been a DartsState_Game * when it was registered, as it is in openPrompt: a
// cast back from void * makes no adjustment for a derived class.
void NoClicked(void *state) { static_cast<DartsState_Game *>(state)->closePrompt(); }
}  // namespace

// The sway transition and the difficulty record ---------------------------------------------------
void DartsTween::start(Flt target, Flt seconds) {
  // The move begins at the value reached so far, so a new target given halfway causes no jump.
  from = current;
  to = target;
  elapsed = 0;
  duration = seconds;
  // Without a duration the value has to be set here, because update returns early for it; that
  // early return also keeps the division from meeting zero.
  if (seconds <= 0 || current == target) current = target;
}

void DartsTween::update(Flt step) {
  if (elapsed >= duration) return;
  // The clamp makes the last step end exactly on the target. From 0.1 to 0.3 over 0.2 seconds, a
  // first step of 0.05 gives 0.1 + 0.2 * 0.05 / 0.2 = 0.15.
  elapsed = Min(elapsed + step, duration);
  current = from + (to - from) * elapsed / duration;
}

void DartsParams::setDifficulty(Int d) {
  difficulty = d;
  rivalAccuracyBase = 17 + 4.0f * d;
  swayAmplitudeBase = 0.6f + 0.1f * d;
  swayFrequencyBase = 0.9f + 0.1f * d;
  cameraSwayAmplitudeBase = 0.1f + 0.05f * d;
  cameraSwayFrequencyBase = 0.1f + 0.1f * d;
  recompute();
}

// Each round the player wins makes his own aim harder. After two rounds the aim sway is 1.2 times
// as wide and 1.16 times as fast, and the camera's factors are 1.2 and 1.4.
void DartsParams::setPlayerRounds(Int n) {
  playerRounds = n;
  swayAmplitudeFactor = 1 + 0.1f * n;
  swayFrequencyFactor = 1 + 0.08f * n;
  cameraSwayAmplitudeFactor = 0.9f + 0.15f * n;
  cameraSwayFrequencyFactor = 0.8f + 0.3f * n;
  recompute();
}

void DartsParams::setRivalRounds(Int n) {
  rivalRounds = n;
  // The rival loses a quarter of his base accuracy per round won: 21 becomes 10.5 after two
  // rounds, 0 after four and negative after five. His aim puts a lower limit on it for that
  // reason.
  rivalRoundsFactor = 1 - 0.25f * n;
  recompute();
}

void DartsParams::setRound(Int r) {
  round = r;
  recompute();
}

void DartsParams::recompute() {
  rivalAccuracy = rivalAccuracyBase * rivalRoundsFactor;
  swayAmplitude = swayAmplitudeBase * swayAmplitudeFactor;
  swayFrequency = swayFrequencyBase * swayFrequencyFactor;
  cameraSwayAmplitude = cameraSwayAmplitudeBase * cameraSwayAmplitudeFactor;
  cameraSwayFrequency = cameraSwayFrequencyBase * cameraSwayFrequencyFactor;
  // This writes to the shared game's tween, whichever record is recomputed. Several setters in a
  // row are harmless: each call restarts from the value reached, and the last target wins.
  dartsGame.sway.start(cameraSwayAmplitude, DartsMinigame::TransitionTime);
}

// The game ---------------------------------------------------------------------------------------
DartsState *DartsMinigame::state(Int index) {
  // nextState and the setState calls use these same numbers, so reordering the cases means
  // changing them too.
  switch (index) {
    case 0: return &start;
    case 1: return &player;
    case 2: return &rival;
    case 3: return &roundSummary;
    case 4: return &summary;
    default: return nullptr;
  }
}

void DartsMinigame::setState(Int index) {
  DartsState *next = state(index);
  // An unknown index keeps the current state, which isn't left either.
  if (!next) return;
  if (current) current->leave();
  // This has to be set before enter runs. The start state's enter calls setState itself, and that
  // inner call must find the start state here; nothing is written after enter, so the inner choice
  // stands.
  current = next;
  current->enter();
}

void DartsMinigame::resetForNewGame() {
  modeDarts.newGame();  // the darts, both score arrays and the sway noise
  // This destroys the darts that a side's currentDart may still point to. The side's enter sets
  // that pointer to null before its update reads it again.
  darts.clear();
  throwsMade.clear();
  playerThrown = rivalThrown = 0;
  params.setRound(0);
  params.setPlayerRounds(0);
  params.setRivalRounds(0);
}

Vec DartsMinigame::boardCentre() const { return modeDarts.aimFrame.pos; }
const Matrix &DartsMinigame::throwFrame() const { return modeDarts.aimFrame; }

void DartsMinigame::cameraSway(Bool on) { modeDarts.setSway(on); }

// The score is the reciprocal of the distance, rounded to the nearest integer. The lower limit
// caps it at 50 and avoids a division by zero: 0.1 from the centre scores 10, 0.38 scores 3, and
// anything beyond 2 scores 0.
Int DartsMinigame::points(Flt distance) { return Int(std::floor(1 / Max(distance, 0.02f) + 0.5f)); }

// Start -------------------------------------------------------------------------------------------
void DartsState_Start::enter() {
  DartsMinigame &g = dartsGame;
  g.cameraSway(true);
  g.resetForNewGame();
  g.params.setDifficulty(selectedDifficulty);
  showGameWindow(u"GUI_Darts");
  if (soloSwitch) {
    g.setState(1);
  } else {
    const Bool odd = Random.next() & 1;
    // The chosen side's enter runs to its end inside this call. It doesn't touch firstOfPair, so
    // the flag can be set afterwards.
    g.setState(odd ? 1 : 2);
    (odd ? static_cast<DartsState_Game &>(g.player) : g.rival).firstOfPair = true;
  }
  g.solo = soloSwitch;
  g.cameraSway(false);
  selectedDifficulty = g.params.difficulty;
}

// Both sides --------------------------------------------------------------------------------------
Bool DartsState_Game::canThrow() {
  // Against the rival, thrown limits a side to one dart per turn. Alone, the same turn goes on,
  // and the next dart waits until the last has landed and its delay is over.
  return (!currentDart || currentDart->landed()) && !promptOpen && dartsThrown() < dartsGame.dartsPerRound &&
         delayTimer <= 0 && (dartsGame.solo || !thrown);
}

void DartsState_Game::enter() {
  promptOpen = false;
  dartsGame.cameraSway(true);
  currentDart = nullptr;
  thrown = false;
  delayTimer = 0;
}

void DartsState_Game::leave() {
  for (auto &d : dartsGame.darts) d->scoreTextActive = false;
  if (promptOpen) closePrompt();
  // This must come after closePrompt, which restores the saved visibility and sets the aiming
  // cursor again.
  Mouse.setVisible(true);
  setCursor(0);
}

void DartsState_Game::throwDart() {
  DartsMinigame &g = dartsGame;
  // The count is tested before trigger because the rival's trigger has a side effect: it restarts
  // his thinking time.
  if (dartsThrown() >= g.dartsPerRound || !trigger()) return;
  thrown = true;
  delayTimer = throwDelay;
  setDartsThrown(dartsThrown() + 1);
  Vec origin, direction;
  aim(origin, direction);
  KnifeGameObject &dart = *g.darts.emplace_back(std::make_unique<KnifeGameObject>());
  currentDart = &dart;
  CacheRef<Object> asset;
  if (acquireOptional(asset, AssetIds::Object::darts_dart)) dart.create(*asset);
  else dart.create(Object());

  const Flt range = D.viewAsked.range;
  PhysHit hit;
  // If the ray hits nothing, the dart flies to the end of the view range. The owner then stays
  // null, as it does for a body that belongs to no GameObject, and the throw scores nothing.
  Vec at = origin + direction * range, normal = origin;
  GameObject *owner = nullptr;
  if (Physics.ray(origin, direction * range, &hit, ~0u)) {
    at = hit.pos;
    normal = hit.normal;
    owner = dynamic_cast<GameObject *>(hit.obj);
  }
  Int scored = 0;
  const Bool onBoard = owner && owner == g.boardCopy.get();
  const Flt distance = Dist(at, g.boardCentre());
  if (onBoard) {
    scored = DartsMinigame::points(distance);
    // The score counts from the moment of the throw, before the dart has landed, so the totals
    // already include a dart in flight.
    addScore(scored);
    dart.actor.collision(false);
  }
  // The distance is recorded for a miss too, measured from the board's centre to where the ray
  // ended.
  g.throwsMade.push_back({this == &g.player, onBoard, g.params.round, scored, distance});
  dart.launch(at, normal, g.throwDistance, scored, onBoard);
}

void DartsState_Game::update() {
  DartsMinigame &g = dartsGame;
  if (Keyboard.bp(KeyEsc)) promptOpen ? closePrompt() : openPrompt();
  // Darts already thrown keep moving while the prompt is open; the throw and the delay after it
  // wait until it is closed.
  for (auto &d : g.darts) d->update();
  if (canThrow()) throwDart();
  if (promptOpen || !currentDart || !currentDart->landed()) return;
  // The delay starts to run down once the dart has landed, so a long flight doesn't shorten it.
  delayTimer -= Flt(Time.step());
  if (delayTimer > 0) return;
  delayTimer = 0;
  const Int n = dartsThrown();
  if (g.solo) {
    if (n >= g.dartsPerRound) g.setState(3);
  } else if (!firstOfPair && n >= g.dartsPerRound) {
    const Bool playerNext = nextState == 1;
    g.setState(3);
    // Setting this after the summary was entered is early enough, since the summary reads it on
    // the click in its update.
    g.roundSummary.playerStartsNext = playerNext;
  } else {
    firstOfPair = !firstOfPair;
    g.setState(nextState);
  }
}

void DartsState_Game::openPrompt() {
  promptOpen = true;
  // The visibility has to be saved before the next line changes it: the rival's turn hides the
  // cursor, and closePrompt must hide it again.
  savedCursorVisible = Mouse.visible;
  Mouse.setVisible(true);
  setCursor(0);
  promptText.create(String(u"Do you want to give up?"));
  promptText.rect(Rect(-0.225f, 0.06f, 0.225f, 0.14f));
  yes.create(String(u"Yes")).func(YesClicked, this);
  yes.rect(Rect(-0.225f, -0.14f, 0.225f, -0.06f));
  no.create(String(u"No")).func(NoClicked, this);
  no.rect(Rect(-0.225f, -0.24f, 0.225f, -0.16f));
  AddToDesktop(promptText);
  AddToDesktop(yes);
  AddToDesktop(no);
}

void DartsState_Game::closePrompt() {
  promptOpen = false;
  Mouse.setVisible(savedCursorVisible);
  SetAimingCursor(16);
  RemoveFromDesktop(promptText);
  RemoveFromDesktop(yes);
  RemoveFromDesktop(no);
}

// The player --------------------------------------------------------------------------------------
void DartsState_GamePlayer::addScore(Int n) { RoundScore(modeDarts.playerScores) += n; }
Bool DartsState_GamePlayer::trigger() { return Mouse.bp(0); }
// The ray goes through the mouse position, which update has already shifted by the sway, so the
// dart flies to where the cursor is shown.
void DartsState_GamePlayer::aim(Vec &origin, Vec &direction) {
  VecD from;
  ScreenToPosDir(Mouse.position, from, direction);
  origin = Vec(from);
}
Int DartsState_GamePlayer::dartsThrown() { return dartsGame.playerThrown; }
void DartsState_GamePlayer::setDartsThrown(Int n) { dartsGame.playerThrown = n; }

void DartsState_GamePlayer::enter() {
  SetAimingCursor(32);
  // The values are copied on entry, so a round won affects the player from his next turn.
  swayFrequency = dartsGame.params.swayFrequency;
  swayAmplitude = dartsGame.params.swayAmplitude;
  DartsState_Game::enter();
}

void DartsState_GamePlayer::leave() {
  setCursor(0);
  DartsState_Game::leave();
}

void DartsState_GamePlayer::update() {
  // With the prompt open the sway stops, so the cursor holds still over the buttons.
  if (!promptOpen) {
    if (canThrow()) {
      Mouse.setVisible(true);
      // The cursor's own two noises follow the camera's three.
      const auto &noise = modeDarts.swayNoise;
      const Dbl t = Time.now() * swayFrequency;
      const Flt a = noise[3] ? noise[3]->noise(t) * swayAmplitude : 0;
      const Flt b = noise[4] ? noise[4]->noise(t) * swayAmplitude : 0;
      // The previous offset is taken off before the new one is added, so the player's own movement
      // is kept and the sway doesn't pile up. With the mouse at 0.50, an old offset of 0.02 and a
      // new one of 0.05, it moves to 0.53.
      Mouse.setPosition(Mouse.position - swayOffset + Vec2(a, b));
      swayOffset = Vec2(a, b);
    } else {
      Mouse.setVisible(false);
    }
  }
  DartsState_Game::update();
}

// The rival ---------------------------------------------------------------------------------------
void DartsState_GameRival::addScore(Int n) { RoundScore(modeDarts.rivalScores) += n; }
Bool DartsState_GameRival::trigger() {
  // canThrow has already waited for the countdown, so the rival throws at once here and starts
  // thinking anew.
  thinkCountdown = thinkTime;
  return true;
}
void DartsState_GameRival::aim(Vec &origin, Vec &direction) {
  const Flt gx = Random.gaussian(), gy = Random.gaussian();
  // A rival who won four rounds has no accuracy left: he throws wide, not dead centre.
  const Flt spread = 1 / Max(accuracy, 1.0f);
  // The random offset is scaled by the spread, which at accuracy 21 is about 0.048. The point lies
  // 0.05 along the throw frame's z axis from the centre; the ray starts there and runs on in the
  // line from the camera.
  Vec p = Vec(gx * spread, gy * spread, 0.05f) * dartsGame.throwFrame();
  origin = p;
  direction = p - Vec(ActiveCam.matrix.pos);
  direction.normalize();
}
Int DartsState_GameRival::dartsThrown() { return dartsGame.rivalThrown; }
void DartsState_GameRival::setDartsThrown(Int n) { dartsGame.rivalThrown = n; }
Bool DartsState_GameRival::canThrow() { return DartsState_Game::canThrow() && thinkCountdown <= 0; }

void DartsState_GameRival::enter() {
  Mouse.setVisible(false);
  thinkCountdown = thinkTime;
  accuracy = dartsGame.params.rivalAccuracy;
  DartsState_Game::enter();
}

void DartsState_GameRival::update() {
  // Real seconds: a paused game's clock would keep the rival thinking for good.
  if (thinkCountdown > 0) thinkCountdown -= Flt(Time.step());
  DartsState_Game::update();
}

// The summaries -----------------------------------------------------------------------------------
void DartsState_RoundSummary::enter() {
  DartsMinigame &g = dartsGame;
  // Both counts return to zero here, so the next round's sides find all their darts unthrown.
  g.playerThrown = g.rivalThrown = 0;
  g.cameraSway(false);
  Mouse.setVisible(true);
  String shown = Line(u"You: ", RoundScore(modeDarts.playerScores));
  if (!g.solo) {
    shown += u"\n";
    shown += Line(u"Rival: ", RoundScore(modeDarts.rivalScores));
  }
  SummaryText(text, shown);
  // The round hasn't been advanced yet: with five rounds, index 4 is the last, as 4 + 1 >= 5.
  lastRound = g.params.round + 1 >= g.rounds;
}

void DartsState_RoundSummary::leave() {
  dartsGame.darts.clear();
  RemoveFromDesktop(text);
}

void DartsState_RoundSummary::update() {
  if (Keyboard.bp(KeyEsc)) return setMode(ModeId::Play);
  if (!Mouse.bp(0)) return;
  Mouse.eat(0);
  // The round goes to the higher score (none on a tie); its side's aim or spread follows.
  DartsMinigame &g = dartsGame;
  const Int player = RoundScore(modeDarts.playerScores), rival = RoundScore(modeDarts.rivalScores);
  if (player > rival) g.params.setPlayerRounds(g.params.playerRounds + 1);
  else if (rival > player) g.params.setRivalRounds(g.params.rivalRounds + 1);
  const Bool last = lastRound, playerFirst = g.solo || playerStartsNext;
  // The round may advance only after both scores were read above, because RoundScore picks its
  // slot by this index.
  g.params.setRound(g.params.round + 1);
  if (last) return g.setState(4);
  // The sides get opposite flags before either is entered. Alone, the player is always the first.
  g.player.firstOfPair = playerFirst;
  g.rival.firstOfPair = !playerFirst;
  g.setState(playerFirst ? 1 : 2);
}

void DartsState_Summary::enter() {
  dartsGame.cameraSway(false);
  String shown = Line(u"Your total: ", modeDarts.playerTotal());
  if (!dartsGame.solo) {
    shown += u"\n";
    shown += Line(u"Rival total: ", modeDarts.rivalTotal());
  }
  SummaryText(text, shown);
}

// The result is reported on leaving, so a click and Esc need no code of their own for it. The
// names go in as the player's total, then the rival's, even in a solo game.
void DartsState_Summary::leave() {
  RemoveFromDesktop(text);
  const Int player = modeDarts.playerTotal(), rival = modeDarts.rivalTotal();
  Memc<String> names;
  names.add(String(player));
  names.add(String(rival));
  const Char *key = dartsGame.solo    ? u"basic.dartsSolo"_tk
                    : player > rival  ? u"basic.dartsWon"_tk
                    : player < rival  ? u"basic.dartsLost"_tk
                                      : u"basic.dartsDraw"_tk;
  CacheRef<Image> icon;
  icon.set(AssetIds::Image::menu_playDarts);
  addNotification(langTexts.getWithNames(names, String(key)), NotificationKind::LevelUp, icon, {},
                  modeDarts.board.get());
}

void DartsState_Summary::update() {
  if (Keyboard.bp(KeyEsc) || Mouse.bp(0)) {
    Mouse.eat(0);
    setMode(ModeId::Play);
  }
}

// What the darts mode drives -------------------------------------------------------------------
void DartsMinigame::createBoard(const Matrix &at) {
  boardCopy = std::make_unique<GameObject>();
  GameObject &b = *boardCopy;
  GameObject *world = modeDarts.board.get();
  CacheRef<Object> asset;
  // The world board's own asset comes first, then the stock darts board, then an empty Object, so
  // a board exists even when neither asset is at hand.
  if (world && world->objectAsset.is()) b.create(*world->objectAsset.get());
  else if (acquireOptional(asset, AssetIds::Object::darts_board)) b.create(*asset);
  else b.create(Object());
  // The game's board looks like the one the player walked up to.
  if (world && world->mesh.is()) b.mesh = world->mesh;
  // A board without a body of its own still has a face for the throws to hit.
  if (!b.actor.is()) {
    // The board's rings, 0.76 across, their face in the plane of the centre the darts mode aims at.
    const Vec c = modeDarts.aimOffset, origin;
    // obj ties the body to this copy. throwDart compares the owner of the body it hit with
    // boardCopy, so without the tie no hit on this box would score.
    b.actor.create(Box(c + Vec(-0.38f, -0.38f, -0.05f), c + Vec(0.38f, 0.38f, 0)), 1, &origin, true).obj(&b);
  }
  b.actor.group(GROUP_KNIFE_TARGET).kinematic(true).collision(true).ray(true);
  b.matrix(at);
}

void DartsMinigame::drawBoardAndDarts(Bool shadow) {
  // The cast to void gives both branches the same type, which the conditional operator demands
  // when one of them is void.
  if (boardCopy) shadow ? boardCopy->drawShadow() : void(boardCopy->drawPrepare());
  for (auto &d : darts) shadow ? d->drawShadow() : void(d->drawPrepare());
}

// This drives the same tween as DartsParams::recompute, so whichever of the two ran last sets the
// target.
void DartsMinigame::setAim(Flt amplitude, Flt limit) { sway.start(Min(amplitude, limit), TransitionTime); }
void DartsMinigame::updateAim() { sway.update(Flt(Time.step())); }

void DartsMinigame::update() {
  if (current) current->update();
}

void DartsMinigame::leave() {
  if (current) current->leave();
  // With no current state, update and the states' drawing slots do nothing until a state is set
  // again.
  current = nullptr;
}

void DartsMinigame::drawPrepare() {
  drawBoardAndDarts(false);
  if (current) current->renderPrepare();
}
void DartsMinigame::drawBlend() {
  if (current) current->renderBlend();
}
void DartsMinigame::drawOutline() {
  if (current) current->renderOutline();
}
void DartsMinigame::draw() {
  for (auto &d : darts) d->drawScoreText();
  if (current) current->draw();
}
void DartsMinigame::drawGui() {
  if (current) current->drawGui();
}
void DartsMinigame::drawShadow() {
  drawBoardAndDarts(true);
  if (current) current->renderShadow();
}

void DartsMinigame::hideWindow() {
  gameGui.hideWindow(u"GUI_Darts");
}

void DartsMinigame::release() {
  // The state's leave isn't called, so shutting down during the final summary posts no
  // notification.
  current = nullptr;
  // Emptied containers keep their room; swapped with empty ones they give it back.
  decltype(darts)().swap(darts);
  boardCopy.reset();
  decltype(throwsMade)().swap(throwsMade);
  // A cleared text keeps its room; the shut-down counts every block still held.
  auto freeText = [](Text &t) {
    t.clear();
    t.text.free();
    t.desc.free();
  };
  auto freeButton = [](Button &b) {
    b.clear();
    b.text.free();
    b.desc.free();
  };
  freeText(roundSummary.text);
  freeText(summary.text);
  // The casts give the list one element type; a braced list of two different pointer types
  // couldn't be deduced.
  for (DartsState_Game *side : {static_cast<DartsState_Game *>(&player), static_cast<DartsState_Game *>(&rival)}) {
    freeText(side->promptText);
    freeButton(side->yes);
    freeButton(side->no);
  }
}
