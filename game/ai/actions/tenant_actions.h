#pragma once
// What tenants do in their own rooms when nothing else calls: practise, chat with the guests,
// doll up, put on perfume, get ready for a show, read, rest and write songs.

// The kinds take over their rows.
void registerTenantActionKinds();
