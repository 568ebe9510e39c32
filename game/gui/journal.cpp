// The journal of the office mode: the challenges page and the innkeeper, tavern and guide pages,
// one of them shown at a time, switched by the tabs every page carries.
#include <algorithm>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/need.h"
#include "game/characters/innkeeper_skills.h"
#include "game/content/scenario.h"
#include "game/content/tutorial_topics.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_manager.h"
#include "game/base/challenge.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
// Joins the parts into one text key: the key "x" with "@Desc" asks for "challanges.x@Desc". The
// spelling of the prefix is part of the key and has to match the text table.
String ChallengeText(const String &key, const Char *part) { return langTexts.get(String(u"challanges.") + key + part, false); }

void Caption(GuiObjs &page, const Char *element, const Char *key) { page.get<Text>(element, GO_TEXT).code(Lang(key)); }

// The columns both challenge lists show: the icon, the title and the reward mark.
void ChallengeColumns(List<ListElm> &list) {
  // The list reads its cells straight from the rows by byte offset, so each member type and size
  // here must agree with the ListElm field it names.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.06f, String(u"icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.96f, String(u"Title")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.06f, String(u"Reward")),
  };
  list.create().setColumns(columns, 3, true);
}

// The tabs and close button of a page; a page binds only the tabs it carries.
void BindTab(GuiObjs &page, const Char *name, GuiCallback op) {
  // The page itself is the callback's argument, which is how the shared handlers know which page
  // to hide.
  if (Button *b = page.find<Button>(name, GO_BUTTON)) b->func(op, &page);
}
void ToQuests(void *page) {
  static_cast<GuiObjs *>(page)->hide();
  guiJournalQuests.open();
}
void ToPlay(void *page) {
  setMode(ModeId::Play);
  static_cast<GuiObjs *>(page)->hide();
}
void BindTabs(GuiObjs &page) {
  BindTab(page, u"close", ToPlay);
  BindTab(page, u"quest", ToQuests);
  BindTab(page, u"chr", [](void *p) { GUI_JournalInnkeeper::showFrom(*static_cast<GuiObjs *>(p)); });
  BindTab(page, u"tavern", [](void *p) { GUI_JournalTaverns::showFrom(*static_cast<GuiObjs *>(p)); });
  BindTab(page, u"guide", [](void *p) { GUI_JournalGuide::showFrom(*static_cast<GuiObjs *>(p)); });
}
void HidePagedText() {
  if (gameWindow(W::GUI_TipPages).created) guiTipPages.hide();
}
// The nameless window is the page's root, and its visible flag stands for the whole page. The
// office mode's update and draw ask this first, so a page that was not created or is hidden costs
// no work.
Bool PageVisible(GuiObjs &page, W id) {
  if (!gameWindow(id).created) return false;
  GuiObj *root = page.find(u"", GO_WINDOW);
  return root && root->visible;
}
}  // namespace

// The challenges page --------------------------------------------------------------------------

