// The audio buses the scripts see; there is no audio engine yet.
#include "runner/audio/audio_bus.h"

BkObjectBase* AudioBus_Main() { return nullptr; }
