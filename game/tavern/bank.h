#pragma once
// The loans taken at the map's banks: each tied to the place where it was taken, counted down
// at every new day, with reminders before it is due and the scripted event "loan" on the day.
// The loan window borrows and repays through the operations here.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}

struct Loan {
  Ko::Int left = 0;       // still to pay
  Ko::Int amount = 0;     // owed when it was opened
  Ko::Int daysLeft = 20;  // below 0 after the due day
  Ko::String key;         // the place where it was taken

  void init(Ko::Int owed, const Ko::String &location);
};

class Bank {
 public:
  // The smallest and largest sums, and the slider's step between them.
  static constexpr Ko::Int MinSum = 1000, MaxSum = 20000, SumStep = 100;

  // From the last loan, letter case ignored; null for none.
  Loan *find(const Ko::String &location);
  void removeRepaid();
  // Repaid loans go; the others count a day down, remind at 5, 3 and 1 days and start the event
  // "loan" at 0.
  void newDay();

  // The slider's sum (0..1 over 1000 to 20000 in steps of 100).
  static Ko::Int sumOf(Ko::Flt slider);
  // The sum goes straight into the gold (not booked as income); the new loan owes it with 10 %
  // interest for 20 days.
  Loan &borrow(Ko::Flt slider, const Ko::String &location);
  // Pays min(left, sum) as a cost of category 8; with less gold, what gold there is (nothing
  // below 0). The amount paid.
  static Ko::Int repay(Loan &loan, Ko::Int sum);

  // Version 1: the loans, each "Loan", then the tag "bank". A wrong loan tag or a short stream
  // empties the list; the bank's own tag decides the result.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::Memx<Loan> loans{16};
};
extern Bank bank;