void GUI_JournalQuests::create() {
  // Starts from empty lists and rows, so creating the page again does not build on the earlier
  // contents.
  release();
  {
    // The braces limit this object to the load: it exists while the file's controls are made and
    // is gone before they are bound.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::JournalQuests);
  }
  tutorialTopics.fill();
  ChallengeColumns(list);
  get(u"quest", GO_REGION).add(list);
  // refreshList() writes the colour of each row: black for a challenge still open, grey for a
  // completed one.
  list.setColorMember(Int(offsetof(ListElm, colour)));
  list.func([](void *) { guiJournalQuests.onSelect(); });
  ChallengeColumns(partList);
  get(u"parts", GO_REGION).add(partList);
  partList.elmHeight(0.06f);
  partList.textSize(0.035f);
  // The tooltip comes from text2, where refreshParts() puts the part's description.
  partList.setTooltipMember(Int(offsetof(ListElm, text2)));
  partList.flags |= LIST_INSTANT_TOOLTIPS;
  // Has to come before the bindings below: it gives close and quest the shared handlers, which
  // this page then replaces with its own.
  BindTabs(*this);
  // Closing clears the selection on the way to play.
  get<Button>(u"close", GO_BUTTON).func([](void *) { guiJournalQuests.close(); });
  get<Button>(u"quest", GO_BUTTON).func([](void *p) { GUI_JournalQuests::showFrom(*static_cast<GuiObjs *>(p)); }, this);
  get<Button>(u"claim", GO_BUTTON).func([](void *) { guiJournalQuests.claim(); });
  get<Button>(u"watch", GO_BUTTON).func([](void *) { guiJournalQuests.watch(); });
  for (const Char *name : {u"chr", u"tavern", u"guide"}) get(name, GO_BUTTON);
  get(u"quest", GO_TEXT);
  get(u"reward", GO_TEXT);
  get(u"reward", GO_IMAGE);
  get(u"", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_JournalQuests::setTexts() {
  Caption(*this, u"questsT", u"gui.JQquestsT"_tk);
  Caption(*this, u"descT", u"gui.JQdescT"_tk);
  Caption(*this, u"objT", u"gui.JQobjT"_tk);
  Caption(*this, u"rewT", u"gui.JQrewT"_tk);
  Caption(*this, u"watchT", u"gui.JQwatchT"_tk);
  Caption(*this, u"claimT", u"gui.JQclaimT"_tk);
}

// The selection is kept as a key and looked up on each call, so a challenge that is no longer in
// the table simply reads as no selection instead of leaving a stale pointer.
Challenge *GUI_JournalQuests::selected() const {
  return selectedKey.is() ? scenario.challenges.find(selectedKey) : nullptr;
}

void GUI_JournalQuests::open() {
  // Dropped before the refreshes, so the page opens with an empty parts list, no description and
  // the claim button disabled.
  selectedKey.clear();
  show();
  refreshList();
  refreshDetails();
  HidePagedText();
}

void GUI_JournalQuests::showFrom(GuiObjs &page) {
  page.hide();
  guiJournalQuests.open();
}

// Two passes over the same table put the open challenges above the completed ones. With A
// completed, B open and C locked, the rows are B, A. Sub-challenges are left out here because they
// appear in the parts list of their parent.
void GUI_JournalQuests::refreshList() {
  refreshParts();
  rows.clear();
  Map<String, Challenge> &table = scenario.challenges;
  for (Int i = 0; i < table.count(); ++i) {
    Challenge &c = table[i];
    if (c.locked || c.completed || c.isSub) continue;
    Challenge::translate(c);
    ListElm &row = rows.New();
    row.text = c.title;
    row.key = c.key;
    if (c.shown) row.image = AssetIds::Image::mark_watch;
    row.colour = Color(0, 0, 0, 255);
  }
  for (Int i = 0; i < table.count(); ++i) {
    Challenge &c = table[i];
    if (c.locked || !c.completed || c.isSub) continue;
    ListElm &row = rows.New();
    row.text = c.title;
    row.key = c.key;
    if (c.shown) row.image = AssetIds::Image::mark_watch;
    // The reward mark stands only while there is something to collect: the challenge shows a
    // reward and it has not been claimed.
    if (c.showReward && !c.claimed) row.image2 = AssetIds::Image::mark_claim;
    row.colour = Color(128, 128, 128, 255);
  }
  list.setData(rows, MemPtr<Bool>(), true);
}

// Without a selection the rows stay empty, which clears the list. A part that is locked or not in
// the table is skipped. An optional part gets a star before its title and no mark, while a
// required one gets the done or the open mark.
void GUI_JournalQuests::refreshParts() {
  partRows.clear();
  if (Challenge *c = selected())
    for (const String &key : c->subChallenges) {
      Challenge *part = scenario.challenges.find(key);
      if (!part || part->locked) continue;
      ListElm &row = partRows.New();
      if (part->optional) {
        row.text = String(u"*") + part->title;
      } else {
        row.text = part->title;
        row.image = part->completed ? AssetIds::Image::mark_done : AssetIds::Image::mark_open;
      }
      row.text2 = part->description;
      row.key = part->key;
    }
  partList.setData(partRows, MemPtr<Bool>(), true);
}

void GUI_JournalQuests::refreshDetails() {
  Text &reward = get<Text>(u"reward", GO_TEXT);
  GuiImage &icon = get<GuiImage>(u"reward", GO_IMAGE);
  Button &claimButton = get<Button>(u"claim", GO_BUTTON);
  // Shared by the two cases without a reward to show, no selection and a challenge that hides its
  // reward. The claim button is disabled here but not hidden.
  auto clearReward = [&] {
    reward.set(String());
    icon.image.clear();
    claimButton.disabled(true);
  };
  Challenge *c = selected();
  if (!c) {
    get<Text>(u"quest", GO_TEXT).set(String());
    clearReward();
    return;
  }
  get<Text>(u"quest", GO_TEXT).set(ChallengeText(c->key, u"@Desc"));
  if (c->showReward) {
    reward.set(ChallengeText(c->key, u"@Reward"));
    if (c->rewardIcon.valid()) icon.image = c->rewardIcon;
    else icon.image.clear();
    claimButton.show();
    // Enabled for completed and not yet claimed only, the same condition claim() tests again
    // before it pays out.
    claimButton.disabled(!(c->completed && !c->claimed));
  } else {
    clearReward();
  }
  // Not reached without a selection; in open() the parts have already been emptied through
  // refreshList() by then.
  refreshParts();
}

void GUI_JournalQuests::onSelect() {
  // The cursor counts visible rows, so it is translated to the data row first. A null row, or a
  // key the table does not know, leaves the earlier selection and its details in place.
  const ListElm *row = list.visToData(list.cursor);
  if (!row || !scenario.challenges.find(row->key)) return;
  selectedKey = row->key;
  refreshDetails();
}

void GUI_JournalQuests::claim() {
  Challenge *c = selected();
  if (!c || c->claimed || !c->completed) return;
  // Set before the reward script runs, so a claim that comes in during the script is turned away
  // by the check above and the reward is not given twice.
  c->claimed = 1;
  refreshDetails();
  if (c->rewardScript.is()) {
    Script reward;
    reward.name = String(u"reward ") + c->key;
    reward.source = String8(c->rewardScript);
    reward.run();
  }
  // Comes after the script, so the list also shows what the script changed among the challenges.
  // The pointer c is not used once the script has run.
  refreshList();
}

// Works on the row under the cursor, not on selectedKey, and toggles: a challenge already shown is
// taken down, another goes through Challenge::show().
void GUI_JournalQuests::watch() {
  const ListElm *row = list.visToData(list.cursor);
  Challenge *c = row ? scenario.challenges.find(row->key) : nullptr;
  if (!c) return;
  if (c->shown) {
    c->shown = 0;
    // The pointer and the key name the same current challenge, so they are cleared together.
    tavernState.currentChallenge = nullptr;
    tavernState.currentChallengeKey.clear();
  } else {
    Challenge::show(row->key);
  }
  if (gameWindow(W::GUI_Hud).created) guiHud.refreshTasks();
  // The watch mark is set while the rows are built, so the rows are built again after the flag
  // changes.
  refreshList();
}

void GUI_JournalQuests::close() {
  selectedKey.clear();
  setMode(ModeId::Play);
}

// The lists let go of their data before the rows they display are freed.
void GUI_JournalQuests::release() {
  list.clear();
  partList.clear();
  rows.freeAll();
  partRows.freeAll();
  selectedKey.free();
}

// The innkeeper page ---------------------------------------------------------------------------

void GUI_JournalInnkeeper::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::JournalInnkeeper);
  }
  BindTabs(*this);
  // Bound after BindTabs() so that it replaces the shared close handler; this one only changes the
  // mode and does not hide the page itself.
  get<Button>(u"close", GO_BUTTON).func([](void *) { setMode(ModeId::Play); });
  // Walks the value texts s1 to s5, the same elements fillSkills() writes.
  for (Int k = 1; k <= 5; ++k) get((String(u"s") + k)(), GO_TEXT);
  get(u"", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_JournalInnkeeper::setTexts() {
  Caption(*this, u"title", u"gui.JItitle"_tk);
  Caption(*this, u"nameT", u"gui.JInameT"_tk);
  Caption(*this, u"skillsT", u"gui.JIskillsT"_tk);
  // The element and its text key carry the same number: st3 takes gui.JIst3.
  for (Int k = 1; k <= 5; ++k)
    get<Text>((String(u"st") + k)(), GO_TEXT).code(langTexts.get(String(u"gui.JIst") + k, false));
  Caption(*this, u"statsT", u"gui.JIstatsT"_tk);
  Caption(*this, u"noteT", u"gui.JInoteT"_tk);
}

void GUI_JournalInnkeeper::fillSkills() {
  // The order is the order on the page: index 0, oratory, goes to s1 and index 4, intimidation, to
  // s5. Moving a key here moves its value under another caption.
  static const Char *const keys[5] = {u"oratory", u"wisdom", u"passion", u"deception", u"intimidation"};
  for (Int k = 0; k < 5; ++k) {
    // A skill the table lacks reads 0 without being added.
    const InnkeeperSkill *s = innkeeperSkills.find(String(keys[k]));
    get<Text>((String(u"s") + (k + 1))(), GO_TEXT).set(String() + (s ? s->level : 0));
  }
}

void GUI_JournalInnkeeper::open() {
  show();
  // Read again at each opening, so the page shows the levels as they are now.
  fillSkills();
}

void GUI_JournalInnkeeper::showFrom(GuiObjs &page) {
  page.hide();
  if (gameWindow(W::GUI_JournalInnkeeper).created) guiJournalInnkeeper.open();
}

// The tavern page ------------------------------------------------------------------------------

Int GUI_JournalTaverns::pointsLeft() { return tavernState.upgradePointsEarned - tavernState.upgradePointsSpent; }

void GUI_JournalTaverns::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::JournalTaverns);
  }
  BindTabs(*this);
  get<Button>(u"yes", GO_BUTTON).func([](void *) { guiJournalTaverns.buy(); });
  // The unlock mark, in image2, comes first here, while the challenge lists put it last;
  // fillNeeds() fills the four fields by name, so the order matters only for display.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.06f, String(u"Unlocked")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.06f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.7f, String(u"Title")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text2), sizeof(String), 0.1f, String(u"Fame")),
  };
  list.create().setColumns(columns, 4, true);
  get(u"g", GO_REGION).add(list);
  for (const Char *name : {u"points", u"nameU", u"textU"}) get(name, GO_TEXT);
  get(u"iconU", GO_IMAGE);
  get(u"rect", GO_CUSTOM);
  get(u"", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_JournalTaverns::setTexts() {
  Caption(*this, u"titleT", u"map.tavern");
  Caption(*this, u"nameT", u"gui.JTnameT"_tk);
  Caption(*this, u"guestT", u"gui.JTguestT"_tk);
  Caption(*this, u"upgradeT", u"gui.JTupgradeT"_tk);
  Caption(*this, u"availT", u"gui.JTavailT"_tk);
  Caption(*this, u"unlockT", u"gui.JTunlockT"_tk);
  Caption(*this, u"fameN", u"gui.fame"_tk);
}

// selectedUpgrade is not cleared here, so the details start with the upgrade chosen last, if there
// was one.
void GUI_JournalTaverns::open() {
  show();
  applyUpgradeTexts();
  fillNeeds();
  refreshDetails();
  upgradeManager.reset();
}

void GUI_JournalTaverns::showFrom(GuiObjs &page) {
  page.hide();
  if (gameWindow(W::GUI_JournalTaverns).created) guiJournalTaverns.open();
}

void GUI_JournalTaverns::fillNeeds() {
  rows.clear();
  for (Int i = 0; i < needCatalogue.count(); ++i) {
    const NeedBase &need = needCatalogue[i];
    ListElm &row = rows.New();
    row.text = need.text;
    row.image = need.icon;
    row.key = need.key;
    // Shown in tenths but sorted in hundredths, both cut to whole numbers. Thresholds 0.25 and
    // 0.28 both read 2, yet their sort numbers 25 and 28 still put them in order.
    row.text2 = String() + Int(need.threshold * 10);
    row.image2 = need.locked || need.notUnlocked ? AssetIds::Image::mark_open : AssetIds::Image::mark_done;
    row.number = Int(need.threshold * 100);
  }
  // A stable sort keeps needs with equal numbers in the order of the catalogue, so the rows do not
  // change places between refreshes.
  std::stable_sort(rows.data(), rows.data() + rows.count(),
                   [](const ListElm &a, const ListElm &b) { return compareListElmByNumber(a, b) < 0; });
  list.setData(rows, MemPtr<Bool>(), true);
}

void GUI_JournalTaverns::refreshDetails() {
  const Int points = pointsLeft();
  get<Text>(u"points", GO_TEXT).set(String() + points);
  Button &yes = get<Button>(u"yes", GO_BUTTON);
  // Points earned less points spent: with 3 earned and 3 spent the button is disabled. The checks
  // below can only disable it further.
  yes.disabled(points <= 0);
  Upgrade *u = selectedUpgrade;
  // Without a selection the icon, name and description are left as they are; only the points and
  // the button are brought up to date.
  if (!u) {
    yes.disabled(true);
    return;
  }
  get<GuiImage>(u"iconU", GO_IMAGE).image = u->icon;
  get<Text>(u"nameU", GO_TEXT).set(u->name);
  get<Text>(u"textU", GO_TEXT).set(u->desc);
  if (u->bought || u->blocked || u->hidden) yes.disabled(true);
}

// Keeps the address of the upgrade, not a copy, so the upgrade must stay in place until another is
// selected or release() drops it.
void GUI_JournalTaverns::selectUpgrade(Upgrade &upgrade) {
  selectedUpgrade = &upgrade;
  fillNeeds();
  refreshDetails();
}

void GUI_JournalTaverns::buy() {
  Upgrade *u = selectedUpgrade;
  // Repeats the conditions under which refreshDetails() disables the button, so the purchase does
  // not depend on the button's state being current.
  if (!u || u->bought || u->blocked || u->hidden || pointsLeft() <= 0) return;
  u->buy();
  // Follows the purchase because the lock marks and the points left are read afresh from the state
  // it changed.
  fillNeeds();
  refreshDetails();
}

void GUI_JournalTaverns::updateTree() {
  const Rect frame = get(u"rect", GO_CUSTOM).screenRect();
  const Vec2 &m = Mouse.position;
  // The edges count as inside. Outside the frame the tree gets no update at all, so a click on the
  // page's other controls does not reach a node lying under them.
  if (m.x < frame.min.x || m.x > frame.max.x || m.y < frame.min.y || m.y > frame.max.y) return;
  // A node clicked comes back through the view's select hook.
  upgradeManager.update();
}

void GUI_JournalTaverns::drawTree() {
  const Rect frame = get(u"rect", GO_CUSTOM).screenRect();
  // Nodes reaching past the frame are cut off at its edge. The clip must be lifted again after the
  // tree, or later drawing would be cut to the same rectangle.
  D.clip(&frame);
  upgradeManager.draw();
  D.clip(nullptr);
}

void GUI_JournalTaverns::release() {
  list.clear();
  rows.freeAll();
  selectedUpgrade = nullptr;
}

// The guide page -------------------------------------------------------------------------------

void GUI_JournalGuide::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::JournalGuide);
  }
  BindTabs(*this);
  // Replaces the shared guide handler, since this page is the one already showing. It shows the
  // page again and rebuilds the rows from the topics in memory, without the fill() that open()
  // runs.
  get<Button>(u"guide", GO_BUTTON).func([](void *) {
    guiJournalGuide.hide();
    guiJournalGuide.show();
    guiJournalGuide.fillTopics();
  });
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 1.0f, String(u"Title")),
  };
  list.create().setColumns(columns, 1, true);
  get(u"list", GO_REGION).add(list);
  list.func([](void *) { guiJournalGuide.onSelect(); });
  get(u"page", GO_REGION);
  get(u"", GO_WINDOW);
  // Needed even if another page filled the topics earlier, because release() at the top of
  // create() has emptied them.
  tutorialTopics.fill();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_JournalGuide::setTexts() { Caption(*this, u"titleT", u"gui.JTtitleT"_tk); }

