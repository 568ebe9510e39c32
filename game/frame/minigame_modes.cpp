/*
 * Carries the darts, persuasion wheel, persuasion card and dice games as modes that take over from
 * normal play. Each enter freezes the characters and hides the play windows, and each leave lets
 * the characters go and brings windows back; darts and dice also keep a copy of gameCameraView and
 * restore it. The games themselves run in objects such as dartsGame, diceGame and persuasionWheel,
 * to which the modes pass their calls on. The two persuasion modes share their entering and
 * leaving, and endPersuasion() returns to play and then reports the outcome.
 */
#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/core/string.h"
#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "game/editor/editor_windows.h"
#include "game/base/game_camera.h"
#include "game/base/game_lookups.h"
#include "game/base/game_hooks.h"
#include "game/presentation/persuasion_cards.h"
#include "game/presentation/persuasion_wheel.h"
#include "game/base/modes.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/dice_game.h"
#include "game/tavern/tavern_state.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
void ResetScores(Memc<Int> &scores, Int slots) {
  scores.clear();
  for (Int i = 0; i < slots; i++) scores.add(0);
}

Int Total(const Memc<Int> &scores) {
  Int sum = 0;
  for (Int s : scores) sum += s;
  return sum;
}
}  // namespace

// Sets the eye in front of the board: the board's matrix carries aimOffset into the world, and the
// eye stands eyeDistance along the resulting z axis, looking back. With an unrotated board at the
// origin, no offset and a distance of 2, the eye is at z = 2 and looks along -z. The direction is
// normalized because the matrix may be scaled.
void Mode_minigameDarts::placeEye(const Matrix &boardMatrix) {
  aimFrame = Matrix(aimOffset);
  aimFrame.mul(boardMatrix);
  eyePoint = aimFrame.pos + aimFrame.z * eyeDistance;
  aimDir = -aimFrame.z;
  aimDir.normalize();
}

void Mode_minigameDarts::enter() {
  DartsMinigame &g = dartsGame;
  g.setAim(0.0f, swayLimit);
  for (auto &noise : swayNoise) noise.reset();
  ResetScores(playerScores, scoreSlots);
  ResetScores(rivalScores, scoreSlots);
  modeId = ModeId::Darts;
  gameGui.hideAll();
  savedStorey = tavernState.viewedStorey;
  savedCamera = gameCameraView;
  // The world's board is neither drawn nor hit while the game's own stands in its place.
  Matrix at(1.0f);
  if (GameObject *b = board.get()) {
    b->actor.collision(false).ray(false).kinematic(true).sleep(true);
    b->visible = 0;
    at = b->matrix();
  }
  g.createBoard(at);
  freezeCharacters();
  g.begin();
  g.resetSway();
  placeEye(at);
}

void Mode_minigameDarts::leave() {
  DartsMinigame &g = dartsGame;
  for (auto &noise : swayNoise) noise.reset();
  g.leave();
  hideGameWindows();
  showPlayPanels();
  unfreezeCharacters();
  g.removeBoard();
  if (GameObject *b = board.get()) {
    b->actor.collision(true).ray(true).kinematic(false).sleep(false);
    // The chain above ends with kinematic off, so it is set again: the board comes back colliding
    // and hit by rays, but not moved by the physics.
    b->actor.kinematic(true);
    b->visible = 1;
  }
  g.clearDarts();
  tavernState.viewedStorey = savedStorey;
  applyVisibleFloor();
  gameCameraView = savedCamera;
  g.hideWindow();
}

void Mode_minigameDarts::update() {
  updateCamera();
  dartsGame.update();
  dartsGame.updateAim();
  Keyboard.eat(27);
}

void Mode_minigameDarts::updateCamera() {
  Camera &camera = gameCameraView;
  // Built anew from the eye each frame, so the sway below is an offset and does not add up.
  camera.setFromAt(VecD(eyePoint), aimDir);
  if (swayNoise[0] && swayNoise[1] && swayNoise[2]) {
    Dbl t = Time.appTime() * dartsGame.swaySpeed();
    for (Int i = 0; i < 3; i++) swayAngles[i] = swayNoise[i]->noise(t);
  }
  Flt amplitude = dartsGame.aimAmplitude();
  // The turn about z gets half: noise of 0.5 on each axis at amplitude 0.02 turns x and y by 0.01
  // and z by 0.005.
  Flt a[3] = {swayAngles[0] * amplitude, swayAngles[1] * amplitude, swayAngles[2] * amplitude * 0.5f};
  // The axes are copied first, because each rotation changes the matrix and the later turns must
  // use the unswayed axes.
  Vec x = camera.matrix.x, y = camera.matrix.y, z = camera.matrix.z;
  camera.matrix.rotate(x, a[0]).rotate(y, a[1]).rotate(z, a[2]);
  camera.set();
}

