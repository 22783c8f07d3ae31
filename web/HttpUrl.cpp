#include "HttpUrl.h"

#include <strings.h>

namespace corvane {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

size_t HostStart(std::string_view url)
{
    if (StartsWithIgnoringCase(url, "http://"))
        return 7;
    const size_t slashes = url.find("//");
    return slashes == std::string_view::npos ? 0 : slashes + 2;
}

} // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url)
{
    url = url.substr(0, kUrlMax);
    const size_t start = HostStart(url);
    const size_t slash = url.find('/', start);
    if (slash == std::string_view::npos)
        return std::nullopt;
    HttpUrl parsed;
    parsed.hostText = std::string(url.substr(start, std::min(slash - start, kHostTextMax)));
    parsed.path = std::string(url.substr(slash));
    parsed.https = StartsWithIgnoringCase(url, "https://");
    if (parsed.https)
        parsed.hostText += ":443";
    return parsed;
}

HostPort SplitHostPort(std::string_view hostText)
{
    HostPort target;
    const size_t colon = hostText.find(':');
    target.host = std::string(hostText.substr(0, colon));
    if (colon == std::string_view::npos)
        return target;
    unsigned long port = 0;
    for (size_t i = colon + 1; i < hostText.size() && hostText[i] >= '0' && hostText[i] <= '9'; ++i) {
        port = port * 10 + unsigned(hostText[i] - '0');
        if (port > 65535)
            return target;   // no port has that number
    }
    if (port != 0)
        target.port = static_cast<uint16_t>(port);
    return target;
}

std::string HostHeaderValue(const HostPort& target, bool https)
{
    const uint16_t schemePort = https ? kHttpsPort : kHttpPort;
    return target.port == schemePort ? target.host : target.host + ":" + std::to_string(target.port);
}

std::string HttpRequest(std::string_view path, std::string_view hostHeader)
{
    std::string request = "GET ";
    request.append(path);
    request += " HTTP/1.0\r\nHost: ";
    request.append(hostHeader);
    request += "\r\nAccept: */*\r\nUser-Agent: Halvorn_Vigilo/3.6\r\n\r\n";
    return request;
}

} // namespace corvane
