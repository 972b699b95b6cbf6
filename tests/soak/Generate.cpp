// Seeded replays: what the monkey, the fuzzer and the SIGKILL loop send.
#include <algorithm>
#include <cmath>
#include <string>

#include "soak/Soak.h"

namespace sp::soak {
namespace {

// Also the least number of runs in the monkey and the fuzzer, which move on by one scene per run
// and so open each once.
constexpr int kScenes = 8;  // every build index the game registers
constexpr int kLevels = 20;
// Turns the seconds of a wait line into frames for the budget: 2.5 seconds come to about 150.
constexpr double kDt = 1.0 / 60.0;

const char* const kButtons[] = {"Playbutton",
                                "Button_Rateus",
                                "MoreAppsLink",
                                "ExitButton",
                                "ExitNo",
                                "Onyesclick",
                                "yes",
                                "no",
                                "BuyButton",
                                "SelectButton",
                                "BackButton",
                                "Back",
                                "Play",
                                "Quit_button_click",
                                "Pause_button",
                                "Resume_button",
                                "Restart_gamepause",
                                "Mainmenu_pause",
                                "Next_button",
                                "Restart_gameOver",
                                "Mainmenu_gameover",
                                "GiveReward",
                                "AdCard/AdCloseButton",
                                "ModeSelection0",
                                "ModeSelection1",
                                "SelectGunInside0",
                                "SelectGunInside1",
                                "SelectGunInside2",
                                "SelectGunInside3",
                                "SelectGunInside4",
                                "CheckLevelIslocked1",
                                "CheckLevelIslocked2",
                                "CheckLevelIslocked3",
                                "CheckLevelIslocked5",
                                "CheckLevelIslocked10",
                                "CheckLevelIslocked20"};
// Buttons that end the program; the monkey presses them rarely so runs are not all restarts.
const char* const kQuitButtons[] = {"Onyesclick", "Quit_button_click"};
const char* const kKeys[] = {"w", "a", "s",     "d",      "r",      "g",  "1",   "2",  "3",
                             "4", "5", "space", "escape", "return", "f1", "tab", "up", "left"};
const char* const kInputButtons[] = {"Attack", "Aim", "Reload", "Pause"};
const char* const kDialogs[] = {"game_pause_dialog", "game_over_dialog", "rewardedDialog", "nointernetDialog",
                                "ExitDialog",        "consentDialaog",   "AdCard"};

// One random stream feeds a whole replay. Adding, dropping or reordering a draw shifts all that
// follow, so an old seed then stands for a different replay.
class Gen {
public:
    explicit Gen(uint64_t seed) : rng_(seed) {}
    // n must be above zero, as the remainder divides by it. upTo(15) gives 0 to 14.
    int upTo(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }  // 0..n-1
    // Both ends are included, which is why 1 is added: range(1, 12) is 1 plus a draw from 0 to 11.
    // hi must not be below lo.
    int range(int lo, int hi) { return lo + upTo(hi - lo + 1); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // The array is taken by reference so that its length comes from its type. A plain pointer does
    // not compile here, which rules out a wrong length.
    template <class T, size_t N>
    const T& pick(const T (&a)[N]) {
        return a[upTo(static_cast<int>(N))];
    }
    std::string num(double lo, double hi) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", std::uniform_real_distribution<double>(lo, hi)(rng_));
        return buf;
    }
    uint64_t raw() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

// Queries only, so it can be put between any two actions. With the seven dialogs it comes to nine
// lines, and adds no frames to the budget.
Group stateCheck() {
    Group g = {"timescale holds"};
    for (const char* d : kDialogs) g.push_back(std::string("active ") + d);
    g.push_back("time");
    return g;
}

// Reads the balance and then all twenty level keys, from 1 and not 0.
Group prefCheck() {
    Group g = {"pref get TotalReward"};
    for (int i = 1; i <= kLevels; ++i) g.push_back("pref get levels" + std::to_string(i));
    return g;
}

// A click on the ad card's Close button, then whether the card is still there.
Group closeCard() { return {"click AdCard/AdCloseButton", "step 3", "active AdCard", "time"}; }

struct Budget {
    long long frames = 0;
    // Counts what the game will run, roughly; a line the game refuses may count a little.
    void add(const std::string& line) {
        double n = 0;
        if (line.starts_with("step "))
            n = std::strtod(line.c_str() + 5, nullptr);
        else if (line == "step")
            n = 1;
        else if (line.starts_with("wait "))
            n = std::strtod(line.c_str() + 5, nullptr) / kDt;
        else if (line.starts_with("load ") || line.starts_with("click "))
            n = 2;
        if (std::isfinite(n) && n > 0 && n <= 1e6) frames += static_cast<long long>(n);
    }
    static bool runsLong(const std::string& line) {
        Budget one;
        one.add(line);
        return one.frames > 600 || ((line.starts_with("step ") || line.starts_with("wait ")) && one.frames == 0 &&
                                    std::strtod(line.c_str() + 5, nullptr) != 0);
    }
    void add(const Group& g) {
        for (auto& l : g) add(l);
    }
};

Group monkeyAction(Gen& g, int scene) {
    const auto xy = [&] { return std::to_string(g.range(0, 1279)) + " " + std::to_string(g.range(0, 719)); };
    switch (g.upTo(15)) {
        case 0:
        case 1: return {"tap " + xy()};
        case 2:
        case 3: {
            std::string b = g.pick(kButtons);
            for (const char* q : kQuitButtons)
                if (b == q && !g.chance(0.1)) b = "Playbutton";
            return {"click " + b};
        }
        case 4: {
            const std::string id = std::to_string(g.range(0, 3));
            Group t = {"touch down " + id + " " + xy()};
            for (int i = g.range(0, 4); i > 0; --i)
                t.insert(t.end(), {"step " + std::to_string(g.range(1, 4)), "touch move " + id + " " + xy()});
            t.insert(t.end(), {"step 1", "touch up " + id + " " + xy()});
            return t;
        }
        case 5: return {"key press " + std::string(g.pick(kKeys))};
        case 6: {
            const std::string k = g.pick(kKeys);
            return {"key down " + k, "step " + std::to_string(g.range(1, 40)), "key up " + k};
        }
        case 7: {
            const std::string b = g.pick(kInputButtons);
            if (g.chance(0.5)) return {"button press " + b};
            return {"button down " + b, "step " + std::to_string(g.range(1, 60)), "button up " + b};
        }
        case 8: {
            switch (g.upTo(4)) {
                case 0: return {"mouse move " + xy()};
                case 1:
                    return {"mouse delta " + std::to_string(g.range(-200, 200)) + " " +
                            std::to_string(g.range(-100, 100))};
                case 2: {
                    const std::string b = std::to_string(g.upTo(2));
                    return {"mouse move " + xy(), "mouse down " + b, "step " + std::to_string(g.range(1, 20)),
                            "mouse up " + b};
                }
                default: return {"scroll " + std::to_string(g.range(-3, 3))};
            }
        }
        case 9: return {g.chance(0.5) ? "net offline" : "net online"};
        case 10: return {g.chance(0.5) ? "ads fill off" : "ads fill on"};
        case 11: return {"ads result " + std::to_string(g.upTo(3))};
        case 12:
            if (g.chance(0.15)) return {"load " + std::to_string(g.upTo(kScenes))};
            return {"wait " + g.num(0.1, 2.5)};
        case 13:
            if (scene == 4 || scene == 5 || scene == 7) {
                if (g.chance(0.3)) return {"player damage " + std::to_string(g.range(1, 60))};
                return {"enemies", "hit " + std::to_string(g.range(0, 40)) + (g.chance(0.5) ? " head " : " body ") +
                                       std::to_string(g.range(5, 200))};
            }
            return {"tap " + xy()};
        default: return closeCard();
    }
}

// A start, then runs of random actions that each end in a preference check and a restart in the
// next scene, then the end. The budget decides both when a run stops and when the replay does.
Replay monkey(uint64_t seed, long long frames) {
    Gen g(seed);
    Replay r;
    Budget b;
    // Seed 10 starts in scene 2. start keeps the scene the run began in, while scene follows the
    // loads made since, so the next run moves on from start however often the run has changed
    // scene.
    int start = static_cast<int>(seed % kScenes), scene = start;
    r.push_back({directive("start " + std::to_string(scene))});
    // Short soaks still start once in every scene.
    for (int run = 0; run < kScenes || b.frames < frames; ++run) {
        // A run takes an eighth of the total, held between 300 and 5000 frames: a total of 1000
        // gives 300 and a total of 100000 gives 5000. Even a total of 0 therefore yields eight
        // runs of at least 300.
        const long long runEnd = b.frames + std::clamp<long long>(frames / kScenes, 300, 5000);
        if (g.chance(0.5)) r.push_back({"player god on"});
        while (b.frames < runEnd) {
            Group a = monkeyAction(g, scene);
            // Keeps the scene in step with the group just built, as later actions depend on it.
            // Only load lines are followed here.
            if (a[0].starts_with("load ")) scene = std::stoi(a[0].substr(5));
            // Gives the game a few frames to act on the input, and makes sure that b.frames grows
            // in each pass, without which the loop might not end.
            a.push_back("step " + std::to_string(g.range(1, 12)));
            // Counted before the group is moved into the replay, because a moved-from group no
            // longer holds its lines.
            b.add(a);
            r.push_back(std::move(a));
            if (g.chance(0.3)) {
                Group c = stateCheck();
                r.push_back(std::move(c));
            }
            if (g.chance(0.02)) r.push_back(prefCheck());
        }
        r.push_back(prefCheck());
        scene = start = (start + 1) % kScenes;
        r.push_back({directive("restart " + std::to_string(scene))});
    }
    r.push_back({directive("end")});
    return r;
}

const char* const kCommands[] = {"step",   "wait",  "scene",  "load",   "click",   "tap",    "text", "image",     "key",
                                 "button", "mouse", "scroll", "touch",  "find",    "active", "pref", "timescale", "time",
                                 "log",    "net",   "ads",    "player", "enemies", "hit",    "quit"};

std::string junkArg(Gen& g) {
    static const char* const pool[] = {"0",
                                       "-1",
                                       "1",
                                       "1e308",
                                       "-1e308",
                                       "1e-300",
                                       "nan",
                                       "NaN",
                                       "-nan",
                                       "inf",
                                       "-inf",
                                       "Infinity",
                                       "99999999999999999999",
                                       "-9223372036854775808",
                                       "9223372036854775807",
                                       "2147483648",
                                       "0x10",
                                       "1.5",
                                       "1e",
                                       ".",
                                       "-",
                                       "+1",
                                       "1,5",
                                       "down",
                                       "up",
                                       "press",
                                       "move",
                                       "delta",
                                       "on",
                                       "off",
                                       "get",
                                       "set",
                                       "head",
                                       "body",
                                       "god",
                                       "damage",
                                       "fill",
                                       "result",
                                       "online",
                                       "offline",
                                       "Escape",
                                       "Attack",
                                       "TotalReward",
                                       "levels1",
                                       "AdCard",
                                       "AdCard/AdCloseButton",
                                       "Playbutton",
                                       "GameManager",
                                       "a/b/c",
                                       "/",
                                       "//",
                                       "\xff",
                                       "\xc0\xaf",
                                       "\xed\xa0\x80",
                                       "\xf4\x90\x80\x80",
                                       "\xe2\x82",
                                       "caf\xc3\xa9",
                                       "\x1b[2J",
                                       "\x7f",
                                       "\t",
                                       "\r"};
    switch (g.upTo(8)) {
        case 0: {
            std::string s;
            for (int i = g.range(1, 24); i > 0; --i) {
                char c = static_cast<char>(g.raw());
                if (c == '\n') c = 'n';
                s += c;
            }
            return s;
        }
        case 1: return std::string(static_cast<size_t>(g.range(20, 400)), "9e-"[g.upTo(3)]);
        case 2: return std::string("a\0b", 3);
        default: return pool[g.upTo(static_cast<int>(sizeof pool / sizeof pool[0]))];
    }
}

// Values a pref set must refuse: the fuzzer never writes a key through the back door.
const char* const kBadValues[] = {"1.5", "nan", "inf",  "1e99", "99999999999", "-99999999999",
                                  "",    "x",   "\xff", "0x1",  "1 2"};

std::string fuzzLine(Gen& g) {
    switch (g.upTo(10)) {
        case 0: {
            // Near and far past the line limit.
            const size_t n = g.chance(0.5) ? static_cast<size_t>(g.range(4090, 4100))
                                           : static_cast<size_t>(g.range(5000, 200000));
            std::string s = "find ";
            while (s.size() < n) s += static_cast<char>('a' + g.upTo(26));
            return s;
        }
        case 1: {
            std::string s;
            for (int i = g.range(0, 60); i > 0; --i) {
                char c = static_cast<char>(g.raw());
                if (c == '\n') c = ' ';
                s += c;
            }
            return s;
        }
        case 2: {
            const std::string key = g.chance(0.7) ? "TotalReward" : "levels" + std::to_string(g.range(1, 20));
            return "pref set " + key + " " + g.pick(kBadValues);
        }
        default: {
            std::string cmd = g.pick(kCommands);
            if (cmd == "quit" && !g.chance(0.2)) cmd = "scene";
            if (cmd == "pref") return "pref get " + junkArg(g);
            std::string s = cmd;
            for (int i = g.upTo(5); i > 0; --i) s += (g.chance(0.9) ? " " : g.chance(0.5) ? "\t" : "  ") + junkArg(g);
            if (g.chance(0.05)) s += "\r";
            return s;
        }
    }
}

Replay fuzz(uint64_t seed, long long frames) {
    Gen g(seed);
    Replay r;
    Budget b;
    int scene = static_cast<int>(seed % kScenes);
    r.push_back({directive("start " + std::to_string(scene))});
    // Short soaks still start once in every scene.
    for (int run = 0; run < kScenes || b.frames < frames; ++run) {
        const long long runEnd = b.frames + std::clamp<long long>(frames / kScenes, 300, 3000);
        // Most junk lines add no frames, so the budget alone might not end a run. The count of 100
        // to 400 lines does, and the budget stops it earlier when steps pile up.
        for (int i = g.range(100, 400); i > 0 && b.frames < runEnd; --i) {
            Group l = {fuzzLine(g)};
            // Lines that would run up to a million frames are bounded but slow: keep the budget honest.
            if ((l[0].starts_with("step ") || l[0].starts_with("wait ")) && Budget::runsLong(l[0]))
                l[0] = l[0].substr(0, 4) + " x" + l[0].substr(5);
            // Sees the line as rewritten: "step 5000" has become "step x5000", which no longer
            // parses as a number and so adds nothing.
            b.add(l);
            r.push_back(std::move(l));
            if (g.chance(0.3)) {
                const std::string step = "step " + std::to_string(g.range(1, 30));
                b.add(step);
                r.push_back({step});
            }
            if (g.chance(0.1)) r.push_back(stateCheck());
        }
        r.push_back(prefCheck());
        scene = (scene + 1) % kScenes;
        if (g.chance(0.4)) {
            std::string last = fuzzLine(g);
            // A fuzzed line can reach 200000 characters. It is cut before escaping, so the limit
            // counts raw bytes and no escape is split.
            if (last.size() > 5000) last.resize(5000);
            r.push_back({directive("partial " + escapeBytes(last))});
            r.push_back({directive("start " + std::to_string(scene))});
        } else {
            r.push_back({directive("restart " + std::to_string(scene))});
        }
    }
    r.push_back({directive("end")});
    return r;
}

Replay kill(uint64_t seed, long long frames) {
    Gen g(seed);
    Replay r;
    Budget b;
    // The top two sit where a mission's coins or a sum must saturate rather than wrap.
    const char* const balances[] = {"0", "1", "99", "150", "5000", "100000", "2000000", "2147483000", "2147483647"};
    r.push_back({directive("start 3")});
    while (b.frames < frames) {
        Group c;
        if (g.chance(0.5)) {
            // Banking: a mission ends (lost, after a few kills) and its coins are added.
            const int level = g.range(1, kLevels);
            c = {"pref set currentLevel " + std::to_string(level),
                 "pref set levels" + std::to_string(level) + " 1",
                 "pref set TotalReward " + std::string(g.pick(balances)),
                 "load " + std::to_string(g.chance(0.5) ? 4 : 5),
                 "step " + std::to_string(g.range(240, 420)),
                 "enemies"};
            // The first wave is in by then, numbered from 1.
            for (int i = g.range(0, 4); i > 0; --i) c.push_back("hit " + std::to_string(g.range(1, 6)) + " head 1000");
            c.insert(c.end(),
                     {"player damage 100000", "step " + std::to_string(g.range(1, 200)), "pref get TotalReward"});
        } else {
            // Buying: pick a gun and buy it with whatever the balance is.
            c = {"load 2",
                 "pref set TotalReward " + std::string(g.pick(balances)),
                 "step 5",
                 "click SelectGunInside" + std::to_string(g.range(0, 4)),
                 "step " + std::to_string(g.range(1, 8)),
                 "click BuyButton",
                 "step " + std::to_string(g.range(1, 30)),
                 "pref get TotalReward"};
        }
        b.add(c);
        const int during = g.range(1, 400);
        b.frames += during;
        c.push_back(directive("killduring " + std::to_string(during) + " " + std::to_string(g.range(0, 400))));
        r.push_back(std::move(c));
        r.push_back(prefCheck());
    }
    r.push_back({directive("end")});
    return r;
}

}  // namespace

// Any mode other than the first two gets the kill replay, so a new one needs its own case above
// the default.
Replay generate(Mode mode, uint64_t seed, long long frames) {
    switch (mode) {
        case Mode::Monkey: return monkey(seed, frames);
        case Mode::Fuzz: return fuzz(seed, frames);
        default: return kill(seed, frames);
    }
}

}  // namespace sp::soak
