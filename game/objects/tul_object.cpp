/*
 * Turns an object's position into a screen position through TulPosToScreen, or gives a default
 * Vec2 while that is not set.
 */
#include "game/objects/tul_object.h"

using namespace Ko;

Vec2 TulObject::screenPos() const { return TulPosToScreen ? TulPosToScreen(pos()) : Vec2(); }
