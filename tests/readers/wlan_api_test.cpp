// The WLAN API readers over recorded structures: a fake function table
// answers from WLAN_* structures built here, and the records must be those
// the netsh readers give for the same state.
#include "readers/wlan_api.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnosis/wifi_check.hpp"
#include "readers/netsh_networks.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"
#include "system/os_error.hpp"

namespace korrin {

// Readable failures.
void PrintTo(const WifiNetwork& n, std::ostream* os) {
  *os << to_json(n).dump();
}
void PrintTo(const SurveyRead& r, std::ostream* os) {
  *os << "{denied " << r.location_denied << ", lists";
  for (const auto& list : r.lists) {
    *os << " [";
    for (const auto& n : list) *os << "\n  " << to_json(n).dump();
    *os << "]";
  }
  *os << "}";
}
void PrintTo(const WlanChannel& c, std::ostream* os) { *os << c.channel << " / " << c.band; }

namespace {

using testing::cp932_fixture;
using testing::decoded_fixture;

constexpr DWORD kPhyAc = 8, kPhyAx = 10, kPhyBe = 11;
constexpr DWORD kAuthSae = 9;
// The fake's host time: 100 ns units.
constexpr std::uint64_t kNow = 133'000'000'000'000'000ULL;
constexpr std::uint64_t kSecond = 10'000'000ULL;

DOT11_SSID ssid(const std::string& name) {
  DOT11_SSID s{};
  s.uSSIDLength = static_cast<ULONG>(name.size());
  std::memcpy(s.ucSSID, name.data(), name.size());
  return s;
}

void mac(const std::string& text, DOT11_MAC_ADDRESS& out) {
  for (int i = 0; i < 6; ++i) out[i] = static_cast<UCHAR>(std::stoul(text.substr(i * 3, 2), nullptr, 16));
}

GUID guid(unsigned long n) { return GUID{n, 0x7b42, 0x4f8e, {0xa1, 0xd6, 0x2c, 0x9e, 0x0b, 0x7f, 0x4a, 0x31}}; }

WLAN_BSS_ENTRY bss(const std::string& name, const std::string& bssid, ULONG quality, LONG rssi, ULONG mhz, DWORD phy,
                   bool privacy, std::uint64_t seen = kNow - 3 * kSecond) {
  WLAN_BSS_ENTRY e{};
  e.dot11Ssid = ssid(name);
  mac(bssid, e.dot11Bssid);
  e.dot11BssType = dot11_BSS_type_infrastructure;
  e.dot11BssPhyType = static_cast<DOT11_PHY_TYPE>(phy);
  e.lRssi = rssi;
  e.uLinkQuality = quality;
  e.ullHostTimestamp = seen;
  e.usCapabilityInformation = privacy ? 0x0011 : 0x0001;
  e.ulChCenterFrequency = mhz * 1000;
  return e;
}

WLAN_AVAILABLE_NETWORK network(const std::string& name, DWORD auth, bool secured) {
  WLAN_AVAILABLE_NETWORK n{};
  n.dot11Ssid = ssid(name);
  n.dot11BssType = dot11_BSS_type_infrastructure;
  n.bSecurityEnabled = secured;
  n.dot11DefaultAuthAlgorithm = static_cast<DOT11_AUTH_ALGORITHM>(auth);
  return n;
}

WLAN_CONNECTION_ATTRIBUTES connection(const std::string& name, const std::string& bssid, ULONG quality, DWORD phy,
                                      DWORD auth) {
  WLAN_CONNECTION_ATTRIBUTES c{};
  c.isState = wlan_interface_state_connected;
  c.wlanAssociationAttributes.dot11Ssid = ssid(name);
  c.wlanAssociationAttributes.dot11BssType = dot11_BSS_type_infrastructure;
  mac(bssid, c.wlanAssociationAttributes.dot11Bssid);
  c.wlanAssociationAttributes.dot11PhyType = static_cast<DOT11_PHY_TYPE>(phy);
  c.wlanAssociationAttributes.wlanSignalQuality = quality;
  c.wlanSecurityAttributes.bSecurityEnabled = auth != DOT11_AUTH_ALGO_80211_OPEN;
  c.wlanSecurityAttributes.dot11AuthAlgorithm = static_cast<DOT11_AUTH_ALGORITHM>(auth);
  return c;
}

// How an interface's scan ends.
enum class ScanEnd { complete, fail, later, never };

struct FakeInterface {
  WLAN_INTERFACE_STATE state = wlan_interface_state_disconnected;
  std::optional<WLAN_CONNECTION_ATTRIBUTES> connection;
  DWORD connection_result = ERROR_SUCCESS;
  std::optional<ULONG> channel;
  std::vector<WLAN_BSS_ENTRY> entries;
  DWORD entries_result = ERROR_SUCCESS;
  std::vector<WLAN_AVAILABLE_NETWORK> networks;
  DWORD networks_result = ERROR_SUCCESS;
  DWORD scan_result = ERROR_SUCCESS;
  ScanEnd scan_end = ScanEnd::complete;
};

// The service the fake functions answer for; one at a time.
struct FakeWlan {
  DWORD open_result = ERROR_SUCCESS;
  DWORD enum_result = ERROR_SUCCESS;
  std::vector<FakeInterface> interfaces;

