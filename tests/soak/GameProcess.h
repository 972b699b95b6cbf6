// The game binary under the drive protocol, for long runs: standard error goes to a file (a pipe
// nobody drains would block the game), answers are read with a time limit, and a second answer to
// one line is noticed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace sp::soak {

class GameProcess {
public:
    GameProcess(const std::string& binary, const std::vector<std::string>& args, const std::string& stderrFile) {
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) || pipe(out)) return;
        const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (err >= 0) dup2(err, 2);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> all = {binary, "--headless", "--drive"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (err >= 0) ::close(err);
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (toChild_ >= 0) close(toChild_);
        if (fromChild_ >= 0) close(fromChild_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }

    /// Writes bytes as they are (the caller adds the newline, or leaves it off for a partial line).
    bool write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(toChild_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    /// One answer line; empty with timedOut or eof set when none came.
    std::string readLine(int timeoutMs, bool& timedOut, bool& eof) {
        timedOut = eof = false;
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{fromChild_, POLLIN, 0};
            const int r = poll(&p, 1, timeoutMs);
            if (r == 0) {
                timedOut = true;
                return "";
            }
            if (r < 0) continue;
            char buf[8192];
            const ssize_t n = read(fromChild_, buf, sizeof buf);
            if (n <= 0) {
                eof = true;
                return "";
            }
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }

    /// True when output beyond the answers read so far is waiting (or arrives within waitMs).
    bool moreOutput(int waitMs) {
        if (!buffer_.empty()) return true;
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char buf[8192];
        const ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<size_t>(n));
        return true;
    }

    void closeInput() {
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }
    /// Exit code, or -signal; waits at most timeoutMs, then kills and reports -SIGKILL.
    int waitExit(int timeoutMs) {
        if (reaped_) return status_;
        int status = 0;
        for (int waited = 0;; waited += 10) {
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) break;
            if (waited >= timeoutMs) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                hung_ = true;
                break;
            }
            usleep(10000);
        }
        reaped_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return status_;
    }
    void killHard() {
        if (reaped_) return;
        kill(pid_, SIGKILL);
        waitExit(10000);
    }
    bool hungOnExit() const { return hung_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false, hung_ = false;
    int status_ = 0;
    int toChild_ = -1, fromChild_ = -1;
    std::string buffer_;
};

}  // namespace sp::soak
