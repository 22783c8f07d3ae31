#include "TlsChannel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <csignal>
#include <ctime>
#include "StoppableWaits.h"
#include "platform/HostLookup.h"

namespace corvane {
namespace {

std::string OpenSslReason()
{
    const unsigned long code = ERR_peek_last_error();
    if (code == 0)
        return {};
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : "error " + std::to_string(code);
}

bool BrokenPipePending()
{
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

// OpenSSL writes to the socket with write(), which raises SIGPIPE when Stop
// has shut the socket down or the server has gone: that would end the whole
// program. While `call` runs, the signal is held on this thread and one it
// raised is taken back, as MSG_NOSIGNAL does for our own sends.
template <typename Call> int WithoutBrokenPipeSignal(Call call)
{
    sigset_t pipe, before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const bool wasPending = BrokenPipePending();
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const int result = call();
    const int callErrno = errno;   // read after the call, by the failure text
    if (!wasPending && BrokenPipePending()) {
        const timespec now{0, 0};
        (void)sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = callErrno;
    return result;
}

} // namespace

TlsChannel::TlsChannel()
{
    m_ctx = SSL_CTX_new(TLS_client_method());
    if (!m_ctx)
        return;
    SSL_CTX_set_default_verify_paths(m_ctx);
    // The check's outcome is read after the handshake and reported; an
    // untrusted certificate still lets the page show what the server sends.
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_NONE, nullptr);
    // HTTP/1.0 ends with the server closing: a close without TLS's own
    // closing message is the end of the page, not an error.
    SSL_CTX_set_options(m_ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
}

TlsChannel::~TlsChannel()
{
    SSL_free(m_ssl);
    SSL_CTX_free(m_ctx);
}

bool TlsChannel::Handshake(SOCKET s, const std::string& host, int ms, const JobStop& stop)
{
    ERR_clear_error();
    m_sock = s;
    m_ssl = m_ctx ? SSL_new(m_ctx) : nullptr;
    if (!m_ssl || SSL_set_fd(m_ssl, s) != 1) {
        m_failure = "cannot set up TLS (" + OpenSslReason() + ")";
        SetLastSocketError(kTlsFailed);
        return false;
    }
    if (IsDottedAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), host.c_str());
    } else {
        SSL_set_tlsext_host_name(m_ssl, host.c_str());
        SSL_set1_host(m_ssl, host.c_str());
    }
    // The whole handshake gets one wait, so a server that trickles it cannot
    // keep the page waiting step after step.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        ERR_clear_error();
        const int r = WithoutBrokenPipeSignal([this] { return SSL_connect(m_ssl); });
        if (r == 1)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!WaitAsAsked(r, int(std::max<long long>(left.count(), 0)), stop)) {
            if (m_failure.empty())
                m_failure = LastSocketError() == kTimedOut ? "no answer within " + std::to_string(ms) + " ms"
                                                           : "socket error " + std::to_string(LastSocketError());
            return false;
        }
    }
    const long verified = SSL_get_verify_result(m_ssl);
    X509* cert = SSL_get0_peer_certificate(m_ssl);
    if (!cert)
        m_verifyProblem = "the server sent no certificate";
    else if (verified != X509_V_OK)
        m_verifyProblem = X509_verify_cert_error_string(verified);
    return true;
}

int TlsChannel::Recv(void* buf, size_t size, int ms, const JobStop& stop)
{
    for (;;) {
        if (stop.Requested()) {
            SetLastSocketError(kTimedOut);
            return SOCKET_ERROR;
        }
        ERR_clear_error();
        // A read may answer the server.
        const int n = WithoutBrokenPipeSignal([&] { return SSL_read(m_ssl, buf, int(size)); });
        if (n > 0)
            return n;
        if (SSL_get_error(m_ssl, n) == SSL_ERROR_ZERO_RETURN)
            return 0;
        if (!WaitAsAsked(n, ms, stop))
            return SOCKET_ERROR;
    }
}

bool TlsChannel::Send(const void* data, size_t length, int ms, const JobStop& stop)
{
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        ERR_clear_error();
        const int n = WithoutBrokenPipeSignal([&] { return SSL_write(m_ssl, bytes, int(length)); });
        if (n > 0) {
            bytes += n;
            length -= size_t(n);
        } else if (!WaitAsAsked(n, ms, stop)) {
            return false;
        }
    }
    return true;
}

bool TlsChannel::WaitAsAsked(int result, int ms, const JobStop& stop)
{
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ: return WaitReadyUnlessStopped(m_sock, false, ms, stop);
    case SSL_ERROR_WANT_WRITE: return WaitReadyUnlessStopped(m_sock, true, ms, stop);
    default: NoteFailure(result); return false;
    }
}

void TlsChannel::NoteFailure(int result)
{
    const int error = SSL_get_error(m_ssl, result);
    const int savedErrno = errno;
    std::string reason = OpenSslReason();
    if (reason.empty() && error == SSL_ERROR_SYSCALL)
        reason = savedErrno ? std::strerror(savedErrno) : "the server closed the connection";
    if (reason.empty())
        reason = "TLS error " + std::to_string(error);
    m_failure = reason;
    SetLastSocketError(error == SSL_ERROR_SYSCALL && savedErrno ? SocketErrorFromErrno(savedErrno) : kTlsFailed);
}

} // namespace corvane
