/*
 * Runs the wheel game as a chain of states: Ready, Spinning, Decelerating and Reset repeat for
 * each known trait, then End shows the outcome. modeWheel.current holds the running state, and
 * setState swaps it and calls enter. The score is recorded when the wheel comes to rest, and the
 * next trait or the final result is chosen once the wheel has turned back. The angle, spin count,
 * used sectors and results live in modeWheel, while the candidate, target and running total live
 * in persuasionWheel, so a change to a turn has to keep both in step.
 */
#include "game/presentation/persuasion_wheel.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "engine/gui/gui.h"
#include "engine/sound/sound_record.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/game_helpers.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"

using namespace Ko;

PersuasionWheelGame persuasionWheel;

namespace {
// With five skills a sector spans 2 pi / 5, about 1.257 radians or 72 degrees.
constexpr Flt Turn = Pi2, SectorAngle = Turn / PersuasionSkillCount;

// Null until the window is created. Callers test for it, so the game's own counting goes on
// without a window.
GUI_PersuasionWheel *WheelWindow() {
  return gameWindow(GameWindowId::GUI_PersuasionWheel).created ? &guiPersuasionWheel : nullptr;
}
void SpinButton(const Char *text, Bool on) {
  if (GUI_PersuasionWheel *w = WheelWindow()) w->setSpinButton(String(text), on);
}
// Real seconds: the world stands paused around the wheel, and a paused game's time would hold it.
Dbl Now() { return Time.now(); }
// Whether the state's own check has moved the game on, so its frame ends there.
Bool Switched(const PersuasionMinigameState *state) { return persuasionWheel.current() != state; }

// The index is not checked: i must lie in 0 to PersuasionSkillCount - 1.
const UID &SectorIconId(Int i) {
  namespace I = AssetIds::Image;
  static const UID *const ids[PersuasionSkillCount] = {&I::persuasion_sector0, &I::persuasion_sector1,
                                                       &I::persuasion_sector2, &I::persuasion_sector3,
                                                       &I::persuasion_sector4};
  return *ids[i];
}
const UID &ResultIconId(Int i) {
  namespace I = AssetIds::Image;
  static const UID *const ids[5] = {&I::persuasion_result0, &I::persuasion_result1, &I::persuasion_result2,
                                    &I::persuasion_result3, &I::persuasion_result4};
  return *ids[i];
}

void Tick() {
  // The interface click, sped up, once per sector passed.
  if (GUI.clickSound.valid()) SoundPlay(GUI.clickSound, Vec(0, 0, 0), 20, 1.0f, SOUND_GROUP_FX, 2.5f);
}
}  // namespace

// Drawing ---------------------------------------------------------------------------------------
Vec2 PersuasionMinigameState::iconCentre(Int i) const {
  // Icons are placed backwards as i grows: at angle 0, sector 0 sits at 0.7 pi (126 degrees) and
  // sector 1 at 126 - 72 = 54 degrees.
  const Flt a = angle - Flt(i) * SectorAngle + iconAngleOffset;
  return modeWheel.wheelCentre + Vec2(std::cos(a), std::sin(a)) * iconRadius;
}

void PersuasionMinigameState::drawIcons() {
  // Copied first because iconCentre reads this member and not the mode's angle.
  angle = modeWheel.angle;
  const PersuasionWheelGame &g = persuasionWheel;
  for (Int i = PersuasionSkillCount - 1; i >= 0; --i) {
    Bool used = false;
    // A sector joins modeWheel.sectors in nextTurn, so the one just stopped on keeps its own icon
    // until the wheel has turned back.
    for (Int s : modeWheel.sectors) used |= s == i;
    const Image *icon = used ? g.usedSector.get() : g.sectorIcons[i].get();
    if (!icon) continue;
    const Vec2 c = iconCentre(i), h(iconSize / 2, iconSize / 2);
    icon->draw(iconColor, iconAddColor, Rect(c - h, c + h));
  }
}

namespace {
// The wheel is drawn over the windows: under the help panel it would cover the panel.
Bool HelpOver() {
  const GUI_PersuasionWheel *w = WheelWindow();
  return w && w->helpShown;
}
}  // namespace

