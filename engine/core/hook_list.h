#pragma once
// The members of a hooks struct, listed once right after the struct:
//
//   struct GuestHooks { void (*addNeed)(Guest &) = nullptr; ... };
//   KO_HOOKS(GuestHooks, addNeed, ...)
//
// The list gives the start-up's check every member by name, and it cannot drift: the listed
// members must fill the struct exactly, so a member added without its name fails to compile.
// A member that is itself a listed struct (a group of hooks) is visited member by member.
//
// Installs fill a member with Fill: a second, different fill of one member keeps the first and
// is recorded, so that the check can name both installs' member instead of one silently
// replacing the other.
#include <cstddef>

#include "engine/core/types.h"

#define KO_HOOKS_PARENS ()
#define KO_HOOKS_EXPAND(...) KO_HOOKS_EXPAND3(KO_HOOKS_EXPAND3(KO_HOOKS_EXPAND3(KO_HOOKS_EXPAND3(__VA_ARGS__))))
#define KO_HOOKS_EXPAND3(...) KO_HOOKS_EXPAND2(KO_HOOKS_EXPAND2(KO_HOOKS_EXPAND2(KO_HOOKS_EXPAND2(__VA_ARGS__))))
#define KO_HOOKS_EXPAND2(...) KO_HOOKS_EXPAND1(KO_HOOKS_EXPAND1(KO_HOOKS_EXPAND1(KO_HOOKS_EXPAND1(__VA_ARGS__))))
#define KO_HOOKS_EXPAND1(...) KO_HOOKS_EXPAND0(KO_HOOKS_EXPAND0(KO_HOOKS_EXPAND0(KO_HOOKS_EXPAND0(__VA_ARGS__))))
#define KO_HOOKS_EXPAND0(...) __VA_ARGS__
// m(d, a) for every a: up to 256 of them.
#define KO_HOOKS_EACH(m, d, ...) __VA_OPT__(KO_HOOKS_EXPAND(KO_HOOKS_EACH_STEP(m, d, __VA_ARGS__)))
#define KO_HOOKS_EACH_STEP(m, d, a, ...) m(d, a) __VA_OPT__(KO_HOOKS_EACH_AGAIN KO_HOOKS_PARENS(m, d, __VA_ARGS__))
#define KO_HOOKS_EACH_AGAIN() KO_HOOKS_EACH_STEP

#define KO_HOOKS_VISIT(h, m) v(#m, h.m);
#define KO_HOOKS_SIZE(S, m) +sizeof(S::m)

// Declares ForEachHook(S &, visitor) and HookStructName(S *) beside S (found by argument-dependent
// lookup), and checks that the names cover S.
#define KO_HOOKS(S, ...)                                                                    \
  template <class V>                                                                        \
  constexpr void ForEachHook(S &h, V &&v) {                                                 \
    KO_HOOKS_EACH(KO_HOOKS_VISIT, h, __VA_ARGS__)                                           \
  }                                                                                         \
  constexpr const char *HookStructName(const S *) { return #S; }                            \
  static_assert(sizeof(S) == 0 KO_HOOKS_EACH(KO_HOOKS_SIZE, S, __VA_ARGS__),                \
                #S ": every member is named in its KO_HOOKS list, and only its members");

namespace Ko {
// The conflicts recorded since the start (a fixed table: installs run before anything counts
// memory, and the check reads it at any time).
Int HookFillConflicts();
const void *HookFillConflictAt(Int i);
// Records a conflict on that member (by address).
void RecordHookFillConflict(const void *member);

// Fills the member with fn (a function or a lambda without captures) unless it already holds
// another function; then it keeps that one and records the conflict.
template <class F, class G>
inline void Fill(F &member, G &&fn) {
  F f = fn;
  if (member && member != f) {
    RecordHookFillConflict(&member);
    return;
  }
  member = f;
}
}  // namespace Ko
