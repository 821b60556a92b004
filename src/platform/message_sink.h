// Where the engine's messages for the operator go. The Qt application installs
// message boxes, the command-line tools print to stderr, tests record. Texts
// are Windows-1251, as the string table holds them.
#pragma once

#include "platform/file_exception.h"

#include <string>

namespace vokarin {

// YesNoDefaultNo asks before something is destroyed: Enter, Escape and a
// sink that cannot ask answer No.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// What a sink answers without asking: Ok, Yes, or No for YesNoDefaultNo.
MessageAnswer answerWithoutAsking(MessageButtons buttons);

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // Shows a message and returns the operator's answer.
    virtual MessageAnswer show(const std::string& text, MessageButtons buttons) = 0;
    // The platform's standard message for a file exception.
    virtual void showFileError(const FileException& e) {
        show(fileErrorText(e), MessageButtons::Ok);
    }
};

// Prints a message (Windows-1251) as UTF-8 on stderr, one line after it.
void printMessage(const std::string& text);

// Prints each message as UTF-8 on stderr and answers without asking.
class StderrMessageSink : public MessageSink {
  public:
    MessageAnswer show(const std::string& text, MessageButtons buttons) override;
};

// The sink in force (a StderrMessageSink until one is installed).
MessageSink& messageSink();
// Installs `sink` (not owned); nullptr restores the stderr sink.
void setMessageSink(MessageSink* sink);

} // namespace vokarin
