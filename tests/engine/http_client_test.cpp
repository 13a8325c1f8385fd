/*
 * Exercises the blocking httpRequest call and the pollable HttpAsync object over real loopback
 * connections, checking both the reply handed back and what the server recorded. Each test builds
 * its own server or closed port and registers a handler before sending the request that needs it.
 * Status 0 with a non-empty error stands for no usable reply, while a reply that did arrive keeps
 * its status and leaves error empty, even for a 404 or 500. Where a test needs a request to be
 * pending, it first waits for the server to have received it, so the checks do not race the
 * network.
 */
#include "engine/http_client.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/loopback_server.h"

namespace {
using engine::HttpAsync;
using engine::HttpRequest;
using engine::HttpResponse;
using test_support::ClosedPort;
using test_support::LoopbackServer;
using namespace std::chrono_literals;

void echoBody(const httplib::Request& req, httplib::Response& res) {
  res.set_content(req.body, "application/octet-stream");
}

// Guards against a hang only; nothing here depends on how long a request takes.
void pollUntilDone(const HttpAsync& request) {
  auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
  // A fatal assertion leaves only this helper, so the calling test still runs its next checks
  // after a failure here.
  ASSERT_TRUE(request.isDone());
}

TEST(HttpClient, GetReturnsStatusHeadersAndBody) {
  LoopbackServer server;
  server.get("/hello", [](const httplib::Request&, httplib::Response& res) {
    // A success code other than 200 shows that the status is passed through, not assumed.
    res.status = 203;
    res.set_header("X-Station-Tag", "abc 123");
    res.set_content("hi there", "text/plain");
  });

  HttpResponse reply = engine::httpRequest({.url = server.url("/hello?q=1")});

  EXPECT_TRUE(reply.ok()) << reply.failure();
  EXPECT_EQ(reply.status, 203);
  EXPECT_EQ(reply.body, "hi there");
  EXPECT_EQ(reply.header("x-station-tag"), "abc 123");
  EXPECT_EQ(reply.header("X-STATION-TAG"), "abc 123");
  EXPECT_EQ(reply.header("Content-Type"), "text/plain");
  EXPECT_EQ(reply.header("X-Missing"), std::nullopt);
  ASSERT_EQ(server.receivedCount(), 1u);
  EXPECT_EQ(server.received()[0].method, "GET");
  // The recorded path comes without the query, so "/hello?q=1" is seen as "/hello".
  EXPECT_EQ(server.received()[0].path, "/hello");
}

TEST(HttpClient, PostBodiesReachTheServerByteForByteAndComeBackIntact) {
  std::string everyByte;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) everyByte.push_back(char(b));
  std::string large(3u << 20, '\0');  // beyond the size at which a client might wait for "100 Continue"
  // The cast keeps the low eight bits, so i = 37 gives 259 and stores 3. As 7 is odd, the pattern
  // runs through 256 different values before repeating, which exposes bytes lost or shifted by a
  // few places.
  for (size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7);
  // The explicit lengths keep the NUL bytes; built from the bare literal, the third string would
  // end after "a" instead of holding six bytes.
  const std::vector<std::string> bodies = {"", std::string("\0", 1), std::string("a\0b\r\n\0", 6), everyByte, large};

  LoopbackServer server;
  server.post("/echo", echoBody);
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.size());
    HttpResponse reply = engine::httpRequest({.method = "POST", .url = server.url("/echo"), .body = body});
    ASSERT_TRUE(reply.ok()) << reply.failure();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to 3 MiB of binary data.
    EXPECT_TRUE(reply.body == body);
    auto seen = server.received().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body.size(), body.size());
    EXPECT_TRUE(seen.body == body);
    EXPECT_EQ(seen.header("Content-Length"), std::to_string(body.size()));
  }
}

TEST(HttpClient, HeadersGoOutAsGivenAndReplaceTheDefaults) {
  LoopbackServer server;
  server.post("/echo", echoBody);

  engine::httpRequest({.method = "POST",
                       .url = server.url("/echo"),
                       .headers = {{"X-Kind", "1"}, {"Content-Type", "application/json"}},
                       .body = "{}"});

  auto seen = server.received().at(0);
  EXPECT_EQ(seen.header("X-Kind"), "1");
  EXPECT_EQ(seen.header("Content-Type"), "application/json");
  // A default sent next to the caller's value would make this count 2.
  EXPECT_EQ(seen.headers.count("Content-Type"), 1u);
}

