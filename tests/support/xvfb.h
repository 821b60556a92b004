// A private virtual X server for one test process: started on a free display
// number, DISPLAY set for the process, stopped at destruction.
#pragma once

#include <string>
#include <sys/types.h>

namespace vokarin::test {

class Xvfb {
  public:
    // Starts `Xvfb -displayfd` with one screen of the given geometry.
    explicit Xvfb(const std::string& screen = "1920x1080x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    // ":N"
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
};

} // namespace vokarin::test