void Mode_minigameDarts::drawPrepare() { dartsGame.drawPrepare(); }
void Mode_minigameDarts::drawBlend() { dartsGame.drawBlend(); }
void Mode_minigameDarts::drawOutline() { dartsGame.drawOutline(); }
void Mode_minigameDarts::draw() { dartsGame.draw(); }
void Mode_minigameDarts::drawGui() { dartsGame.drawGui(); }
void Mode_minigameDarts::drawShadow() { dartsGame.drawShadow(); }

void Mode_minigameDarts::newGame() {
  dartsGame.clearDarts();
  ResetScores(playerScores, scoreSlots);
  ResetScores(rivalScores, scoreSlots);
  turn = 0;
  dartsGame.resetSway();
  // Each axis gets its own seed, so the three sway independently. enter() drops the generators,
  // and updateCamera() takes no new angles until they exist again.
  for (auto &noise : swayNoise) noise = std::make_unique<SimplexNoise>(Random.next());
}

void Mode_minigameDarts::setSway(Bool on) {
  dartsGame.setAim(on ? dartsGame.swayAmplitude() : 0, swayLimit);
}

Int Mode_minigameDarts::playerTotal() const { return Total(playerScores); }
Int Mode_minigameDarts::rivalTotal() const { return Total(rivalScores); }

// Cuts the turn into five sectors of 0.4 pi, 72 degrees, starting with number 1 at angle 0. fmodf
// keeps the sign, so a negative angle gets one turn added: -0.2 pi becomes 1.8 pi, sector 0. Half
// a turn, pi, is sector 3.
Int Mode_PersuassionMinigame::sectorOf(Flt angle) {
  const Flt Pi = 3.14159265f, Turn = 2 * Pi;
  Flt a = fmodf(angle, Turn);
  if (a < 0) a += Turn;
  if (a > 1.6f * Pi) return 0;
  if (a > 1.2f * Pi) return 4;
  if (a > 0.8f * Pi) return 3;
  if (a > 0.4f * Pi) return 2;
  return 1;
}

// More than a query: it ticks when the sector differs from the last one found, so several calls
// within one sector sound once.
Int Mode_PersuassionMinigame::sectorAt() {
  Int sector = sectorOf(angle);
  if (sector != lastSector) {
    if (tickSound) tickSound();
    lastSector = sector;
  }
  return sector;
}

// With a range of 10 the borders lie at -3, -1, 1 and 3: a value of 2 gives picture 3, 0 gives 2
// and -2 gives 1. Values beyond the range still get 0 or 4.
Int Mode_PersuassionMinigame::bandPicture(Flt value) const {
  const Flt r = bandRange;
  if (value > 0.3f * r) return 4;
  if (value > 0.1f * r) return 3;
  if (value > -0.1f * r) return 2;
  if (value > -0.3f * r) return 1;
  return 0;
}

String Mode_PersuassionMinigameCards::multiplierLabel(Flt value) {
  if (value == 0) return String();
  String text(value);  // three decimals
  Bool fraction = false;
  for (Int i = 0; i < text.length(); i++) fraction |= text[i] == u'.';
  // Zeros are cut just when there is a point, else 10 would become 1. 1.500 loses two zeros and
  // gives x1.5; 2.000 loses three and then the point, giving x2.
  if (fraction) {
    Int cut = 0;
    while (cut < text.length() && text[text.length() - 1 - cut] == u'0') cut++;
    if (cut < text.length() && text[text.length() - 1 - cut] == u'.') cut++;
    text.removeLastChars(cut);
  }
  return String(u"x") + text;
}

