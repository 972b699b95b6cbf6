#include "platform/engine/App.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/engine/Log.h"

#ifndef SP_PACKAGE_ID
#define SP_PACKAGE_ID "org.strikepoint.game"
#endif

namespace sp {

std::string App::urlProblem(const std::string& url) {
    if (url.empty()) return "empty URL";
    if (url.size() > 2048) return "URL too long";
    // Unsigned, so bytes of 0x80 and up pass; as negative chars they would count as below 0x21.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return "URL has a control character or space";
    const auto colon = url.find(':');
    if (colon == std::string::npos) return "URL has no scheme";
    std::string scheme = url.substr(0, colon);
    // Only this copy is lowered for the comparison: "HTTPS:" is accepted, and the URL goes on as
    // written.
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
    static const bool mobile = [] {
        const std::string p = platform();  // the same for the whole run
        return p == "Android" || p == "iOS";
    }();
    return mobile;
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
#else
    // Linux and Android both expose the routing table. The file stays open: reading it again from
    // the start makes the kernel write it afresh, and opening it each time cost three times as much.
    struct Table {
        int fd = -1;
        ~Table() {
            if (fd >= 0) ::close(fd);
        }
    };
    static Table table;
    char buf[16384];
    size_t len = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (table.fd < 0) table.fd = ::open("/proc/net/route", O_RDONLY | O_CLOEXEC);
        if (table.fd < 0) return Reachability::NotReachable;
        bool failed = false;
        len = 0;
        for (ssize_t k; len < sizeof buf && (k = ::pread(table.fd, buf + len, sizeof buf - len, off_t(len))) != 0;)
            if (k > 0)
                len += static_cast<size_t>(k);
            else if (errno != EINTR) {
                failed = true;
                break;
            }
        if (!failed) break;
        ::close(table.fd);  // opened again once
        table.fd = -1;
        len = 0;
    }
    return reachabilityFromRoutes(std::string_view(buf, len));
#endif
}

Reachability reachabilityFromRoutes(std::string_view table) {
    // A default route means a way out.
    auto field = [](std::string_view& line) {
        const size_t from = std::min(line.find_first_not_of(" \t"), line.size());
        const size_t to = std::min(line.find_first_of(" \t", from), line.size());
        const std::string_view f = line.substr(from, to - from);
        line.remove_prefix(to);
        return f;
    };
    bool header = true;
    while (!table.empty()) {
        const size_t end = std::min(table.find('\n'), table.size());
        std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        if (std::exchange(header, false)) continue;
        const std::string_view iface = field(line), dest = field(line);
        field(line);  // gateway
        const std::string flags(field(line));
        if (iface == "lo" || dest != "00000000") continue;
        if (std::strtoul(flags.c_str(), nullptr, 16) & 0x1) {  // RTF_UP
            const bool cellular = iface.starts_with("rmnet") || iface.starts_with("ccmni") || iface.starts_with("wwan");
            return cellular ? Reachability::ViaCarrier : Reachability::ViaLocalArea;
        }
    }
    return Reachability::NotReachable;
}

}  // namespace sp
