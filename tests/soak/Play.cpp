// Plays a replay against the real binary and checks the invariants from the answers and the store.
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "soak/Soak.h"

namespace sp::soak {
namespace {

using nlohmann::json;

// Objects whose being open explains a time scale of 0.
const char* const kDialogs[] = {"game_pause_dialog", "game_over_dialog", "rewardedDialog", "nointernetDialog",
                                "ExitDialog",        "consentDialaog",   "AdCard"};

// The search goes through these in array order, so the first entry found anywhere in the text is
// reported, even if another one stands earlier in the log.
const char* const kSanitizerMarks[] = {"AddressSanitizer", "UndefinedBehaviorSanitizer", "LeakSanitizer",
                                       "runtime error:", "ThreadSanitizer"};

// A file that cannot be opened reads as an empty string, so a log that does not exist counts as
// one with nothing in it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Escaping comes before cutting, so n limits the printed length rather than the raw bytes, and a
// failure message stays on one line whatever the game was sent.
std::string clip(const std::string& s, size_t n = 300) {
    const std::string e = escapeBytes(s);
    return e.size() > n ? e.substr(0, n) + "..." : e;
}

class Player {
public:
    // The config is kept by reference and has to outlive the player. The directory is created but
    // not emptied here; play() clears it beforehand so that a replay begins without an old store.
    Player(const Config& c, uint64_t seed, const std::string& dir) : config_(c), seed_(seed), dir_(dir) {
        std::filesystem::create_directories(dir_);
        store_ = dir_ + "/prefs.sqlite";
        stderr_ = dir_ + "/stderr.log";
    }

    // An entry that begins with a newline is a directive for the player; anything else is sent to
    // the game as a line. The first failure stops the replay and records the index of its group,
    // which shrink() uses to cut off the rest.
    Outcome run(const Replay& replay) {
        for (size_t i = 0; i < replay.size(); ++i) {
            for (const std::string& entry : replay[i]) {
                if (!entry.empty() && entry[0] == '\n')
                    runDirective(entry.substr(1));
                else
                    line(entry);
                if (out_.failure) {
                    out_.failedGroup = i;
                    return finish();
                }
            }
        }
        // A replay that leaves a game running still gets the orderly quit, so the exit code, the
        // stderr log and the store are checked for the last process too.
        if (game_) end();
        return finish();
    }

private:
    // frame_ holds the latest count reported by the current process, so it is added to the total
    // once and then zeroed. start() does the same when one process follows another.
    Outcome finish() {
        out_.frames += frame_;
        frame_ = 0;
        return out_;
    }

    // The first failure wins, and later ones are dropped as likely consequences of it. This makes
    // the order of checks matter: whichever check runs first decides the kind, and shrink()
    // compares kinds.
    void fail(const std::string& kind, const std::string& detail) {
        if (!out_.failure) out_.failure = Failure{kind, detail};
    }

    void start(int scene) {
        scene_ = scene;
        game_.reset();
        out_.frames += frame_;
        frame_ = 0;
        resetWatch();
        stderrMark_ = std::filesystem::exists(stderr_) ? std::filesystem::file_size(stderr_) : 0;
        std::vector<std::string> args = {
            "--prefs", store_, "--seed", std::to_string(seed_), "--scene", std::to_string(scene)};
        if (config_.dt != 1.0 / 60.0) {
            std::ostringstream dt;
            dt.precision(17);
            dt << config_.dt;
            args.insert(args.end(), {"--dt", dt.str()});
        }
        game_ = std::make_unique<GameProcess>(config_.binary, args, stderr_);
        ++out_.processes;
        if (!game_->started()) fail("crash", "the game could not be started");
    }

    // Clears what was learned about the previous process. unlocked_ is left alone because it
    // describes the store, which survives a restart. A "since" value of -1 means that clock is not
    // running.
    void resetWatch() {
        timeScale_ = 1;
        dialogs_.clear();
        frozenSince_ = -1;
        cardFailSince_ = -1;
        closeClicked_ = false;
        real_ = 0;
    }

