#pragma once
// Passing out from drink, getting up again, and a worker lifting a passed-out person.

// The three kinds take over their rows.
void registerPassOutActionKinds();
