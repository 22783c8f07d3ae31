#pragma once
// What WinNet asks of Samba's client libraries. They bring about a hundred
// shared libraries that take some 45 ms to load and start, so they live in a
// library of their own (libcorvane-samba.so, beside the program), loaded the
// first time WinNet needs them: no other page, and no --print run of one,
// pays for them. The interface passes only our own types.
#include <string>
#include "ServerInfo.h"
#include "SmbSession.h"

namespace corvane {

class SambaClient {
public:
    // A guest libsmbclient context, or null.
    virtual _SMBCCTX* NewContext(SmbProtocols protocols) = 0;
    virtual void FreeContext(_SMBCCTX* ctx) = 0;
    virtual SmbListing List(_SMBCCTX* ctx, const std::string& url) = 0;
    // NetServerGetInfo level 101 as a guest.
    virtual ServerInfo QueryServerInfo(const std::string& server) = 0;

protected:
    ~SambaClient() = default;
};

constexpr const char* kSambaLibraryName = "libcorvane-samba.so";
// extern "C" SambaClient* CorvaneSambaClient(): the library's one export.
constexpr const char* kSambaEntryName = "CorvaneSambaClient";

enum class SambaLoad { Loaded, LibraryFailed, RoutineMissing };

// Loads the library beside the program the first time (it stays loaded:
// Samba's libraries keep threads and handlers of their own); every later
// call gives what the first one found.
SambaLoad LoadSamba(SambaClient** client);
// The line that says why the library is missing ("LoadLibrary failed." or
// "Failed to locate routine.").
const char* SambaLoadFailure(SambaLoad load);

} // namespace corvane
