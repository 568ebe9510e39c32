/*
 * Plays the card game against a candidate's traits one after another, as a chain of states held in
 * modeCards.current. A trait flies in, cards are moved between available and played, and bet
 * scores them; afterScore then goes on to the next trait or settles the result and enters the end
 * state. Flight callbacks and the timers in the hook methods drive the changes that no button
 * makes. The states share the global persuasionCards, and each looks the window up afresh, so the
 * rules still run when there is none.
 */
#include "game/presentation/persuasion_cards.h"

#include "engine/core/timer.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"

using namespace Ko;

PersuasionCardsGame persuasionCards;

namespace {
// The window, once the GUI manager made it; the game runs its rules without one.
GUI_PersuasionCards *CardsWindow() {
  return gameWindow(GameWindowId::GUI_PersuasionCards).created ? &guiPersuasionCards : nullptr;
}
Vec2 Centre(GuiObj *obj) { return obj ? obj->screenRect().center() : Vec2(); }
// Called when the trait's flight to the centre ends, and passed on to whichever state is current
// by then.
void Advance() {
  if (PersuasionMinigameCardsState *s = persuasionCards.current()) s->advance();
}
// The flown-back trait shows in its slot, lit when won.
void Landed() {
  PersuasionMinigameCardsState_Score &s = persuasionCards.score;
  GUI_PersuasionCards *w = CardsWindow();
  // A candidate may have more traits than the window has slots; the extra ones land without a slot
  // to fill.
  if (!w || s.traitIndex < 0 || s.traitIndex >= PersuasionSkillCount || !w->traitSlots[s.traitIndex]) return;
  GuiImage &slot = *w->traitSlots[s.traitIndex];
  slot.setImage(s.flyingImage.get());
  slot.color = s.won ? Color(255, 255, 255, 178) : Color(13, 13, 13, 128);
}
// The label keeps no colour of its own: one code at its first character colours it whole.
void Tint(Text &text, const Color &color) {
  if (!text.text.is()) return;
  const String shown = text.text;
  Memc<TextCode> codes;
  TextCode &code = codes.New();
  code.colorMode = 1;
  code.color = color;
  code.position = shown();
  text.setCoded(shown, codes);
}
// Called when the score has finished counting. It stores the colour as well as applying it,
// because drawGui tints the label again from scoreColor right after the update that leads here.
void Counted() {
  PersuasionMinigameCardsState_Score &s = persuasionCards.score;
  s.scoreColor = s.won ? Color(0, 255, 0, 255) : Color(255, 0, 0, 255);
  if (GUI_PersuasionCards *w = CardsWindow())
    if (w->scoreText) Tint(*w->scoreText, s.scoreColor);
}
Int SkillLevel(Int i) {
  const InnkeeperSkill *s = innkeeperSkills.find(String(PersuasionSkillKeys[i]));
  return s ? s->level : 0;
}
}  // namespace

Int PersuasionCardsGame::traitCount() const { return candidate ? candidate->traits.count() : 0; }
Trait *PersuasionCardsGame::trait(Int i) const {
  // Null past the last trait, which afterScore uses to tell that there is no next one.
  return (i >= 0 && i < traitCount()) ? &candidate->traits[i] : nullptr;
}
PersuasionMinigameCardsState *PersuasionCardsGame::current() const {
  // The cast relies on modeCards.current holding a state of this game, which is what setState puts
  // there.
  return static_cast<PersuasionMinigameCardsState *>(modeCards.current);
}
void PersuasionCardsGame::setState(PersuasionMinigameCardsState &state) {
  // current is set before enter because enter may itself switch state, as Selected does at once.
  // The other order would overwrite the newer state with the older one.
  modeCards.current = &state;
  state.enter();
}

void PersuasionCardsGame::start(WannabeWorker &who) {
  candidate = &who;
  traitIndex = 0;
  traitsWon = 0;
  turnsMade.clear();
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    // The skill levels are the hand for the whole game: cards bet on one trait are not dealt again
    // for the next. A level 3 in oratory gives three oratory cards.
    available[i] = SkillLevel(i);
    played[i] = 0;
  }
  // A candidate without traits sets none up; its start button ends the game at once.
  if (Trait *t = trait(0)) target.setUp(*t, -who.level, who.level);
  // startButton refuses to act while a state is current, so a new game has to begin with none.
  modeCards.current = nullptr;
  if (GUI_PersuasionCards *w = CardsWindow()) w->prepare(who);
}

void PersuasionCardsGame::startButton() {
  if (!candidate || current()) return;
  if (!traitCount()) {
    // A margin of 0 is not above 0, so this counts as a failure.
    persuasionResult.fromCards(candidate, 0);
    setState(end);
    return;
  }
  setState(nextTrait);
  if (GUI_PersuasionCards *w = CardsWindow()) w->begin();
}

