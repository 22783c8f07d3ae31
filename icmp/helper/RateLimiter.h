#pragma once
// A token bucket: bursts up to `burst` probes, then `perSecond` on average.
#include <algorithm>
#include <chrono>

namespace corvane::helper {

class RateLimiter final {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : m_rate(perSecond), m_burst(burst), m_tokens(burst) {}

    // How long to wait at `now` before the next probe may go; zero when it may go now.
    Clock::duration Wait(Clock::time_point now)
    {
        Refill(now);
        if (m_tokens >= 1.0)
            return Clock::duration::zero();
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((1.0 - m_tokens) / m_rate));
    }

    // Spends one token (after Wait said zero).
    void Take(Clock::time_point now)
    {
        Refill(now);
        m_tokens = std::max(m_tokens - 1.0, 0.0);
    }

private:
    void Refill(Clock::time_point now)
    {
        if (m_started) {
            const double seconds = std::chrono::duration<double>(now - m_last).count();
            m_tokens = std::min(m_burst, m_tokens + std::max(seconds, 0.0) * m_rate);
        }
        m_started = true;
        m_last = now;
    }

    double m_rate;
    double m_burst;
    double m_tokens;
    bool m_started = false;
    Clock::time_point m_last{};
};

} // namespace corvane::helper