TEST(HttpClient, StatusAndRedirectCases) {
  LoopbackServer server;
  server.get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.get("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(server.url("/landed"));
  });
  server.get("/landed", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });

  struct Case {
    std::string path;
    bool follow;
    int status;
    // Expected failure() text; an empty one also means that ok() must be true.
    std::string failure;
    std::string body;
  };
  const Case cases[] = {
      {"/broken", false, 500, "HTTP status 500", ""},
      {"/nowhere", false, 404, "HTTP status 404", ""},
      {"/moved", false, 302, "HTTP status 302", ""},
      {"/moved", true, 200, "", "here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse reply = engine::httpRequest({.url = server.url(c.path), .followRedirects = c.follow});
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.error, "");  // a reply arrived, whatever it says
    EXPECT_EQ(reply.failure(), c.failure);
    EXPECT_EQ(reply.ok(), c.failure.empty());
    if (!c.body.empty()) EXPECT_EQ(reply.body, c.body);
  }
  // followRedirects is left at its default here, and seeing the location header shows that
  // redirects are not followed unless asked for.
  EXPECT_EQ(engine::httpRequest({.url = server.url("/moved")}).header("location"), server.url("/landed"));
}

TEST(HttpClient, TimeOutGivesNoResponseAndNamesTheRequest) {
  LoopbackServer server;
  server.get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.holdFor(30s);
    res.set_content("too late", "text/plain");
  });

  HttpResponse reply = engine::httpRequest({.url = server.url("/slow"), .timeoutMs = 200});

  EXPECT_EQ(reply.status, 0);
  EXPECT_FALSE(reply.ok());
  EXPECT_NE(reply.error.find("/slow"), std::string::npos) << reply.error;
  EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
  EXPECT_EQ(reply.body, "");
  EXPECT_TRUE(reply.headers.empty());
}

TEST(HttpClient, RefusedConnectionGivesNoResponse) {
  ClosedPort closed;
  HttpResponse reply = engine::httpRequest({.url = closed.url("/x")});
  EXPECT_EQ(reply.status, 0);
  EXPECT_NE(reply.error.find("127.0.0.1:" + std::to_string(closed.port())), std::string::npos) << reply.error;
}

TEST(HttpClient, UnsafeOrMalformedRequestsAreRefusedBeforeAnythingIsSent) {
  LoopbackServer server;
  // With a working handler at "/", a bad request that did get out would be answered and counted,
  // and so fail the checks below.
  server.get("/", [](const httplib::Request&, httplib::Response&) {});
  struct Case {
    const char* what;
    HttpRequest request;
  };
  const Case cases[] = {
      {"local file", {.url = "file:///etc/hostname"}},
      {"other scheme", {.url = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/"}},
      {"no address", {.url = ""}},
      {"line break in a header value", {.url = server.url("/"), .headers = {{"X-A", "1\r\nX-Injected: 2"}}}},
      {"colon in a header name", {.url = server.url("/"), .headers = {{"X-A: 1\r\nX-B", "2"}}}},
      {"line break in the method", {.method = "GET / HTTP/1.1\r\nX-B:", .url = server.url("/")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpResponse reply = engine::httpRequest(c.request);
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.empty());
    // The error stays on one line even when the rejected input itself contains line breaks.
    EXPECT_EQ(reply.error.find('\n'), std::string::npos) << reply.error;
  }
  EXPECT_EQ(server.receivedCount(), 0u);
}

TEST(HttpClient, OverlongReplyIsRefused) {
  LoopbackServer server;
  server.get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(1000, 'x'), "text/plain");
  });

  HttpResponse reply = engine::httpRequest({.url = server.url("/big"), .maxResponseBytes = 100});

  // The server did answer, but a 1000-byte body against a limit of 100 is dropped whole rather
  // than cut short, and its status goes with it.
  EXPECT_EQ(reply.status, 0);
  EXPECT_NE(reply.error.find("longer than 100 bytes"), std::string::npos) << reply.error;
  EXPECT_EQ(reply.body, "");
}