void PersuasionCardsGame::forward(Int skill, Int delta) {
  if (PersuasionMinigameCardsState *s = current()) s->play(skill, delta);
}

void PersuasionCardsGame::bet() {
  // Bets count only while cards are being chosen, so a second click during the scoring doesn't
  // record the turn again.
  if (current() != &selecting) return;
  if (GUI_PersuasionCards *w = CardsWindow())
    for (Int n = PersuasionSkillCount - 1; n >= 0; --n)
      w->setFactorText(n, Mode_PersuassionMinigameCards::multiplierLabel(target.skillFactor(n)));
  // The turn takes its own copy of the cards, because afterScore zeroes played for the next trait.
  CardsTurn &turn = turnsMade.New();
  turn.traitKey = target.trait.key;
  turn.hidden = target.trait.hidden;
  for (Int i = 0; i < PersuasionSkillCount; ++i) turn.played[i] = played[i];
  turn.threshold = target.threshold;
  turn.score = target.cardScore(played);
  turn.won = won();
  setState(score);
}

void PersuasionCardsGame::afterScore() {
  // The finished trait is counted before played and target are replaced for the next one.
  if (won()) ++traitsWon;
  Bool cardsLeft = false;
  for (Int i = 0; i < PersuasionSkillCount; ++i) cardsLeft |= available[i] > 0;
  // An empty hand ends the game early even if traits remain.
  if (cardsLeft && trait(traitIndex + 1)) {
    ++traitIndex;
    for (Int &p : played) p = 0;
    if (GUI_PersuasionCards *w = CardsWindow()) w->refreshCounters();
    target.setUp(*trait(traitIndex), -candidate->level, candidate->level);
    setState(nextTrait);
    return;
  }
  // Traits not won, including those not reached, weigh against the player, so more than half must
  // be won. Three of five gives 6 - 5 = 1 and succeeds; two of four gives 0 and fails.
  persuasionResult.fromCards(candidate, 2 * traitsWon - traitCount());
  setState(end);
}

void PersuasionCardsGame::finish() {
  // Clearing the state keeps the end state's timer from finishing the game again. The candidate is
  // marked as persuaded after a failure too, so the flag says that the attempt was made.
  modeCards.current = nullptr;
  if (candidate) candidate->persuaded = true;
  const PersuasionResult &r = persuasionResult;
  endPersuasion(r.kind, r.outcomeIndex, r.change);
}

void PersuasionCardsGame::release() {
  // Without a candidate, traitCount is 0 and trait returns null, so nothing reaches into the old
  // worker's traits.
  candidate = nullptr;
  turnsMade.freeAll();
  target.trait = Trait();
  for (String *t : {&target.trait.key, &target.trait.name, &target.trait.desc}) t->free();
  score.flyingImage.clear();
  score.flight.image.clear();
  score.count.suffix.free();
  nextTrait.flight.image.clear();
}

void PersuasionMinigameCardsState_NextTrait::enter() {
  PersuasionCardsGame &g = persuasionCards;
  GUI_PersuasionCards *w = CardsWindow();
  Trait *t = g.trait(g.traitIndex);
  // With nothing to animate no flight would end and call Advance, so the state moves on by itself.
  if (!w || !t) return advance();
  if (w->betButton) w->betButton->hide();
  GuiImage *slot = g.traitIndex < PersuasionSkillCount ? w->traitSlots[g.traitIndex] : nullptr;
  // The centre and the slot are both emptied so that the trait is seen just once, on its flight.
  w->currentTrait->setImage(nullptr);
  flight.start(w->traitImage(*t), Centre(slot), Centre(w->currentTrait), &Advance, 0.2f, 1.2f, 3.0f, 0.02f, 0);
  if (slot) slot->setImage(nullptr);
}
void PersuasionMinigameCardsState_NextTrait::drawGui() { flight.update(); }
void PersuasionMinigameCardsState_NextTrait::advance() {
  PersuasionCardsGame &g = persuasionCards;
  if (GUI_PersuasionCards *w = CardsWindow()) {
    if (w->betButton) w->betButton->show();
    if (Trait *t = g.trait(g.traitIndex)) w->showTrait(*t);
  }
  g.setState(g.selecting);
}