namespace {
void Hide(const Char *name) {
  hideWindowByName(name);
}
void Show(const Char *name) {
  showWindowByName(name);
}

// The answer's tip window comes back after a minigame only when it showed before: shown
// unfilled it is an empty frame over the play screen.
Bool tipWasShown = false;
void HideTip() {
  tipWasShown = gameWindow(GameWindowId::GUI_Tip).created && guiTip.get(u"w1", GO_WINDOW).visible;
  Hide(u"GUI_Tip");
}
void ShowTip() {
  if (tipWasShown) Show(u"GUI_Tip");
  tipWasShown = false;
}

// The persuasion games open over the job seeker's offer and give it back when left.
void EnterPersuasion() {
  HideTip();
  hideGameWindows();
  fadeGameWindow(u"GUI_SideMenu", false);
  fadeGameWindow(u"GUI_WorkerOffer", false);
}

// The game's own window closes after the offer fades in; the worker list is refreshed and shown,
// the side menu's mode buttons set off without running their actions.
void LeavePersuasion(void (*closeWindow)()) {
  unfreezeCharacters();
  ShowTip();
  Show(u"GUI_SideMenu");
  fadeGameWindow(u"GUI_WorkerOffer", true);
  closeWindow();
  if (gameWindow(GameWindowId::GUI_WorkerList).created) {
    guiWorkerList.refresh();
    guiWorkerList.show();
  }
  if (gameWindow(GameWindowId::GUI_SideMenu).created) guiSideMenu.resetToggles();
}
}  // namespace

// Must come before enter(): it sets current to null, and enter() then points it at the ready
// state.
void Mode_PersuassionMinigame::start(WannabeWorker &candidate) {
  results.clear();
  sectors.clear();
  spins = 0;
  traitIndex = 0;
  angle = 3.1415927f;
  power = 0;
  finished = 0;
  current = nullptr;
  persuasionWheel.start(candidate);
}

void Mode_PersuassionMinigame::enter() {
  modeId = ModeId::Wheel;
  EnterPersuasion();
  openWheelWindow();
  freezeCharacters();
  persuasionWheel.loadPictures();
  current = &persuasionWheel.ready;
  current->enter();
}

void Mode_PersuassionMinigame::leave() { LeavePersuasion(closeWheelWindow); }

void Mode_PersuassionMinigame::update() {
  power = Flt(wheelMeterValue());
}

// The state's drawing also turns the wheel.
void Mode_PersuassionMinigame::drawGui() {
  // Drawn before finished is tested, so a state that finishes while drawing already hides the band
  // picture in this frame.
  if (current) current->drawGui();
  if (finished) return;
  Vec2 c = wheelCentre;
  drawWheelBandPicture(bandPicture(power), Rect(c.x - 0.15f, c.y - 0.15f, c.x + 0.15f, c.y + 0.15f));
}

void Mode_PersuassionMinigameCards::enter() {
  modeId = ModeId::Cards;
  EnterPersuasion();
  fadeGameWindow(u"GUI_PersuasionCards", true);
  freezeCharacters();
}

void Mode_PersuassionMinigameCards::leave() { LeavePersuasion(closePersuasionCardsWindow); }

void Mode_PersuassionMinigameCards::update() {
  if (current) current->update();
}
void Mode_PersuassionMinigameCards::drawGui() {
  if (current) current->drawGui();
}
void Mode_PersuassionMinigameCards::forwardCard(Int index, Int flag) {
  if (current) current->card(index, flag);
}

void endPersuasion(Int outcome, Int term, Int change) {
  // Switched first: the mode's leave() brings the offer window back, and the result is written
  // into it after that.
  setMode(ModeId::Play);
  // The offer comes back with the persuasion spent, or marks the term that changed.
  if (!gameWindow(GameWindowId::GUI_WorkerOffer).created) return;
  if (outcome == Mode_PersuassionMinigameCards::Failed) guiWorkerOffer.open(true);
  else guiWorkerOffer.showPersuasionResult(term, change);
  // The arrow says which term moved; the box says what came of the persuasion in words.
  if (!gameWindow(GameWindowId::GUI_Alert).created) return;
  const PersuasionResult &r = persuasionResult;
  String message = r.title;
  if (r.detail.is()) message += String(u"\n") + r.detail;
  guiAlert.show(message, GUI_Alert::CLOSE_ONLY, false);
}

void Mode_DicesMiniGame::enter() {
  modeId = ModeId::Dice;
  savedCamera = gameCameraView;
  freezeCharacters();
  HideTip();
  hideGameWindows();
  fadeGameWindow(u"GUI_SideMenu", false);
  if (GameObject *t = table.get())
    diceCamera.start(*t);
}

void Mode_DicesMiniGame::update() {
  diceCamera.update();
  diceGame.update();
  if (Keyboard.bp(27)) {
    // Eaten before the switch, so the same press does not reach the play mode.
    Keyboard.eat(27);
    setMode(ModeId::Play);
  }
}

void Mode_DicesMiniGame::leave() {
  unfreezeCharacters();
  ShowTip();
  Show(u"GUI_SideMenu");
  showPlayPanels();
  gameCameraView = savedCamera;
  leaveDiceGame();
}

void Mode_DicesMiniGame::drawPrepare() { diceGame.drawDice(); }
