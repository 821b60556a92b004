// The application's message sink: every engine message as a modal message
// box captioned "Vokarin" with the standard buttons (in the chosen language).
#pragma once

#include "platform/message_sink.h"

class QWidget;

namespace vokarin {

class MessageBoxSink : public MessageSink {
  public:
    MessageAnswer show(const std::string& text, MessageButtons buttons) override;
    // Boxes are shown over this window (none: centred on the screen).
    void setParent(QWidget* parent) { parent_ = parent; }

  private:
    QWidget* parent_ = nullptr;
};

} // namespace vokarin
