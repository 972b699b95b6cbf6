// Runs the real game binary headless under the drive protocol and talks to it over pipes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace sp::test {

inline std::string gameBinary() {
    const char* dir = std::getenv("SP_BIN_DIR");
    return std::string(dir ? dir : "build/default/bin") + "/strikepoint";
}

class DriveProcess {
public:
    /// How the game is started: headless (the default), or with a real window drawn off screen
    /// (SDL's offscreen video driver, no display needed) so that `screenshot` works.
    enum class Mode { Headless, OffscreenWindow };

    explicit DriveProcess(const std::vector<std::string>& extraArgs, bool captureStderr = true,
                          Mode mode = Mode::Headless) {
        // A game that has exited must fail the test's expectations, not kill the test with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (captureStderr) dup2(err[1], 2);
            close(in[1]);
            close(out[0]);
            close(err[0]);
            std::vector<std::string> args = {gameBinary(), "--drive"};
            if (mode == Mode::Headless) {
                args.insert(args.begin() + 1, "--headless");
            } else {
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
            }
            args.insert(args.end(), extraArgs.begin(), extraArgs.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        errFromChild_ = err[0];
        fcntl(errFromChild_, F_SETFL, O_NONBLOCK);
    }
    ~DriveProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(toChild_);
        close(fromChild_);
        close(errFromChild_);
    }

    /// Sends one line and returns the one-line answer ("" on timeout or exit).
    std::string send(const std::string& line, int timeoutMs = 60000) {
        const std::string l = line + "\n";
        if (write(toChild_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "";
        return readLine(timeoutMs);
    }

    std::string readLine(int timeoutMs) {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{fromChild_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return "";
            char buf[4096];
            const ssize_t n = read(fromChild_, buf, sizeof buf);
            if (n <= 0) return "";
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }

    /// Everything the game wrote to standard error so far.
    std::string stderrText() {
        char buf[4096];
        for (ssize_t n; (n = read(errFromChild_, buf, sizeof buf)) > 0;) err_.append(buf, static_cast<size_t>(n));
        return err_;
    }

    /// Closes standard input and waits for the exit code (-signal when killed).
    int finish() {
        close(toChild_);
        toChild_ = -1;
        return waitExit();
    }
    int waitExit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        stderrText();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    void killHard() {
        kill(pid_, SIGKILL);
        waitExit();
    }
    void sendSignal(int sig) { kill(pid_, sig); }
    /// The game's standard input, for a line sent without waiting for its answer.
    int inputFd() const { return toChild_; }
    /// The exit code (as waitExit) if the game ends within timeoutMs; nullopt while it still runs.
    std::optional<int> exitWithin(int timeoutMs) {
        for (int waited = 0;; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                stderrText();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            if (waited >= timeoutMs) return std::nullopt;
            usleep(10000);
        }
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int toChild_ = -1, fromChild_ = -1, errFromChild_ = -1;
    std::string buffer_, err_;
};

/// Runs the sqlite3 client on a store and returns what it printed.
inline std::string sqlite(const std::string& db, const std::string& sql) {
    const std::string cmd = "sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace sp::test