  std::mutex mutex;
  std::map<void*, std::size_t> allocations;
  int open_handles = 0;
  WLAN_NOTIFICATION_CALLBACK callback = nullptr;
  void* context = nullptr;
  std::vector<std::string> events;
  std::vector<std::thread> threads;

  void event(std::string e) {
    const std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }
};

FakeWlan* fake = nullptr;
HANDLE const kHandle = reinterpret_cast<HANDLE>(0x5100);

template <class T>
T* allocate(std::size_t size) {
  void* p = std::calloc(1, size);
  const std::lock_guard lock(fake->mutex);
  fake->allocations[p] = size;
  return static_cast<T*>(p);
}

template <class List, class Item>
List* list_of(const std::vector<Item>& items, std::size_t items_offset) {
  const std::size_t size = std::max(sizeof(List), items_offset + items.size() * sizeof(Item));
  List* list = allocate<List>(size);
  if (!items.empty()) std::memcpy(reinterpret_cast<char*>(list) + items_offset, items.data(), items.size() * sizeof(Item));
  return list;
}

FakeInterface* find(const GUID* g) {
  for (unsigned long i = 0; i < fake->interfaces.size(); ++i) {
    if (g != nullptr && IsEqualGUID(*g, guid(i + 1))) return &fake->interfaces[i];
  }
  ADD_FAILURE() << "unknown interface";
  return nullptr;
}

DWORD WINAPI open_handle(DWORD version, PVOID, PDWORD negotiated, PHANDLE handle) {
  EXPECT_EQ(version, 2u);
  if (fake->open_result != ERROR_SUCCESS) return fake->open_result;
  *negotiated = 2;
  *handle = kHandle;
  ++fake->open_handles;
  return ERROR_SUCCESS;
}

DWORD WINAPI close_handle(HANDLE handle, PVOID) {
  EXPECT_EQ(handle, kHandle);
  --fake->open_handles;
  return ERROR_SUCCESS;
}

DWORD WINAPI enum_interfaces(HANDLE, PVOID, PWLAN_INTERFACE_INFO_LIST* out) {
  if (fake->enum_result != ERROR_SUCCESS) return fake->enum_result;
  std::vector<WLAN_INTERFACE_INFO> infos;
  for (unsigned long i = 0; i < fake->interfaces.size(); ++i) {
    WLAN_INTERFACE_INFO info{};
    info.InterfaceGuid = guid(i + 1);
    info.isState = fake->interfaces[i].state;
    infos.push_back(info);
  }
  auto* list = list_of<WLAN_INTERFACE_INFO_LIST>(infos, offsetof(WLAN_INTERFACE_INFO_LIST, InterfaceInfo));
  list->dwNumberOfItems = static_cast<DWORD>(infos.size());
  *out = list;
  return ERROR_SUCCESS;
}

DWORD WINAPI query_interface(HANDLE, const GUID* g, WLAN_INTF_OPCODE opcode, PVOID, PDWORD size, PVOID* data,
                             PWLAN_OPCODE_VALUE_TYPE) {
  FakeInterface* i = find(g);
  if (i == nullptr) return ERROR_INVALID_PARAMETER;
  if (opcode == wlan_intf_opcode_current_connection) {
    if (i->connection_result != ERROR_SUCCESS) return i->connection_result;
    if (!i->connection) return ERROR_INVALID_STATE;
    auto* c = allocate<WLAN_CONNECTION_ATTRIBUTES>(sizeof(WLAN_CONNECTION_ATTRIBUTES));
    *c = *i->connection;
    *size = sizeof *c;
    *data = c;
    return ERROR_SUCCESS;
  }
  if (opcode == wlan_intf_opcode_channel_number && i->channel) {
    auto* channel = allocate<ULONG>(sizeof(ULONG));
    *channel = *i->channel;
    *size = sizeof *channel;
    *data = channel;
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_STATE;
}

DWORD WINAPI get_network_bss_list(HANDLE, const GUID* g, const PDOT11_SSID wanted, DOT11_BSS_TYPE, BOOL, PVOID,
                                  PWLAN_BSS_LIST* out) {
  EXPECT_EQ(wanted, nullptr);
  FakeInterface* i = find(g);
  if (i == nullptr) return ERROR_INVALID_PARAMETER;
  fake->event("bss");
  if (i->entries_result != ERROR_SUCCESS) return i->entries_result;
  auto* list = list_of<WLAN_BSS_LIST>(i->entries, offsetof(WLAN_BSS_LIST, wlanBssEntries));
  list->dwNumberOfItems = static_cast<DWORD>(i->entries.size());
  *out = list;
  return ERROR_SUCCESS;
}

DWORD WINAPI get_available_network_list(HANDLE, const GUID* g, DWORD, PVOID, PWLAN_AVAILABLE_NETWORK_LIST* out) {
  FakeInterface* i = find(g);
  if (i == nullptr) return ERROR_INVALID_PARAMETER;
  if (i->networks_result != ERROR_SUCCESS) return i->networks_result;
  auto* list = list_of<WLAN_AVAILABLE_NETWORK_LIST>(i->networks, offsetof(WLAN_AVAILABLE_NETWORK_LIST, Network));
  list->dwNumberOfItems = static_cast<DWORD>(i->networks.size());
  *out = list;
  return ERROR_SUCCESS;
}

void notify(const GUID& g, DWORD code) {
  const std::lock_guard lock(fake->mutex);
  // The service calls back only while the client is registered.
  if (fake->callback == nullptr) return;
  WLAN_NOTIFICATION_DATA data{};
  data.NotificationSource = WLAN_NOTIFICATION_SOURCE_ACM;
  data.NotificationCode = code;
  data.InterfaceGuid = g;
  if (code == wlan_notification_acm_scan_complete) fake->events.push_back("complete");
  if (code == wlan_notification_acm_scan_fail) fake->events.push_back("fail");
  fake->callback(&data, fake->context);
}

DWORD WINAPI scan(HANDLE, const GUID* g, const PDOT11_SSID, const PWLAN_RAW_DATA, PVOID) {
  FakeInterface* i = find(g);
  if (i == nullptr) return ERROR_INVALID_PARAMETER;
  fake->event("scan");
  if (i->scan_result != ERROR_SUCCESS) return i->scan_result;
  const GUID which = *g;
  // Another notification first, which the reader must pass over.
  notify(which, wlan_notification_acm_network_available);
  switch (i->scan_end) {
    case ScanEnd::complete: notify(which, wlan_notification_acm_scan_complete); break;
    case ScanEnd::fail: notify(which, wlan_notification_acm_scan_fail); break;
    case ScanEnd::later:
      fake->threads.emplace_back([which] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        notify(which, wlan_notification_acm_scan_complete);
      });
      break;
    case ScanEnd::never: break;
  }
  return ERROR_SUCCESS;
}

DWORD WINAPI register_notification(HANDLE, DWORD source, BOOL, WLAN_NOTIFICATION_CALLBACK callback, PVOID context,
                                   PVOID, PDWORD) {
  const std::lock_guard lock(fake->mutex);
  if (source == WLAN_NOTIFICATION_SOURCE_NONE) {
    fake->callback = nullptr;
    fake->context = nullptr;
    fake->events.push_back("unregister");
    return ERROR_SUCCESS;
  }
  EXPECT_EQ(source, static_cast<DWORD>(WLAN_NOTIFICATION_SOURCE_ACM));
  fake->callback = callback;
  fake->context = context;
  return ERROR_SUCCESS;
}

VOID WINAPI free_memory(PVOID p) {
  const std::lock_guard lock(fake->mutex);
  EXPECT_EQ(fake->allocations.erase(p), 1u) << "freed what the fake did not allocate";
  std::free(p);
}

std::uint64_t host_time() { return kNow; }

const WlanFunctions kFake{open_handle, close_handle, enum_interfaces, query_interface, get_network_bss_list,
                          get_available_network_list, scan, register_notification, free_memory, host_time};

// Installs a service for one test and checks afterwards that the reader gave
// back every structure and closed its handle.
class WlanApi : public ::testing::Test {
 protected:
  void SetUp() override { fake = &service; }
  void TearDown() override {
    for (auto& t : service.threads) t.join();
    EXPECT_TRUE(service.allocations.empty()) << service.allocations.size() << " structures not freed";
    EXPECT_EQ(service.open_handles, 0);
    EXPECT_EQ(service.callback, nullptr) << "still registered for notifications";
    fake = nullptr;
  }
  // A read with the fake, then the cleanup checks of this state, so that a
  // table of cases checks each.
  template <class F>
  auto checked(F read) {
    auto result = read();
    EXPECT_TRUE(service.allocations.empty());
    EXPECT_EQ(service.open_handles, 0);
    return result;
  }

