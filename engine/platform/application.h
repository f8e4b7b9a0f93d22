#pragma once
// Application: what the game asks of the device it runs on besides the window — opening a link
// with the desktop's handler (the web browser) and the screen orientations it may turn to.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The orientations the screen may rotate to by itself.
struct Autorotation {
    bool landscapeLeft = true;
    bool landscapeRight = true;
    bool portrait = false;
    bool portraitUpsideDown = false;
};

class Application {
public:
    // `handsLinksOn` false keeps links to itself (headless runs, tests): they are only recorded.
    explicit Application(bool handsLinksOn = true) : handsLinksOn_(handsLinksOn) {}

    // Opens an http or https link with the desktop's handler. Any other kind of link (a file, a
    // program) is refused: links come from content, and content must not start programs.
    // False when refused or when the desktop could not open it.
    bool openLink(std::string_view url);
    // The links accepted so far, in order.
    const std::vector<std::string>& openedLinks() const { return opened_; }
    static bool isWebLink(std::string_view url);

    void setAutorotation(const Autorotation& allowed);
    const Autorotation& autorotation() const { return autorotation_; }

private:
    bool handsLinksOn_;
    std::vector<std::string> opened_;
    Autorotation autorotation_;
};

}  // namespace engine
