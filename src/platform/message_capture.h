// Keeps the messages shown while it lives instead of showing them, so that a
// caller can report a failure in one message of its own (naming the file and
// the cause). Questions are answered without asking.
#pragma once

#include "platform/message_sink.h"

#include <string>

namespace vokarin {

class ScopedMessageCapture final : public MessageSink {
  public:
    ScopedMessageCapture() : previous_(messageSink()) { setMessageSink(this); }
    ~ScopedMessageCapture() override { setMessageSink(&previous_); }
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

    MessageAnswer show(const std::string& text, MessageButtons buttons) override {
        if (!text_.empty())
            text_ += '\n';
        text_ += text;
        return answerWithoutAsking(buttons);
    }
    // What was shown, one message a line (Windows-1251).
    const std::string& text() const { return text_; }

  private:
    MessageSink& previous_;
    std::string text_;
};

} // namespace vokarin
