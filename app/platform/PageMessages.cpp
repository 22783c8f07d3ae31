#include "PageMessages.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace corvane {
namespace {

// Handles are never reused, so a stale handle can only miss, never hit another window.
struct WindowRegistry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, std::shared_ptr<MessageHandler>> windows;
    WindowHandle next = 1;
};

WindowRegistry& Registry()
{
    // Never destroyed: workers may still send while the process exits.
    static auto* registry = new WindowRegistry;
    return *registry;
}

std::atomic<UiThreadDispatcher*> g_dispatcher{nullptr};

std::shared_ptr<MessageHandler> Lookup(WindowHandle handle)
{
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(handle);
    return it == r.windows.end() ? nullptr : it->second;
}

// Runs on the UI thread. The window may have closed while the send waited in
// the queue, so it is looked up again here.
LRESULT Deliver(WindowHandle handle, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    auto handler = Lookup(handle);
    return handler ? (*handler)(msg, wParam, lParam) : 0;
}

} // namespace

void SetUiThreadDispatcher(UiThreadDispatcher* dispatcher) { g_dispatcher = dispatcher; }

bool OnUiThread()
{
    auto* d = g_dispatcher.load();
    return !d || d->OnUiThread();
}

void PostToUiThread(std::function<void()> fn)
{
    if (auto* d = g_dispatcher.load())
        d->Post(std::move(fn));
    else
        fn();
}

WindowHandle RegisterWindow(MessageHandler handler)
{
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    WindowHandle h = r.next++;
    r.windows.emplace(h, std::make_shared<MessageHandler>(std::move(handler)));
    return h;
}

void UnregisterWindow(WindowHandle handle)
{
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.windows.erase(handle);
}

bool IsWindow(WindowHandle handle) { return handle != 0 && Lookup(handle) != nullptr; }

LRESULT SendPageMessage(WindowHandle handle, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(handle))
        return 0;
    auto* d = g_dispatcher.load();
    if (!d || d->OnUiThread())
        return Deliver(handle, msg, wParam, lParam);
    LRESULT result = 0;
    d->RunAndWait([&] { result = Deliver(handle, msg, wParam, lParam); });
    return result;
}

void SetWindowText(WindowHandle handle, std::string_view text)
{
    std::string copy(text);
    SendPageMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

} // namespace corvane
