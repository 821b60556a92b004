// The language the user's locale asks messages in: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, as the C library takes it.
#pragma once

#include <string>

namespace vokarin {

// The locale's language code ("en" for "en_GB.UTF-8", "ru" for "ru_RU");
// empty for the C and POSIX locales and when none is set (read at each call).
std::string messagesLanguageCode();

} // namespace vokarin
