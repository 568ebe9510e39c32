/*
 * Holds the modes that take over from normal play: talks, narrations, cutscenes, the office and
 * the staging of scenes. Where a mode has an enter(), it freezes the characters and sets modeId,
 * and update() and the drawing methods then carry the mode on. Narrations and finished cutscenes
 * go back through setMode(ModeId::Play). The cutscene code shares currentCutscene and
 * modeCutscene: update() advances the timers and picks the subtitle, and drawCutsceneScreen only
 * reads them.
 */
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/gui/text_style.h"
#include "engine/core/text.h"
#include "engine/math/matrix.h"
#include "engine/core/log.h"
#include "game/editor/editor_windows.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/story_hooks.h"
#include "game/base/text_keys.h"
#include "game/frame/world_modes.h"
#include "game/gui/interaction_ring.h"
#include "game/base/world_mouse.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/static_part.h"
#include "engine/app/keyboard.h"
#include "game/content/conversation.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/settings.h"
#include "game/objects/hold_progress.h"
#include "game/presentation/cutscenes.h"
#include "game/base/sound_bank.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
// Takes the sounds from currentCutscene, so it must be called before that pointer moves on. With
// no cutscene set, stopAll still runs.
void StopCutsceneSounds() {
  if (currentCutscene) {
    soundBank.stop(currentCutscene->narration);
    soundBank.stop(currentCutscene->music);
  }
  soundBank.stopAll();
}
}  // namespace

void Mode_conversation::applyReplacements(String &text) const {
  // Each replacement works on the result of the one before, and the line's own list goes first: if
  // it turns "A" into "B" and the general list turns "B" into "C", an "A" comes out as "C". Within
  // a list the last entry is applied first, and empty patterns are skipped.
  for (const Memc<TextReplacement> *list : {&lineReplacements, &replacements})
    for (Int i = list->count() - 1; i >= 0; i--) {
      const TextReplacement &r = (*list)[i];
      if (r.pattern.is()) text = TextReplace(text, r.pattern(), r.replacement(), false, false);
    }
}

void Mode_conversation::enter() {
  gameGui.hideAll();
  // Nothing to talk about: straight back to play.
  if (!conversation) {
    setMode(ModeId::Play);
    showPlayPanels();
    return;
  }
  for (const Char *name : {u"GUI_Worker", u"GUI_Guest"}) hideWindowByName(name);
  hideGameWindows();
  hideWindowByName(u"GUI_SideMenu");
  for (const Char *name : {u"GUI_Notifications", u"GUI_Hud"}) showWindowByName(name);
  portrait.clear();
  if (conversation->key.is()) WriteLogLine(String(u"conversation start: ") + conversation->key);
  startConversationWindow(eventConversation != 0);
  freezeCharacters();
  modeId = ModeId::Conversation;
  gameClock.update();
  fade = 0;
}

void Mode_conversation::leave() {
  // Forgotten here, so that entering again without a new conversation leads straight back to play.
  conversation = nullptr;
  showWindowByName(u"GUI_SideMenu");
  fadeOutConversationWindows();
  eventConversation = 0;
  portrait.clear();
}

// The simulation stands still while the talk goes on.
void Mode_conversation::update() {
  updateConversationWindow(eventConversation != 0);
  interactionRing.update();
  cycleViewPreset();
  updateCamera();
}

void Mode_conversation::draw() {
  if (D.created()) Rect(-D.half.x, -D.half.y, D.half.x, D.half.y).draw(Color(0, 0, 0, 128));
}

Rect conversationPortraitRect(Flt left, Flt halfHeight) {
  // The rectangle is 1.6 wide and 2.56 high and starts 0.6 below the screen's lower edge. A left
  // of 0 and a half height of 1 give x from -1.32 to 0.28 and y from -1.6 to 0.96.
  Flt bottom = -halfHeight - 0.6f;
  return Rect(left - 1.32f, bottom, left + 0.28f, bottom + 2.56f);
}

void Mode_conversation::drawGui() {
  fade += Flt(Time.step());
  // Full after one second and then held at 1, so that fade * 255 fits a Byte; 0.5 gives 127. The
  // count runs even while there is no portrait, so one that arrives after that second shows at
  // full strength at once.
  fade = fade < 0 ? 0 : fade > 1 ? 1 : fade;
  if (!portrait || !D.created()) return;
  portrait->draw(Color(255, 255, 255, Byte(fade * 255)), Color(0, 0, 0, 0),
                 conversationPortraitRect(dialogueWindowLeft(), D.half.y));
}

