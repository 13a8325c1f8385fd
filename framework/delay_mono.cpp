/*
 * Passes each frame's duration to Delay and resets its pool on destruction.
 */
#include "framework/delay_mono.h"

#include "engine/world.h"
#include "framework/delay.h"

namespace VURovev::Common {

void DelayMono::update() { Delay::Update(world().deltaTime()); }

void DelayMono::onDestroy() { Delay::Reset(); }

}  // namespace VURovev::Common
