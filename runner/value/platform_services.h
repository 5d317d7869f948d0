// Platform services the value core calls: until the platform layer exists, each has a
// default here that the platform replaces.
#pragma once

// Shows a UTF-8 text in a message box and returns when it is closed. The default writes
// the text to stderr.
void ShowMessageBoxUtf8(const char* text);

// Routes message boxes to a handler instead (tests observe them); null restores the default.
using MessageBoxHandler = void (*)(const char* text);
void MessageBox_SetHandler(MessageBoxHandler handler);
