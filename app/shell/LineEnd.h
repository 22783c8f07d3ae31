#pragma once
// The line end text copied to the clipboard uses: the platform's own, so a
// copy from the list and one from the report paste alike.
namespace corvane {

inline constexpr char kPlatformLineEnd[] = "\n";

} // namespace corvane
