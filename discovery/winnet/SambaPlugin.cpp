// libcorvane-samba.so: the calls into libsmbclient and libnetapi, and nothing
// of the program's own state; the program loads it when WinNet needs it.
#include <cerrno>
#include <cstdint>
#include <libsmbclient.h>
#include <netapi.h>
#include "SambaClient.h"
#include "platform/TextDecoding.h"

namespace corvane {
namespace {

constexpr uint32_t kInfoLevel = 101;
constexpr size_t kNameBytes = 32;
constexpr size_t kCommentBytes = 128;

// A guest: an empty user name and password, never a prompt.
void GuestLogon(SMBCCTX*, const char*, const char*, char*, int, char* user, int userLen, char* password,
                int passwordLen)
{
    if (userLen > 0)
        user[0] = '\0';
    if (passwordLen > 0)
        password[0] = '\0';
}

// At most `bytes` bytes of `text`, never cutting a UTF-8 sequence.
std::string Clipped(const char* text, size_t bytes) { return std::string(CutAtCharacter(text, bytes)); }

class Client final : public SambaClient {
public:
    SMBCCTX* NewContext(SmbProtocols protocols) override
    {
        SMBCCTX* ctx = smbc_new_context();
        if (!ctx)
            return nullptr;
        smbc_setFunctionAuthDataWithContext(ctx, GuestLogon);
        smbc_setOptionDebugToStderr(ctx, 1);   // never into standard output
        smbc_setOptionNoAutoAnonymousLogin(ctx, 0);
        smbc_setOptionUseKerberos(ctx, 0);
        if (!smbc_init_context(ctx)) {
            smbc_free_context(ctx, 1);
            return nullptr;
        }
        if (protocols == SmbProtocols::Nt1Only)
            smbc_setOptionProtocols(ctx, "NT1", "NT1");
        return ctx;
    }

    void FreeContext(SMBCCTX* ctx) override { smbc_free_context(ctx, 1); }

    SmbListing List(SMBCCTX* ctx, const std::string& url) override
    {
        SmbListing listing;
        errno = 0;
        SMBCFILE* dir = smbc_getFunctionOpendir(ctx)(ctx, url.c_str());
        if (!dir) {
            listing.openError = errno ? errno : EIO;
            return listing;
        }
        listing.opened = true;
        for (;;) {
            errno = 0;
            const smbc_dirent* entry = smbc_getFunctionReaddir(ctx)(ctx, dir);
            if (!entry) {
                listing.readError = errno;
                break;
            }
            listing.entries.push_back({entry->smbc_type, entry->name, entry->comment ? entry->comment : ""});
        }
        if (smbc_getFunctionClosedir(ctx)(ctx, dir) < 0)
            listing.closeError = errno ? errno : EIO;
        return listing;
    }

    // A guest (empty user name and password): without them libnetapi would
    // ask for a password on the terminal.
    ServerInfo QueryServerInfo(const std::string& server) override
    {
        ServerInfo info;
        libnetapi_ctx* ctx = nullptr;
        info.status = libnetapi_init(&ctx);
        if (info.status != 0)
            return info;
        libnetapi_set_username(ctx, "");
        libnetapi_set_password(ctx, "");
        uint8_t* buffer = nullptr;
        info.status = NetServerGetInfo(server.c_str(), kInfoLevel, &buffer);
        if (info.status == 0 && buffer) {
            const auto* si = reinterpret_cast<const SERVER_INFO_101*>(buffer);
            info.hasName = si->sv101_name != nullptr;
            if (info.hasName)
                info.name = Clipped(si->sv101_name, kNameBytes);
            info.versionMajor = si->sv101_version_major;
            info.versionMinor = si->sv101_version_minor;
            info.type = si->sv101_type;
            info.hasComment = si->sv101_comment != nullptr;
            if (info.hasComment)
                info.comment = Clipped(si->sv101_comment, kCommentBytes);
        }
        if (buffer)
            NetApiBufferFree(buffer);
        libnetapi_free(ctx);
        return info;
    }
};

} // namespace
} // namespace corvane

extern "C" __attribute__((visibility("default"))) corvane::SambaClient* CorvaneSambaClient()
{
    static corvane::Client client;
    return &client;
}
