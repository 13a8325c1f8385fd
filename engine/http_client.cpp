/*
 * Sends HTTP requests through libcurl, either blocking with httpRequest or on a worker thread with
 * HttpAsync. Both end in perform, which checks the request, drives one transfer on a multi handle
 * and returns either a whole response or just an error text. onBody and onHeader fill the response
 * through a Collector while the transfer runs. In the threaded case the owner and the worker share
 * a Transfer: the owner sets cancelled and wakes the loop, and the worker writes the response
 * before it sets done.
 */
#include "engine/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace engine {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only, so the result does not depend on the locale.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Header names and methods are tokens; anything else could smuggle extra lines into the request.
bool isToken(std::string_view s) {
  static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           extra.find(c) != std::string_view::npos;
  });
}

bool isHeaderValue(std::string_view s) {
  // The explicit length keeps the NUL in the set; a view made from the literal alone would stop
  // before it.
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The address as it may appear in an error text: no user name, password or query.
std::string describeUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
    auto hostStart = scheme + 3;
    auto hostEnd = url.find('/', hostStart);
    // The last @ before the path counts, so "me@x@host" is cut to "host".
    auto at = url.substr(hostStart, hostEnd - hostStart).rfind('@');
    if (at != std::string_view::npos) {
      return std::string(url.substr(0, hostStart)) + std::string(url.substr(hostStart + at + 1));
    }
  }
  return std::string(url);
}

void initialiseCurlOnce() {
  // Threads that arrive together wait here until the first has finished the global setup.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A proxy cannot reach this machine's own loopback address, so loopback requests always go direct;
// the user's own exceptions are kept.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    // The first variable that is set and not empty wins. It has to be joined in here, because
    // setting CURLOPT_NOPROXY makes libcurl ignore the environment.
    if (const char* env = std::getenv(name); env && *env) return std::string(env) + "," + list;
  }
  return list;
}

struct CurlEasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct CurlListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

CurlMulti makeMulti() {
  initialiseCurlOnce();
  return CurlMulti(curl_multi_init());
}

// Gathers the reply while libcurl delivers it.
struct Collector {
  HttpResponse* out;
  std::size_t limit;
  // Tells a reply over the limit from other failed writes, which libcurl reports with the same
  // code.
  bool tooLong = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* c = static_cast<Collector*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never passes the limit: with a limit of 10 and 8 bytes
  // held, 2 more fit and 3 do not.
  if (c->out->body.size() + n > c->limit) {
    c->tooLong = true;
    return 0;  // makes libcurl stop with a write error
  }
  c->out->body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* c = static_cast<Collector*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  auto& headers = c->out->headers;
  if (line.starts_with("HTTP/")) {
    headers.clear();  // a new response begins (after 100 Continue or a redirect); keep only the last
  } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    if (!headers.empty()) {  // an old-style folded continuation of the previous header
      auto more = trim(line);
      if (!more.empty()) headers.back().second.append(" ").append(more);
    }
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    // Split at the first colon, so the value may hold more of them.
    headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  }
  // Any other count would abort the transfer, so lines that match nothing, such as the blank one
  // after the headers, are still reported as taken.
  return n;
}

// An empty result means the request may go out. Each name is checked before its value, so the
// message quotes only a valid token.
std::string checkRequest(const HttpRequest& r) {
  if (r.url.empty()) return "no address given";
  if (!isToken(r.method)) return "method is not a valid token";
  for (auto& [name, value] : r.headers) {
    if (!isToken(name)) return "a header name is not a valid token";
    if (!isHeaderValue(value)) return "header \"" + name + "\" holds a line break or NUL";
  }
  return {};
}

bool hasHeader(const HttpRequest& r, std::string_view name) {
  return std::any_of(r.headers.begin(), r.headers.end(),
                     [&](auto& h) { return equalsIgnoringCase(h.first, name); });
}

