// The audio buses the scripts see.
#pragma once

#include "runner/value/value.h"

// The main audio bus struct; null while there is no audio engine.
BkObjectBase* AudioBus_Main();
