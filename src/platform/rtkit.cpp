/*
 * Makes one blocking D-Bus call to rtkit over a connection opened and closed within the function.
 * Any reply counts as success, while a missing one is turned into text for the caller through
 * failure. The connection and both messages are released on each path that obtained them.
 */
#include "platform/rtkit.h"

#include <dbus/dbus.h>

#include <cstdint>

namespace vokarin {
namespace {

constexpr const char* kService = "org.freedesktop.RealtimeKit1";
constexpr const char* kObject = "/org/freedesktop/RealtimeKit1";
constexpr int kCallTimeoutMs = 1000;

// Copies the message before freeing the error that owns it; `otherwise` serves when libdbus set
// none.
std::string failure(DBusError& error, const char* otherwise) {
    std::string text = dbus_error_is_set(&error) ? error.message : otherwise;
    dbus_error_free(&error);
    return "rtkit: " + text;
}

} // namespace

bool rtkitMakeRealTime(ThreadId thread, int priority, std::string& why) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection, because libdbus forbids closing a shared one.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    if (bus == nullptr) {
        why = failure(error, "no system bus");
        return false;
    }
    // Bus connections by default end the process when the bus goes away, which would kill a run.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    bool made = false;
    if (DBusMessage* call =
            dbus_message_new_method_call(kService, kObject, kService, "MakeThreadRealtime")) {
        const dbus_uint64_t id = static_cast<dbus_uint64_t>(thread);
        const dbus_uint32_t level = static_cast<dbus_uint32_t>(priority);
        if (dbus_message_append_args(call, DBUS_TYPE_UINT64, &id, DBUS_TYPE_UINT32, &level,
                                     DBUS_TYPE_INVALID)) {
            // Waits at most a second. An error reply from rtkit also comes back as null, with its
            // text in `error`.
            DBusMessage* reply =
                dbus_connection_send_with_reply_and_block(bus, call, kCallTimeoutMs, &error);
            made = reply != nullptr;
            if (reply != nullptr)
                dbus_message_unref(reply);
            else
                why = failure(error, "no reply");
        } else {
            why = "rtkit: out of memory";
        }
        dbus_message_unref(call);
    } else {
        why = "rtkit: out of memory";
    }
    // A private connection must be closed before its last reference is dropped.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return made;
}

} // namespace vokarin
