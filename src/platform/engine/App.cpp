#include "platform/engine/App.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

#ifndef SP_PACKAGE_ID
#define SP_PACKAGE_ID "org.strikepoint.game"
#endif

namespace sp {

std::string App::urlProblem(const std::string& url) {
    if (url.empty()) return "empty URL";
    if (url.size() > 2048) return "URL too long";
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return "URL has a control character or space";
    const auto colon = url.find(':');
    if (colon == std::string::npos) return "URL has no scheme";
    std::string scheme = url.substr(0, colon);
    for (auto& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme != "market" && scheme != "https") return "URL scheme '" + scheme + "' is not allowed";
    if (url.size() == colon + 1) return "URL has nothing after its scheme";
    return {};
}

bool App::openURL(const std::string& url) {
    if (std::string why = urlProblem(url); !why.empty()) {
        logWarning("refused to open URL: ", why);
        return false;
    }
    lastURL_ = url;
    logInfo("open URL ", url);
    if (opener_) return opener_(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning("the system could not open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

const char* App::packageId() { return SP_PACKAGE_ID; }

std::string App::platform() { return SDL_GetPlatform(); }

bool App::isMobilePlatform() const {
#ifdef __EMSCRIPTEN__
    // In a browser, a touch screen is what makes it a phone or tablet.
    if (EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; })) return true;
#endif
    const std::string p = platform();
    return p == "Android" || p == "iOS";
}

Reachability App::internetReachability() const {
    if (reachOverride_) return *reachOverride_;
    if (!reachReadAt_ || clock_ - *reachReadAt_ >= kReachabilityRefresh) {
        reachKept_ = reachSource_ ? reachSource_() : systemReachability();
        reachReadAt_ = clock_;
    }
    return reachKept_;
}

void App::advanceClock(double realSeconds) {
    if (realSeconds > 0) clock_ += realSeconds;
}

void App::setReachabilitySource(std::function<Reachability()> source) {
    reachSource_ = std::move(source);
    forgetReachability();
}

Reachability systemReachability() {
#ifdef __EMSCRIPTEN__
    // The browser knows whether it has a network; it does not say which kind.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::ViaLocalArea : Reachability::NotReachable;
#endif
    // Linux and Android both expose the routing table; a default route means a way out.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream in(line);
        std::string iface, dest, gateway, flags;
        in >> iface >> dest >> gateway >> flags;
        if (iface == "lo" || dest != "00000000") continue;
        const unsigned long f = std::stoul(flags.empty() ? "0" : flags, nullptr, 16);
        if (f & 0x1) {  // RTF_UP
            const bool cellular = iface.rfind("rmnet", 0) == 0 || iface.rfind("ccmni", 0) == 0 ||
                                  iface.rfind("wwan", 0) == 0;
            return cellular ? Reachability::ViaCarrier : Reachability::ViaLocalArea;
        }
    }
    return Reachability::NotReachable;
}

}  // namespace sp
