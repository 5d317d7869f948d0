// The error form: where a fatal runtime error is shown before the game ends, and the
// runner's half of the fatal-error path (the end of the game after an error).
#pragma once

#include <string>

// Lays an error text out for the form: "\r\n%s\r\n" over an underline of 43
// underscores, then every line of the text ended by "\r\n" ("\r\n" and "\n\r" pairs
// count as one line end) with each tab widened to 7 spaces.
std::string ErrorForm_Layout(const char* text);
// Shows the laid-out text. No dialog can be relied on here, so it goes to the message
// box stand-in (standard error).
void ErrorForm_Show(const char* text);
// A start-up failure message (script preparation and the like).
void ErrorForm_ShowMessage(const char* text);
// Lends the error handler the form and the end of the game: a fatal error stores the
// error's room-change request (-400) and asks the runner to quit.
void ErrorForm_Install();
