// Load for a timing test: processes of our own that keep a processor busy
// each, for as long as the object lives. They are bounded in number, are
// killed and reaped when it goes, and die with this process if it dies
// first, so none is ever left behind.
#pragma once

#include <sys/types.h>

#include <vector>

namespace vokarin {

class BusyLoad {
  public:
    static constexpr int kMaxProcesses = 256;

    // Starts `processes` busy processes (at most kMaxProcesses; fewer when
    // the system refuses more: see started()).
    explicit BusyLoad(int processes);
    ~BusyLoad();
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

    int started() const { return static_cast<int>(children_.size()); }

  private:
    std::vector<pid_t> children_;
};

} // namespace vokarin
