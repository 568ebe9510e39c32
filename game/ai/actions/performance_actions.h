#pragma once
// The kinds around a place of entertainment: a performer's bow at the end of its show, a worker's
// shift at a gambling table, and a worker holding a nearby guest's attention.

// The three kinds take over their rows.
void registerPerformanceActionKinds();