void PersuasionMinigameState::drawWheel() {
  angle = modeWheel.angle;
  // Only the drawing stops under the help panel; the states go on turning and timing the wheel.
  if (HelpOver()) return;
  // The picture turns with the icons, which go round counter-clockwise as the angle grows.
  if (const Image *w = persuasionWheel.wheel.get()) w->drawRotate(modeWheel.wheelCentre, wheelSize, -angle);
  drawIcons();
}

// The states ------------------------------------------------------------------------------------
void PersuasionMinigameState_Ready::enter() { SpinButton(u"Spin", true); }
void PersuasionMinigameState_Ready::update() {
  PersuasionMinigameState::update();
  drawWheel();
}
void PersuasionMinigameState_Ready::next() {
  PersuasionWheelGame &g = persuasionWheel;
  // Without a known trait there is nothing to spin against: the game ends as a failure.
  if (modeWheel.traitIndex >= g.traitCount()) return g.nextTurn();
  g.setState(g.spinning);
  SpinButton(u"Stop", true);
}

void PersuasionMinigameState_Spinning::update() {
  PersuasionMinigameState::update();
  modeWheel.angle += modeWheel.spinStep;
  drawWheel();
}
void PersuasionMinigameState_Spinning::next() {
  PersuasionWheelGame &g = persuasionWheel;
  g.setState(g.decelerating);
  // The button goes while the wheel slows: a press now would run Decelerating's next and enter
  // Reset without recording the turn.
  SpinButton(u"Start", false);
}

void PersuasionMinigameState_Decelerating::enter() {
  // Slowing starts from the step Spinning was using, so the speed does not jump at the change.
  initialSpeed = currentSpeed = modeWheel.spinStep;
  startTime = Now();
}
void PersuasionMinigameState_Decelerating::update() {
  PersuasionMinigameState::update();
  // When checkDone has just recorded the turn, Reset has already taken its start angle; a further
  // step here would move the wheel after that.
  if (Switched(this)) return;
  // The speed falls in a straight line: 0.25 s into the 0.5 s the wheel moves by half its initial
  // step.
  currentSpeed = Flt(1 - (Now() - startTime) / duration) * initialSpeed;
  if (currentSpeed < 0) currentSpeed = 0;
  modeWheel.angle += currentSpeed;
  drawWheel();
}
void PersuasionMinigameState_Decelerating::next() {
  PersuasionWheelGame &g = persuasionWheel;
  g.setState(g.reset);
}
void PersuasionMinigameState_Decelerating::checkDone() {
  if (Now() - startTime < duration) return;
  // The turn is recorded while the wheel is still at its resting angle; next enters Reset, which
  // begins turning it away.
  persuasionWheel.recordTurn();
  next();
}

void PersuasionMinigameState_Reset::enter() {
  startAngle = modeWheel.angle;
  startTime = Now();
}
Flt PersuasionMinigameState_Reset::angleAt(Dbl elapsed) const {
  // t is 0 after the 0.6 s pause and 1 at 0.6 + 1.4 = 2.0 s. The sine makes the return fast at
  // first and gentle at the end: at 1.3 s t is 0.5 and h already about 0.71.
  const Flt t = Flt((elapsed - pause) / (pause + returnDuration));
  const Flt h = std::sin(Sat(t) * Pi / 2);
  // The angle is never wrapped while spinning, so the difference can be many turns. fmod keeps its
  // sign and the two tests fold it into -pi to pi. From 7.0 to 3.1416 it is -3.858, which becomes
  // +2.425: the wheel goes on to 9.425, the same direction as 3.1416.
  Flt d = std::fmod(targetAngle - startAngle, Turn);
  if (d > Pi) d -= Turn;
  if (d <= -Pi) d += Turn;
  return startAngle + d * h;
}
void PersuasionMinigameState_Reset::update() {
  PersuasionMinigameState::update();
  if (Switched(this)) return;
  modeWheel.angle = angleAt(Now() - startTime);
  drawWheel();
}
void PersuasionMinigameState_Reset::next() { persuasionWheel.nextTurn(); }
void PersuasionMinigameState_Reset::checkDone() {
  const Dbl elapsed = Now() - startTime;
  // 2 * 0.6 + 0.8 = 2.0 s is the moment t reaches 1 in angleAt, so the two formulas must change
  // together.
  if (elapsed < 2 * pause + returnDuration) return;
  modeWheel.angle = angleAt(elapsed);  // the whole way back, whatever the frame's length
  next();
}

