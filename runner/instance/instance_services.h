// What the instance layer lends the layers below it, which know no instances.
#pragma once

// Installs variable access through target numbers and instances (the value core), the
// collector's question whether a room is current, and the walk over the room's instances
// that events on every instance take (the script runtime). Runs during static
// initialisation of the instance layer (instance.cpp), so every program that makes
// instances has them.
void InstanceServices_Install();
