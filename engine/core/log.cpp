/*
 * Builds one line from the enabled prefixes and the caller's text, then passes it to the debugger
 * output, the console and the log file, in that order. The line is local to the calling thread, so
 * only the file step and the two name functions take LogLock, which guards the shared log_name
 * buffer. Lines from two threads may therefore appear in a different order on the console than in
 * the file.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/datetime.h"
#include "engine/core/memc.h"
#include "engine/core/program.h"
#include "engine/core/timer.h"
#include "engine/io/file_text.h"
#include "engine/platform/os/system_linux.h"
#include "engine/platform/os/threads_posix.h"

namespace Ko {
Bool LogStartup = false;
Bool LogThreadIdPrefix = false;
Bool LogDatePrefix = false;
Bool LogTimePrefix = false;
Bool LogRunTimePrefix = false;
Bool LogEchoToConsole = false;

SyncLock LogLock;

namespace {
constexpr Int kNameCapacity = 1024;
// A plain buffer, so the name is there before any constructor runs and after every destructor.
Char log_name[kNameCapacity] = u"log.txt";

void Append2(String &s, Int value) { s += FormatInt(value, 2); }

void EchoToConsole(const String &line) {
  Memt<char, 1024> utf8;
  // A UTF-16 unit needs at most 3 UTF-8 bytes (a surrogate pair is two units but 4 bytes), and one
  // byte is spare: 10 units give 31 bytes.
  utf8.setNum(line.length() * 3 + 1);
  Long n = Platform::Utf16ToUtf8(line(), utf8.data(), utf8.count());
  std::fwrite(utf8.data(), 1, size_t(n), stdout);
  std::fflush(stdout);
}
}  // namespace

String LogFileName() {
  SyncLocker lock(LogLock);
  return String(log_name);
}

void SetLogFileName(const String &name) {
  SyncLocker lock(LogLock);
  // The last place is kept for the terminator: 1500 characters give n = 1023 and the zero goes to
  // log_name[1023]. An empty name gives n = 0, and that leading zero is what WriteLog tests.
  Int n = name.length() < kNameCapacity - 1 ? name.length() : kNameCapacity - 1;
  for (Int i = 0; i < n; ++i) log_name[i] = name()[i];
  log_name[n] = 0;
}

void WriteLog(const String &text) {
  if (!text.is()) return;
  String line;
  if (LogThreadIdPrefix) {
    ULong id = Platform::CurrentThreadId();
    line += u"ThreadID: ";
    line += id == ProgramServices.mainThreadId ? u"Main      (0x" : u"Secondary (0x";
    line += TextHex(id, 16);
    line += u"), ";
  }
  if (LogDatePrefix || LogTimePrefix) {
    DateTime now;
    now.getLocal();
    if (LogDatePrefix && LogTimePrefix) {
      line += u"DateTime (";
      line += now.toText(true);
    } else if (LogDatePrefix) {
      line += u"Date (";
      line += FormatInt(now.year);
      line += u"-";
      Append2(line, now.month);
      line += u"-";
      Append2(line, now.day);
    } else {
      line += u"Time (";
      Append2(line, now.hour);
      line += u":";
      Append2(line, now.minute);
      line += u":";
      Append2(line, now.second);
    }
    line += u"), ";
  }
  if (LogRunTimePrefix) {
    line += u"CurTime (";
    line += FormatReal(Time.now(), 9);
    line += u"), ";
  }
  line += text;

  Platform::DebugOutput(line());
  // Standard output on this system takes UTF-8.
  if (LogEchoToConsole) EchoToConsole(line);

  // Held from the test of the name to the end of the append, so SetLogFileName cannot change the
  // name in between.
  SyncLocker lock(LogLock);
  if (log_name[0]) {
    // A file that cannot be opened skips this line.
    FileText f;
    if (f.append(String(log_name), ENCODING_UTF8)) f.putText(line);
    f.del();
  }
}

void WriteLogLine(const String &text) { WriteLog(text + u"\n"); }
}  // namespace Ko
