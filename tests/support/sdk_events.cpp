/*
 * Pairs each send in the fake SDK's call list with the parameter put before it. Pairing begins at
 * `from`, so a parameter put before that call is not picked up.
 */
#include "support/sdk_events.h"

namespace test_support {

std::vector<std::string> analyticsSince(const engine::FakePublisherSdk& sdk, size_t from) {
  std::vector<std::string> out;
  std::string pending;
  auto calls = sdk.calls();
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i].method == "putCustomeEvent")
      pending = calls[i].args[0].as<std::string>() + "=" + calls[i].args[1].as<std::string>();
    else if (calls[i].method == "sendCustomeEvent")
      out.push_back(calls[i].args[0].as<std::string>() + ":" + pending);
    else if (calls[i].method == "showReardAd")
      out.push_back("<ad>");
  }
  return out;
}

}  // namespace test_support
