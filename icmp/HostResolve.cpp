#include "HostResolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <string>
#include "platform/HostLookup.h"
#include "platform/Output.h"

namespace corvane {

LookupOutcome LookupIPv4(std::string_view host, in_addr& out)
{
    std::string name(host);
    if (IsDottedAddress(name) && inet_pton(AF_INET, name.c_str(), &out) == 1)
        return LookupOutcome::Ok;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;
    addrinfo* list = nullptr;
    int rc = getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (rc == EAI_NODATA || rc == EAI_ADDRFAMILY)
        return LookupOutcome::NoAddress;
    if (rc != 0)
        return LookupOutcome::Failed;
    LookupOutcome outcome = LookupOutcome::NoAddress;
    if (list && list->ai_addr && list->ai_addrlen >= sizeof(sockaddr_in)) {
        out = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr;
        bool usable = out.s_addr != INADDR_ANY && out.s_addr != INADDR_NONE;
        outcome = usable ? LookupOutcome::Ok : LookupOutcome::NotUsable;
    }
    freeaddrinfo(list);
    return outcome;
}

std::string CutAtReturn(std::string text)
{
    auto cr = text.find('\r');
    if (cr != std::string::npos)
        text.resize(cr);
    return text;
}

} // namespace corvane

namespace corvane {

std::string ReverseName(in_addr address)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = address;
    char name[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&sa), sizeof sa, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
        return {};
    return EscapeProtocolText(name);   // the name is what a PTR record said
}

} // namespace corvane
