#pragma once
// Synchronous page messages between workers and pages. A page (or any window:
// a status line, an output pane) registers a handler and gets an integer
// handle. A send from a worker runs the handler on the UI thread and waits for
// it; a send on the UI thread runs it directly; a send to a handle that is gone
// (page closed) is dropped and returns 0. Output appended before a send is
// already in its pane's buffer when the handler runs (Output.h), so text and
// messages reach the page in the order the worker produced them.
#include <cstdint>
#include <functional>
#include <span>
#include <initializer_list>
#include <string_view>

namespace corvane {

using WindowHandle = int;   // 0 = none
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr unsigned WM_SETTEXT = 0x000C;          // lParam: const char* (nul-terminated)
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_TOOL_STATE = WM_USER + 10;
constexpr unsigned WM_TOOL_JOB = WM_USER + 1000;   // wParam 0 = started, 255 = ended
constexpr unsigned WM_TOOL_STEP = WM_USER + 1001;
constexpr unsigned WM_TOOL_RESULT = WM_USER + 1002;

using MessageHandler = std::function<LRESULT(unsigned msg, WPARAM wParam, LPARAM lParam)>;

// How sends reach the UI thread. The GUI installs a Qt one; without it every
// send runs inline on the caller's thread (engine tests).
class UiThreadDispatcher {
public:
    virtual ~UiThreadDispatcher() = default;
    virtual bool OnUiThread() const = 0;
    // Runs fn on the UI thread and returns when it has run.
    virtual void RunAndWait(const std::function<void()>& fn) = 0;
    // Queues fn to run on the UI thread later.
    virtual void Post(std::function<void()> fn) = 0;
};
// Installs (or with nullptr removes) the dispatcher; the caller keeps ownership.
void SetUiThreadDispatcher(UiThreadDispatcher* dispatcher);
bool OnUiThread();
void PostToUiThread(std::function<void()> fn);

WindowHandle RegisterWindow(MessageHandler handler);
void UnregisterWindow(WindowHandle handle);   // call on the UI thread
bool IsWindow(WindowHandle handle);

LRESULT SendPageMessage(WindowHandle handle, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Sends each message in turn, as that many SendPageMessage calls would, in
// one hand-over to the UI thread: for a worker that always sends them together.
struct PageMessage {
    unsigned msg;
    WPARAM wParam;
    LPARAM lParam;
};
void SendPageMessages(WindowHandle handle, std::span<const PageMessage> messages);
inline void SendPageMessages(WindowHandle handle, std::initializer_list<PageMessage> messages)
{
    SendPageMessages(handle, std::span<const PageMessage>(messages.begin(), messages.size()));
}

// WM_SETTEXT with the text; used for one-line status controls.
void SetWindowText(WindowHandle handle, std::string_view text);

} // namespace corvane
