#pragma once
// The signals that end a run of the game cleanly, for every front end: SIGINT, SIGTERM and SIGHUP (a
// closed terminal) ask the front end to quit, which saves. SIGPIPE is ignored, so a reader of stdout
// that goes away (`quayside --headless ... | head -1`) makes writes fail instead of killing the game
// before its save.

// Installs the handlers; safe to call more than once.
void InstallStopSignals();
// A stop signal arrived since the handlers were installed.
bool StopRequested();