    void runDirective(const std::string& d) {
        if (d.starts_with("start ") || d.starts_with("restart ")) {
            const int scene = std::stoi(d.substr(d.find(' ') + 1));
            if (game_) end();
            if (!out_.failure) start(scene);
        } else if (d == "kill" || d.starts_with("killduring ")) {
            if (!game_) return;
            if (d != "kill") {
                // Kill in the middle of a run of frames, not between commands.
                std::istringstream words(d.substr(11));
                long long frames = 1, ms = 0;
                words >> frames >> ms;
                ++out_.lines;
                game_->write("step " + std::to_string(frames) + "\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
            game_->killHard();
            ++out_.kills;
            checkStderr();
            checkStore("after SIGKILL");
            if (!out_.failure) start(scene_);
        } else if (d.starts_with("partial ")) {
            if (!game_) return;
            const std::string bytes = unescapeBytes(d.substr(8));
            game_->write(bytes);
            game_->closeInput();
            ++out_.lines;
            bool timedOut, eof;
            const std::string answer = game_->readLine(config_.answerTimeoutMs, timedOut, eof);
            // A game that quit on an earlier line has nothing left to answer with.
            if (!eof) checkAnswer(bytes, answer, timedOut, eof);
            if (!out_.failure && game_->moreOutput(200))
                fail("invariant: one answer per line", "output after the last answer");
            exitCheck();
            game_.reset();
        } else if (d == "end") {
            if (game_) end();
        } else {
            fail("harness", "unknown directive " + d);
        }
    }

    // The quit goes through line(), so its answer is checked like any other. If the game had
    // already quit by itself, lostGame() starts a new one and that one receives the quit.
    void end() {
        line("quit");
        if (out_.failure || !game_) return;
        game_->closeInput();
        exitCheck();
        game_.reset();
    }

    void exitCheck() {
        const int code = game_->waitExit(config_.answerTimeoutMs);
        checkStderr();
        if (out_.failure) return;
        if (game_->hungOnExit())
            fail("hang", "the game did not exit after quit / end of input");
        else if (code != 0)
            fail("crash", "exit code " + std::to_string(code));
        checkStore("after exit");
    }

    void checkStderr() {
        const std::string text = readFile(stderr_);
        const std::string run = text.size() > stderrMark_ ? text.substr(stderrMark_) : "";
        for (const char* mark : kSanitizerMarks)
            if (auto at = run.find(mark); at != std::string::npos) {
                // Backs up to the start of the line that holds the mark, so the detail shows the
                // whole message. With the mark at 40 and the last newline before it at 24, the
                // text starts at 25; with no newline before it, at 0.
                const size_t from = run.rfind('\n', at) == std::string::npos ? 0 : run.rfind('\n', at) + 1;
                fail("sanitizer", run.substr(from, 600));
                return;
            }
    }

    // Sends one line and waits for its one answer. With no game running it starts one in the last
    // scene used, or scene 0 if there was none. A failed write and an end of output both mean the
    // process is gone, and lostGame() decides whether that was allowed.
    void line(const std::string& l) {
        if (!game_) start(scene_);
        if (out_.failure) return;
        ++out_.lines;
        if (!game_->write(l + "\n")) {
            lostGame(l);
            return;
        }
        bool timedOut, eof;
        const std::string answer = game_->readLine(config_.answerTimeoutMs, timedOut, eof);
        if (eof) {
            lostGame(l);
            return;
        }
        checkAnswer(l, answer, timedOut, eof);
    }

    // The game went away before answering: a quit on the line before is fine, anything else is not.
    void lostGame(const std::string& l) {
        const int code = game_->waitExit(config_.answerTimeoutMs);
        checkStderr();
        if (out_.failure) return;
        if (code != 0) {
            fail("crash", "exit code " + std::to_string(code) + " before answering '" + clip(l) + "'");
            return;
        }
        // The store has to be checked before the restart, because the new process opens the same
        // file.
        checkStore("after the game quit");
        game_.reset();
        if (out_.failure) return;
        // The line was never read: start again and give it to the new process.
        start(scene_);
        if (!out_.failure) line(l);
    }

    void checkAnswer(const std::string& l, const std::string& answer, bool timedOut, bool eof) {
        if (timedOut) {
            fail("hang",
                 "no answer within " + std::to_string(config_.answerTimeoutMs / 1000) + " s to '" + clip(l) + "'");
            return;
        }
        if (eof) {
            fail("crash", "no answer to '" + clip(l) + "'");
            return;
        }
        json a;
        try {
            a = json::parse(answer);
        } catch (const std::exception& e) {
            fail("invariant: answers are JSON", "'" + clip(l) + "' -> '" + clip(answer) + "': " + e.what());
            return;
        }
        if (!a.is_object() || !a.contains("ok") || !a["ok"].is_boolean()) {
            fail("invariant: answers are JSON", "'" + clip(l) + "' -> '" + clip(answer) + "': no ok field");
            return;
        }
        // The game answers one line at a time, so anything already waiting is a second answer.
        if (game_->moreOutput(0)) {
            fail("invariant: one answer per line", "'" + clip(l) + "' got more than one line");
            return;
        }
        if (config_.verbose) std::fprintf(stderr, "> %s\n< %s\n", clip(l).c_str(), clip(answer).c_str());
        observe(l, a);
    }

    // The invariants read from answers: the lines that query state are part of the replay.
    void observe(const std::string& l, const json& a) {
        if (a.contains("frame") && a["frame"].is_number_integer()) frame_ = a["frame"].get<long long>();
        if ((l.starts_with("step") || l.starts_with("wait")) && a.contains("scene") && a["scene"].is_number_integer())
            lastScene_ = a["scene"].get<int>();
        const bool ok = a["ok"].get<bool>();
        if (l.starts_with("timescale") && ok) {
            timeScale_ = a["value"].get<double>();
            // The arena's pause menu is drawn by the immediate GUI, not a canvas object: its hold
            // on time is what says it is open.
            if (a.contains("holds")) {
                arenaMenu_ = false;
                for (const auto& h : a["holds"])
                    if (h.is_string() && h.get<std::string>() == "arena pause") arenaMenu_ = true;
            }
        } else if (l.starts_with("active ") && ok) {
            const std::string name = l.substr(7);
            const bool open = a["active"].get<bool>();
            dialogs_[name] = open;
            if (name == "AdCard" && closeClicked_) {
                closeClicked_ = false;
                if (!open)
                    cardFailSince_ = -1;
                else if (cardFailSince_ < 0)
                    cardFailSince_ = real_;
            }
        } else if (l.starts_with("click AdCard/AdCloseButton")) {
            closeClicked_ = true;
        } else if (l == "time" && ok) {
            real_ = a["real"].is_number() ? a["real"].get<double>() : real_;
            judgeStuck();
        } else if (l.starts_with("pref get ") && ok) {
            const std::string key = l.substr(9);
            const long long v = a["value"].get<long long>();
            if (key == "TotalReward" && v < 0)
                fail("invariant: TotalReward never negative", "TotalReward = " + std::to_string(v));
            if (key.starts_with("levels")) levelSeen(key, v, "drive");
        }
    }

    void judgeStuck() {
        bool anyOpen = arenaMenu_;
        for (const char* d : kDialogs) anyOpen = anyOpen || dialogs_[d];
        if (timeScale_ == 0 && !anyOpen) {
            if (frozenSince_ < 0)
                frozenSince_ = real_;
            else if (real_ - frozenSince_ > config_.stuckSeconds)
                fail("invariant: stuck at time scale 0", "time scale 0 with no dialog open for " +
                                                             std::to_string(real_ - frozenSince_) + " s in scene " +
                                                             std::to_string(lastScene_));
        } else {
            frozenSince_ = -1;
        }
        if (cardFailSince_ >= 0 && real_ - cardFailSince_ > config_.stuckSeconds)
            fail("invariant: a card cannot be closed",
                 "the ad card stayed open through its Close button for " + std::to_string(real_ - cardFailSince_) + " s");
    }

    void levelSeen(const std::string& key, long long v, const char* where) {
        if (v != 0)
            unlocked_.insert(key);
        else if (unlocked_.contains(key))
            fail("invariant: unlocked levels never disappear", key + " went back to 0 (" + where + ")");
    }

    void checkStore(const char* when) {
        if (!std::filesystem::exists(store_)) return;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(store_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            fail("invariant: the store stays usable", std::string("cannot open it ") + when + ": " + sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string r = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (r != "ok") fail("invariant: the store stays usable", std::string("integrity ") + when + ": " + r);
        }
        sqlite3_finalize(stmt);
        std::set<std::string> seenLevels;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW && !out_.failure) {
                const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const std::string key = k ? std::string(k, sqlite3_column_bytes(stmt, 0)) : "";
                const long long v = sqlite3_column_int64(stmt, 1);
                if (!knownKey(key)) fail("invariant: no key outside the known set", "'" + clip(key) + "' " + when);
                if (key == "TotalReward" && v < 0)
                    fail("invariant: TotalReward never negative",
                         "stored TotalReward = " + std::to_string(v) + " " + when);
                if (key.starts_with("levels")) {
                    levelSeen(key, v, when);
                    if (v != 0) seenLevels.insert(key);
                }
            }
        } else if (sqlite3_errcode(db) != SQLITE_OK &&
                   std::string(sqlite3_errmsg(db)).find("no such table") == std::string::npos) {
            fail("invariant: the store stays usable",
                 std::string("cannot read prefs ") + when + ": " + sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        for (const std::string& k : unlocked_)
            if (!out_.failure && !seenLevels.contains(k))
                fail("invariant: unlocked levels never disappear", k + " is gone from the store " + when);
    }

    const Config& config_;
    uint64_t seed_;
    std::string dir_, store_, stderr_;
    uintmax_t stderrMark_ = 0;
    std::unique_ptr<GameProcess> game_;
    Outcome out_;
    long long frame_ = 0;
    int scene_ = 0, lastScene_ = 0;
    double timeScale_ = 1, real_ = 0, frozenSince_ = -1, cardFailSince_ = -1;
    bool arenaMenu_ = false;
    bool closeClicked_ = false;
    std::map<std::string, bool> dialogs_;
    std::set<std::string> unlocked_;
};

}  // namespace

const char* modeName(Mode m) { return m == Mode::Monkey ? "monkey" : m == Mode::Fuzz ? "fuzz" : "kill"; }

// The whole key has to match: "levels12" is known, while "levels" and "levels12x" are not. A new
// preference in the game must be added here, or checkStore() fails as soon as it is stored. The
// expression is compiled once, on the first call.
bool knownKey(const std::string& key) {
    static const std::regex known(
        "currentLevel|levels[0-9]+|RoboScene[0-9]+|TotalReward|Car[0-9]+|EquipGuns|MinutesAndSeconds|Score|"
        "Conscent_toggle|UserBasedADS|audio|"
        // The settings screen's options and the touch layout's moved controls.
        "opt\\.(look(Mouse|Touch|Pad)[XY]|invertY|volume|mute|assist(Mouse|Touch|Pad)|autoFire(Mouse|Touch|Pad)|"
        "leftHanded|buttonSize|buttonOpacity|shadows|aa|frameCap|showFps|fullscreen)|"
        "opt\\.pos\\.(stick|look|fire|aim|reload|grenade|weapon|pause|jump)\\.[xy]");
    return std::regex_match(key, known);
}

// The directory is wiped first, so each play starts with no store. It is removed again after a
// clean run but kept after a failure, leaving the store and the stderr log to look at until the
// next play in the same directory.
Outcome play(const Config& config, const Replay& replay, uint64_t gameSeed, const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Player p(config, gameSeed, dir);
    Outcome o = p.run(replay);
    if (!o.failure) std::filesystem::remove_all(dir, ec);
    return o;
}

// Looks for a shorter replay that still fails with the same kind; the detail may differ. If the
// failure does not come back, the replay is returned as it was, or as far as it had been cut.
Replay shrink(const Config& config, const Replay& replay, uint64_t gameSeed, const std::string& kind, int maxRuns,
              double maxSeconds) {
    Replay best = replay;
    int runs = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    const auto fails = [&](const Replay& r) {
        // Running out of time is turned into running out of runs, which ends every loop below. The
        // clock is read only between plays, so a play already under way is finished.
        if (std::chrono::steady_clock::now() > deadline) runs = maxRuns;
        if (runs >= maxRuns) return false;
        ++runs;
        const Outcome o = play(config, r, gameSeed, config.workDir + "/shrink");
        return o.failure && o.failure->kind == kind;
    };
    // Nothing after the group that failed matters.
    if (const Outcome o = play(config, best, gameSeed, config.workDir + "/shrink"); o.failure && o.failure->kind == kind)
        best.resize(o.failedGroup + 1);
    // The play above did not go through fails(), so it is counted by hand.
    ++runs;
    // Most groups are state queries; try without all but the last one in a single play.
    const auto query = [](const Group& g) { return g[0].starts_with("timescale") || g[0].starts_with("pref get"); };
    Replay fewer;
    for (size_t i = 0; i < best.size(); ++i)
        if (i + 1 == best.size() || !query(best[i])) fewer.push_back(best[i]);
    if (fewer.size() < best.size() && fails(fewer)) best = std::move(fewer);
    // Delta debugging over groups; the first group (the start) always stays.
    for (size_t chunk = std::max<size_t>(1, best.size() / 2); chunk >= 1 && runs < maxRuns; chunk /= 2) {
        bool removed = true;
        // The same size is repeated until a full pass removes nothing, because dropping a later
        // group can make an earlier one unnecessary.
        while (removed && runs < maxRuns) {
            removed = false;
            for (size_t at = 1; at < best.size() && runs < maxRuns;) {
                Replay candidate(best.begin(), best.begin() + static_cast<long>(at));
                const size_t stop = std::min(best.size(), at + chunk);
                candidate.insert(candidate.end(), best.begin() + static_cast<long>(stop), best.end());
                if (fails(candidate)) {
                    // at stays where it is: the groups after the removed block have moved down to
                    // this index and are tried next.
                    best = std::move(candidate);
                    removed = true;
                } else {
                    at += chunk;
                }
            }
        }
        if (chunk == 1) break;
    }
    return best;
}

std::string escapeBytes(const std::string& s) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7f)
            out += static_cast<char>(c);
        else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string unescapeBytes(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            // Skips the second backslash, which would otherwise be read as the start of another
            // escape.
            ++i;
        } else if (s[i] == '\\' && i + 3 < s.size() + 0 && s[i + 1] == 'x') {
            // Two digits after \x are consumed, so "\x0a" gives one byte with value 10. A
            // backslash that starts neither form is copied as it stands.
            out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The leading newline marks a directive. It cannot be confused with a command, since commands are
// sent one per line.
std::string directive(const std::string& text) { return "\n" + text; }

std::string formatReplay(const Replay& replay) {
    std::string out;
    for (const Group& g : replay)
        for (const std::string& l : g) {
            if (l.starts_with("\n"))
                out += "#" + l.substr(1);
            else if (l.starts_with("#"))
                out += "\\x23" + escapeBytes(l.substr(1));
            else
                out += escapeBytes(l);
            out += "\n";
        }
    return out;
}

Replay parseReplay(const std::string& text) {
    Replay r;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.empty()) continue;
        // Each line becomes a group of its own, because the file does not record group borders.
        // shrink() can then drop the lines of a parsed replay one by one. Blank lines are skipped.
        r.push_back({l.starts_with("#") ? directive(l.substr(1)) : unescapeBytes(l)});
    }
    return r;
}

}  // namespace sp::soak
