#include "engine/platform/quit_signals.h"

#include <SDL.h>
#include <signal.h>

#include <initializer_list>

namespace engine {

namespace {

volatile sig_atomic_t receivedSignal = 0;

void onQuitSignal(int number) {
    if (receivedSignal != 0) {
        // Asked twice: the clean exit is stuck somewhere; leave with the signal's usual end.
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    receivedSignal = number;
}

}  // namespace

void QuitSignals::install() {
    // SDL would turn SIGINT and SIGTERM into a quit event only while a window polls events,
    // and leave SIGHUP alone; one handler serves windowed and headless runs alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = &onQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

bool QuitSignals::requested() { return receivedSignal != 0; }

int QuitSignals::received() { return receivedSignal; }

}  // namespace engine
