/*
 * Derives a bare language code from the first locale variable that has a value.
 */
#include "platform/messages_locale.h"

#include <cstdlib>

namespace vokarin {

std::string messagesLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string locale(value);
        // en_GB.UTF-8 is cut at the underscore to en; C.UTF-8 becomes C and so gives an empty
        // code.
        const std::string code = locale.substr(0, locale.find_first_of("_.@"));
        return code == "C" || code == "POSIX" ? std::string() : code;
    }
    return {};
}

} // namespace vokarin
