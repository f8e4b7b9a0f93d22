#pragma once
// QuitSignals: SIGTERM, SIGINT and SIGHUP ask the frame loop to end, as closing the window does,
// so that the run is banked and --stats printed. A second signal ends the program at once.

namespace engine {

class QuitSignals {
public:
    // Installs the handlers (and keeps SDL from installing its own); call before SDL starts.
    static void install();
    // True once one of the signals arrived.
    static bool requested();
    // The number of the signal that arrived, 0 when none (tests).
    static int received();
};

}  // namespace engine
