// The desktop's device id: the same on every run on one machine, different
// between machines, and not the machine's own id (that one identifies the
// machine to every program on it, so it is not handed to a game server).
#pragma once

#include <string>
#include <string_view>

namespace kv {

// 32 lowercase hexadecimal digits derived from the machine id
// (/etc/machine-id, else /var/lib/dbus/machine-id, else the host name).
std::string DesktopDeviceId();
// The same derivation from a given machine id.
std::string DeviceIdFromMachineId(std::string_view machineId);

}  // namespace kv
