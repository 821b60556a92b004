/*
 * Routes messages to one process-wide sink, falling back to a static stderr sink while none is
 * installed.
 */
#include "platform/message_sink.h"

#include "platform/cp1251.h"

#include <cstdio>

namespace vokarin {
namespace {

StderrMessageSink stderrSink;
// Not owned: a sink must be uninstalled before it is destroyed, or messageSink would return a
// dangling reference.
MessageSink* installed = nullptr;

} // namespace

MessageAnswer answerWithoutAsking(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return MessageAnswer::Yes;
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    // Ok and OkCancel both end here, so an unasked OkCancel counts as confirmed.
    default:
        return MessageAnswer::Ok;
    }
}

void printMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", cp1251ToUtf8(text).c_str());
}

MessageAnswer StderrMessageSink::show(const std::string& text, MessageButtons buttons) {
    printMessage(text);
    return answerWithoutAsking(buttons);
}

MessageSink& messageSink() {
    return installed ? *installed : stderrSink;
}

void setMessageSink(MessageSink* sink) {
    installed = sink;
}

} // namespace vokarin
