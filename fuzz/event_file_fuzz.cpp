// Event files and the dialogue sheets from arbitrary bytes. The first byte chooses: an event
// file read into fresh maps (a file that reads is written again from what it held and reads back
// to the same entries), or a sheet imported as texts or as a language, after which every line
// the scenario had is still there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/content/scenario.h"
#include "game/editor/dialogue_sheet.h"
#include "game/editor/event_file.h"

namespace {
const char Target[] = "event_file";
const char SheetFile[] = "event_file_fuzz_sheet.xml";

void Sample(Scenario &s) {
  s.events.clear();
  s.conversations.clear();
  s.scripts.clear();
  EventDef &e = *s.events.getOrCreate(Ko::String(u"e1"));
  e.key = u"e1";
  e.name = u"Event";
  e.c_key = u"c1";
  Conversation &c = *s.conversations.getOrCreate(Ko::String(u"c1"));
  c.key = u"c1";
  c.name = u"Talk";
  DialogueLine &l = *c.lines.getOrCreate(Ko::String(u"a"));
  l.key = u"a";
  l.text = u"Hello there";
  l.scriptKey = u"s1";
  Script &sc = *s.scripts.getOrCreate(Ko::String(u"s1"));
  sc.key = u"s1";
  sc.source = "TimerEvent(\"e1\")";
}

// Marked rows without their icons: no archive is mounted here.
void Row(Ko::Memc<HubElem> &rows, const Ko::String &key, Ko::Int kind) {
  HubElem &row = rows.New();
  row.key = key;
  row.kind = kind;
  row.marked = 1;
}
Ko::Memc<HubElem> Rows(const EventFileContents &c) {
  Ko::Memc<HubElem> rows;
  for (Ko::Int i = 0; i < c.events.count(); ++i) Row(rows, c.events.key(i), EVENT_FILE_EVENT);
  for (Ko::Int i = 0; i < c.conversations.count(); ++i) Row(rows, c.conversations.key(i), EVENT_FILE_CONVERSATION);
  for (Ko::Int i = 0; i < c.scripts.count(); ++i) Row(rows, c.scripts.key(i), EVENT_FILE_SCRIPT);
  return rows;
}

Ko::Fuzz::Seeds MakeSeeds() {
  Sample(scenario);
  Ko::File f;
  f.writeMem();
  EventFileContents all;
  all.events = scenario.events;
  all.conversations = scenario.conversations;
  all.scripts = scenario.scripts;
  writeEventFile(f, Rows(all), scenario);
  const char *sheet =
      "<Workbook><ss:Worksheet><Table><Row><Cell><Data>c1</Data></Cell><Cell><Data>a</Data></Cell>"
      "<Cell><Data>Hi</Data></Cell></Row></Table></ss:Worksheet></Workbook>";
  return {Ko::Fuzz::Prefixed(0, Ko::Fuzz::Written(f)), Ko::Fuzz::Prefixed(1, Ko::Fuzz::Text(sheet)),
          Ko::Fuzz::Prefixed(2, Ko::Fuzz::Text(sheet))};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const uint8_t choice = data[0] % 3;
  ++data;
  --size;
  if (choice == 0) {
    EventFileContents read;
    Ko::File f(data, Ko::Int(size));
    if (!readEventFile(f, read)) {
      Ko::Fuzz::CheckThat(!read.events.count() && !read.conversations.count() && !read.scripts.count(), Target,
                          "a damaged file leaves nothing");
      return 0;
    }
    // What read is written from the maps it filled and reads back to as many entries.
    Scenario &from = scenario;
    from.events = read.events;
    from.conversations = read.conversations;
    from.scripts = read.scripts;
    Ko::File out;
    out.writeMem();
    Ko::Fuzz::CheckThat(writeEventFile(out, Rows(read), from), Target, "a read file writes");
    out.pos(0);
    EventFileContents again;
    Ko::Fuzz::CheckThat(readEventFile(out, again), Target, "a written file reads");
    Ko::Fuzz::CheckThat(again.events.count() == read.events.count() &&
                            again.conversations.count() == read.conversations.count() &&
                            again.scripts.count() == read.scripts.count(),
                        Target, "a written file holds what was read");
    return 0;
  }
  Sample(scenario);
  if (FILE *out = std::fopen(SheetFile, "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  if (choice == 1) importDialogueSheet(Ko::String(SheetFile));
  else {
    std::rename(SheetFile, "german.xml");
    importDialogueLanguage(Ko::String(u"german"));
  }
  const Conversation *c = scenario.conversations.find(Ko::String(u"c1"));
  Ko::Fuzz::CheckThat(c && c->lines.count() == 1 && scenario.conversations.count() == 1, Target,
                      "a sheet changes texts only");
  return 0;
}
