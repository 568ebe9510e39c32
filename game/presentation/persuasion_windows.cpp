// The windows of the persuasion games and their help panel.
#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/gui.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/modes.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/persuasion_cards.h"

using namespace Ko;

namespace {
// The order is that of the skill index: entry i goes on the button named after
// PersuasionSkillKeys[i].
const Char *const SkillTooltips[PersuasionSkillCount] = {u"Intimidation", u"Oratory", u"Passion", u"Deception",
                                                         u"Wisdom"};

String Named(const Char *prefix, const Char *suffix) {
  String name(prefix);
  name += suffix;
  return name;
}
// Numbered(u"face", 2) gives "face2", the form the numbered layout elements are looked up by.
String Numbered(const Char *prefix, Int n) {
  String name(prefix);
  name += n;
  return name;
}
// A count of 3 reads "x3".
String Counted(Int n) {
  String s(u"x");
  s += n;
  return s;
}
void Click() { GUI.playClickSound(); }
void Show(GuiObj *obj, Bool on) {
  if (!obj) return;
  if (on) obj->show();
  else obj->hide();
}
// Both games share GUI_MinigameExit as their help panel. Until it is created these three helpers
// do nothing.
void HelpIn() {
  if (gameWindow(GameWindowId::GUI_MinigameExit).created) guiMinigameExit.fadeIn();
}
void HelpOut() {
  if (gameWindow(GameWindowId::GUI_MinigameExit).created) guiMinigameExit.fadeOut();
}
// Hides at once where HelpOut fades, for a window that is being reset or closed.
void HelpHidden() {
  if (gameWindow(GameWindowId::GUI_MinigameExit).created) guiMinigameExit.hide();
}
}  // namespace

void GUI_PersuasionWheel::create() {
  {
    // The inner block limits classes to the load: it is destroyed before the elements are looked
    // up.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::PersuasionWheel);
  }
  // These pointers are kept for the window's life, and spinIcon uses icon without a test, so
  // create must come first.
  icon = &get<GuiImage>(u"icon", GO_IMAGE);
  iconBg = &get<GuiImage>(u"icon_bg", GO_IMAGE);
  marker = &get<GuiImage>(u"marker", GO_IMAGE);
  bg = &get<GuiImage>(u"bg", GO_IMAGE);
  helpShown = false;
  // The callbacks capture nothing and name the global window, so the class works for that one
  // instance only.
  get<Button>(u"help", GO_BUTTON).func([](void *) { guiPersuasionWheel.helpClicked(); });
  get<Button>(u"spin_btn", GO_BUTTON).func([](void *) { guiPersuasionWheel.spinClicked(); });
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  close();
}

void GUI_PersuasionWheel::spinClicked() {
  Click();
  // There is no state before a game starts or after it finishes. The wheel's states ignore both
  // arguments and simply run next.
  if (modeWheel.current) modeWheel.current->card(0, -1);
}

// The panel comes over the wheel and goes again, as the cards' does: hiding the wheel would take
// its spin button with it, and nothing would bring it back.
void GUI_PersuasionWheel::helpClicked() {
  Click();
  if (helpShown) HelpOut();
  else HelpIn();
  // The flag is flipped here and not read from the panel, so the panel's own exit button has to
  // clear it too. The wheel is not drawn while it is set.
  helpShown = !helpShown;
}

void GUI_PersuasionWheel::setSpinButton(const String &text, Bool on) {
  Button &b = get<Button>(u"spin_btn", GO_BUTTON);
  b.setText(text);
  // Shown and enabled go together, so a hidden button cannot be pressed either.
  Show(&b, on);
  b.enabled(on);
}

// n is the number of turns already made. A turn with no matching face in the layout shows nothing
// here but still counts in the score.
void GUI_PersuasionWheel::spinFace(Int n, Image *image) {
  GuiImage *f = find<GuiImage>(Numbered(u"face", n)(), GO_IMAGE);
  if (!f) return;
  face = f;
  spins[1].start(*f, 0.6f, image);
}

void GUI_PersuasionWheel::spinIcon(Image *image, Bool animate) {
  // The trait icon uses spins[0] and the faces spins[1], so starting one does not cut the other
  // short.
  if (animate) spins[0].start(*icon, 0.6f, image);
  else icon->setImage(image);
}

void GUI_PersuasionWheel::hideTraitIcon() {
  for (GuiImage *g : {icon, iconBg, marker}) Show(g, false);
}

