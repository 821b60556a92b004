// A small protocol file (two impulses, one trial, one command) for the
// editor's tests, as the bytes of the file.
#pragma once

namespace vokarin::test {

inline const char* const kSmallProtocol = "TaskName \"Small\"\r\n"
                                          "StimuliList\r\n"
                                          "  Impulse Imp1 0\r\n"
                                          "  Impulse Imp2 0\r\n"
                                          "EndStimuli\r\n"
                                          "Trial T1 1000\r\n"
                                          "  Imp1 10 20\r\n"
                                          "EndTrial\r\n"
                                          "PsyTest 640x480xHiColor LeftTop 15\r\n"
                                          "  T1 100 1\r\n"
                                          "EndTest\r\n";

} // namespace vokarin::test
