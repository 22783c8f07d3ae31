#include "TextDecoding.h"

namespace corvane {
namespace {

// What a lead byte asks of the bytes after it. The first continuation byte
// has a narrower range for some leads: that is what rules out overlong
// forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
struct SequenceShape {
    size_t continuations = 0;   // 0: not a lead byte of a multi-byte sequence
    char32_t bits = 0;
    uint8_t firstLow = 0x80;
    uint8_t firstHigh = 0xBF;
};

SequenceShape ShapeOf(uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, char32_t(lead & 0x1F)};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {2, char32_t(lead & 0x0F), uint8_t(lead == 0xE0 ? 0xA0 : 0x80), uint8_t(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {3, char32_t(lead & 0x07), uint8_t(lead == 0xF0 ? 0x90 : 0x80), uint8_t(lead == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

bool FitsContinuation(const SequenceShape& shape, size_t index, uint8_t byte)
{
    return index == 1 ? byte >= shape.firstLow && byte <= shape.firstHigh : byte >= 0x80 && byte <= 0xBF;
}

uint8_t ByteAt(std::string_view text, size_t pos) { return static_cast<uint8_t>(text[pos]); }

// True when text[start..] is the beginning of a sequence, not the whole of it.
bool IsIncompleteSequence(std::string_view text, size_t start)
{
    const SequenceShape shape = ShapeOf(ByteAt(text, start));
    const size_t present = text.size() - start;
    if (shape.continuations == 0 || present > shape.continuations)
        return false;
    for (size_t k = 1; k < present; ++k)
        if (!FitsContinuation(shape, k, ByteAt(text, start + k)))
            return false;
    return true;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else {
        // Only Latin-1 bytes are encoded here; real sequences are copied as they are.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

TextUnit DecodeUnitAt(std::string_view text, size_t pos)
{
    const uint8_t lead = ByteAt(text, pos);
    const SequenceShape shape = ShapeOf(lead);
    const TextUnit single{lead, 1};
    if (shape.continuations == 0 || text.size() - pos <= shape.continuations)
        return single;
    char32_t cp = shape.bits;
    for (size_t k = 1; k <= shape.continuations; ++k) {
        const uint8_t b = ByteAt(text, pos + k);
        if (!FitsContinuation(shape, k, b))
            return single;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, shape.continuations + 1};
}

size_t IncompleteUtf8Tail(std::string_view text)
{
    for (size_t k = 1; k <= 3 && k <= text.size(); ++k)
        if (IsIncompleteSequence(text, text.size() - k))
            return k;
    return 0;
}

size_t CharacterBoundaryFrom(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return text.size();
    // A lead byte is never inside another sequence, so the nearest one that
    // decodes as a whole sequence reaching past `pos` is the one cut.
    for (size_t back = 1; back <= 3 && back <= pos; ++back) {
        const TextUnit unit = DecodeUnitAt(text, pos - back);
        if (unit.length > back)
            return pos - back + unit.length;
    }
    return pos;
}

std::string ToValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // ASCII stands for itself: a run of it is copied at once.
        size_t run = 0;
        while (i + run < text.size() && static_cast<unsigned char>(text[i + run]) < 0x80)
            ++run;
        if (run > 0) {
            out.append(text.substr(i, run));
            i += run;
            continue;
        }
        const TextUnit unit = DecodeUnitAt(text, i);
        if (unit.length > 1)
            out.append(text.substr(i, unit.length));
        else
            AppendUtf8(out, unit.codePoint);
        i += unit.length;
    }
    return out;
}

std::string Utf8StreamDecoder::Next(std::string_view piece)
{
    m_held.append(piece);
    const size_t keep = IncompleteUtf8Tail(m_held);
    std::string out = ToValidUtf8(std::string_view(m_held).substr(0, m_held.size() - keep));
    m_held.erase(0, m_held.size() - keep);
    return out;
}

std::string Utf8StreamDecoder::Finish()
{
    std::string out = ToValidUtf8(m_held);
    m_held.clear();
    return out;
}

} // namespace corvane
