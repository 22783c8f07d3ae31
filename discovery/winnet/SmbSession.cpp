#include "SmbSession.h"

#include <cerrno>
#include "SambaCalls.h"
#include "SambaClient.h"

namespace corvane {

SmbSession::SmbSession(SmbProtocols protocols)
{
    if (LoadSamba(&m_client) == SambaLoad::Loaded)
        m_ctx = m_client->NewContext(protocols);
}

SmbSession::~SmbSession()
{
    if (!m_ctx)
        return;
    SambaLocked locked;
    m_client->FreeContext(m_ctx);
}

SmbListing SmbSession::List(const std::string& url)
{
    if (!m_ctx) {
        SmbListing listing;
        listing.openError = ENOMEM;
        return listing;
    }
    return m_client->List(m_ctx, url);
}

std::string SmbUrlPart(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string part;
    for (const unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            part += char(c);
        } else {
            part += '%';
            part += kHex[c >> 4];
            part += kHex[c & 15];
        }
    }
    return part;
}

} // namespace corvane