void PersuasionMinigameState_End::enter() {
  // Set on entry and cleared by next, so finish runs once per showing, whether the display time
  // runs out or a card call ends it sooner.
  active = true;
  // Fetched on reaching the end, not in loadPictures, and held until release.
  acquireOptional(successImage, AssetIds::Image::persuasion_success);
  acquireOptional(failureImage, AssetIds::Image::persuasion_failure);
  elapsed = 0;
  startTime = Now();
  modeWheel.finished = 1;
  SpinButton(u"", false);
  if (GUI_PersuasionWheel *w = WheelWindow()) w->hideTraitIcon();
}
void PersuasionMinigameState_End::update() {
  PersuasionMinigameState::update();
  if (Switched(this)) return;
  elapsed += Flt(Time.step());
  const Image *shown = (persuasionResult.kind == PersuasionResult::Failure ? failureImage : successImage).get();
  // Without a picture nothing is drawn, but the state still ends on time because checkDone has
  // already run.
  if (!shown) return;
  RippleFx ripple;
  ripple.alphaScale = -1.0f;
  // elapsed serves only the picture's fade; the length of the showing is measured from startTime.
  ripple.alphaAdd = elapsed;
  const Vec2 c = modeWheel.wheelCentre + Vec2(0, 0.1f);
  // 0.65 * 0.77 is about 0.5, so the square is about 1.0 wide and reaches past the wheel.
  const Flt half = 0.65f * wheelSize.x;
  ripple.draw(*const_cast<Image *>(shown), Rect(c.x - half, c.y - half, c.x + half, c.y + half));
}
void PersuasionMinigameState_End::next() {
  if (!active) return;
  active = false;
  persuasionWheel.finish();
}
void PersuasionMinigameState_End::checkDone() {
  if (Now() - startTime > displayTime) next();
}

// The game --------------------------------------------------------------------------------------
Int PersuasionWheelGame::traitCount() const { return candidate ? candidate->traits.count() : 0; }
// Without a candidate the count is 0, so this gives null for any index.
Trait *PersuasionWheelGame::trait(Int i) const {
  return (i >= 0 && i < traitCount()) ? &candidate->traits[i] : nullptr;
}
// With traits known, hidden, known, starting from 1 gives 2 and starting from 3 gives 3, the
// count. Callers take the count as "none left".
Int PersuasionWheelGame::knownFrom(Int i) const {
  while (Trait *t = trait(i)) {
    if (!t->hidden) return i;
    ++i;
  }
  return traitCount();
}
PersuasionMinigameState *PersuasionWheelGame::current() const {
  // The cast holds only while the mode's current state is one of this game's; it gives null after
  // finish.
  return static_cast<PersuasionMinigameState *>(modeWheel.current);
}
void PersuasionWheelGame::setState(PersuasionMinigameState &state) {
  modeWheel.current = &state;
  state.enter();
}

// Resets this game's own data and the trait index; the spins, sectors and results in modeWheel are
// not cleared here.
void PersuasionWheelGame::start(WannabeWorker &who) {
  candidate = &who;
  total = 0;
  lastRecorded = 0;
  turnsMade.clear();
  modeWheel.traitIndex = knownFrom(0);
  if (Trait *t = trait(modeWheel.traitIndex)) {
    // The push is negative and grows with the level. The cast drops the fraction towards zero:
    // level 5 with a scale of 0.5 gives -2.5, passed as -2.
    target.setUp(*t, Int(-Flt(who.level) * modeWheel.pushScale), 1);
    if (GUI_PersuasionWheel *w = WheelWindow()) w->spinIcon(t->icon.get(), false);
  }
  // Assigned directly, not through setState, so Ready's enter does not run and the spin button is
  // left as it was.
  modeWheel.current = &ready;
}

void PersuasionWheelGame::loadPictures() {
  acquireOptional(wheel, AssetIds::Image::persuasion_wheel);
  acquireOptional(usedSector, AssetIds::Image::persuasion_usedSector);
  for (Int i = 0; i < PersuasionSkillCount; ++i) acquireOptional(sectorIcons[i], SectorIconId(i));
  for (Int i = 0; i < 5; ++i) acquireOptional(resultIcons[i], ResultIconId(i));
}

