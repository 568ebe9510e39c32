#pragma once
// The worker kinds that turn goods into others at a device: the quern grinds cereals into flour,
// the smokehouse pork into sausage, and a bath is filled with fetched water for the guest who
// waits for it.

// The kinds take over their rows.
void registerProductionActionKinds();
