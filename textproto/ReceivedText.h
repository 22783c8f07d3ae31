#pragma once
// Received protocol bytes as the text panes show them: each read is taken as
// text up to its first NUL, and every CR LF, lone CR and lone LF becomes
// CR LF. A CR that ends one read is held back until the next read shows
// whether an LF follows, so a CR LF split between two reads stays one line end.
// Controls other than tabs and line ends are shown escaped (EscapeProtocolText).
#include <string>
#include <string_view>

namespace corvane {

class ReceivedTextShaper final {
public:
    // The text of one read, ready for AppendOutput.
    std::string Shape(std::string_view chunk);
    // What is held back, at the end of the connection.
    std::string Finish();

private:
    bool m_pendingCr = false;
    std::string m_carry;   // a UTF-8 character cut between two reads
};

} // namespace corvane