void PersuasionWheelGame::recordTurn() {
  Mode_PersuassionMinigame &m = modeWheel;
  // Used as an index into resultIcons without a check, so bandPicture has to give 0 to 4.
  const Int icon = m.bandPicture(m.power);
  // spins has not been raised yet, so the first turn fills face 0.
  if (GUI_PersuasionWheel *w = WheelWindow()) w->spinFace(m.spins, resultIcons[icon].get());
  total += m.power;
  m.results.add(m.power);
  // Only remembered for now: nextTurn adds it to the used sectors, so the meter still scores it as
  // unused while the wheel rests on it.
  lastRecorded = m.sectorAt();
  WheelTurn &turn = turnsMade.New();
  if (const Trait *t = trait(m.traitIndex)) {
    turn.traitKey = t->key;
    turn.traitName = t->name;
  }
  turn.sector = lastRecorded;
  // The turn's record drops the fraction, while total and results keep it.
  turn.score = Int(m.power);
  // Raised last, after it has served as the face number. It is also the divisor of the average:
  // scores of 60 and 80 give 140 / 2 = 70.
  ++m.spins;
}

void PersuasionWheelGame::nextTurn() {
  Mode_PersuassionMinigame &m = modeWheel;
  m.traitIndex = knownFrom(m.traitIndex + 1);
  Trait *t = trait(m.traitIndex);
  if (!t || !candidate) {
    // No turn made (no known trait) averages 0, which fails.
    const Flt average = m.spins ? total / Flt(m.spins) : 0;
    // The result must be filled before End runs, because End picks its picture by the result's
    // kind.
    persuasionResult.fromWheel(candidate, average, resultIcons[m.bandPicture(average)]);
    setState(end);
    return;
  }
  // The sector counts as used from here on. The last turn's sector is never added, as no spin
  // follows it.
  m.sectors.add(lastRecorded);
  if (GUI_PersuasionWheel *w = WheelWindow()) w->spinIcon(t->icon.get(), true);
  target.setUp(*t, Int(-Flt(candidate->level) * m.pushScale), 1);
  setState(ready);
}

void PersuasionWheelGame::finish() {
  // Cleared first, so no state is current when endPersuasion is called.
  modeWheel.current = nullptr;
  // Set whatever the outcome, a failure included.
  if (candidate) candidate->persuaded = true;
  const PersuasionResult &r = persuasionResult;
  endPersuasion(r.kind, r.outcomeIndex, r.change);
}

void PersuasionWheelGame::release() {
  candidate = nullptr;
  turnsMade.freeAll();
  target.trait = Trait();
  for (String *t : {&target.trait.key, &target.trait.name, &target.trait.desc}) t->free();
  wheel.clear();
  usedSector.clear();
  for (auto &i : sectorIcons) i.clear();
  for (auto &i : resultIcons) i.clear();
  end.successImage.clear();
  end.failureImage.clear();
  PersuasionResult &r = persuasionResult;
  r.candidate = nullptr;
  r.image.clear();
  r.title.free();
  r.detail.free();
}

void openWheelWindow() {
  if (GUI_PersuasionWheel *w = WheelWindow()) w->open();
}
void closeWheelWindow() {
  if (GUI_PersuasionWheel *w = WheelWindow()) w->close();
}

// The score of the sector under the marker for the trait in play.
Int wheelMeterValue() { return persuasionWheel.target.spinScore(modeWheel.sectorAt(), modeWheel.sectors); }

void drawWheelBandPicture(Int picture, const Rect &square) {
  if (picture < 0 || picture >= 5 || HelpOver()) return;
  // In its own colours: a plain draw keeps the colour of the last one, the black of the icons.
  if (const Image *i = persuasionWheel.resultIcons[picture].get())
    i->draw(Color(255, 255, 255, 255), Color(0, 0, 0, 0), square);
}

void installPersuasionWheelHooks() {
  // A sound already installed is kept, so calling this again changes nothing.
  if (!modeWheel.tickSound) modeWheel.tickSound = Tick;
}
