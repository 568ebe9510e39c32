#pragma once
// What the toilet break asks of the worker states.

class Worker;

// The working-sick state's symptom of this worker is over: the sickness hears of it and the
// state forgets it. Called by the toilet break when it ends.
void symptomDone(Worker &worker);
