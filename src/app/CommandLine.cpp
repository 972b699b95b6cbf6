#include "app/CommandLine.h"

#include "app/Drive.h"

namespace sp {
namespace {
// The same strict numbers as drive commands: the whole word must be the number.
constexpr auto toInt = DriveSession::parseInt;
constexpr auto toDouble = DriveSession::parseDouble;
}  // namespace

const char* usageText() {
    return "usage: strikepoint [--headless] [--drive] [--prefs PATH] [--seed N] [--dt SECONDS]\n"
           "                   [--scene INDEX] [--screen WxH] [--dpi N] [--offline] [--editor] [--frames N]\n"
           "  --headless     no window and no audio device\n"
           "  --drive        read drive commands from standard input, answer in JSON lines\n"
           "  --prefs PATH   the preference store file (default: the per-user data folder)\n"
           "  --seed N       seed of the random generator\n"
           "  --dt SECONDS   frame time of every stepped frame (default 1/60, 0.0001 to 1)\n"
           "  --scene INDEX  the scene to start in (default 0)\n"
           "  --screen WxH   screen size of a headless run (default 1280x720)\n"
           "  --dpi N        screen pixels per inch, 50 to 1000 (default: the display's; 160 headless)\n"
           "  --offline      report no internet connection\n"
           "  --editor       development mode (editor-only test paths)\n"
           "  --frames N     headless without --drive: run N frames, then quit\n";
}

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--drive")
            o.drive = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--editor")
            o.editor = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--prefs") {
            if (!value(o.prefsPath)) return std::nullopt;
            if (o.prefsPath.empty()) {
                error = "--prefs needs a path";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, n) || n < 0) {
                error = "--seed needs a whole number >= 0";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            if (!toDouble(v, o.dt) || o.dt < DriveSession::kMinFrameTime || o.dt > 1) {
                error = "--dt needs seconds from 0.0001 to 1";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, n) || n < 0 || n > 1000) {
                error = "--scene needs a build index";
                return std::nullopt;
            }
            o.scene = static_cast<int>(n);
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            long long w, h;
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                error = "--screen needs WxH, each 64 to 16384";
                return std::nullopt;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--dpi") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, n) || n < 50 || n > 1000) {
                error = "--dpi needs a whole number from 50 to 1000";
                return std::nullopt;
            }
            o.dpi = static_cast<float>(n);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!toInt(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sp
