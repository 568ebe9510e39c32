// The two conversation windows, the choice of a line and the answer tip window.
#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/text_keys.h"
#include "game/content/conversation.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"

using namespace Ko;

namespace {
// The main row's digit keys 1 to 5.
constexpr Byte FirstDigitKey = 49;
// Mouse travel in a frame that restarts the tip delay, and the delay.
constexpr Flt StillMotion = 0.01f, TipDelay = 0.3f;

String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The index is not checked and must lie in 0 to 4; the names have to match the buttons in both
// window layouts.
const Char *ButtonName(Int i) {
  static const Char *names[] = {u"a0", u"a1", u"a2", u"a3", u"a4"};
  return names[i];
}
const Char *IconName(Int i) {
  static const Char *names[] = {u"ai0", u"ai1", u"ai2", u"ai3", u"ai4"};
  return names[i];
}

// A catalogue script by key, when there is one.
void RunScript(const String &key) {
  if (!key.is()) return;
  if (Script *s = scenario.scripts.find(key)) s->run();
}

// Lua source run once as its own record, named by the key in the log.
void RunSource(const String &source, const String &key) {
  if (!source.is()) return;
  Script temporary;
  temporary.key = key;
  temporary.source = String8(source);
  scriptRunner.runSource(temporary);
}

CacheRef<Image> Picture(const String &key) {
  if (!key.is()) return CacheRef<Image>();
  const ImageGet *entry = scenario.icons.find(key);
  return entry ? entry->image() : CacheRef<Image>();
}

// A callback receives just the window pointer, so the button's number is built into a function of
// its own.
template <Int I> void AnswerPressed(void *window) { static_cast<ConversationWindow *>(window)->answer(I); }
const GuiCallback AnswerCallbacks[ConversationWindow::Answers] = {AnswerPressed<0>, AnswerPressed<1>, AnswerPressed<2>,
                                                                 AnswerPressed<3>, AnswerPressed<4>};

// The tip's two windows to the answer's left edge, just below the mouse, and its script run.
void ShowTip(GuiObj &button, const String &script, const String &key) {
  // The mouse gives the height alone; the left edge comes from the button, so the tip does not
  // slide sideways with the mouse.
  const Vec2 at(button.screenRect().min.x, Mouse.position.y - 0.02f);
  for (const Char *name : {u"w1", u"w2"})
    if (GuiObj *w = guiTip.find(name, GO_WINDOW)) w->moveLeftTopTo(at);
  // update() calls this on each pass while an answer is hovered, so the tip script runs again each
  // time and has to bear repetition.
  RunSource(script, key);
}
}  // namespace

// The choice follows the mode's flag at the moment of the call, so code that has run a script asks
// again instead of keeping the reference.
ConversationWindow &currentConversationWindow() {
  if (modeConversation.eventConversation) return windowConversationEvent;
  return windowConversation;
}

