#pragma once
// One libsmbclient context, logged on as a guest (no user, no password; it
// never asks). Workgroup and server browsing speak SMB1 only (the browse
// service is SMB1's); share listing lets client and server agree on any
// protocol. Make, use and drop it only inside RunSambaCall (SambaCalls.h),
// except that the last reference may go anywhere outside a call.
#include <string>
#include <string_view>
#include <vector>

struct _SMBCCTX;

namespace corvane {

class SambaClient;

enum class SmbProtocols { Any, Nt1Only };

struct SmbEntry {
    unsigned type = 0;   // SMBC_WORKGROUP, SMBC_SERVER, SMBC_FILE_SHARE, …
    std::string name;    // as the network gave it
    std::string comment;
};

struct SmbListing {
    bool opened = false;
    int openError = 0;    // errno when the listing could not be opened
    int readError = 0;    // errno when reading the entries failed
    int closeError = 0;   // errno when closing failed
    std::vector<SmbEntry> entries;
};

class SmbSession final {
public:
    explicit SmbSession(SmbProtocols protocols);
    ~SmbSession();   // takes the Samba lock
    SmbSession(const SmbSession&) = delete;
    SmbSession& operator=(const SmbSession&) = delete;

    bool Ready() const { return m_ctx != nullptr; }
    // Every entry of the container `url` (smb://, smb://WORKGROUP/, smb://SERVER/).
    SmbListing List(const std::string& url);

private:
    SambaClient* m_client = nullptr;
    _SMBCCTX* m_ctx = nullptr;
};

// A name from the network as one percent-encoded part of an smb:// address,
// so that no character of it ("/", "@", ":", "?") can change what the
// address names.
std::string SmbUrlPart(std::string_view name);

} // namespace corvane
