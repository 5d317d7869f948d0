// Opening a URL in the user's browser or mail program.
#pragma once

// Hands an http, https or mailto URL to the desktop's opener (xdg-open), started with
// an argument vector and no shell. False for any other scheme, or when the opener could
// not be started. Does not wait for the opener.
bool OsUrl_Open(const char* url);
// Whether the text begins with a scheme OsUrl_Open accepts (letter case ignored).
bool OsUrl_IsOpenable(const char* url);
