#pragma once
// What the management windows share: trait pictures with their tooltips, a list's hover help, the
// worker card opened by a right click on a worker row.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui_objs.h"

class Worker;
struct Trait;
struct ListElm;

// The image `name` shows the trait's icon with "name - description" as its tooltip; with no
// trait it shows nothing and its tooltip is empty. A hidden trait shows its hidden form.
void showTraitPicture(Ko::GuiObjs &window, const Ko::String &name, Trait *trait);
// The images prefix + 1 .. prefix + count from the traits in order (a Memx or a Map of them).
template <typename Traits>
void showTraitPictures(Ko::GuiObjs &window, const Ko::Char *prefix, Ko::Int count, Traits &traits) {
  for (Ko::Int k = 0; k < count; ++k)
    showTraitPicture(window, Ko::String(prefix) + Ko::Int(k + 1), k < traits.count() ? &traits[k] : nullptr);
}

// The list's tooltip is the selected row's help while that row lies under the mouse; otherwise
// it is empty.
void listHoverHelp(Ko::_List &list, Ko::String (*helpOf)(const void *row));
void listHoverHelp(Ko::List<ListElm> &list);
// The row under the mouse when the right button was released over the list this frame; null
// otherwise.
const void *rowUnderRightRelease(Ko::_List &list);
// The daily salary the windows show: the base wage at the wage percentage, cut toward zero
// (in double precision, so 30 at 150 percent is 45).
Ko::Int shownSalary(const Worker &worker);
// The worker card shows the worker: stored, refreshed and opened.
void openWorkerCard(Worker &worker);
// The windows let go of a worker taken out of the workers' list (its address is only compared):
// the card closes when it showed it, the fire and level-up windows when they hold it, and the
// worker list is built again.
void forgetWorkerInWindows(const Worker *gone);
