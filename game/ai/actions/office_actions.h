#pragma once
// The office kinds of workers: writing an advert at a board, and the mark of a recipe-discovery
// attempt.

// The two kinds take over their rows.
void registerOfficeActionKinds();
