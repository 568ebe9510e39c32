#pragma once
// Small kinds: a gossiper's chat with a tenant, making a bed, switching a device on or off,
// looking out of a window, and a scripted walk to a point.

// The five kinds take over their rows.
void registerSmallActionKinds();
