// The devices of a run with a simulated subject: those of `base`, with the
// subject in place of the keyboard and mouse.
#pragma once

#include "runner/runner_devices.h"
#include "runner/simulated_subject.h"

namespace vokarin {

class SimulatedSubjectFactory final : public ForwardingDeviceFactory {
  public:
    SimulatedSubjectFactory(RunnerDeviceFactory& base, SimulatedSubjectSettings settings)
        : ForwardingDeviceFactory(base), settings_(settings) {}
    // The runner whose stimuli the subject answers; before it is initialised.
    void watch(const CTaskRunner& runner) { runner_ = &runner; }
    std::unique_ptr<ResponseInput> makeInput() override {
        return std::make_unique<SimulatedSubject>(*runner_, settings_);
    }

  private:
    SimulatedSubjectSettings settings_;
    const CTaskRunner* runner_ = nullptr;
};

} // namespace vokarin
