#include "readers/wlan_api.hpp"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "readers/netsh_networks.hpp"
#include "system/os_error.hpp"
#include "system/text.hpp"
#include "system/utf8.hpp"

namespace korrin {

namespace {

// Values newer than the mingw headers.
constexpr DWORD kPhyVht = 8, kPhyDmg = 9, kPhyHe = 10, kPhyEht = 11;
constexpr DWORD kAuthWpa3Enterprise192 = 8, kAuthWpa3Sae = 9, kAuthOwe = 10, kAuthWpa3Enterprise = 11;
// The privacy bit of the 802.11 capability information.
constexpr USHORT kCapabilityPrivacy = 0x0010;
constexpr std::string_view kHiddenNetwork = "Hidden network";

std::uint64_t system_time_now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Memory the WLAN API allocated, given back through the same table.
template <class T>
class WlanMemory {
 public:
  explicit WlanMemory(const WlanFunctions& wlan) : wlan_(wlan) {}
  WlanMemory(const WlanMemory&) = delete;
  WlanMemory& operator=(const WlanMemory&) = delete;
  ~WlanMemory() {
    if (data_ != nullptr) wlan_.free_memory(data_);
  }
  T** out() { return &data_; }
  void** out_void() { return reinterpret_cast<void**>(&data_); }
  T* get() const { return data_; }
  T* operator->() const { return data_; }

