#pragma once

#include "runner/builtins/game_builtins.h"