void PersuasionMinigameCardsState_Selecting::advance() { persuasionCards.setState(persuasionCards.selected); }
void PersuasionMinigameCardsState_Selecting::play(Int skill, Int delta) {
  PersuasionCardsGame &g = persuasionCards;
  if (skill < 0 || skill >= PersuasionSkillCount) return;
  // A positive delta plays cards and needs one in hand, a negative one takes them back and needs
  // one on the table; 0 is refused.
  const Bool allowed = (delta > 0 && g.available[skill] >= 1) || (delta < 0 && g.played[skill] >= 1);
  if (!allowed) return;
  // The sum of the two counts stays the same: with 3 available and 0 played, a delta of 1 leaves 2
  // and 1.
  g.available[skill] -= delta;
  g.played[skill] += delta;
  advance();
}

// Passes straight back to selecting within the same call, after bringing the counters up to date.
void PersuasionMinigameCardsState_Selected::enter() {
  if (GUI_PersuasionCards *w = CardsWindow()) w->refreshCounters();
  advance();
}
void PersuasionMinigameCardsState_Selected::advance() { persuasionCards.setState(persuasionCards.selecting); }

void PersuasionMinigameCardsState_Score::enter() {
  PersuasionCardsGame &g = persuasionCards;
  // The floats of an earlier score stop: their texts may have gone with its window, and this
  // score starts only those of the skills it played.
  for (GuiFloatingText &f : floats) f.active = 0;
  // Landed and Counted run later and read the trait and its result from these copies.
  traitIndex = g.traitIndex;
  won = g.won();
  // Set before the early return so that the score still times out without a window; the second
  // assignment restarts the time once the animations are set up.
  startTime = Time.now();
  GUI_PersuasionCards *w = CardsWindow();
  Trait *t = g.trait(g.traitIndex);
  if (!w || !t) return;
  // Kept in a member because Landed puts the same image into the slot when the flight ends.
  flyingImage.set(w->traitImage(*t));
  w->currentTrait->setImage(nullptr);
  GuiImage *slot = traitIndex < PersuasionSkillCount ? w->traitSlots[traitIndex] : nullptr;
  flight.start(flyingImage.get(), Centre(w->currentTrait), Centre(slot), &Landed, 0.15f, 1.2f, 3.0f, 0.02f, 0);
  const Flt a = g.target.cardScore(g.played);
  String suffix(u"/");
  suffix += g.target.threshold;
  scoreColor = Color(255, 255, 255, 255);
  count.start(*w->scoreText, 0, a, &Counted, countDuration, 0.1f, 1, suffix);
  if (w->betButton) w->betButton->hide();
  w->scoreText->show();
  Int started = 0;
  for (Int i = 0; i < PersuasionSkillCount; ++i)
    if (g.played[i] > 0 && w->factorTexts[i])
      floats[i].start(*w->factorTexts[i], Vec2(0, 0.2f), floatDuration, floatStagger * Flt(started++));
  floatsStarted = Flt(started);
  startTime = Time.now();
}
void PersuasionMinigameCardsState_Score::hook() {
  for (GuiFloatingText &f : floats)
    if (f.active) f.update();
  // This check stands last because advance may already enter another state.
  if (Time.now() - startTime > displayTime) advance();
}
void PersuasionMinigameCardsState_Score::drawGui() {
  flight.update();
  // Once the count has ended, the label keeps the colour given by Counted.
  if (!count.active) return;
  count.update();
  // The count writes plain text; the colour goes back on after it.
  if (GUI_PersuasionCards *w = CardsWindow())
    if (w->scoreText) Tint(*w->scoreText, scoreColor);
}
void PersuasionMinigameCardsState_Score::advance() {
  if (GUI_PersuasionCards *w = CardsWindow())
    if (w->scoreText) w->scoreText->hide();
  persuasionCards.afterScore();
}

void PersuasionMinigameCardsState_End::enter() {
  // Started before the window is looked up, so that finish is reached without one as well.
  startTime = Time.now();
  GUI_PersuasionCards *w = CardsWindow();
  if (!w) return;
  w->showResultText();
  w->setGameElementsVisible(false);
  w->resultText->show();
  shake.start(*w->resultText, 0.015f, 0.7f, 1);
}
void PersuasionMinigameCardsState_End::hook() {
  if (Time.now() - startTime > displayTime) persuasionCards.finish();
}
void PersuasionMinigameCardsState_End::drawGui() {
  // Without a window enter starts no shake, so the target is tested before updating.
  if (shake.target) shake.update();
}

void closePersuasionCardsWindow() {
  if (CardsWindow()) guiPersuasionCards.close();
}

void installPersuasionCardsHooks() {
  PersuasionHooks &h = persuasionHooks;
  // Lets the card game be started through persuasionHooks by code that doesn't know
  // persuasionCards.
  Fill(h.startCards, [](WannabeWorker &who) { persuasionCards.start(who); });
}
