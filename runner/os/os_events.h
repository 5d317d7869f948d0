// The platform's event queue: what the runner's message pump drains each frame.
#pragma once

enum class OsQuit { None, Posted, CloseRequested };
// Drains every waiting event. A quit request ends the drain at once (later events stay
// queued) and says where it came from: OsEvents_PostQuit, or the user closing the window
// (or the session ending). Without the video layer only a posted quit is seen.
OsQuit OsEvents_Pump();
// Queues a quit request for the next pump (the equivalent of posting the quit message).
void OsEvents_PostQuit();
