#pragma once
// A wandering guest's pastimes: looking at exhibits, strolling to a free spot and dancing.

// The four kinds take over their rows.
void registerExploreActionKinds();
