// Helpers shared by the vokarin-tool commands: reading a protocol as the test
// list does, JSON output in UTF-8, whole-number arguments.
#pragma once

#include "protocol/protocol.h"
#include "runner/trial_schedule.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

// The file's title: its name without folder and extension.
std::string fileTitle(const std::string& path);

// Reads `path` as the test list would (name and working folder = the file's
// title). False, with the reader's message on stderr, when the protocol does
// not read, and when its .PTL companion does not (its file error on stderr):
// a model without its texts must not pass for the file's.
bool readForTool(Protocol& protocol, const std::string& path);

// A Windows-1251 text as a JSON string in UTF-8.
std::string jsonString(std::string_view cp1251);

// Builds one JSON object; members are added in order.
class JsonObject {
  public:
    JsonObject& add(const char* key, const std::string& json) {
        text_ += text_.empty() ? "{" : ",";
        text_ += "\"";
        text_ += key;
        text_ += "\":" + json;
        return *this;
    }
    JsonObject& add(const char* key, int64_t value) { return add(key, std::to_string(value)); }
    std::string str() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

template <typename Items, typename ToJson>
std::string jsonArray(const Items& items, ToJson toJson) {
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1)
            out += ",";
        out += toJson(item);
    }
    return out + "]";
}

// Throws a UsageError unless `args` are `count` arguments (`names` lists
// them, for the message).
void expectArguments(const std::vector<std::string>& args, size_t count, const char* names);

// `text` as a whole int32 ("what" names it in the usage error otherwise
// thrown).
int32_t wholeNumber(const std::string& text, const std::string& what);

#define VOKARIN_SCHEDULE_OPTIONS                                                                   \
    "[--code-mode M] [--visual MS] [--auditory MS] [--signal MS] [--frame MS] [--no-display] "     \
    "[--slave]"

// The schedule options of `events` and `check` ("--code-mode M", "--visual
// MS", "--auditory MS", "--signal MS", "--frame MS", "--no-display",
// "--slave") from args[from] on, over the defaults in `settings`; a
// UsageError for a wrong one.
void parseScheduleOptions(const std::vector<std::string>& args, size_t from,
                          ScheduleSettings& settings);

} // namespace vokarin