void ConversationWindow::create() {
  {
    // The inner scope ends the life of classes as soon as the layout is loaded.
    GameControlClasses classes;
    loadFile(eventStyle_ ? AssetIds::Gui::ConversationEvent : AssetIds::Gui::Conversation);
  }
  get(u"bg", GO_WINDOW);
  // setup() must come before add(): it makes the log a custom object and returns it for the Region
  // to take.
  get<Region>(u"text", GO_REGION).add(log.setup());
  for (Int i = 0; i < Answers; ++i) {
    get<Button>(ButtonName(i), GO_BUTTON).func(AnswerCallbacks[i], this);
    get(IconName(i), GO_IMAGE);
  }
  get(eventStyle_ ? u"image" : u"name", eventStyle_ ? GO_IMAGE : GO_TEXT);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void ConversationWindow::release() {
  log.detach();
  log.clearEntries();
  answerKeys.freeAll();
  for (String &s : answerTipScripts) s.clear();
  endOffered = 0;
}

void ConversationWindow::start() {
  dropUsedAnswers();
  Conversation *c = modeConversation.conversation;
  if (!c) return;
  c->resetToStart();
  // The start line's script runs before refresh(), so what it sets can already affect the first
  // text, the conditions and the extra lines.
  if (DialogueLine *line = c->currentLine()) RunScript(line->scriptKey);
  refresh();
}

// Logs the current line and any extra lines, then empties the five answer slots and fills them
// again. The keys, tip scripts, icons and buttons share one index, so they have to be reset and
// filled together.
void ConversationWindow::refresh() {
  Conversation *c = modeConversation.conversation;
  DialogueLine *line = c ? c->currentLine() : nullptr;
  if (!line) return;
  // A line without a speaker name leaves the former name standing; a line without a picture does
  // the same with the picture below.
  if (!eventStyle_ && line->displayedName.is()) get<Text>(u"name", GO_TEXT).set(line->displayedName);
  if (CacheRef<Image> picture = Picture(line->imageKey); picture.is()) {
    if (eventStyle_) get<GuiImage>(u"image", GO_IMAGE).image = picture;
    else modeConversation.portrait = picture;
  }
  log.addLineEntry(*line);

  // Lines a script asked for, the last numbered first.
  const Int extra = scriptRunner.takeGlobalInt("extraLine");
  // With extraLine at 3, eventText3 is logged first and eventText1 last, so number 1 ends up as
  // the newest entry.
  for (Int i = extra; i >= 1; --i) {
    const String text = scriptRunner.getGlobalText(String8(String(u"eventText") + i)());
    const String icon = scriptRunner.getGlobalText(String8(String(u"eventIcon") + i)());
    // Unlike Picture(), this adds an entry to the scenario's icons when the key has none.
    ImageGet &entry = *scenario.icons.getOrCreate(icon);
    CacheRef<Image> image = entry.image();
    log.addTextEntry(text, image.get());
  }

  for (Int i = 0; i < Answers; ++i) {
    Button &b = get<Button>(ButtonName(i), GO_BUTTON);
    b.setText(String());
    b.setTooltip(String());
    if (eventStyle_ && i > 0) b.set(false, QUIET);
    // Button 0 is not disabled, since it takes either the first answer or the offer to end.
    if (i > 0) b.disabled(true);
    get<GuiImage>(IconName(i), GO_IMAGE).image.clear();
  }
  for (String &s : answerTipScripts) s.clear();
  answerKeys.clear();
  endOffered = 0;

  // k counts the answers offered, not their places in the line. If the second of three is used up,
  // the third goes to button 1, is labelled [2] and has its key at answerKeys[1].
  Int k = 0;
  for (const String &key : line->answers) {
    if (k >= Answers) break;
    DialogueLine *a = c->lines.find(key);
    // A count of 0 means used up. Negative counts pass, and lowering them further never brings
    // them to 0.
    if (!a || a->tries == 0 || !a->conditionHolds()) continue;
    // A condition's script may have changed the conversation.
    if (modeConversation.conversation != c) return;
    // The key is kept instead of a pointer, so answer() looks the line up afresh when the button
    // is pressed.
    answerKeys.add(a->key);
    String text = a->localizedText();
    // The marker replaces the whole text, not just itself.
    if (TextContains(text(), u"#end")) text = Lang(u"basic.end"_tk);
    modeConversation.applyReplacements(text);
    Button &b = get<Button>(ButtonName(k), GO_BUTTON);
    b.setText(String(u"[") + (k + 1) + u"]   " + text);
    b.disabled(false);
    answerTipScripts[k] = a->tipScript;
    // In the ordinary window the tip script also runs once here, before any hovering.
    if (!eventStyle_) RunSource(a->tipScript, a->key);
    GuiImage &icon = get<GuiImage>(IconName(k), GO_IMAGE);
    if (!a->answers.count()) icon.image = AssetIds::Image::conversation_end;
    // Set after the end icon, so a line's own info icon wins when both apply.
    if (CacheRef<Image> info = Picture(a->infoIconKey); info.is()) icon.image = info;
    ++k;
  }
  // Nothing to answer: the one way on is the end, so the player is never stuck.
  if (!k) {
    // answerKeys is empty in this case, so the flag is what makes button 0 and the digit 1 work.
    endOffered = 1;
    get<Button>(ButtonName(0), GO_BUTTON).setText(String(u"[1]   ") + Lang(u"basic.end"_tk));
    get<GuiImage>(IconName(0), GO_IMAGE).image = AssetIds::Image::conversation_end;
  }
}

void ConversationWindow::answer(Int i) {
  // This test comes before the range check, which would turn the end offer away because no key is
  // stored for it.
  if (i == 0 && endOffered) {
    guiTip.fadeOut();
    endConversation();
    return;
  }
  if (i >= answerKeys.count()) return;
  Conversation *c = modeConversation.conversation;
  // A line the editor took away since the buttons were filled does nothing.
  if (DialogueLine *line = c ? c->lines.find(answerKeys[i]) : nullptr) chooseLine(log, *line);
}

void ConversationWindow::update() {
  for (Int i = 0; i < Answers; ++i)
    if (Keyboard.bp(Byte(FirstDigitKey + i)) && !get(ButtonName(i), GO_BUTTON).isDisabled() &&
        (answerKeys.count() > i || (i == 0 && endOffered))) {
      // The answer may have refilled the buttons or ended the conversation, so this pass stops
      // before the hover code looks at them.
      answer(i);
      return;
    }
  const Bool moved = std::fabs(Mouse.delta.x) >= StillMotion || std::fabs(Mouse.delta.y) >= StillMotion;
  // Only time without mouse movement counts: at steps of 0.016 the delay of 0.3 is passed on the
  // 19th still frame.
  if (moved) hoverTime = 0;
  else hoverTime += Flt(Time.step());
  Bool hovered = false;
  for (Int i = 0; i < Answers; ++i) {
    GuiObj &b = get(ButtonName(i), GO_BUTTON);
    if (b.isDisabled() || !answerTipScripts[i].is()) continue;
    // The button waits for the delay and a still mouse, while its icon shows the tip at once.
    const Bool overButton = !moved && hoverTime > TipDelay && GUI.litObject == &b;
    const Bool overIcon = GUI.litObject == find(IconName(i), GO_IMAGE);
    if (overButton || overIcon) {
      ShowTip(b, answerTipScripts[i], i < answerKeys.count() ? answerKeys[i] : String());
      hovered = true;
    }
  }
  if (!hovered) guiTip.fadeOut();
}

void chooseLine(ChatMessages &log, DialogueLine &line) {
  guiTip.fadeOut();
  // Lowered before the next refresh(), so an answer on its last try is at 0 by then and is not
  // offered again.
  --line.tries;
  log.addTextEntry(line.localizedText(), nullptr);
  ConversationWindow &window = currentConversationWindow();
  window.dropUsedAnswers();
  RunScript(line.scriptKey);
  // Cleared after the chosen line's script and before the next line's, so replacements set by the
  // next line's script are still there when refresh() logs its text.
  modeConversation.lineReplacements.clear();
  if (!line.answers.count()) {
    endConversation();
    return;
  }
  Conversation *c = modeConversation.conversation;
  if (!c) return;
  // The first following line whose condition holds becomes current, and later ones are not tried.
  // If none holds, the current key stays and refresh() logs that line again.
  for (const String &key : line.answers) {
    DialogueLine *next = c->lines.find(key);
    if (!next || !next->conditionHolds()) continue;
    RunScript(next->scriptKey);
    c->currentLineKey = key;
    break;
  }
  // The script may have left the conversation mode.
  if (modeConversation.conversation) currentConversationWindow().refresh();
}

void endConversation() {
  // The log is cleared before the mode changes, while the flag still names the window that was in
  // use.
  currentConversationWindow().clearLog();
  setMode(inEditor ? ModeId::EditorStory : ModeId::Play);
}

void GUI_Tip::create() {
  loadFile(AssetIds::Gui::Tip);
  for (const Char *name : {u"w1", u"w2"}) get(name, GO_WINDOW);
  get(u"title2", GO_TEXT);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
  for (const Char *name : {u"s1", u"s2"}) get(name, GO_IMAGE).hide();
}

void GUI_Tip::setTexts() { get<Text>(u"title2", GO_TEXT).code(Lang(u"gui.InfoDTitle2"_tk)); }

namespace {
ConversationWindow &ConversationWindowOf(Bool event) {
  return event ? static_cast<ConversationWindow &>(windowConversationEvent) : windowConversation;
}
Bool ConversationWindowCreated(Bool event) {
  return gameWindow(event ? GameWindowId::Window_ConversationEvent : GameWindowId::Window_Conversation).created;
}
}  // namespace

void startConversationWindow(Bool eventWindow) {
  // A window that has not been created has no controls to fill, so the request is dropped.
  if (!ConversationWindowCreated(eventWindow)) return;
  ConversationWindow &w = ConversationWindowOf(eventWindow);
  w.fadeIn();
  w.start();
}

void updateConversationWindow(Bool eventWindow) {
  if (ConversationWindowCreated(eventWindow)) ConversationWindowOf(eventWindow).update();
}

void fadeOutConversationWindows() {
  windowConversation.fadeOut();
  windowConversationEvent.fadeOut();
}

Flt dialogueWindowLeft() {
  GuiObj *bg = windowConversation.find(u"bg", GO_WINDOW);
  // The 0 for a window without its background cannot be told from a real left edge at 0.
  return bg ? bg->screenRect().min.x : 0.0f;
}

void logConversationLine(const String &text, Image *icon) { currentConversationWindow().log.addTextEntry(text, icon); }

String conversationSpeakerName() {
  // The ordinary window is asked even during an event conversation, whose lines do not set a name
  // in refresh().
  Text *name = windowConversation.find<Text>(u"name", GO_TEXT);
  return name ? name->text : String();
}

void installConversationHooks() {
  Fill(workerHooks.startConversation, [](const String &key) {
    Conversation *c = scenario.conversations.find(key);
    // An unknown key leaves the present conversation in place and returns false. A known one is
    // only stored here; the window is started separately.
    if (c) modeConversation.conversation = c;
    return c != nullptr;
  });
}
