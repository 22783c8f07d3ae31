#pragma once
// The helper's privilege: CAP_NET_RAW, in the permitted set from the file's
// capability (or all of root's), raised only while the raw sockets open.

namespace corvane::helper {

struct RawSockets {
    int icmp = -1;        // SOCK_RAW, IPPROTO_ICMP: sends with the kernel's IP header, reads answers
    int raw = -1;         // SOCK_RAW, IPPROTO_RAW: sends with our own IP header
    int icmpError = 0;    // errno when a socket could not be opened
    int rawError = 0;
};

// Opens both sockets with CAP_NET_RAW effective for just that long.
RawSockets OpenRawSockets();

// Gives up every capability (permitted, effective, inheritable, ambient and,
// where allowed, the bounding set) and sets no_new_privs, so nothing can be
// regained, not even by running another program. False if any remains.
bool DropAllPrivileges();

} // namespace corvane::helper