 private:
  const WlanFunctions& wlan_;
  T* data_ = nullptr;
};

class WlanHandle {
 public:
  explicit WlanHandle(const WlanFunctions& wlan) : wlan_(wlan) {}
  WlanHandle(const WlanHandle&) = delete;
  WlanHandle& operator=(const WlanHandle&) = delete;
  ~WlanHandle() {
    if (handle_ != nullptr) wlan_.close_handle(handle_, nullptr);
  }
  DWORD open() {
    DWORD negotiated = 0;
    return wlan_.open_handle(2, nullptr, &negotiated, &handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  const WlanFunctions& wlan_;
  HANDLE handle_ = nullptr;
};

// The SSID's bytes; none for a hidden network, whose beacon carries no name
// or one of NUL bytes.
std::string_view ssid_bytes(const DOT11_SSID& ssid) {
  const std::size_t length = std::min<std::size_t>(ssid.uSSIDLength, sizeof ssid.ucSSID);
  const std::string_view bytes(reinterpret_cast<const char*>(ssid.ucSSID), length);
  if (bytes.find_first_not_of('\0') == std::string_view::npos) return {};
  return bytes;
}

std::string ssid_text(const DOT11_SSID& ssid) { return tool_field(decode_utf8_lossy(ssid_bytes(ssid))); }

// As netsh prints a BSSID: lower case, ':' between the bytes.
std::string bssid_text(const DOT11_MAC_ADDRESS& mac) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < 6; ++i) {
    if (i > 0) text += ':';
    text += digits[mac[i] >> 4];
    text += digits[mac[i] & 0xf];
  }
  return text;
}

std::string percent_text(ULONG percent) { return std::to_string(percent) + "%"; }

// netsh's words for the radio type; empty for one it has none for here.
std::string_view radio_type_text(DWORD phy) {
  switch (phy) {
    case dot11_phy_type_ofdm: return "802.11a";
    case dot11_phy_type_hrdsss: return "802.11b";
    case dot11_phy_type_erp: return "802.11g";
    case dot11_phy_type_ht: return "802.11n";
    case kPhyVht: return "802.11ac";
    case kPhyDmg: return "802.11ad";
    case kPhyHe: return "802.11ax";
    case kPhyEht: return "802.11be";
    default: return {};
  }
}

// netsh's words for the authentication.
std::string_view authentication_text(DWORD algorithm) {
  switch (algorithm) {
    case DOT11_AUTH_ALGO_80211_OPEN: return "Open";
    case DOT11_AUTH_ALGO_80211_SHARED_KEY: return "Shared";
    case DOT11_AUTH_ALGO_WPA: return "WPA-Enterprise";
    case DOT11_AUTH_ALGO_WPA_PSK: return "WPA-Personal";
    case DOT11_AUTH_ALGO_WPA_NONE: return "WPA-None";
    case DOT11_AUTH_ALGO_RSNA: return "WPA2-Enterprise";
    case DOT11_AUTH_ALGO_RSNA_PSK: return "WPA2-Personal";
    case kAuthWpa3Enterprise192: return "WPA3-Enterprise 192 Bits";
    case kAuthWpa3Sae: return "WPA3-Personal";
    case kAuthOwe: return "OWE";
    case kAuthWpa3Enterprise: return "WPA3-Enterprise";
    default: return {};
  }
}

// netsh's words for the interface state.
std::string_view state_text(WLAN_INTERFACE_STATE state) {
  switch (state) {
    case wlan_interface_state_not_ready: return "not ready";
    case wlan_interface_state_connected: return "connected";
    case wlan_interface_state_ad_hoc_network_formed: return "ad hoc network formed";
    case wlan_interface_state_disconnecting: return "disconnecting";
    case wlan_interface_state_disconnected: return "disconnected";
    case wlan_interface_state_associating: return "associating";
    case wlan_interface_state_discovering: return "discovering";
    case wlan_interface_state_authenticating: return "authenticating";
    default: return {};
  }
}

// What a failed call means for the link: the location refusal is a record.
WifiLinkRead link_failure(DWORD code) {
  if (code == ERROR_ACCESS_DENIED) {
    WifiLinkInfo denied;
    denied.location_denied = true;
    return denied;
  }
  return failure(os_error_text(static_cast<int>(code)));
}

// The connected BSS entry's RSSI in dBm into `rssi`; left empty when the
// list lacks it, as netsh before 24H2 prints no Rssi line.
DWORD connected_rssi(const WlanFunctions& wlan, HANDLE handle, const GUID& interface, const DOT11_MAC_ADDRESS& bssid,
                     std::string& rssi) {
  WlanMemory<WLAN_BSS_LIST> list(wlan);
  // All entries, not those of the SSID: a hidden network's entries carry none.
  const DWORD code = wlan.get_network_bss_list(handle, &interface, nullptr, dot11_BSS_type_any, FALSE, nullptr, list.out());
  if (code != ERROR_SUCCESS || list.get() == nullptr) return code;
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
    const WLAN_BSS_ENTRY& entry = list->wlanBssEntries[i];
    if (std::memcmp(entry.dot11Bssid, bssid, sizeof(DOT11_MAC_ADDRESS)) == 0) {
      rssi = std::to_string(entry.lRssi);
      break;
    }
  }
  return code;
}

WifiLinkRead interface_link(const WlanFunctions& wlan, HANDLE handle, const WLAN_INTERFACE_INFO& info) {
  WifiLinkInfo link;
  link.state = std::string(state_text(info.isState));
  // As netsh: an interface without a connection shows its state alone.
  if (info.isState == wlan_interface_state_disconnected || info.isState == wlan_interface_state_not_ready) {
    return link;
  }
  WlanMemory<WLAN_CONNECTION_ATTRIBUTES> connection(wlan);
  DWORD size = 0;
  DWORD code = wlan.query_interface(handle, &info.InterfaceGuid, wlan_intf_opcode_current_connection, nullptr, &size,
                                    connection.out_void(), nullptr);
  if (code == ERROR_ACCESS_DENIED) return link_failure(code);
  if (code != ERROR_SUCCESS || connection.get() == nullptr || size < sizeof(WLAN_CONNECTION_ATTRIBUTES)) return link;
  const WLAN_ASSOCIATION_ATTRIBUTES& association = connection->wlanAssociationAttributes;
  link.ssid = ssid_text(association.dot11Ssid);
  link.bssid = bssid_text(association.dot11Bssid);
  link.signal = percent_text(association.wlanSignalQuality);
  link.radio_type = std::string(radio_type_text(association.dot11PhyType));
  link.authentication = std::string(authentication_text(connection->wlanSecurityAttributes.dot11AuthAlgorithm));

  WlanMemory<ULONG> channel(wlan);
  size = 0;
  code = wlan.query_interface(handle, &info.InterfaceGuid, wlan_intf_opcode_channel_number, nullptr, &size,
                              channel.out_void(), nullptr);
  if (code == ERROR_ACCESS_DENIED) return link_failure(code);
  if (code == ERROR_SUCCESS && channel.get() != nullptr && size >= sizeof(ULONG)) link.channel = std::to_string(*channel.get());

  code = connected_rssi(wlan, handle, info.InterfaceGuid, association.dot11Bssid, link.rssi);
  if (code == ERROR_ACCESS_DENIED) return link_failure(code);
  return link;
}

// The scans of a fresh survey, ended by the service's notifications.
struct ScanWait {
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<GUID> pending;
};

void CALLBACK scan_notification(PWLAN_NOTIFICATION_DATA data, PVOID context) {
  if (data == nullptr || context == nullptr || data->NotificationSource != WLAN_NOTIFICATION_SOURCE_ACM) return;
  if (data->NotificationCode != wlan_notification_acm_scan_complete &&
      data->NotificationCode != wlan_notification_acm_scan_fail) {
    return;
  }
  auto& wait = *static_cast<ScanWait*>(context);
  const std::lock_guard lock(wait.mutex);
  std::erase_if(wait.pending, [&](const GUID& g) { return IsEqualGUID(g, data->InterfaceGuid); });
  wait.ended.notify_all();
}

// Scans every interface and waits, at most `bound`, for each to report its
// end. False when the location refusal stopped a scan.
bool scan_interfaces(const WlanFunctions& wlan, HANDLE handle, const WLAN_INTERFACE_INFO_LIST& interfaces,
                     ScanWait& wait, std::chrono::milliseconds bound) {
  const DWORD registered = wlan.register_notification(handle, WLAN_NOTIFICATION_SOURCE_ACM, TRUE, scan_notification,
                                                      &wait, nullptr, nullptr);
  bool denied = false;
  for (DWORD i = 0; i < interfaces.dwNumberOfItems; ++i) {
    const GUID& guid = interfaces.InterfaceInfo[i].InterfaceGuid;
    {
      // Pending before the scan starts: its end may be reported at once.
      const std::lock_guard lock(wait.mutex);
      wait.pending.push_back(guid);
    }
    const DWORD code = wlan.scan(handle, &guid, nullptr, nullptr, nullptr);
    if (code != ERROR_SUCCESS) {
      if (code == ERROR_ACCESS_DENIED) denied = true;
      const std::lock_guard lock(wait.mutex);
      std::erase_if(wait.pending, [&](const GUID& g) { return IsEqualGUID(g, guid); });
    }
  }
  if (registered == ERROR_SUCCESS) {
    std::unique_lock lock(wait.mutex);
    wait.ended.wait_for(lock, bound, [&] { return wait.pending.empty(); });
    lock.unlock();
    wlan.register_notification(handle, WLAN_NOTIFICATION_SOURCE_NONE, TRUE, nullptr, nullptr, nullptr, nullptr);
  }
  return !denied;
}

// The authentication of the available network an entry belongs to: the
// first of its SSID and type whose security matches the entry's privacy bit,
// else the first of its SSID and type.
std::string entry_authentication(const WLAN_AVAILABLE_NETWORK_LIST* available, const WLAN_BSS_ENTRY& entry) {
  if (available == nullptr) return std::string(kUnknownValue);
  const bool secured = (entry.usCapabilityInformation & kCapabilityPrivacy) != 0;
  const WLAN_AVAILABLE_NETWORK* first = nullptr;
  for (DWORD i = 0; i < available->dwNumberOfItems; ++i) {
    const WLAN_AVAILABLE_NETWORK& network = available->Network[i];
    if (network.dot11BssType != entry.dot11BssType || ssid_bytes(network.dot11Ssid) != ssid_bytes(entry.dot11Ssid)) continue;
    if ((network.bSecurityEnabled != FALSE) == secured) {
      first = &network;
      break;
    }
    if (first == nullptr) first = &network;
  }
  if (first == nullptr) return std::string(kUnknownValue);
  return non_blank_or(authentication_text(first->dot11DefaultAuthAlgorithm), kUnknownValue);
}

WifiNetwork network_record(const WLAN_BSS_ENTRY& entry, const WLAN_AVAILABLE_NETWORK_LIST* available,
                           std::uint64_t now) {
  WifiNetwork n;
  n.ssid = non_blank_or(ssid_text(entry.dot11Ssid), kHiddenNetwork);
  n.bssid = bssid_text(entry.dot11Bssid);
  n.signal = percent_text(entry.uLinkQuality);
  const WlanChannel channel = wlan_channel(entry.ulChCenterFrequency);
  n.channel = non_blank_or(channel.channel, kUnknownValue);
  n.band = non_blank_or(channel.band, kUnknownValue);
  n.radio_type = non_blank_or(radio_type_text(entry.dot11BssPhyType), kUnknownValue);
  n.authentication = entry_authentication(available, entry);
  // 100 ns units; a time stamp ahead of the clock is one just seen.
  if (entry.ullHostTimestamp != 0) {
    n.age_seconds = now > entry.ullHostTimestamp ? (now - entry.ullHostTimestamp) / 10'000'000 : 0;
  }
  return n;
}

}  // namespace

