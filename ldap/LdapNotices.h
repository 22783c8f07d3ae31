#pragma once
// What the LDAP connection tells its page, by synchronous page messages:
// - WM_LDAP_RESULT (code, 0) after every received message, with the code
//   its processing gave (0 all well, else an LDAP result code);
// - WM_TOOL_STEP (entry count, (code == 0) << 16 | operation) right after;
// - WM_TOOL_JOB (0, success << 16 | step) at the end of each operation,
//   step 1 bind, 2 search, 3 unbind.
#include "platform/PageMessages.h"

namespace corvane {

constexpr unsigned WM_LDAP_RESULT = WM_USER + 1031;
constexpr LPARAM kLdapStepBind = 1;
constexpr LPARAM kLdapStepSearch = 2;
constexpr LPARAM kLdapStepUnbind = 3;

constexpr LPARAM StepValue(bool success, int operation)
{
    return LPARAM(success ? 1 : 0) << 16 | LPARAM(operation & 0xFFFF);
}
constexpr int StepOperation(LPARAM value) { return int(value & 0xFFFF); }
constexpr bool StepSucceeded(LPARAM value) { return (value >> 16 & 1) != 0; }

} // namespace corvane
