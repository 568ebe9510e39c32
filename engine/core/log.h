#pragma once
// The engine's log. Each text becomes part of a line, after the prefixes that are switched on,
// and goes to the debugger output, to standard output when asked, and to the log file, which
// every call opens, appends to and closes again, so the file holds every line even after a crash.
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"

namespace Ko {
// Prefixes, in this order: "ThreadID: Main      (0x...), ", the date and/or time, the seconds
// since the timer started. All off at start.
// The labelled start-up and shut-down steps write their labels to the log.
extern Bool LogStartup;
extern Bool LogThreadIdPrefix;
extern Bool LogDatePrefix;
extern Bool LogTimePrefix;
extern Bool LogRunTimePrefix;
// Every line is also written to standard output.
extern Bool LogEchoToConsole;

// Serialises the file appends; recursive, so a thread that holds it may log.
extern SyncLock LogLock;

// Writes the text unchanged after the prefixes; adds no line break. An empty text writes nothing.
void WriteLog(const String &text);
// WriteLog of the text and "\n"; the usual way to log.
void WriteLogLine(const String &text);

// "log.txt" (in the current folder) unless changed; empty when the file output is off.
String LogFileName();
// An empty name turns the file output off; names beyond 1023 characters are cut.
void SetLogFileName(const String &name);
}  // namespace Ko
