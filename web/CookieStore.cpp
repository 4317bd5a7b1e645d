#include "web/CookieStore.h"

#include <array>
#include <mutex>

namespace zembrin {
namespace {

// Never destroyed: workers that were abandoned may still use it while the process exits,
// and the client library is never cleaned up for the same reason.
struct SharedClient {
  SharedClient() {
    curl_global_init(CURL_GLOBAL_ALL);
    share = curl_share_init();
    if (share == nullptr) return;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }

  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedClient*>(self)->MutexFor(data).lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedClient*>(self)->MutexFor(data).unlock();
  }

  std::mutex& MutexFor(curl_lock_data data) {
    const auto index = static_cast<std::size_t>(data);
    return mutexes[index < mutexes.size() ? index : 0];
  }

  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes;
};

SharedClient& Client() {
  static SharedClient* const client = new SharedClient;
  return *client;
}

}  // namespace

void EnsureHttpClient() {
  Client();
}

void UseSharedCookieStore(CURL* easy) {
  SharedClient& client = Client();
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // an empty name switches the engine on
  if (client.share != nullptr) curl_easy_setopt(easy, CURLOPT_SHARE, client.share);
}

}  // namespace zembrin
