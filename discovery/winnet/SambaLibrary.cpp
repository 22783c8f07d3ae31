#include "SambaClient.h"

#include <dlfcn.h>
#include "platform/ProgramFolder.h"

namespace corvane {
namespace {

struct Loaded {
    SambaLoad load = SambaLoad::LibraryFailed;
    SambaClient* client = nullptr;
};

Loaded Load()
{
    const std::string path = ProgramFolder() + "/" + kSambaLibraryName;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {};
    using Entry = SambaClient* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kSambaEntryName));
    SambaClient* client = entry ? entry() : nullptr;
    if (!client)
        return {SambaLoad::RoutineMissing, nullptr};
    return {SambaLoad::Loaded, client};
}

} // namespace

SambaLoad LoadSamba(SambaClient** client)
{
    static const Loaded loaded = Load();   // once, whichever thread comes first
    *client = loaded.client;
    return loaded.load;
}

const char* SambaLoadFailure(SambaLoad load)
{
    return load == SambaLoad::RoutineMissing ? "Failed to locate routine." : "LoadLibrary failed.";
}

} // namespace corvane
