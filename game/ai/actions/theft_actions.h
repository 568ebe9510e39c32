#pragma once
// Taking what is not one's own: a thieving guest robbing a storage, a worker lifting something
// from a guest's baggage, and a drunkard worker's swig of lager.

// The three kinds take over their rows.
void registerTheftActionKinds();
