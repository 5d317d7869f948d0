// Name tables of the stub runs of the platform builtin group, in registration order.
#pragma once

#include <cstdint>
#include <span>

struct PlatformStubName {
  const char* name;
  int32_t argumentCount;
};

namespace platform_names {

extern const std::span<const PlatformStubName> kPushLocalNames;
extern const std::span<const PlatformStubName> kClickableAddNames;
extern const std::span<const PlatformStubName> kAchievementLoginNames;
extern const std::span<const PlatformStubName> kAnalyticsEventNames;
extern const std::span<const PlatformStubName> kExtensionStubfuncNames;
extern const std::span<const PlatformStubName> kPs4ShareNames;
extern const std::span<const PlatformStubName> kPs4GamepadNames;
extern const std::span<const PlatformStubName> kSwitchGetNames;
extern const std::span<const PlatformStubName> kWin8LivetileNames;
extern const std::span<const PlatformStubName> kUwpLivetileNames;

}  // namespace platform_names