  FakeWlan service;
};

FakeInterface connected(const WLAN_CONNECTION_ATTRIBUTES& c, ULONG channel, std::vector<WLAN_BSS_ENTRY> entries) {
  FakeInterface i;
  i.state = wlan_interface_state_connected;
  i.connection = c;
  i.channel = channel;
  i.entries = std::move(entries);
  return i;
}

FakeInterface disconnected() { return FakeInterface{}; }

WifiLinkInfo state_only(std::string state) {
  WifiLinkInfo link;
  link.state = std::move(state);
  return link;
}

TEST_F(WlanApi, LinkAsNetshReportsIt) {
  // connected-strong-en.txt: the connected BSS entry among others gives the Rssi.
  const auto strong = connected(connection("SITE-OFFICE", "0a:3c:5e:71:20:11", 85, kPhyAx, DOT11_AUTH_ALGO_RSNA_PSK), 36,
                                {bss("SITE-OFFICE", "0a:3c:5e:71:20:10", 88, -50, 2412, kPhyAx, true),
                                 bss("SITE-OFFICE", "0a:3c:5e:71:20:11", 85, -58, 5180, kPhyAx, true)});
  // connected-weak-en.txt: Windows 10 prints no Rssi; here the entry is missing.
  const auto weak = connected(connection("WAREHOUSE-2G", "1e:6f:30:a2:8b:44", 31, DOT11_PHY_TYPE(dot11_phy_type_ht),
                                         DOT11_AUTH_ALGO_RSNA_PSK),
                              11, {});
  const auto usb = connected(connection("SITE-OFFICE", "0a:3c:5e:71:38:11", 78, kPhyAc, DOT11_AUTH_ALGO_RSNA_PSK), 149,
                             {bss("SITE-OFFICE", "0a:3c:5e:71:38:11", 78, -63, 5745, kPhyAc, true)});
  FakeInterface disconnecting;
  disconnecting.state = wlan_interface_state_disconnecting;
  const auto two = parse_wlan_interfaces(decoded_fixture("netsh-interfaces/two-interfaces-en.txt"));
  const struct {
    const char* name;
    std::vector<FakeInterface> interfaces;
    WifiLinkInfo expected;
  } cases[] = {
      {"connected", {strong}, parse_wlan_interfaces(decoded_fixture("netsh-interfaces/connected-strong-en.txt"))},
      {"connected, no rssi", {weak}, parse_wlan_interfaces(decoded_fixture("netsh-interfaces/connected-weak-en.txt"))},
      {"disconnected", {disconnected()}, parse_wlan_interfaces(decoded_fixture("netsh-interfaces/disconnected-en.txt"))},
      {"two interfaces, connected first", {usb, disconnected()}, two},
      {"two interfaces, connected second", {disconnected(), usb}, two},
      {"none connected: the last", {disconnected(), disconnecting}, state_only("disconnecting")},
  };
  for (const auto& c : cases) {
    service.interfaces = c.interfaces;
    const auto link = checked([] { return read_wifi_link_api(kFake); });
    ASSERT_TRUE(link.ok()) << c.name << ": " << link.error();
    EXPECT_EQ(*link, c.expected) << c.name;
  }
  EXPECT_EQ(two.rssi, "-63");  // the fixture's, so the case above compares it

  // A hidden network the PC joined by its profile: the name is the profile's
  // SSID, the entry (without a name) still gives the Rssi.
  service.interfaces = {connected(connection("HIDDEN-AP", "12:9d:4b:e0:6a:f2", 40, DOT11_PHY_TYPE(dot11_phy_type_ht),
                                             DOT11_AUTH_ALGO_RSNA_PSK),
                                  6, {bss("", "12:9d:4b:e0:6a:f2", 40, -75, 2437, dot11_phy_type_ht, true)})};
  const auto hidden = checked([] { return read_wifi_link_api(kFake); });
  ASSERT_TRUE(hidden.ok());
  EXPECT_EQ(hidden->ssid, "HIDDEN-AP");
  EXPECT_EQ(hidden->rssi, "-75");
  EXPECT_EQ(hidden->channel, "6");
}

TEST_F(WlanApi, LinkRefusedOrUnread) {
  // The location refusal: the record the netsh reader gives for its message.
  testing::ScriptedRunner runner{
      testing::exited(1, cp932_fixture("netsh-interfaces/location-permission-ja-cp932.txt"))};
  const auto netsh_denied = read_wifi_link(runner);
  ASSERT_TRUE(netsh_denied.ok());
  const auto link = connection("SITE-OFFICE", "0a:3c:5e:71:20:11", 85, kPhyAx, DOT11_AUTH_ALGO_RSNA_PSK);
  for (const char* where : {"enum", "connection", "bss"}) {
    service.enum_result = std::string(where) == "enum" ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    service.interfaces = {connected(link, 36, {})};
    if (std::string(where) == "connection") service.interfaces[0].connection_result = ERROR_ACCESS_DENIED;
    if (std::string(where) == "bss") service.interfaces[0].entries_result = ERROR_ACCESS_DENIED;
    const auto read = checked([] { return read_wifi_link_api(kFake); });
    ASSERT_TRUE(read.ok()) << where;
    EXPECT_EQ(*read, *netsh_denied) << where;
    EXPECT_EQ(wifi_item(read, "1").cause, kCauseLocationPermission) << where;
  }

  // The wireless service stopped: the read-failed item with the system's text.
  service.enum_result = ERROR_SUCCESS;
  service.open_result = ERROR_SERVICE_NOT_ACTIVE;
  const auto stopped = checked([] { return read_wifi_link_api(kFake); });
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error(), os_error_text(ERROR_SERVICE_NOT_ACTIVE));
  const auto item = wifi_item(stopped, "1");
  EXPECT_EQ(item.status, DiagnosticStatus::unknown);
  EXPECT_EQ(item.details, "Wi-Fi 情報の読み取りに失敗しました。詳細: " + os_error_text(ERROR_SERVICE_NOT_ACTIVE));

