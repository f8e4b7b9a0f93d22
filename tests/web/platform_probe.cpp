// A small browser program for the page tests: the browser platform pieces (frame loop, page
// state, storage) with SDL, a WebGL 2 context and SQLite, each reported to the page as the test
// reads it in window.probeState. The game's own checks run on the game; this one checks the
// ground it stands on.
#include <cstdio>
#include <string>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>
#include <sqlite3.h>

#include "engine/platform/browser_frame_loop.h"
#include "engine/platform/browser_page.h"

namespace {

struct ProbeState {
    std::string glVersion;
    int fingerDowns = 0;
    int mousePresses = 0; // real mouse presses only, not those SDL makes from touches
    int frames = 0;
    int hiddenEvents = 0; // times the page told the program it was hidden
    int backPresses = 0;
    int storedTaps = -1;  // the tap count kept in SQLite under /data, -1 before it is read
    std::string storeProblem;
};

const char* kStorePath = "/data/probe.sqlite";

// The number of taps ever stored, after adding `add`; -1 and a reason when the store fails.
int storeTaps(int add, std::string& problem) {
    sqlite3* db = nullptr;
    int taps = -1;
    if (sqlite3_open(kStorePath, &db) == SQLITE_OK) {
        char* error = nullptr;
        const std::string sql = "CREATE TABLE IF NOT EXISTS taps(count INTEGER NOT NULL);"
                                "INSERT INTO taps SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM taps);"
                                "UPDATE taps SET count = count + " + std::to_string(add) + ";";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count FROM taps", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                taps = sqlite3_column_int(statement, 0);
            }
            sqlite3_finalize(statement);
        } else {
            problem = error ? error : "unknown error";
            sqlite3_free(error);
        }
    }
    if (taps < 0 && problem.empty()) problem = sqlite3_errmsg(db);
    sqlite3_close(db);
    return taps;
}

EM_JS(void, publishProbeState,
      (const char* glVersion, int fingerDowns, int mousePresses, int frames, int hiddenEvents, int backPresses,
       int storedTaps, const char* storeProblem, double devicePixelRatio, float insetTop, float insetRight,
       float insetBottom, float insetLeft, int tiltKnown, float beta, float gamma, int canvasWidth,
       int canvasHeight, int storageAvailable), {
    window.probeState = {
        glVersion: UTF8ToString(glVersion), fingerDowns, mousePresses, frames, hiddenEvents, backPresses,
        storedTaps, storeProblem: UTF8ToString(storeProblem), devicePixelRatio,
        insets: [insetTop, insetRight, insetBottom, insetLeft], tiltKnown: tiltKnown !== 0, beta, gamma,
        canvasWidth, canvasHeight, storageAvailable: storageAvailable !== 0,
    };
});

SDL_Window* probeWindow = nullptr;

void publish(const ProbeState& state, engine::BrowserPage& page) {
    const engine::ScreenInsets insets = page.safeInsets();
    const engine::DeviceTilt tilt = page.tilt();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(probeWindow, &width, &height);
    publishProbeState(state.glVersion.c_str(), state.fingerDowns, state.mousePresses, state.frames,
                      state.hiddenEvents, state.backPresses, state.storedTaps, state.storeProblem.c_str(),
                      page.devicePixelRatio(), insets.top, insets.right, insets.bottom, insets.left,
                      tilt.known ? 1 : 0, tilt.beta, tilt.gamma, width, height, page.storageAvailable() ? 1 : 0);
}

} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "platform_probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    static engine::BrowserPage page;
    int width = 0;
    int height = 0;
    page.viewportSize(width, height);
    // As the game's window: sized in CSS pixels, drawn at the device pixel ratio.
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    probeWindow = window;
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "platform_probe: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    static ProbeState state;
    engine::BrowserPage::onHidden([] {
        ++state.hiddenEvents;
        publish(state, page);
    });
    state.glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    state.storedTaps = storeTaps(0, state.storeProblem);
    engine::BrowserFrameLoop::run([window] {
        SDL_Event event;
        int taps = 0;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_FINGERDOWN) {
                ++state.fingerDowns;
                ++taps;
            } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID) {
                ++state.mousePresses;
            }
        }
        if (taps > 0) state.storedTaps = storeTaps(taps, state.storeProblem);
        state.backPresses += page.takeBackPresses();
        int fitWidth = 0;
        int fitHeight = 0;
        page.viewportSize(fitWidth, fitHeight);
        int currentWidth = 0;
        int currentHeight = 0;
        SDL_GetWindowSize(window, &currentWidth, &currentHeight);
        if (fitWidth != currentWidth || fitHeight != currentHeight) SDL_SetWindowSize(window, fitWidth, fitHeight);
        ++state.frames;
        glClearColor(0.11f, 0.17f, 0.23f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        publish(state, page);
        return true;
    });
}
