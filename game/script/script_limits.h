#pragma once
// What game functions that make or visit things count against a script's instruction budget,
// and the most characters and objects scripts make.
#include "engine/core/types.h"

// A character or object made, or asked for at the limit, counts as this many instructions.
constexpr Ko::Long ScriptCreationCost = 100000;
// An entry a game function adds to a list (an action, a chat line, a timer, a text) counts as
// this many, and each object its loop visits as the last.
constexpr Ko::Long ScriptEntryCost = 1000;
constexpr Ko::Long ScriptVisitCost = 10;
// Scripts make no character while the tavern holds this many (guests, workers and animals
// together), and no object of a kind past this many of it.
constexpr Ko::Int ScriptCharacterLimit = 500;
constexpr Ko::Int ScriptObjectLimit = 10000;

// A loop over `count` objects counted against the budget; false once it is spent.
Ko::Bool ScriptVisits(Ko::Long count);
// An entry about to be added counted; false once the budget is spent, and the entry is then
// not added.
Ko::Bool ScriptAddsEntry();
// The guests, workers and animals in the tavern.
Ko::Int ScriptCharacterCount();
// Whether the function may make one more character (a guest, worker or animal): the attempt is
// counted against the budget first, and a refusal at the limit is logged once a run.
Ko::Bool ScriptMayCreateCharacter(const Ko::Char8 *function);
// The same for one more object of a kind of which `present` exist, counted as `cost`.
Ko::Bool ScriptMayCreateObject(const Ko::Char8 *function, Ko::Int present, Ko::Long cost = ScriptCreationCost);
