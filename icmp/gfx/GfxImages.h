#pragma once
// The graphs' pictures: 26 x 31 PNGs with transparent backgrounds, compiled
// in under ":/icmp/". The arrays list them in image-list order.
#include <QPixmap>
#include <QString>
#include <array>
#include <cstddef>

namespace corvane {

inline constexpr std::array<const char*, 7> kPingImageNames = {
    "ping_computer",     "ping_failed",       "ping_unknown",     "ping_cable_left",
    "ping_cable_middle", "ping_cable_right",  "ping_spark",
};

inline constexpr std::array<const char*, 10> kTraceImageNames = {
    "trace_computer",   "trace_computer_failed", "trace_computer_unknown", "trace_router_probing",
    "trace_router",     "trace_router_failed",   "trace_bus_left",         "trace_bus_middle",
    "trace_bus_right",  "trace_zigzag",
};

// ":/icmp/<name>.png"
QString GfxImagePath(const char* name);
QPixmap LoadGfxImage(const char* name);

template <std::size_t N>
std::array<QPixmap, N> LoadGfxImages(const std::array<const char*, N>& names) {
    std::array<QPixmap, N> images;
    for (std::size_t i = 0; i < N; ++i)
        images[i] = LoadGfxImage(names[i]);
    return images;
}

}  // namespace corvane