TEST(HttpClient, BlockingRequestsRunFromSeveralThreadsAtOnce) {
  LoopbackServer server;
  server.post("/echo", echoBody);
  // Declared after the server, so on exit these futures are destroyed first, and their destructors
  // wait for the threads still using it.
  std::vector<std::future<HttpResponse>> replies;
  for (int i = 0; i < 6; ++i) {
    // Without launch::async the calls could be deferred until get() and run one after another. The
    // index is captured by value because the loop goes on changing it.
    replies.push_back(std::async(std::launch::async, [&, i] {
      return engine::httpRequest({.method = "POST", .url = server.url("/echo"), .body = std::to_string(i)});
    }));
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(replies[i].get().body, std::to_string(i));
}

TEST(HttpAsync, IsPolledUntilTheServerAnswers) {
  LoopbackServer server;
  // If an assertion ends the test early, this promise is destroyed before the server, which makes
  // the gate ready and releases the handler.
  std::promise<void> answer;
  // The shared future lets the handler be copied, which a plain future would prevent.
  server.post("/gate", [gate = answer.get_future().share()](const httplib::Request& req, httplib::Response& res) {
    gate.wait_for(30s);
    res.set_content("got " + req.body, "text/plain");
  });
  HttpAsync request;
  EXPECT_FALSE(request.isRunning());
  EXPECT_EQ(request.response().status, 0);

  request.start({.method = "POST", .url = server.url("/gate"), .body = "ping", .timeoutMs = 30000});
  // From here the handler is held at the gate, so the request is known to be pending until answer
  // is set.
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_TRUE(request.isRunning());
  EXPECT_FALSE(request.isDone());
  EXPECT_FALSE(request.response().error.empty());  // no reply yet, only the placeholder

  answer.set_value();
  pollUntilDone(request);
  EXPECT_FALSE(request.isRunning());
  EXPECT_TRUE(request.response().ok()) << request.response().failure();
  EXPECT_EQ(request.response().body, "got ping");
}

TEST(HttpAsync, FailureArrivesThroughThePollToo) {
  ClosedPort closed;
  HttpAsync request;
  request.start({.url = closed.url("/")});
  pollUntilDone(request);
  EXPECT_EQ(request.response().status, 0);
  EXPECT_FALSE(request.response().error.empty());
}

TEST(HttpAsync, CancelEndsAPendingRequest) {
  LoopbackServer server;
  server.get("/stall", [&](const httplib::Request&, httplib::Response&) { server.holdFor(60s); });
  HttpAsync request;
  request.start({.url = server.url("/stall"), .timeoutMs = 0});
  ASSERT_TRUE(server.waitForRequests(1));

  request.cancel();
  // The handler holds for 60 s and polling gives up after 30 s, so the cancellation has to be what
  // finishes the request.
  pollUntilDone(request);
  EXPECT_EQ(request.response().status, 0);
  EXPECT_NE(request.response().error.find("cancelled"), std::string::npos) << request.response().error;

  // The same object carries a new request afterwards.
  server.get("/quick", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  request.start({.url = server.url("/quick")});
  pollUntilDone(request);
  EXPECT_EQ(request.response().body, "ok");
}

TEST(HttpAsync, DestroyingARequestInFlightReturnsWithoutWaitingForTheServer) {
  LoopbackServer server;
  server.get("/stall", [&](const httplib::Request&, httplib::Response&) { server.holdFor(60s); });
  {
    HttpAsync request;
    request.start({.url = server.url("/stall"), .timeoutMs = 0});
    ASSERT_TRUE(server.waitForRequests(1));
  }
  {
    HttpAsync replaced;  // start() over a pending request, then moved away while still pending
    replaced.start({.url = server.url("/stall"), .timeoutMs = 0});
    replaced.start({.url = server.url("/stall"), .timeoutMs = 0});
    HttpAsync moved = std::move(replaced);
    // The moved-from object must still answer queries and report that it is idle.
    EXPECT_FALSE(replaced.isRunning());
    EXPECT_TRUE(moved.isRunning());
  }
  { HttpAsync neverStarted; }
  // Reaching this line while the server still holds every request is the point of the test.
  EXPECT_GE(server.receivedCount(), 1u);
}

}  // namespace