// Nothing fills a narration with pictures yet, so one that is entered ends at once.
void Mode_Narration::update() {
  updatePresentation();
  setMode(ModeId::Play);
}

void Mode_Cutscene::enter() {
  freezeCharacters();
  modeId = ModeId::Cutscene;
  elapsed = 0;
  holdTime = 0;
  lineTime = 0;
  subtitle.free();
  if (currentCutscene) {
    soundBank.play(currentCutscene->narration, -1);
    soundBank.play(currentCutscene->music, -1);
    // Leaves two seconds after the narration: with a length of 30, update() finishes the cutscene
    // once elapsed passes 32.
    currentCutscene->duration = currentCutscene->narrationLength() + 2.0f;
  }
  gameOptions.viewFov.apply(1.134464f);
  gameOptions.edgeSoften.apply(0);
  gameOptions.viewRange.apply(500);
  Camera().setSpherical(VecD(0, 0, 0), 3.1415927f, 0, 0, 25.0f).set();
  if (overlayId.valid())
    overlayImage.set(overlayId);
  else
    overlayImage.clear();
}

void Mode_Cutscene::leave() {
  StopCutsceneSounds();
  gameOptions.viewFov.apply(0.7853982f);
  gameOptions.edgeSoften.apply(2);
}

Bool Mode_Cutscene::holdToSkip(Flt dt, Bool held) {
  if (!held) {
    holdTime = 0;
    return false;
  }
  // Letting go starts the count again, and exactly one second is not enough: with steps of 0.25
  // the fourth gives 1.0 and false, the fifth 1.25 and true.
  holdTime += dt;
  return holdTime > 1.0f;
}

void Mode_Cutscene::finish() {
  StopCutsceneSounds();
  // A queued key the catalogue lacks is passed over.
  while (queue.count()) {
    // Copied out, because the entry is gone after the removal. Each key leaves the queue before it
    // is looked up, so the loop ends even if the catalogue knows none of them.
    String key = queue[0];
    queue.remove(0, true);
    if (Cutscene *next = cutscenes.find(key)) {
      // Set before the mode change, since enter() reads currentCutscene to start its sounds and
      // work out its duration.
      currentCutscene = next;
      setMode(ModeId::Cutscene);
      return;
    }
  }
  setMode(ModeId::Play);
}

void Mode_Cutscene::update() {
  Flt dt = Flt(Time.gameStep());
  elapsed += dt;
  // The picture shifts with the mouse.
  Camera().setFromAt(VecD(Mouse.position.x, Mouse.position.y, 3.0), Vec(0, 0, -1)).set();
  Bool skip = holdToSkip(dt, Mouse.b(MOUSE_LEFT));
  // Nothing times a cutscene that never started; Esc still returns to play.
  if (!currentCutscene) return;
  if (skip || elapsed > currentCutscene->duration) {
    finish();
    return;
  }
  // The latest line that has started, and the gap to its neighbour.
  const Memc<CutsceneSubtitle> *lines = currentCutscene->subtitles.find(userSettings.languageName);
  if (!lines) return;
  const CutsceneSubtitle *shown = nullptr;
  Flt next = 0;
  // The lines need not be sorted, hence the two passes. With starts at 2, 5 and 9 and elapsed at
  // 6, the first pass finds 5 and the second 9, so lineTime is 4. Once the last line shows,
  // nothing follows and lineTime is 120.
  for (const CutsceneSubtitle &line : *lines) {
    if (line.start < elapsed && (!shown || line.start > shown->start)) shown = &line;
  }
  if (!shown) return;
  for (const CutsceneSubtitle &line : *lines)
    if (line.start > shown->start && (next == 0 || line.start < next)) next = line.start;
  lineTime = next > 0 ? next - shown->start : 120.0f;
  subtitle = langTexts.get(shown->textKey + String(u"."), false);
}

