#pragma once
// Work on a piece of furniture: smashing a destructible one, putting out a burning one with
// water fetched from a store or a source, fertilizing a garden bed and working a crafting bench.

// The five kinds take over their rows.
void registerFurnitureActionKinds();