  // No wireless interface: a failed read, as netsh's exit code makes it.
  service.open_result = ERROR_SUCCESS;
  service.interfaces = {};
  EXPECT_FALSE(checked([] { return read_wifi_link_api(kFake); }).ok());
}

// office-en.txt as the API holds it: its nine BSSIDs on 2.4 and 5 GHz, the
// open guest network, the hidden one, the printer's.
std::vector<WLAN_BSS_ENTRY> office_entries() {
  return {
      bss("SITE-OFFICE", "0a:3c:5e:71:20:11", 85, -58, 5180, kPhyAx, true),
      bss("SITE-OFFICE", "0a:3c:5e:71:20:10", 88, -55, 2412, kPhyAx, true),
      bss("SITE-OFFICE", "0a:3c:5e:71:38:11", 52, -74, 5745, kPhyAx, true),
      bss("SITE-OFFICE", "0a:3c:5e:71:38:10", 47, -77, 2462, kPhyAx, true),
      bss("SITE-GUEST", "0e:3c:5e:71:20:11", 84, -59, 5180, kPhyAx, false),
      bss("SITE-GUEST", "0e:3c:5e:71:20:10", 87, -56, 2412, kPhyAx, false),
      bss("", "12:9d:4b:e0:6a:f2", 40, -80, 2437, dot11_phy_type_ht, true),
      bss(std::string(4, '\0'), "12:9d:4b:e0:6a:f3", 23, -88, 5500, kPhyAc, true),
      bss("DIRECT-6A-Printer-3F", "7e:4d:aa:61:0b:6a", 63, -70, 2437, dot11_phy_type_ht, true),
  };
}

std::vector<WLAN_AVAILABLE_NETWORK> office_networks() {
  return {network("SITE-OFFICE", DOT11_AUTH_ALGO_RSNA_PSK, true), network("SITE-GUEST", DOT11_AUTH_ALGO_80211_OPEN, false),
          network("", DOT11_AUTH_ALGO_RSNA_PSK, true), network("DIRECT-6A-Printer-3F", DOT11_AUTH_ALGO_RSNA_PSK, true)};
}

std::vector<WifiNetwork> aged(std::vector<WifiNetwork> networks, std::uint64_t seconds) {
  for (auto& n : networks) n.age_seconds = seconds;
  return networks;
}

TEST_F(WlanApi, SurveyAsNetshListsIt) {
  FakeInterface office;
  office.entries = office_entries();
  office.networks = office_networks();
  service.interfaces = {office};
  const auto office_list = aged(parse_network_list(decoded_fixture("netsh-networks/office-en.txt")), 3);
  EXPECT_EQ(checked([] { return read_access_points_api(kFake, false); }), (SurveyRead{{office_list}, false}));
  EXPECT_TRUE(service.events == std::vector<std::string>{"bss"}) << "a poll scans nothing";

  // many-aps-en.txt's Wi-Fi 7 access point on 2.4, 5 and 6 GHz, WPA3.
  FakeInterface wifi7;
  wifi7.entries = {bss("NEIGHBOR-WIFI7", "6e:82:d1:04:5b:f0", 44, -72, 2437, kPhyBe, true),
                   bss("NEIGHBOR-WIFI7", "6e:82:d1:04:5b:f1", 38, -75, 5500, kPhyBe, true),
                   bss("NEIGHBOR-WIFI7", "6e:82:d1:04:5b:f2", 33, -79, 6135, kPhyBe, true)};
  wifi7.networks = {network("NEIGHBOR-WIFI7", kAuthSae, true)};
  std::vector<WifiNetwork> wifi7_list;
  for (const auto& n : parse_network_list(decoded_fixture("netsh-networks/many-aps-en.txt"))) {
    if (n.bssid.starts_with("6e:82:d1:04:5b:")) wifi7_list.push_back(n);
  }
  ASSERT_EQ(wifi7_list.size(), 3u);
  EXPECT_EQ(wifi7_list[2].band, "6 GHz");
  // Two interfaces: one list of what both see.
  service.interfaces = {office, wifi7};
  std::vector<WifiNetwork> both = office_list;
  both.insert(both.end(), wifi7_list.begin(), wifi7_list.end());
  sort_by_signal(both);
  EXPECT_EQ(checked([] { return read_access_points_api(kFake, false); }), (SurveyRead{{aged(both, 3)}, false}));

  // One interface failing leaves the other's list; without the network list
  // the authentication is unknown, as netsh's placeholder.
  service.interfaces[0].entries_result = ERROR_NOT_SUPPORTED;
  service.interfaces[1].networks_result = ERROR_INVALID_STATE;
  const auto one = checked([] { return read_access_points_api(kFake, false); });
  ASSERT_EQ(one.lists.size(), 1u);
  ASSERT_EQ(one.lists[0].size(), 3u);
  EXPECT_EQ(one.lists[0][2].authentication, "不明");
  EXPECT_EQ(one.lists[0][2].channel, "37");
}

TEST_F(WlanApi, SurveyFieldsOutsideTheTables) {
  FakeInterface i;
  i.entries = {bss("SEEN-NOW", "02:00:00:00:00:01", 50, -70, 2412, DOT11_PHY_TYPE(dot11_phy_type_erp), false, kNow),
               bss("NO-TIME", "02:00:00:00:00:02", 49, -70, 2484, DOT11_PHY_TYPE(dot11_phy_type_fhss), true, 0),
               bss("AHEAD", "02:00:00:00:00:03", 48, -70, 3000, kPhyAx, true, kNow + 5 * kSecond),
               bss("OLD", "02:00:00:00:00:04", 47, -70, 5935, kPhyAx, true, kNow - 75 * kSecond - 1)};
  // A network secured and one open under the same name: the entry's privacy bit picks.
  i.networks = {network("NO-TIME", DOT11_AUTH_ALGO_80211_OPEN, false), network("NO-TIME", DOT11_AUTH_ALGO_RSNA, true),
                network("SEEN-NOW", DOT11_AUTH_ALGO_80211_OPEN, false)};
  service.interfaces = {i};
  const auto read = checked([] { return read_access_points_api(kFake, false); });
  ASSERT_EQ(read.lists.size(), 1u);
  const std::vector<WifiNetwork> expected = {
      {"SEEN-NOW", "02:00:00:00:00:01", "50%", "1", "2.4 GHz", "802.11g", "Open", 0},
      {"NO-TIME", "02:00:00:00:00:02", "49%", "14", "2.4 GHz", "不明", "WPA2-Enterprise", std::nullopt},
      {"AHEAD", "02:00:00:00:00:03", "48%", "不明", "不明", "802.11ax", "不明", 0},
      {"OLD", "02:00:00:00:00:04", "47%", "2", "6 GHz", "802.11ax", "不明", 75},
  };
  EXPECT_EQ(read.lists[0], expected);

  const struct {
    std::uint32_t khz;
    WlanChannel expected;
  } channels[] = {
      {2412000, {"1", "2.4 GHz"}},   {2472000, {"13", "2.4 GHz"}},  {2484000, {"14", "2.4 GHz"}},
      {4920000, {"184", "5 GHz"}},   {5180000, {"36", "5 GHz"}},    {5825000, {"165", "5 GHz"}},
      {5885000, {"177", "5 GHz"}},   {5935000, {"2", "6 GHz"}},     {5955000, {"1", "6 GHz"}},
      {6135000, {"37", "6 GHz"}},    {7115000, {"233", "6 GHz"}},   {0, {}},
      {2407000, {}},                 {2413000, {}},                 {5180500, {}},
      {60480000, {}},                {7120000, {}},
  };
  for (const auto& c : channels) EXPECT_EQ(wlan_channel(c.khz), c.expected) << c.khz;
}

// An SSID is 32 bytes of anything: controls and bytes that are not UTF-8
// reach no record, as on the tool path; a length past the 32 bytes reads no
// further; a survey reads at most kMaxReadNetworks entries over all interfaces.
TEST_F(WlanApi, SsidTextsAndTheSurveyBoundKeepTheToolPathsRules) {
  const std::string raw("A\x1b[2J\0B\xff", 8);
  const std::string shown = "A\xEF\xBF\xBD[2J\xEF\xBF\xBD" "B\xEF\xBF\xBD";
  service.interfaces = {connected(connection(raw, "0a:3c:5e:71:20:11", 85, kPhyAx, DOT11_AUTH_ALGO_RSNA_PSK), 36, {})};
  const auto link = checked([] { return read_wifi_link_api(kFake); });
  ASSERT_TRUE(link.ok()) << link.error();
  EXPECT_EQ(link->ssid, shown);
  auto& overlong = service.interfaces[0].connection->wlanAssociationAttributes.dot11Ssid;
  overlong = ssid(std::string(32, 'S'));
  overlong.uSSIDLength = 200;
  EXPECT_EQ(checked([] { return read_wifi_link_api(kFake); })->ssid, std::string(32, 'S'));

  const auto entries = [&raw](int first, int count) {
    std::vector<WLAN_BSS_ENTRY> list;
    for (int n = first; n < first + count; ++n) {
      char bssid[18];
      std::snprintf(bssid, sizeof bssid, "02:00:00:00:%02x:%02x", n >> 8, n & 0xff);
      list.push_back(bss(n == first ? raw : "AP", bssid, 50, -70, 2412, kPhyAx, true));
    }
    return list;
  };
  FakeInterface a, b;
  a.entries = entries(0, 600);
  b.entries = entries(600, 600);
  service.interfaces = {a, b};
  const auto read = checked([] { return read_access_points_api(kFake, false); });
  ASSERT_EQ(read.lists.size(), 1u);
  EXPECT_EQ(read.lists[0].size(), kMaxReadNetworks);
  EXPECT_EQ(std::count_if(read.lists[0].begin(), read.lists[0].end(), [&](const WifiNetwork& n) { return n.ssid == shown; }),
            2);
}

TEST_F(WlanApi, SurveyRefusedOrUnread) {
  FakeInterface i;
  i.entries = office_entries();
  i.entries_result = ERROR_ACCESS_DENIED;
  service.interfaces = {i};
  EXPECT_EQ(checked([] { return read_access_points_api(kFake, false); }), (SurveyRead{{}, true}));
  service.interfaces[0].entries_result = ERROR_SUCCESS;
  service.interfaces[0].scan_result = ERROR_ACCESS_DENIED;
  const auto scan_denied = checked([] { return read_access_points_api(kFake, true); });
  EXPECT_TRUE(scan_denied.location_denied);
  service.enum_result = ERROR_ACCESS_DENIED;
  EXPECT_EQ(checked([] { return read_access_points_api(kFake, false); }), (SurveyRead{{}, true}));

  // The wireless service stopped, or no interface: no list at all.
  service.enum_result = ERROR_SUCCESS;
  service.open_result = ERROR_SERVICE_NOT_ACTIVE;
  EXPECT_EQ(checked([] { return read_access_points_api(kFake, true); }), SurveyRead{});
  service.open_result = ERROR_SUCCESS;
  service.interfaces = {};
  EXPECT_EQ(checked([] { return read_access_points_api(kFake, true); }), SurveyRead{});
}

TEST_F(WlanApi, FreshSurveyWaitsForTheScans) {
  FakeInterface i;
  i.entries = {bss("SITE-OFFICE", "0a:3c:5e:71:20:11", 85, -58, 5180, kPhyAx, true)};
  using Events = std::vector<std::string>;
  const struct {
    const char* name;
    ScanEnd first, second;
    Events events;
  } cases[] = {
      {"both complete", ScanEnd::complete, ScanEnd::complete,
       {"scan", "complete", "scan", "complete", "unregister", "bss", "bss"}},
      {"one fails", ScanEnd::fail, ScanEnd::complete, {"scan", "fail", "scan", "complete", "unregister", "bss", "bss"}},
      {"one ends later", ScanEnd::complete, ScanEnd::later,
       {"scan", "complete", "scan", "complete", "unregister", "bss", "bss"}},
  };
  for (const auto& c : cases) {
    service.interfaces = {i, i};
    service.interfaces[0].scan_end = c.first;
    service.interfaces[1].scan_end = c.second;
    service.events.clear();
    const auto start = std::chrono::steady_clock::now();
    // A bound far past the scans: the reader goes on once both have ended.
    const auto read = checked([] { return read_access_points_api(kFake, true, std::chrono::seconds(60)); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
    for (auto& t : service.threads) t.join();
    service.threads.clear();
    ASSERT_EQ(read.lists.size(), 1u) << c.name;
    EXPECT_EQ(read.lists[0].size(), 2u) << c.name;
    const std::lock_guard lock(service.mutex);
    EXPECT_EQ(service.events, c.events) << c.name;
  }

  // A scan that never reports its end: the list after the bound.
  service.interfaces = {i};
  service.interfaces[0].scan_end = ScanEnd::never;
  service.events.clear();
  const auto start = std::chrono::steady_clock::now();
  const auto read = checked([] { return read_access_points_api(kFake, true, std::chrono::milliseconds(200)); });
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  ASSERT_EQ(read.lists.size(), 1u);
  EXPECT_EQ(service.events, (Events{"scan", "unregister", "bss"}));
}

// Under wine the DLL is there with no wireless interface; on a system without
// it the answer is nothing. Either way no crash, and what loads is whole.
TEST(WlanApiLoad, LoadsOrAnswersNothing) {
  const auto wlan = load_wlan_functions();
  if (!wlan) GTEST_SKIP() << "no wlanapi.dll";
  EXPECT_NE(wlan->open_handle, nullptr);
  EXPECT_NE(wlan->free_memory, nullptr);
  EXPECT_NE(wlan->host_time, nullptr);
  const auto link = read_wifi_link_api(*wlan);
  if (link) {
    EXPECT_FALSE(link->location_denied);
  }
  const auto survey = read_access_points_api(*wlan, false);
  EXPECT_LE(survey.lists.size(), 1u);
}

}  // namespace
}  // namespace korrin