// Undoes what the last game left: the open help panel, the filled faces and the icons hidden at
// its end. The trait icon's image is not touched, so it may be set before the window opens.
void GUI_PersuasionWheel::reset() {
  HelpHidden();
  helpShown = false;
  for (Int n = 4; n >= 0; --n)
    if (GuiImage *f = find<GuiImage>(Numbered(u"face", n)(), GO_IMAGE)) f->setImage(nullptr);
  for (GuiImage *g : {icon, iconBg, marker}) Show(g, true);
}

void GUI_PersuasionWheel::open() {
  fadeIn();
  reset();
}

void GUI_PersuasionWheel::close() {
  hide();
  HelpHidden();
}

void GUI_PersuasionWheel::update() {
  for (GUISpinEffect &s : spins)
    if (s.active) s.update();
}

void GUI_PersuasionCards::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::PersuasionCards);
  }
  hiddenTraitImage = CacheRef<Image>(AssetIds::Image::persuasion_hiddenTrait);
  // 0x96 is 150: this much is added to red, green and blue of a skill's picture while no card lies
  // on it.
  grey = 0x969696;
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    const Char *key = PersuasionSkillKeys[i];
    // Trait slots and factor texts are found by number, the skill elements by skill key, so the
    // layout's names must follow both schemes.
    traitSlots[i] = &get<GuiImage>(Numbered(u"trait", i)(), GO_IMAGE);
    usedImages[i] = &get<GuiImage>(Named(u"used_", key)(), GO_IMAGE);
    playedTexts[i] = &get<Text>(Named(u"val_used_", key)(), GO_TEXT);
    availableTexts[i] = &get<Text>(Named(u"val_", key)(), GO_TEXT);
    factorTexts[i] = &get<Text>(Numbered(u"fText", i)(), GO_TEXT);
  }
  currentTrait = &get<GuiImage>(u"currentTrait", GO_IMAGE);
  currentTraitDesc = &get<Text>(u"currentTraitDesc", GO_TEXT);
  scoreText = &get<Text>(u"scoreText", GO_TEXT);
  nameText = &get<Text>(u"nameText", GO_TEXT);
  resultText = &get<Text>(u"resultText", GO_TEXT);
  betButton = &get<Button>(u"btn_bet", GO_BUTTON);
  startButton = &get<Button>(u"btn_start", GO_BUTTON);
  get<Button>(u"help", GO_BUTTON).func([](void *) { guiPersuasionCards.helpClicked(); });
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    Button &b = get<Button>(Named(u"btn_", PersuasionSkillKeys[i])(), GO_BUTTON);
    b.setTooltip(String(SkillTooltips[i]));
    // The user pointer carries the skill index itself, not an address: i goes in as intptr_t and
    // comes back the same way, since a callback without captures cannot hold it. It must not be
    // dereferenced.
    b.func([](void *user) { persuasionCards.layCard(Int(reinterpret_cast<intptr_t>(user))); },
           reinterpret_cast<void *>(intptr_t(i)));
    skillButtons[i] = &b;
  }
  betButton->func([](void *) { persuasionCards.bet(); });
  startButton->func([](void *) { persuasionCards.startButton(); });
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
  HelpOut();
}

// A hidden trait shows the common placeholder picture, so its own icon does not give it away.
Image *GUI_PersuasionCards::traitImage(const Trait &trait) {
  return trait.hidden ? hiddenTraitImage.get() : trait.icon.get();
}

// Puts the window in its state before the start button: only that button, the candidate's line,
// the trait slots and the available cards matter yet. persuasionCards.available must be filled
// first, as its counts are shown here.
void GUI_PersuasionCards::prepare(WannabeWorker &who) {
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    Show(usedImages[i], false);
    Show(playedTexts[i], false);
    Show(factorTexts[i], false);
  }
  for (GuiObj *o : {static_cast<GuiObj *>(currentTrait), static_cast<GuiObj *>(scoreText),
                    static_cast<GuiObj *>(betButton), static_cast<GuiObj *>(currentTraitDesc),
                    static_cast<GuiObj *>(resultText)})
    Show(o, false);
  Show(startButton, true);
  candidate = &who;
  for (Int j = 0; j < PersuasionSkillCount; ++j) {
    traitSlots[j]->setImage(nullptr);
    // Slots beyond the candidate's traits stay empty, and traits beyond the number of slots are
    // not shown.
    if (j < who.traits.count()) {
      traitSlots[j]->setImage(traitImage(who.traits[j]));
      traitSlots[j]->color = Color(255, 255, 255, 255);
    }
    usedImages[j]->colorAdd = Color((grey >> 16) & 0xFF, (grey >> 8) & 0xFF, grey & 0xFF, 0);
    playedTexts[j]->set(String());
    availableTexts[j]->set(Counted(persuasionCards.available[j]));
  }
  currentTrait->setImage(nullptr);
  String line = who.name;
  line += u", ";
  line += who.professionTitle;
  line += u", level ";
  line += who.level;
  nameText->set(line);
  currentTraitDesc->set(String());
}

