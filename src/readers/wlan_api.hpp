#pragma once
// The Wi-Fi link and the access points through the WLAN API (Windows only).
// wlanapi.dll is loaded at run time: Server editions without the wireless
// service lack it, and the tool readers take over there. The records come
// out as the netsh readers give them for the same state.
#include <windows.h>
#include <wlanapi.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "model/wifi_records.hpp"
#include "readers/netsh_interfaces.hpp"
#include "readers/network_readers.hpp"

namespace korrin {

// The calls the readers make, so that tests can answer them with recorded
// structures.
struct WlanFunctions {
  decltype(&::WlanOpenHandle) open_handle = nullptr;
  decltype(&::WlanCloseHandle) close_handle = nullptr;
  decltype(&::WlanEnumInterfaces) enum_interfaces = nullptr;
  decltype(&::WlanQueryInterface) query_interface = nullptr;
  decltype(&::WlanGetNetworkBssList) get_network_bss_list = nullptr;
  decltype(&::WlanGetAvailableNetworkList) get_available_network_list = nullptr;
  decltype(&::WlanScan) scan = nullptr;
  decltype(&::WlanRegisterNotification) register_notification = nullptr;
  decltype(&::WlanFreeMemory) free_memory = nullptr;
  // The host time the BSS entries' timestamps count in: 100 ns units since
  // 1601 (GetSystemTimeAsFileTime).
  std::uint64_t (*host_time)() = nullptr;
};

// The functions of wlanapi.dll from the system folder; nothing when the DLL
// or one of its functions is missing. The DLL stays loaded.
std::optional<WlanFunctions> load_wlan_functions();

// The first connected interface, else the last one listed, as
// `netsh wlan show interfaces` reports it. A refusal for want of location
// access is the record with location_denied; the wireless service not
// running, or no wireless interface, a failure.
WifiLinkRead read_wifi_link_api(const WlanFunctions& wlan);

// How long a fresh survey waits for the scans to end.
inline constexpr std::chrono::milliseconds kWlanScanWait{4000};

// The access points every interface sees, strongest first, as one list
// (none when the service or every interface failed). `fresh`: a scan on each
// interface first, read once each has reported its end or `scan_wait` has
// passed.
SurveyRead read_access_points_api(const WlanFunctions& wlan, bool fresh,
                                  std::chrono::milliseconds scan_wait = kWlanScanWait);

// The channel and the band ("2.4 GHz", "5 GHz", "6 GHz") of a centre
// frequency in kHz; empty texts for a frequency outside those bands.
struct WlanChannel {
  std::string channel;
  std::string band;
  bool operator==(const WlanChannel&) const = default;
};
WlanChannel wlan_channel(std::uint32_t centre_khz);

}  // namespace korrin
