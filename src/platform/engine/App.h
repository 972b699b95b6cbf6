// Application services: quit, URLs, the package identifier, platform and internet reachability.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class App {
public:
    /// Asks the main loop to end after this frame; the store is committed on the way out.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens a URL with the system's opener (no shell). Only "market:" and "https:" URLs without
    /// control characters or spaces are accepted; anything else is logged and refused.
    bool openURL(const std::string& url);
    /// Why a URL would be refused, or empty when it is acceptable.
    static std::string urlProblem(const std::string& url);
    /// The last URL handed to the opener (tests and the drive log read it).
    const std::string& lastOpenedURL() const { return lastURL_; }
    /// Replaces the system opener (headless runs record instead of opening).
    void setURLOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

    static const char* packageId();
    /// "Linux", "Android", ... as the platform reports.
    static std::string platform();
    bool isMobilePlatform() const;

    /// From the system (a default route on an interface that is up), unless overridden. The
    /// system's answer is kept for kReachabilityRefresh seconds of the app's clock, so reading it
    /// every frame costs nothing.
    Reachability internetReachability() const;
    void overrideReachability(std::optional<Reachability> r) { reachOverride_ = r; }
    std::optional<Reachability> reachabilityOverride() const { return reachOverride_; }
    /// Seconds of the app's clock a system answer is kept.
    static constexpr double kReachabilityRefresh = 0.5;
    /// The app's clock: the engine moves it by every frame's real time, paused frames included
    /// (headless, that is the frame time the runner is given, so a change is seen within the same
    /// number of frames however fast they run).
    void advanceClock(double realSeconds);
    /// The next read asks the system again (the app is back from the background).
    void forgetReachability() { reachReadAt_.reset(); }
    /// Replaces the system's read (tests); an empty function restores it.
    void setReachabilitySource(std::function<Reachability()> source);

    /// Development builds enable editor-only test paths (off in play).
    bool editor = false;
    /// Size of the screen (or of the headless virtual screen) in pixels.
    int screenWidth = 1280;
    int screenHeight = 720;
    /// Dots per inch of the display the game shows on; 0 when the system does not say.
    float displayDpi = 0.f;
    /// True when no window and no audio device exist (tests and the drive protocol).
    bool headless = false;

private:
    bool quitRequested_ = false;
    std::string lastURL_;
    std::function<bool(const std::string&)> opener_;
    std::optional<Reachability> reachOverride_;
    std::function<Reachability()> reachSource_;
    double clock_ = 0.0;
    mutable std::optional<double> reachReadAt_;
    mutable Reachability reachKept_ = Reachability::NotReachable;
};

/// Reads the system's reachability: a default route on an interface that is up.
Reachability systemReachability();
/// The same answer from the text of a Linux routing table (/proc/net/route, header line first).
Reachability reachabilityFromRoutes(std::string_view table);

}  // namespace sp
