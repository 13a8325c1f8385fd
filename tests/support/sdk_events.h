#pragma once
// What the scripted publisher SDK was told, as tests read it.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/fake_sdk.h"

namespace test_support {

// The analytics events sent since `from` calls, as "name:key=value" (the last parameter put
// before the send); "<ad>" for each rewarded ad shown.
std::vector<std::string> analyticsSince(const engine::FakePublisherSdk& sdk, size_t from);

}  // namespace test_support
