/*
 * Runs web requests on the thread that calls Poll, with no thread of its own. Start wraps each
 * request in a Transfer, which holds the curl handle, the growing body and a WebRequest shared
 * with the caller. Poll moves the transfers along, and Finish copies each result into the shared
 * request and marks it done. Callers cancel by letting go of their pointer, which shows in the
 * reference count. A request that cannot start is returned already done, with its error set.
 */
#include "platform/curl_web.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kv {

namespace {

// libcurl's global setup runs once per process, however many CurlWeb objects are made.
void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string TooLargeError(std::size_t limit) {
  return "the answer is larger than the " + std::to_string(limit) + " bytes allowed";
}

}  // namespace

// Lives on the heap behind a unique_ptr because curl keeps raw pointers to it and to its error
// buffer; growth of the transfers list must not move it.
struct CurlWeb::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::shared_ptr<WebRequest> request;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first, as it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
  // Only the layer holds the request: its caller let go of it.
  bool Abandoned() const { return request.use_count() == 1; }

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // Catches answers that did not declare their length. With a limit of 4096 and 4000 bytes held,
    // 96 more are taken but 97 end the transfer.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
      transfer.tooLarge = true;
      return 0;  // the transfer ends with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
  }
};

struct CurlWeb::State {
  CurlWebOptions options;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;
};

CurlWeb::CurlWeb(CurlWebOptions options) : state_(std::make_unique<State>()) {
  InitializeCurlOnce();
  state_->options = std::move(options);
  state_->multi = curl_multi_init();
}

CurlWeb::~CurlWeb() {
  // Handles must leave the multi handle before they are cleaned up, and the multi handle itself
  // goes last.
  for (auto& transfer : state_->transfers) curl_multi_remove_handle(state_->multi, transfer->easy);
  state_->transfers.clear();
  if (state_->multi) curl_multi_cleanup(state_->multi);
}

std::string CurlWeb::EncodeForm(const WebForm& form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto encode = [](std::string& out, std::string_view text) {
    // Unsigned, so that bytes above 127 index the hex digits correctly: "é" is C3 A9 in UTF-8 and
    // becomes "%C3%A9".
    for (unsigned char c : text) {
      bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '_' || c == '.' || c == '*';
      if (plain) {
        out += static_cast<char>(c);
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  std::string out;
  for (const auto& [name, value] : form) {
    // Any earlier pair left at least its '=', so an empty out means the first pair.
    if (!out.empty()) out += '&';
    encode(out, name);
    out += '=';
    encode(out, value);
  }
  return out;
}

std::shared_ptr<const WebRequest> CurlWeb::Get(std::string url, WebRequestOptions options) {
  return Start(std::move(url), nullptr, options);
}

std::shared_ptr<const WebRequest> CurlWeb::PostForm(std::string url, const WebForm& form,
                                                    WebRequestOptions options) {
  std::string body = EncodeForm(form);
  return Start(std::move(url), &body, options);
}

std::shared_ptr<const WebRequest> CurlWeb::Start(std::string url, std::string* body,
                                                 const WebRequestOptions& options) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::make_shared<WebRequest>();
  transfer->maxBytes = options.maxAnswerBytes;
  // This second reference goes to the caller; with the transfer's alone the request would count as
  // abandoned.
  std::shared_ptr<WebRequest> request = transfer->request;
  // On an early return the local Transfer frees its curl handle, and the caller sees a finished
  // request rather than a null pointer.
  auto failNow = [&](std::string error) {
    request->done = true;
    request->error = std::move(error);
    return request;
  };
  if (!state_->multi) return failNow("the web layer could not start");
  transfer->easy = curl_easy_init();
  CURL* easy = transfer->easy;
  if (!easy) return failNow("the web layer could not start a request");

  // At least 1 ms, because curl takes a total timeout of 0 as no limit.
  const long limitMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, options.transportLimit.count()));
  bool set = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // No signals: a timeout must never interrupt the game's thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limitMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Refuses an answer whose declared length is already over the limit, before its body is read.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxAnswerBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kickvale");
  if (!state_->options.caFile.empty()) {
    set = set && curl_easy_setopt(easy, CURLOPT_CAINFO, state_->options.caFile.c_str()) == CURLE_OK;
  }
  if (body) {
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; the copy lets
    // PostForm's local body go out of scope.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    set = set && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body->c_str()) == CURLE_OK;
    // A form is sent at once, without waiting for a "100 Continue".
    transfer->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  }
  if (!set) return failNow("the request could not be set up (the address is not an http or https one?)");
  if (curl_multi_add_handle(state_->multi, easy) != CURLM_OK) return failNow("the request could not be started");
  state_->transfers.push_back(std::move(transfer));
  return request;
}

void CurlWeb::Finish(Transfer& transfer, int code) {
  WebRequest& request = *transfer.request;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  request.status = static_cast<int>(status);
  const auto result = static_cast<CURLcode>(code);
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    // Checked first, since the write refused by Transfer::Write would otherwise be reported as a
    // plain write error.
    request.error = TooLargeError(transfer.maxBytes);
  } else if (result != CURLE_OK) {
    // The error buffer has the more detailed text, but curl may leave it empty.
    request.error = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
  } else if (status < 200 || status > 299) {
    // Redirects land here too, as they are not followed: a 302 gives "HTTP 302". The text is still
    // filled in below, so a caller can have both an error and a body.
    request.error = "HTTP " + std::to_string(status);
  }
  // A failed transfer's partial body is no answer.
  if (result == CURLE_OK && !transfer.tooLarge) request.text = std::move(transfer.body);
  request.done = true;
}

void CurlWeb::Poll() {
  auto& transfers = state_->transfers;
  // Requests nobody waits for any more are dropped before they cost more.
  std::erase_if(transfers, [this](const std::unique_ptr<Transfer>& transfer) {
    if (!transfer->Abandoned()) return false;
    // Must come before the erase, which destroys the easy handle.
    curl_multi_remove_handle(state_->multi, transfer->easy);
    return true;
  });
  if (transfers.empty()) return;
  int running = 0;
  curl_multi_perform(state_->multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(state_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Copied now because removing the handle from the multi handle invalidates the message.
    const int code = message->data.result;
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
    curl_multi_remove_handle(state_->multi, easy);
    if (it == transfers.end()) continue;
    Finish(**it, code);
    transfers.erase(it);
  }
}

int CurlWeb::InFlight() const {
  // Abandoned transfers stay in the list until the next Poll but are not counted, so Drain does
  // not wait for them.
  return static_cast<int>(std::count_if(state_->transfers.begin(), state_->transfers.end(),
                                        [](const std::unique_ptr<Transfer>& t) { return !t->Abandoned(); }));
}

bool CurlWeb::Drain(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Polled before the deadline is looked at, so even a limit of 0 gives one round.
    Poll();
    if (InFlight() == 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Wakes early on network activity and sleeps at most 50 ms: with 120 ms left and no activity,
    // the waits are about 50, 50 and 20. The cap also lets a request abandoned meanwhile be
    // noticed soon.
    curl_multi_poll(state_->multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)), nullptr);
  }
}

}  // namespace kv
