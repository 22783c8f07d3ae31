#include "SnmpRequest.h"

#include <chrono>

namespace corvane {
namespace {

constexpr uint8_t kTagInteger = 0x02;
constexpr uint8_t kTagOctetString = 0x04;
constexpr uint8_t kTagNull = 0x05;
constexpr uint8_t kTagObjectId = 0x06;
constexpr uint8_t kTagSequence = 0x30;
constexpr uint8_t kTagGetRequest = 0xA0;
constexpr uint8_t kTagGetNextRequest = 0xA1;

void PutLength(SnmpDatagram& out, size_t length)
{
    if (length < 0x80) {
        out.push_back(uint8_t(length));
        return;
    }
    uint8_t bytes[sizeof(size_t)];
    int count = 0;
    for (size_t rest = length; rest != 0; rest >>= 8)
        bytes[count++] = uint8_t(rest & 0xFF);
    out.push_back(uint8_t(0x80 | count));
    while (count > 0)
        out.push_back(bytes[--count]);
}

void PutElement(SnmpDatagram& out, uint8_t tag, const SnmpDatagram& content)
{
    out.push_back(tag);
    PutLength(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
}

void PutBinding(SnmpDatagram& bindings, const std::vector<uint8_t>& objectId)
{
    SnmpDatagram binding;
    PutElement(binding, kTagObjectId, objectId);
    binding.push_back(kTagNull);
    binding.push_back(0);
    PutElement(bindings, kTagSequence, binding);
}

void PutBase128(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(uint8_t(groups[--count] | 0x80));
    out.push_back(groups[0]);
}


// The message around a PDU's bindings: version 0, the community, the PDU
// with request ID, error status 0 and error index 0.
int WrapBindings(SnmpDatagram& out, const SnmpDatagram& bindings, std::string_view community, uint8_t pduTag,
                 uint8_t requestId)
{
    SnmpDatagram pdu{kTagInteger, 1, requestId, kTagInteger, 1, 0, kTagInteger, 1, 0};
    PutElement(pdu, kTagSequence, bindings);

    SnmpDatagram message{kTagInteger, 1, 0};
    PutElement(message, kTagOctetString, SnmpDatagram(community.begin(), community.end()));
    PutElement(message, pduTag, pdu);

    out.clear();
    PutElement(out, kTagSequence, message);
    return int(out.size());
}

std::vector<uint8_t> SystemObject(uint8_t x)
{
    return {0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, x};
}

} // namespace

uint32_t LeadingNumber(std::string_view component)
{
    uint32_t value = 0;
    for (char c : component) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + uint32_t(c - '0');
    }
    return value;
}

uint8_t SnmpRequestId()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return uint8_t(ms.count() & 0xFF);
}

std::vector<uint8_t> EncodeObjectId(std::string_view text)
{
    std::vector<uint8_t> encoded;
    const size_t firstDot = text.find('.');
    if (firstDot == std::string_view::npos || firstDot == 0)
        return encoded;
    const uint32_t first = LeadingNumber(text.substr(0, firstDot));
    if (first == 0)
        return encoded;

    std::vector<uint32_t> numbers{first};
    size_t pos = firstDot + 1;
    while (pos < text.size()) {
        const size_t dot = std::min(text.find('.', pos), text.size());
        if (dot == pos)
            break;   // two dots in a row end the identifier
        numbers.push_back(LeadingNumber(text.substr(pos, dot - pos)));
        pos = dot + 1;
    }
    PutBase128(encoded, numbers[0] * 40 + (numbers.size() > 1 ? numbers[1] : 0));
    for (size_t i = 2; i < numbers.size(); ++i)
        PutBase128(encoded, numbers[i]);
    return encoded;
}

int BuildSnmpRequest(SnmpDatagram& out, std::string_view what, std::string_view community, bool getNext,
                     uint8_t requestId)
{
    const bool sysInfo = what == kSnmpSysInfo;
    SnmpDatagram bindings;
    if (sysInfo) {
        for (uint8_t x : {5, 1, 3, 4, 6, 2})
            PutBinding(bindings, SystemObject(x));
    } else {
        const std::vector<uint8_t> objectId = EncodeObjectId(what);
        if (objectId.empty()) {
            out.clear();
            return -1;
        }
        PutBinding(bindings, objectId);
    }
    const uint8_t pduTag = sysInfo || getNext ? kTagGetNextRequest : kTagGetRequest;
    return WrapBindings(out, bindings, community, pduTag, requestId);
}

int BuildSysNameProbe(SnmpDatagram& out, std::string_view community, uint8_t requestId)
{
    SnmpDatagram bindings;
    PutBinding(bindings, SystemObject(5));
    return WrapBindings(out, bindings, community, kTagGetNextRequest, requestId);
}

} // namespace corvane
