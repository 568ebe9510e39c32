#pragma once
// The calendar's default seasons and months, which the game starts with and the calendar
// editor's default buttons bring back.
class Calendar;

// Empties the seasons and adds spring, summer, autumn and winter without pictures.
void fillDefaultSeasons(Calendar &calendar);
// Empties the months, adds the eight default months of 15 days and computes the year length.
void fillDefaultMonths(Calendar &calendar);
// Both halves.
void fillDefaultCalendar(Calendar &calendar);
// Both halves on the running scenario's calendar.
void fillDefaultCalendar();
