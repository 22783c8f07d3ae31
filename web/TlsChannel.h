#pragma once
// TLS over a connected socket through OpenSSL, for "https://" addresses. The
// server's certificate is checked against the system's authorities (OpenSSL's
// default paths, which SSL_CERT_FILE and SSL_CERT_DIR may point elsewhere)
// and against the host name or address. A certificate that fails the check
// does not end the fetch: the page is a diagnostic tool and shows what the
// server sent, after one line that says why the certificate was not trusted.
// Every wait is cut into slices with a look at the job's stop between them.
#include <cstddef>
#include <memory>
#include <string>
#include "JobStop.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace corvane {

// The last socket error of a TLS failure that is not a socket's own.
constexpr int kTlsFailed = 10054;   // what a reset connection would show

class TlsChannel final {
public:
    TlsChannel();
    ~TlsChannel();
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // Runs the handshake on the connected non-blocking socket `s`, naming
    // `host` to the server (SNI, names only) and checking the certificate
    // for it. False with Failure() set when no secure channel came up
    // (stopped or timed out: 10004 as the last socket error).
    bool Handshake(SOCKET s, const std::string& host, int ms, const JobStop& stop);
    const std::string& Failure() const { return m_failure; }
    // Why the certificate is not trusted; empty when it checked out.
    const std::string& VerifyProblem() const { return m_verifyProblem; }

    // As RecvUnlessStopped: bytes read, 0 when the server closed, or -1.
    int Recv(void* buf, size_t size, int ms, const JobStop& stop);
    // Sends all of `length`; false when that failed (last socket error set).
    bool Send(const void* data, size_t length, int ms, const JobStop& stop);

private:
    // After an operation asked to wait: waits as it asks. False on failure.
    bool WaitAsAsked(int result, int ms, const JobStop& stop);
    void NoteFailure(int result);

    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
    SOCKET m_sock = INVALID_SOCKET;
    std::string m_failure;
    std::string m_verifyProblem;
};

} // namespace corvane