void GUI_JournalGuide::open() {
  show();
  // Must precede fillTopics(), which copies titles and keys from the topics into the rows.
  tutorialTopics.fill();
  fillTopics();
}

void GUI_JournalGuide::showFrom(GuiObjs &page) {
  page.hide();
  if (gameWindow(W::GUI_JournalGuide).created) guiJournalGuide.open();
}

void GUI_JournalGuide::fillTopics() {
  rows.clear();
  Map<String, TutorialTopic> &topics = tutorialTopics.topics;
  for (Int i = 0; i < topics.count(); ++i) {
    ListElm &row = rows.New();
    row.text = topics[i].title;
    // The key is what onSelect() hands on, so a row finds its topic without relying on its
    // position.
    row.key = topics[i].key;
  }
  list.setData(rows, MemPtr<Bool>(), true);
}

void GUI_JournalGuide::onSelect() {
  const ListElm *row = list.visToData(list.cursor);
  // With no row under the cursor the current topic stays on the page.
  if (row) tutorialTopics.select(row->key);
}

void GUI_JournalGuide::drawTopic() {
  const Rect page = get(u"page", GO_REGION).screenRect();
  // The topic is drawn from the region's top left corner, since y grows upwards.
  tutorialTopics.drawCurrent(Vec2(page.min.x, page.max.y));
}

void GUI_JournalGuide::release() {
  list.clear();
  rows.freeAll();
  // The pages filled the topics; nothing else holds them at the shut-down.
  tutorialTopics.current = nullptr;
  // Freed only after current is null, so that pointer is not left aimed at a topic that is gone.
  tutorialTopics.topics.freeAll();
}

// What the office mode runs of the pages while it is current.
void openJournalQuests() {
  if (gameWindow(W::GUI_JournalQuests).created) guiJournalQuests.open();
}
void journalOfficeUpdate() {
  if (PageVisible(guiJournalTaverns, W::GUI_JournalTaverns)) guiJournalTaverns.updateTree();
}
// The tree and the topic are drawn here by hand, each only while its page is visible.
void journalOfficeDraw() {
  if (PageVisible(guiJournalTaverns, W::GUI_JournalTaverns)) guiJournalTaverns.drawTree();
  if (PageVisible(guiJournalGuide, W::GUI_JournalGuide)) guiJournalGuide.drawTopic();
}
