#pragma once
// What the HTML page makes of the URL box: the host text (with its port),
// the request path and the scheme, then the host and port to connect to and
// the request itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

constexpr size_t kUrlMax = 511;        // characters read from the URL box
constexpr size_t kHostTextMax = 255;
constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;

struct HttpUrl {
    std::string hostText;   // "host" or "host:port"; ":443" appended for https
    std::string path;       // starts with "/"
    bool https = false;
};

// "http://" (any case) or any "//" starts the host; the first "/" after it
// starts the path. Nothing when no "/" follows the host.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

struct HostPort {
    std::string host;
    uint16_t port = kHttpPort;
};

// The host text cut at its first ":"; the port is the decimal number after
// it as far as digits go, 80 when there are none (or it is 0, or larger
// than a port can be). Anything after a second ":" is ignored.
HostPort SplitHostPort(std::string_view hostText);

// The Host header's value: the host, with ":port" unless the port is the
// scheme's own.
std::string HostHeaderValue(const HostPort& target, bool https);

// The HTTP/1.0 GET request for `path`, with a Host header after the request line.
std::string HttpRequest(std::string_view path, std::string_view hostHeader);

} // namespace corvane
