/*
 * Keeps the tavern's loans, each tied to a location key. Borrowing adds gold at once and records a
 * larger debt, repaying lowers what is left, and the daily pass drops settled loans, counts down
 * the others, reminds the player and raises the loan event. A repaid loan stays listed until
 * removeRepaid runs.
 */
#include "game/tavern/bank.h"

#include "content/asset_ids.h"
#include "game/ai/record_io.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/part_assets.h"
#include "game/script/scripted_event.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::Put;

Bank bank;

namespace {
const Char LoanTag[] = u"Loan";
const Char BankTag[] = u"bank";
// A loan's version, three numbers and the lengths of its key and tag.
constexpr Int LeastLoanBytes = 4 + 12 + 2;

void Remind(Int days) {
  CacheRef<Image> icon;
  icon.set(AssetIds::Image::notes_loan);
  addNotification(langTexts.getWithName(String(days), String(u"basic.loanRemainder"_tk)), NotificationKind::Loan, icon);
}
}  // namespace

void Loan::init(Int owed, const String &location) {
  left = amount = owed;
  daysLeft = 20;
  key = location;
}

Loan *Bank::find(const String &location) {
  for (Int i = loans.count() - 1; i >= 0; --i)
    if (Equal(loans[i].key, location)) return &loans[i];
  return nullptr;
}

// Walking backwards keeps a removal from making the loop skip an entry.
void Bank::removeRepaid() {
  for (Int i = loans.count() - 1; i >= 0; --i)
    if (loans[i].left < 1) loans.removeElement(&loans[i], true);
}

void Bank::newDay() {
  // Settled loans go first, so they cause no reminder or event.
  removeRepaid();
  for (Int i = loans.count() - 1; i >= 0; --i) {
    Loan &loan = loans[i];
    --loan.daysLeft;
    if (loan.daysLeft == 5 || loan.daysLeft == 3 || loan.daysLeft == 1) Remind(loan.daysLeft);
    // The count runs on below zero, so the exact comparison raises the event once per loan, on the
    // twentieth pass after borrowing.
    if (loan.daysLeft == 0) eventManager.add(String(u"loan"));
  }
}

Int Bank::sumOf(Flt slider) {
  // Written as a negation so that NaN also becomes 0.
  if (!(slider > 0)) slider = 0;
  if (slider > 1) slider = 1;
  // The slider is cut down to a whole step: over a range of ten steps, 0.55 gives step 5.
  return MinSum + SumStep * Int(slider * Flt((MaxSum - MinSum) / SumStep));
}

Loan &Bank::borrow(Flt slider, const String &location) {
  const Int sum = sumOf(slider);
  tavernState.gold += sum;
  Loan &loan = loans.New();
  // The debt is a tenth above the gold handed out: 1000 borrowed means 1100 owed.
  loan.init(Int(Dbl(sum) * 1.1), location);
  return loan;
}

Int Bank::repay(Loan &loan, Int sum) {
  Int pay = sum < loan.left ? sum : loan.left;
  if (pay <= 0) return 0;
  // Asked for 100 with 60 left and 40 gold, it pays 40; the caller learns the real payment from
  // the result.
  if (tavernState.gold < pay) pay = tavernState.gold > 0 ? tavernState.gold : 0;
  if (pay <= 0) return 0;
  tavernState.removeGold(pay, CostKind::Other);
  loan.left -= pay;
  return pay;
}

Bool Bank::save(File &f) const {
  Put(f, Int(1));
  f.putUInt(UInt(loans.count()));
  for (Int i = 0; i < loans.count() && f.ok; ++i) {
    const Loan &loan = loans[i];
    Put(f, Int(1));
    Put(f, loan.amount);
    Put(f, loan.left);
    Put(f, loan.daysLeft);
    f.putStr(loan.key);
    f.putStr(LoanTag);
  }
  f.putStr(BankTag);
  return f.ok;
}

Bool Bank::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && version == 1) {
    UInt n = 0;
    f.getUInt(n);
    loans.clear();
    if (!AIRecord::CountFits(f, Long(n), LeastLoanBytes)) return false;
    Bool good = true;
    for (UInt i = 0; i < n && good; ++i) {
      Loan &loan = loans.New();
      Int own = 0;
      Get(f, own);
      if (own == 1) {
        Get(f, loan.amount);
        Get(f, loan.left);
        Get(f, loan.daysLeft);
        f.getStr(loan.key);
      }
      good = f.ok && ReadEndTag(f, LoanTag);
    }
    // One bad loan empties the whole list, so no partly read debts remain.
    if (!good || !f.ok) loans.clear();
  }
  return ReadEndTag(f, BankTag) && f.ok;
}
