// The application's message sink: every engine message as a modal message
// box captioned "Vokarin" with the standard buttons (in the chosen language).
#pragma once

#include "platform/message_sink.h"

class QWidget;

namespace vokarin {

class MessageBoxSink : public MessageSink {
  public:
    // Whether each message is printed on stderr too, for the commands that
    // open a window from a terminal.
    enum class Echo { None, Stderr };

    explicit MessageBoxSink(Echo echo = Echo::None) : echo_(echo) {}
    MessageAnswer show(const std::string& text, MessageButtons buttons) override;
    // Boxes are shown over this window (none: centred on the screen).
    void setParent(QWidget* parent) { parent_ = parent; }

  private:
    Echo echo_;
    QWidget* parent_ = nullptr;
};

// A MessageBoxSink echoing on stderr, installed as the message sink while it
// lives: the sink of the commands that open one window (`vokarin edit`,
// `tests`, `browse`, ...).
class CommandMessageBoxes {
  public:
    CommandMessageBoxes() : sink_(MessageBoxSink::Echo::Stderr) { setMessageSink(&sink_); }
    ~CommandMessageBoxes() { setMessageSink(nullptr); }
    CommandMessageBoxes(const CommandMessageBoxes&) = delete;
    CommandMessageBoxes& operator=(const CommandMessageBoxes&) = delete;
    void setParent(QWidget* parent) { sink_.setParent(parent); }

  private:
    MessageBoxSink sink_;
};

} // namespace vokarin
