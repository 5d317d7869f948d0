// The high-score table's state as its file side (high_score_file.cpp) reaches it.
#pragma once

#include "runner/room/high_score.h"

HighScoreTableEntries& HighScore_Entries();
void HighScore_SetDirty(bool dirty);
