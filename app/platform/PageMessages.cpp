#include "PageMessages.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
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

// Senders hold this shared while they use the dispatcher; removing it waits
// for them, so a dispatcher is never used after it is gone.
std::shared_mutex g_dispatcherLock;
UiThreadDispatcher* g_dispatcher = nullptr;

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

void SetUiThreadDispatcher(UiThreadDispatcher* dispatcher)
{
    std::unique_lock lock(g_dispatcherLock);
    g_dispatcher = dispatcher;
}

bool OnUiThread()
{
    std::shared_lock lock(g_dispatcherLock);
    return !g_dispatcher || g_dispatcher->OnUiThread();
}

void PostToUiThread(std::function<void()> fn)
{
    std::shared_lock lock(g_dispatcherLock);
    if (g_dispatcher) {
        g_dispatcher->Post(std::move(fn));
        return;
    }
    lock.unlock();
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

namespace {

// Runs `deliver` on the UI thread and waits for it; inline when already there.
void OnUiThreadAndWait(const std::function<void()>& deliver)
{
    std::shared_lock lock(g_dispatcherLock);
    if (!g_dispatcher || g_dispatcher->OnUiThread()) {
        lock.unlock();   // the handler may send again, or replace the dispatcher
        deliver();
        return;
    }
    g_dispatcher->RunAndWait(deliver);
}

} // namespace

LRESULT SendPageMessage(WindowHandle handle, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(handle))
        return 0;
    LRESULT result = 0;
    OnUiThreadAndWait([&] { result = Deliver(handle, msg, wParam, lParam); });
    return result;
}

void SendPageMessages(WindowHandle handle, std::span<const PageMessage> messages)
{
    if (!IsWindow(handle))
        return;
    OnUiThreadAndWait([&] {
        for (const PageMessage& m : messages)
            Deliver(handle, m.msg, m.wParam, m.lParam);   // looked up each time: a handler may close it
    });
}

void SetWindowText(WindowHandle handle, std::string_view text)
{
    std::string copy(text);
    SendPageMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

} // namespace corvane