// Runs one request on the given multi handle. `cancelled` may be null; when set from another
// thread, curl_multi_wakeup(multi) makes the loop see it at once.
HttpResponse perform(const HttpRequest& r, CURLM* multi, const std::atomic<bool>* cancelled) {
  HttpResponse out;
  // Runs before checkRequest, so a malformed method is replaced by "request" in the text.
  std::string where = (isToken(r.method) ? r.method : std::string("request")) + " " + describeUrl(r.url) + ": ";
  if (auto problem = checkRequest(r); !problem.empty()) {
    out.error = where + problem;
    return out;
  }
  std::unique_ptr<CURL, CurlEasyDeleter> easy(curl_easy_init());
  if (!easy || !multi) {
    out.error = where + "could not set up the HTTP client";
    return out;
  }
  CURL* h = easy.get();
  Collector collector{&out, r.maxResponseBytes};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string noProxy = noProxyList();

  std::unique_ptr<curl_slist, CurlListDeleter> headerList;
  auto addHeader = [&](const std::string& line) {
    // On failure this returns null and the old list stays valid, so ownership changes only on
    // success. release must come before reset, which would otherwise free the nodes that grown
    // still contains.
    curl_slist* grown = curl_slist_append(headerList.get(), line.c_str());
    if (grown) {
      headerList.release();
      headerList.reset(grown);
    }
  };
  // libcurl takes "Name:" as an order to drop the header and "Name;" as one to send it empty.
  for (auto& [name, value] : r.headers) addHeader(value.empty() ? name + ";" : name + ": " + value);
  // libcurl would otherwise wait for "100 Continue" before large bodies and label them as a form.
  if (!hasHeader(r, "Expect")) addHeader("Expect:");

  curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Transfers may run on several threads, where libcurl must not use signals for its timeouts.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_NOPROXY, noProxy.c_str());
  // Zero means no time limit to libcurl, so a negative value also waits without one.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(std::max(r.timeoutMs, 0)));
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 8L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "station");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &collector);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &collector);

  // A HEAD reply may state a length but carries no body, so libcurl must be told not to wait for
  // one.
  if (r.method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (r.method == "GET" && r.body.empty()) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    // An explicit size, so bodies with NULs and empty bodies go out exactly as given.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    // libcurl does not copy this data, so the body must stay in place until the transfer ends. The
    // option also selects POST, hence the method override below, which covers a GET with a body
    // too.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, r.body.data());
    if (r.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (!hasHeader(r, "Content-Type")) addHeader("Content-Type: application/octet-stream");
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

  CURLcode result = CURLE_OK;
  std::string loopError;
  if (CURLMcode mc = curl_multi_add_handle(multi, h); mc != CURLM_OK) {
    loopError = curl_multi_strerror(mc);
  } else {
    bool finished = false;
    while (!finished && loopError.empty()) {
      // Tested before the first step as well, so a request cancelled early enough sends nothing.
      if (cancelled && cancelled->load()) {
        loopError = "cancelled";
        break;
      }
      int running = 0;
      if (CURLMcode mc = curl_multi_perform(multi, &running); mc != CURLM_OK) {
        loopError = curl_multi_strerror(mc);
        break;
      }
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) {
          result = msg->data.result;
          finished = true;
        }
      }
      // The finished result is looked for before running is tested, because running also falls to
      // 0 when a transfer ends normally.
      if (finished) break;
      if (running == 0) {
        loopError = "transfer ended without a result";
        break;
      }
      // Waits up to a second for activity. A wakeup sent just before this call still ends it at
      // once, so a cancel after the check above is not missed.
      if (CURLMcode mc = curl_multi_poll(multi, nullptr, 0, 1000, nullptr); mc != CURLM_OK) {
        loopError = curl_multi_strerror(mc);
      }
    }
    curl_multi_remove_handle(multi, h);
  }

  // A status such as 404 is still a completed exchange: error stays empty and ok() tells the
  // difference.
  if (loopError.empty() && result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    out.status = int(status);
    return out;
  }
  // Nothing partial is handed on: a cut-off reply must not be mistaken for a whole one.
  out.status = 0;
  out.headers.clear();
  out.body.clear();
  // Tested first, because result still reads CURLE_OK when the loop stopped early.
  if (!loopError.empty()) {
    out.error = where + loopError;
  } else if (collector.tooLong) {
    out.error = where + "reply is longer than " + std::to_string(r.maxResponseBytes) + " bytes";
  } else {
    out.error = where + (errorBuffer[0] ? std::string(trim(errorBuffer)) : curl_easy_strerror(result));
  }
  return out;
}

}  // namespace

bool HttpResponse::ok() const { return error.empty() && status >= 200 && status < 300; }

// Gives the first match; repeated headers have to be read from the list itself.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::string HttpResponse::failure() const {
  if (!error.empty()) return error;
  if (ok()) return {};
  return "HTTP status " + std::to_string(status);
}

HttpResponse httpRequest(const HttpRequest& request) {
  CurlMulti multi = makeMulti();
  return perform(request, multi.get(), nullptr);
}

// Lives on the heap at a fixed address, since the worker keeps a raw pointer to it while the
// HttpAsync that owns it may be moved.
struct HttpAsync::Transfer {
  HttpRequest request;
  CurlMulti multi = makeMulti();
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  HttpResponse response;  // written by the worker before `done`, read by the owner after it
  std::thread worker;
};

HttpAsync::HttpAsync() = default;

HttpAsync::~HttpAsync() { finishCurrent(); }

HttpAsync::HttpAsync(HttpAsync&&) noexcept = default;

HttpAsync& HttpAsync::operator=(HttpAsync&& other) noexcept {
  if (this != &other) {
    finishCurrent();
    current_ = std::move(other.current_);
  }
  return *this;
}

void HttpAsync::finishCurrent() {
  if (!current_) return;
  cancel();
  // The worker uses the Transfer until it returns, and destroying a thread that is still joinable
  // would end the program.
  if (current_->worker.joinable()) current_->worker.join();
}

void HttpAsync::start(HttpRequest request) {
  // A request still running is cancelled and waited for, so this call can block for a moment.
  finishCurrent();
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  Transfer* raw = t.get();
  t->worker = std::thread([raw] {
    raw->response = perform(raw->request, raw->multi.get(), &raw->cancelled);
    // Pairs with the acquire load in isDone: an owner that sees done also sees the whole response.
    raw->done.store(true, std::memory_order_release);
  });
  current_ = std::move(t);
}

bool HttpAsync::isRunning() const { return current_ && !isDone(); }

bool HttpAsync::isDone() const { return current_ && current_->done.load(std::memory_order_acquire); }

const HttpResponse& HttpAsync::response() const {
  // Static, so the returned reference stays valid; one to a finished response lasts only as long
  // as its Transfer.
  static const HttpResponse notStarted{0, {}, {}, "no request started"};
  static const HttpResponse pending{0, {}, {}, "request still running"};
  if (!current_) return notStarted;
  return isDone() ? current_->response : pending;
}

void HttpAsync::cancel() {
  if (!current_ || isDone()) return;
  // Set before the wakeup, so the woken loop finds it. This does not wait, and a transfer that
  // ends first keeps its result.
  current_->cancelled.store(true);
  if (current_->multi) curl_multi_wakeup(current_->multi.get());
}

}  // namespace engine
