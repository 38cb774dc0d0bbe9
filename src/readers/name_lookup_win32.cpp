// DnsQuery_W cannot be cancelled (the cancellable query is missing from the
// MinGW headers and from older systems), so it runs on a worker of its own
// and the caller stops waiting at the bound; the worker holds its own share
// of the answer and ends when the DNS client gives up.
// The records first: the system's headers define `interface` as a keyword
// macro, which a record field of that name must not meet.
#include "readers/name_lookup.hpp"

#include <windows.h>
#include <windns.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "system/ipv4.hpp"
#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

struct Pending {
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  NameLookup answer;
};

NameLookup query(const std::wstring& name) {
  DNS_RECORD* records = nullptr;
  const DNS_STATUS status = DnsQuery_W(name.c_str(), DNS_TYPE_A, DNS_QUERY_STANDARD, nullptr, &records, nullptr);
  if (status != ERROR_SUCCESS) {
    if (records != nullptr) DnsRecordListFree(records, DnsFreeRecordList);
    return {NameLookup::Outcome::refused, os_error_text(static_cast<int>(status))};
  }
  NameLookup answer{NameLookup::Outcome::refused, {}};
  // The answer may lead with CNAME records; the first A record counts.
  for (const DNS_RECORD* record = records; record != nullptr; record = record->pNext) {
    if (record->wType == DNS_TYPE_A && record->wDataLength >= sizeof(DNS_A_DATA)) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record->Data.A.IpAddress);
      answer = {NameLookup::Outcome::resolved, ipv4_text({bytes[0], bytes[1], bytes[2], bytes[3]})};
      break;
    }
  }
  if (records != nullptr) DnsRecordListFree(records, DnsFreeRecordList);
  return answer;
}

}  // namespace

NameLookup lookup_name_api(std::string_view name) {
  auto pending = std::make_shared<Pending>();
  try {
    std::thread([pending, wide = widen(name)] {
      NameLookup answer = query(wide);
      const std::lock_guard lock(pending->mutex);
      pending->answer = std::move(answer);
      pending->done = true;
      pending->done_changed.notify_all();
    }).detach();
  } catch (const std::system_error& e) {
    return {NameLookup::Outcome::not_run, e.what()};
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->done_changed.wait_for(lock, kNameLookupBound, [&] { return pending->done; })) {
    return {NameLookup::Outcome::refused, os_error_text(ERROR_TIMEOUT)};
  }
  return pending->answer;
}

}  // namespace korrin
