// A message sink that records what would have been shown and answers as told.
#pragma once

#include "platform/message_sink.h"

#include <string>
#include <vector>

namespace vokarin::test {

class RecordingMessageSink : public MessageSink {
  public:
    RecordingMessageSink() { setMessageSink(this); }
    ~RecordingMessageSink() override { setMessageSink(nullptr); }

    MessageAnswer show(const std::string& text, MessageButtons buttons) override {
        messages.push_back(text);
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : answer;
    }
    void showFileError(const FileException& e) override {
        fileErrors.push_back(e);
        MessageSink::showFileError(e);
    }

    std::vector<std::string> messages; // Windows-1251 texts
    std::vector<FileException> fileErrors;
    MessageAnswer answer = MessageAnswer::Yes;
};

} // namespace vokarin::test
