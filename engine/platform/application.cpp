/*
 * Vets web links before they reach the desktop and keeps the allowed screen orientations.
 * openLink() records a link once isWebLink() has accepted it and only then hands it to SDL;
 * setAutorotation() stores the setting and gives SDL the same choice as a list of names.
 */
#include "engine/platform/application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

bool Application::isWebLink(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        // Strictly longer, so a scheme with nothing after it is refused; lowering the link's
        // characters lets HTTPS in capitals through.
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // No spaces or control characters: the handler gets exactly one well-formed link.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool Application::openLink(std::string_view url) {
    if (!isWebLink(url)) return false;
    // Recorded before the hand-over, so a link the desktop then fails to open is still listed.
    opened_.emplace_back(url);
    if (!handsLinksOn_) return true;
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void Application::setAutorotation(const Autorotation& allowed) {
    autorotation_ = allowed;
    std::string names;
    auto add = [&names](bool on, const char* name) {
        if (!on) return;
        if (!names.empty()) names += ' ';
        names += name;
    };
    add(allowed.landscapeLeft, "LandscapeLeft");
    add(allowed.landscapeRight, "LandscapeRight");
    add(allowed.portrait, "Portrait");
    add(allowed.portraitUpsideDown, "PortraitUpsideDown");
    // Read by SDL on devices that rotate; a desktop window ignores it.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, names.c_str());
}

}  // namespace engine