// Swaps the start button for the playing elements. The score, result and bet button stay hidden
// until a later step shows them.
void GUI_PersuasionCards::begin() {
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    Show(usedImages[i], true);
    Show(playedTexts[i], true);
    Show(factorTexts[i], false);
  }
  Show(currentTrait, true);
  Show(currentTraitDesc, true);
  for (GuiObj *o : {static_cast<GuiObj *>(scoreText), static_cast<GuiObj *>(resultText),
                    static_cast<GuiObj *>(betButton), static_cast<GuiObj *>(startButton)})
    Show(o, false);
}

// Cuts at the last space within the first 80 characters so that no word is split. With that space
// at index 76 the result is 76 characters and the dots, 79 in all. Text of exactly 80 is returned
// whole.
String GUI_PersuasionCards::shortDescription(const String &text) {
  constexpr Int Limit = 80;
  if (text.length() <= Limit) return text;
  Int cut = Limit;
  // The search stops before index 0, since a cut at a leading space would leave only the dots.
  for (Int i = Limit - 1; i > 0; --i)
    if (text[i] == u' ') {
      cut = i;
      break;
    }
  // Without a space in the first 80 the cut stays at 80.
  String s;
  for (Int i = 0; i < cut; ++i) s += text[i];
  s += u"...";
  return s;
}

void GUI_PersuasionCards::showTrait(Trait &trait) {
  currentTrait->setImage(traitImage(trait));
  // The description is left blank for a hidden trait, as its words would reveal it just as the
  // icon would.
  currentTraitDesc->set(trait.hidden ? String() : shortDescription(trait.description()));
}

void GUI_PersuasionCards::refreshCounters() {
  const PersuasionCardsGame &g = persuasionCards;
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    availableTexts[i]->set(Counted(g.available[i]));
    // A skill without cards shows no text instead of "x0", and its picture turns grey again when
    // the last card is taken back.
    playedTexts[i]->set(g.played[i] ? Counted(g.played[i]) : String());
    usedImages[i]->colorAdd =
        g.played[i] ? Color() : Color((grey >> 16) & 0xFF, (grey >> 8) & 0xFF, grey & 0xFF, 0);
  }
  // Enabling does not show the button; setGameElementsVisible does that.
  betButton->enabled(true);
}

void GUI_PersuasionCards::setFactorText(Int n, const String &text) {
  // A number out of range is ignored.
  if (n >= 0 && n < PersuasionSkillCount) factorTexts[n]->set(text);
}

void GUI_PersuasionCards::showResultText() {
  // Every kind other than Failure reads as a success.
  resultText->set(String(persuasionResult.kind == PersuasionResult::Failure ? u"Persuasion failed..."
                                                                            : u"Persuasion successful!"));
}

// The start button, result text, trait slots and factor texts are not covered and need their own
// calls.
void GUI_PersuasionCards::setGameElementsVisible(Bool on) {
  for (Int i = 0; i < PersuasionSkillCount; ++i) {
    Show(usedImages[i], on);
    Show(playedTexts[i], on);
  }
  for (GuiObj *o : {static_cast<GuiObj *>(currentTrait), static_cast<GuiObj *>(scoreText),
                    static_cast<GuiObj *>(betButton), static_cast<GuiObj *>(currentTraitDesc)})
    Show(o, on);
}

void GUI_PersuasionCards::helpClicked() {
  Click();
  if (helpShown) HelpOut();
  else HelpIn();
  helpShown = !helpShown;
}

// Mouse button 1 over a skill's button takes a card back, the counterpart of the click that lays
// one.
void GUI_PersuasionCards::update() {
  if (!Mouse.bp(1)) return;
  for (Int i = 0; i < PersuasionSkillCount; ++i)
    if (skillButtons[i] && skillButtons[i]->screenRect().includes(Mouse.position)) {
      persuasionCards.takeBack(i);
      // One press takes back at most one card.
      return;
    }
}

void GUI_PersuasionCards::close() {
  fadeOut();
  HelpOut();
}

void GUI_MinigameExit::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::MinigameExit);
  }
  get<Button>(u"btn_exit", GO_BUTTON).func([](void *) { guiMinigameExit.closeClicked(); });
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_MinigameExit::closeClicked() {
  Click();
  fadeOut();
  // The panel does not know which game opened it, so both flags are cleared. One left set would
  // make the next help click fade out a panel already gone, and would keep the wheel undrawn.
  guiPersuasionCards.helpShown = false;
  guiPersuasionWheel.helpShown = false;
}