void drawCutsceneScreen() {
  if (!D.created()) return;
  D.clear(Color(0, 0, 0, 255));
  SetMatrix(Matrix(1.0f));
  if (currentCutscene) Renderer(Cutscene::drawLayers);
  Flt w = D.screenSize.x / 2, h = D.screenSize.y / 2;
  if (modeCutscene.overlayImage) modeCutscene.overlayImage->drawFullscreen(3, -1);
  if (modeCutscene.holdTime > 0) {
    CacheRef<Image> step(holdProgressPicture(modeCutscene.holdTime));
    Vec2 c(w - 0.1f, 0.06f - h);
    step->draw(Color(0, 0, 0, 255), Color(0, 0, 0, 0), Rect(c.x - 0.0375f, c.y - 0.0375f, c.x + 0.0375f, c.y + 0.0375f));
  }
  TextStyle style;
  style.drawText(w - 0.55f, 0.06f - h, langTexts.get(String(u"gui.holdMouseAlert"_tk), false)());
  if (modeCutscene.subtitle.is()) {
    TextStyle centred;
    centred.align = Vec2(0, 0);
    centred.drawText(0, 0.1f - h, modeCutscene.subtitle());
  }
}

void Mode_office::enter() {
  freezeCharacters();
  modeId = ModeId::Office;
  hideGameWindows();
  openJournalQuests();
}

void Mode_office::update() {
  updatePresentation();
  interactionRing.update();
  journalOfficeUpdate();
}

void Mode_office::drawGui() {
  journalOfficeDraw();
}

// Scene staging ---------------------------------------------------------------------------

namespace {
constexpr Byte KeyLeft = 37, KeyRight = 39, KeyDelete = 46;

template <typename T> T *HitAs(UInt groups) {
  PhysHit hit;
  // Null stands alike for nothing hit, a hit without an object and an object of another type.
  if (!mouseRay(groups, hit) || !hit.obj) return nullptr;
  return dynamic_cast<T *>(hit.obj);
}
}  // namespace

void Mode_SetScene::enter() {
  freezeCharacters();
  modeId = ModeId::SetScene;
  hideWindowByName(u"GUI_TavernSummary");
}

void Mode_SetScene::leave() {
  for (const Char *name : {u"GUI_TavernSummary", u"GUI_Warehouse", u"GUI_InnMenu", u"GUI_Recipes"})
    hideWindowByName(name);
}

void Mode_SetScene::scenePick() {
  const UInt picking = AllGroupsBut({4, 6, 12});
  // What is held follows the mouse over the floor and furniture.
  UInt follow = Keyboard.ctrl ? AllGroupsBut({1, 3, 10, 2, 4}) : AllGroupsBut({1, 3, 10});
  PhysHit hit;
  // A held character goes to the hit point itself; a held prop moves only with Shift and keeps its
  // height.
  if ((heldCharacter || heldProp) && mouseRay(follow, hit)) {
    if (heldCharacter) heldCharacter->pos(hit.pos);
    if (heldProp && Keyboard.shift) heldProp->pos(Vec(hit.pos.x, heldProp->pos().y, hit.pos.z));
  }
  if (Mouse.br(MOUSE_LEFT) && mouseOverWorld()) {
    // Workers and guests are characters too, so any character under the mouse is taken.
    if (heldCharacter)
      heldCharacter = nullptr;
    else
      heldCharacter = HitAs<ChrBase>(picking);
    // Handled apart from the character, so one click can put down a character and pick up a prop.
    if (heldProp)
      heldProp = nullptr;
    else
      heldProp = HitAs<SpecialItem>(picking);
  }
  if (Mouse.br(MOUSE_RIGHT) && mouseOverWorld() && storyHooks.openPose) {
    Character *c = HitAs<Character>(picking);
    if (c && (dynamic_cast<Worker *>(c) || isGuest(*c))) storyHooks.openPose(*c);
  }
  // Acts on the character of the pose window, not on the held one. With none there the cast gives
  // null and nothing is marked.
  if (Keyboard.bp(KeyDelete))
    if (Character *c = dynamic_cast<Character *>(guiCharacterPose.character.get())) markForRemoval(*c);
}

void Mode_SetScene::update() {
  updatePresentation();
  interactionRing.update();
  cycleViewPreset();
  updateCamera();
  scenePick();
  // Tested after scenePick(), which may just have taken or dropped the character.
  if (heldCharacter) {
    Flt dt = Flt(Time.step());
    Bool turned = false;
    if (Keyboard.b(KeyLeft)) heldCharacter->yaw -= dt, turned = true;
    if (Keyboard.b(KeyRight)) heldCharacter->yaw += dt, turned = true;
    if (turned) heldCharacter->applyPose();
  }
  if (gameWindow(GameWindowId::GUI_DevProps).created) guiDevProps.updatePlacement();
}

void Mode_SetScene::draw() {
  drawWorldModeOverlays(false);
  if (heldCharacter && D.created()) TextStyle().drawText(0.8f, -0.8f, heldCharacter->name()());
}
