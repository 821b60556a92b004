// A pseudo-terminal pair standing in for a serial line in tests: the port
// under test opens the terminal side by its path; the test plays the far
// end on the controlling side. A folder with COMPORTS.CFG names the path as
// a COM port.
#pragma once

#include "support/temp_dir.h"
#include "support/wait.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vokarin::test {

class PtyPair {
  public:
    PtyPair() {
        int terminal = -1;
        char name[256] = {};
        if (::openpty(&far_, &terminal, name, nullptr, nullptr) == 0) {
            path_ = name;
            ::close(terminal);
        }
    }
    ~PtyPair() {
        if (far_ >= 0)
            ::close(far_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return far_ >= 0 && !path_.empty(); }
    // The terminal device the port opens.
    const std::string& path() const { return path_; }
    // The far end. Its termios calls reach the terminal side's settings.
    int farEnd() const { return far_; }

    termios terminalSettings() const {
        termios t{};
        ::tcgetattr(far_, &t);
        return t;
    }
    void setTerminalSettings(const termios& t) const { ::tcsetattr(far_, TCSANOW, &t); }

    bool write(const std::vector<uint8_t>& bytes) const {
        return ::write(far_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    std::vector<uint8_t> read(size_t n, int timeoutMs = kPatienceMs) const {
        std::vector<uint8_t> bytes;
        while (bytes.size() < n) {
            pollfd wait = {far_, POLLIN, 0};
            if (::poll(&wait, 1, timeoutMs) <= 0)
                break;
            uint8_t chunk[256];
            ssize_t got = ::read(far_, chunk, std::min(sizeof(chunk), n - bytes.size()));
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }

    // Up to n bytes from the far end within `timeout`, read one at a time.
    // Before a program opens the terminal side, and after it closes it, the
    // far end reports a hang-up, which no poll waits out: it is polled again
    // after a pause.
    std::vector<uint8_t> readThroughHangUps(size_t n,
                                            std::chrono::steady_clock::duration timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::vector<uint8_t> bytes;
        while (bytes.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{far_, POLLIN, 0};
            uint8_t byte = 0;
            if (::poll(&wait, 1, 10) > 0 && (wait.revents & POLLIN) != 0 &&
                ::read(far_, &byte, 1) == 1)
                bytes.push_back(byte);
            else if (wait.revents != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return bytes;
    }

    // A program folder whose COMPORTS.CFG makes this terminal COM `number`.
    void nameAsComPort(const TempDir& folder, int number) const {
        folder.write("COMPORTS.CFG",
                     "; test line\r\nCOM" + std::to_string(number) + " " + path_ + "\r\n");
    }

  private:
    int far_ = -1;
    std::string path_;
};

// Another program holding a device: flock(1) keeps an exclusive lock on it
// until the holder is destroyed (its process group is stopped then).
class DeviceHolder {
  public:
    explicit DeviceHolder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0); // stopped with everything it starts
            ::dup2(ready[1], STDOUT_FILENO);
            ::close(ready[0]);
            ::execlp("flock", "flock", "-n", path.c_str(), "-c", "echo held; exec sleep 30",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char line[8] = {};
        held_ = ::read(ready[0], line, sizeof(line)) > 0;
        ::close(ready[0]);
    }
    ~DeviceHolder() {
        if (pid_ > 0) {
            ::kill(-pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;
    bool held() const { return held_; }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Two terminals joined like a null-modem cable by socat(1): bytes written to
// one are read from the other. Stopped with its process group at destruction.
class SocatCable {
  public:
    explicit SocatCable(const TempDir& folder)
        : first_(folder.file("cable-a")), second_(folder.file("cable-b")) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            std::string a = "pty,raw,echo=0,link=" + first_;
            std::string b = "pty,raw,echo=0,link=" + second_;
            ::execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        waitFor([this] { return ready(); });
    }
    ~SocatCable() {
        if (pid_ > 0) {
            ::kill(-pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SocatCable(const SocatCable&) = delete;
    SocatCable& operator=(const SocatCable&) = delete;

    bool ready() const {
        return ::access(first_.c_str(), F_OK) == 0 && ::access(second_.c_str(), F_OK) == 0;
    }
    const std::string& first() const { return first_; }
    const std::string& second() const { return second_; }

  private:
    std::string first_;
    std::string second_;
    pid_t pid_ = -1;
};

} // namespace vokarin::test
