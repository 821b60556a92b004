// The user's own data folder, where the system keeps what belongs to no
// program folder: runs that could not be stored in their database.
//
// $VOKARIN_DATA_DIR when set, else $XDG_DATA_HOME/vokarin, else
// ~/.local/share/vokarin (read at each call).
#pragma once

#include <optional>
#include <string>

namespace vokarin {

// The folder, ending in "/"; not created.
std::string userDataFolder();

// userDataFolder(), created with its parents when missing; nothing when it
// cannot be made (errno then says why).
std::optional<std::string> makeUserDataFolder();

} // namespace vokarin