std::optional<WlanFunctions> load_wlan_functions() {
  HMODULE module = LoadLibraryExW(L"wlanapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return std::nullopt;
  WlanFunctions wlan;
  bool complete = true;
  const auto take = [&](auto& slot, const char* name) {
    const FARPROC address = GetProcAddress(module, name);
    if (address == nullptr) complete = false;
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(reinterpret_cast<void*>(address));
  };
  take(wlan.open_handle, "WlanOpenHandle");
  take(wlan.close_handle, "WlanCloseHandle");
  take(wlan.enum_interfaces, "WlanEnumInterfaces");
  take(wlan.query_interface, "WlanQueryInterface");
  take(wlan.get_network_bss_list, "WlanGetNetworkBssList");
  take(wlan.get_available_network_list, "WlanGetAvailableNetworkList");
  take(wlan.scan, "WlanScan");
  take(wlan.register_notification, "WlanRegisterNotification");
  take(wlan.free_memory, "WlanFreeMemory");
  if (!complete) {
    FreeLibrary(module);
    return std::nullopt;
  }
  wlan.host_time = system_time_now;
  return wlan;
}

WlanChannel wlan_channel(std::uint32_t centre_khz) {
  if (centre_khz % 1000 != 0) return {};
  const std::uint32_t mhz = centre_khz / 1000;
  // Channel n of a band lies at its base + 5n MHz.
  const auto in = [mhz](std::uint32_t base, std::uint32_t first, std::uint32_t last) {
    return mhz >= first && mhz <= last && (mhz - base) % 5 == 0;
  };
  const auto channel = [mhz](std::uint32_t base) { return std::to_string((mhz - base) / 5); };
  if (mhz == 2484) return {"14", "2.4 GHz"};
  if (in(2407, 2412, 2472)) return {channel(2407), "2.4 GHz"};
  // Japan's 4.9 GHz channels (184-196) count in the 5 GHz band.
  if (in(4000, 4910, 4980)) return {channel(4000), "5 GHz"};
  if (in(5000, 5160, 5885)) return {channel(5000), "5 GHz"};
  if (mhz == 5935) return {"2", "6 GHz"};
  if (in(5950, 5955, 7115)) return {channel(5950), "6 GHz"};
  return {};
}

WifiLinkRead read_wifi_link_api(const WlanFunctions& wlan) {
  WlanHandle handle(wlan);
  if (const DWORD code = handle.open(); code != ERROR_SUCCESS) return link_failure(code);
  WlanMemory<WLAN_INTERFACE_INFO_LIST> interfaces(wlan);
  if (const DWORD code = wlan.enum_interfaces(handle.get(), nullptr, interfaces.out()); code != ERROR_SUCCESS) {
    return link_failure(code);
  }
  // netsh fails the same way when the PC has no wireless interface.
  if (interfaces.get() == nullptr || interfaces->dwNumberOfItems == 0) {
    return failure("無線 LAN インターフェイスがありません。");
  }
  const WLAN_INTERFACE_INFO* chosen = &interfaces->InterfaceInfo[interfaces->dwNumberOfItems - 1];
  for (DWORD i = 0; i < interfaces->dwNumberOfItems; ++i) {
    if (interfaces->InterfaceInfo[i].isState == wlan_interface_state_connected) {
      chosen = &interfaces->InterfaceInfo[i];
      break;
    }
  }
  return interface_link(wlan, handle.get(), *chosen);
}

SurveyRead read_access_points_api(const WlanFunctions& wlan, bool fresh, std::chrono::milliseconds scan_wait) {
  SurveyRead read;
  // Declared before the handle: closing the handle ends the notifications
  // that point at it.
  ScanWait wait;
  WlanHandle handle(wlan);
  if (handle.open() != ERROR_SUCCESS) return read;
  WlanMemory<WLAN_INTERFACE_INFO_LIST> interfaces(wlan);
  const DWORD listed = wlan.enum_interfaces(handle.get(), nullptr, interfaces.out());
  if (listed != ERROR_SUCCESS || interfaces.get() == nullptr) {
    read.location_denied = listed == ERROR_ACCESS_DENIED;
    return read;
  }
  if (fresh && !scan_interfaces(wlan, handle.get(), *interfaces.get(), wait, scan_wait)) read.location_denied = true;

  const std::uint64_t now = wlan.host_time != nullptr ? wlan.host_time() : system_time_now();
  std::vector<WifiNetwork> networks;
  bool answered = false;
  for (DWORD i = 0; i < interfaces->dwNumberOfItems; ++i) {
    const GUID& guid = interfaces->InterfaceInfo[i].InterfaceGuid;
    WlanMemory<WLAN_BSS_LIST> entries(wlan);
    const DWORD code = wlan.get_network_bss_list(handle.get(), &guid, nullptr, dot11_BSS_type_any, FALSE, nullptr,
                                                 entries.out());
    if (code == ERROR_ACCESS_DENIED) read.location_denied = true;
    if (code != ERROR_SUCCESS || entries.get() == nullptr) continue;
    answered = true;
    // Without the network list the entries stay, their authentication unknown.
    WlanMemory<WLAN_AVAILABLE_NETWORK_LIST> available(wlan);
    const bool has_networks =
        wlan.get_available_network_list(handle.get(), &guid, 0, nullptr, available.out()) == ERROR_SUCCESS;
    for (DWORD k = 0; k < entries->dwNumberOfItems && networks.size() < kMaxReadNetworks; ++k) {
      networks.push_back(network_record(entries->wlanBssEntries[k], has_networks ? available.get() : nullptr, now));
    }
  }
  if (!answered) return read;
  sort_by_signal(networks);
  read.lists.push_back(std::move(networks));
  return read;
}

}  // namespace korrin
