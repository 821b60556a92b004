// The benchmarks' protocol files: a sequence of `commands` lines over a tenth
// as many stimuli and trials (at least 10, at most 10 000), three slots a
// trial, and ten response rules. 100 000 lines give 10 000 stimuli and trials.
#pragma once

#include <algorithm>
#include <string>

namespace vokarin::bench {

inline std::string sequenceProtocolText(int commands) {
    const int stimuli = std::clamp(commands / 10, 10, 10000);
    const int trials = stimuli;
    std::string text = "TaskName \"Large\"\r\n\r\nStimuliList\r\n";
    const char* kinds[] = {"Tone", "Sound", "Image"};
    for (int i = 0; i < stimuli; ++i)
        text += std::string("  ") + kinds[i % 3] + " S" + std::to_string(i) + " files\\s" +
                std::to_string(i) + ".wav\r\n";
    text += "EndStimuli\r\n\r\n";
    for (int t = 0; t < trials; ++t) {
        text += "Trial TR" + std::to_string(t) + " 1000\r\n";
        for (int s = 0; s < 3; ++s)
            text += "  S" + std::to_string((t * 3 + s) % stimuli) + " " +
                    std::to_string(1 + s * 100) + " 50\r\n";
        text += "EndTrial\r\n\r\n";
    }
    text += "PsyTest 1024x768xHiColor Center 0\r\n";
    for (int c = 0; c < commands; ++c)
        text += "  TR" + std::to_string(c % trials) + " 500 " + std::to_string(c % 256) + "\r\n";
    text += "EndTest\r\n\r\nResponseProcessing\r\n";
    for (int r = 0; r < 10; ++r)
        text += "  \"Rule" + std::to_string(r) + "\" 1 100 900 VK_SPACE Press None None 1 2 3\r\n";
    text += "EndProcessing\r\n";
    return text;
}

} // namespace vokarin::bench
