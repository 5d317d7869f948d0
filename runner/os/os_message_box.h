// The message box of start-up failures. No dialog can be relied on (runs without a
// display, CI), so the text goes to standard error, where a user or a log sees it.
#pragma once

void OsMessageBox_Show(const char* text);
