#pragma once
// One Finger or Whois query, the machinery both share: resolve the host
// (a dotted address must have a reverse name), connect, send one request
// line, and show the reply as it arrives until the server closes. Every step
// runs on the job's worker and ends within a second of a Stop.
#include <cstddef>
#include <cstdint>
#include <string>
#include "JobStop.h"
#include "TextJob.h"

namespace corvane {

struct TextQuery {
    WindowHandle output = 0;
    std::string host;          // name or dotted address
    uint16_t port = 0;
    std::string request;       // sent as it is, in one send
    size_t firstRead = 0;      // size of the first read after sending
    size_t laterRead = 0;      // size of each later read
    std::string nameFailure;   // appended when the host name does not resolve
    JobStop stop;
};

// Runs the query on the calling thread and appends everything it shows,
// ending with "\r\n**complete**\r\n" or "\r\n**cancelled**\r\n".
TextJobResult RunTextQuery(const TextQuery& query);

} // namespace corvane
