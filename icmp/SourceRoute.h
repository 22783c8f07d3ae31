#pragma once
// The loose source route option built from "host,gateway,gateway...".
#include <netinet/in.h>
#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

constexpr size_t kSourceRouteBlock = 256;
constexpr uint8_t kSourceRouteOptionSize = 39;   // passed whatever the route length
constexpr size_t kMaxGateways = 8;

struct SourceRoute {
    std::array<uint8_t, kSourceRouteBlock> block{};
    int gateways = 0;
};

// The host part: the text up to its first comma.
std::string_view HostPart(std::string_view hostText);

// 0x83, length 3 + 4 × (gateways + 1), pointer 4, the dotted gateways after
// the first comma in order (others skipped, at most 8), then the target.
SourceRoute BuildSourceRoute(std::string_view hostText, in_addr target);

} // namespace corvane
