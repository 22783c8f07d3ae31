#include "SmbSession.h"

#include <cerrno>
#include <libsmbclient.h>
#include "SambaCalls.h"

namespace corvane {
namespace {

// A guest: an empty user name and password, never a prompt.
void GuestLogon(SMBCCTX*, const char*, const char*, char*, int, char* user, int userLen, char* password,
                int passwordLen)
{
    if (userLen > 0)
        user[0] = '\0';
    if (passwordLen > 0)
        password[0] = '\0';
}

} // namespace

SmbSession::SmbSession(SmbProtocols protocols)
{
    SMBCCTX* ctx = smbc_new_context();
    if (!ctx)
        return;
    smbc_setFunctionAuthDataWithContext(ctx, GuestLogon);
    smbc_setOptionDebugToStderr(ctx, 1);   // never into standard output
    smbc_setOptionNoAutoAnonymousLogin(ctx, 0);
    smbc_setOptionUseKerberos(ctx, 0);
    if (!smbc_init_context(ctx)) {
        smbc_free_context(ctx, 1);
        return;
    }
    if (protocols == SmbProtocols::Nt1Only)
        smbc_setOptionProtocols(ctx, "NT1", "NT1");
    m_ctx = ctx;
}

SmbSession::~SmbSession()
{
    if (!m_ctx)
        return;
    SambaLocked locked;
    smbc_free_context(m_ctx, 1);
}

SmbListing SmbSession::List(const std::string& url)
{
    SmbListing listing;
    if (!m_ctx) {
        listing.openError = ENOMEM;
        return listing;
    }
    errno = 0;
    SMBCFILE* dir = smbc_getFunctionOpendir(m_ctx)(m_ctx, url.c_str());
    if (!dir) {
        listing.openError = errno ? errno : EIO;
        return listing;
    }
    listing.opened = true;
    for (;;) {
        errno = 0;
        const smbc_dirent* entry = smbc_getFunctionReaddir(m_ctx)(m_ctx, dir);
        if (!entry) {
            listing.readError = errno;
            break;
        }
        listing.entries.push_back({entry->smbc_type, entry->name, entry->comment ? entry->comment : ""});
    }
    if (smbc_getFunctionClosedir(m_ctx)(m_ctx, dir) < 0)
        listing.closeError = errno ? errno : EIO;
    return listing;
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
