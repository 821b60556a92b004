// Raising the calling thread's priority for the time-critical part of a run.
// Where the system does not allow it the priority silently stays as it was.
#pragma once

namespace vokarin {

class RaisedPriority {
  public:
    // Raises the calling thread's priority above normal if allowed.
    RaisedPriority();
    // Restores what was found.
    ~RaisedPriority();
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;
    bool raised() const { return raised_; }

  private:
    bool raised_ = false;
    int oldNice_ = 0;
};

} // namespace vokarin
