// Runs a program as a child process for integration tests: arguments, extra environment,
// its standard output and error, and how it ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

// Starts a program with its output piped back and collects what it wrote and how it ended.
// ChildProcess launches in its constructor; waitForError and finish append to one shared result,
// so text read while waiting is still in the final one. A test can wait for a message, send a
// signal and then call finish, while runProcess covers programs that need no such steps.
struct ProcessResult {
    int exitCode = -1;    // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    // The program must be a path, as execv does not search PATH, and the arguments leave out the
    // program name. A failed exec does not throw here: the child exits with code 127.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {},
                 const std::vector<std::string>& unsetEnvironment = {}) {
        int outPipe[2];
        int errPipe[2];
        if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            ::close(outPipe[0]);
            ::close(errPipe[0]);
            // Removal comes first, so a name given in both lists ends up set.
            for (const auto& name : unsetEnvironment) ::unsetenv(name.c_str());
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        // With the parent's write ends closed, reads reach end of file once the child's side has
        // closed its own.
        out_ = outPipe[0];
        err_ = errPipe[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        // Still positive only when finish has not reaped the child; killing it first keeps the
        // wait from hanging on a running program.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
    }

    // Reads standard error until `fragment` has appeared (or the stream ends); returns whether it did.
    bool waitForError(const std::string& fragment) {
        char buffer[4096];
        // Searches all text so far, so a fragment split between two reads is found and one already
        // received returns at once.
        while (result_.err.find(fragment) == std::string::npos) {
            const ssize_t got = ::read(err_, buffer, sizeof buffer);
            if (got <= 0) return false;
            result_.err.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    void signal(int number) { ::kill(pid_, number); }

    ProcessResult finish() {
        // Drained before waiting, because a child blocked on a full pipe would never exit. This
        // lasts until both streams end, so a long-running program must be signalled first.
        drainBoth();
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Tells the destructor that there is no child left to kill.
        pid_ = -1;
        if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
        // A child killed by SIGTERM gives signal 15 and leaves exitCode at -1.
        if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
        return result_;
    }

private:
    // Both streams at once, so a child that fills one pipe cannot stall on it.
    void drainBoth() {
        char buffer[4096];
        while (out_ >= 0 || err_ >= 0) {
            // poll ignores negative descriptors and reports no events for them, so a closed stream
            // can keep its slot.
            pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            int* streams[2] = {&out_, &err_};
            std::string* targets[2] = {&result_.out, &result_.err};
            for (int i = 0; i < 2; ++i) {
                // Accepts any event, not just POLLIN: a hang-up may come alone, and the read that
                // then returns 0 is what closes the stream and ends the loop.
                if (*streams[i] < 0 || fds[i].revents == 0) continue;
                const ssize_t got = ::read(*streams[i], buffer, sizeof buffer);
                if (got > 0) {
                    targets[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    ::close(*streams[i]);
                    *streams[i] = -1;
                }
            }
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    ProcessResult result_;
};

inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                                const std::map<std::string, std::string>& environment = {},
                                const std::vector<std::string>& unsetEnvironment = {}) {
    ChildProcess child(program, arguments, environment, unsetEnvironment);
    return child.finish();
}

}  // namespace test_support
