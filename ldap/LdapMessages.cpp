#include "LdapMessages.h"

#include <array>
#include <cctype>
#include "LDAPConnection.h"

namespace corvane {
namespace {

constexpr int kBindTag = 0x60;
constexpr int kUnbindTag = 0x42;
constexpr int kSearchTag = 0x63;
constexpr int kFilterNot = 0xA2;
constexpr int kFilterEquality = 0xA3;
constexpr int kFilterSubstrings = 0xA4;
constexpr int kFilterApproximate = 0xA8;
constexpr int kSubstringInitial = 0x80;
constexpr int kSubstringAny = 0x81;
constexpr int kSubstringFinal = 0x82;
// Where the result fields of a response stand among the operation's elements.
constexpr int kResultCodeIndex = 1;
constexpr int kErrorMessageIndex = 3;
// Where an entry's texts stand: its name, each attribute's type, the values.
constexpr int kEntryNameDepth = 3;
constexpr int kAttributeTypeDepth = 5;
constexpr int kAttributeValueDepth = 6;

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

BerBytes AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

} // namespace

const std::vector<std::string>& RequestedAttributes()
{
    static const std::vector<std::string> names = {
        "display-name", "cn", "commonName", "mail", "otherMailbox", "givenName", "sn", "surname",
        "st", "c", "co", "organizationName", "o", "ou", "organizationalUnitName", "URL", "homePhone",
        "facsimileTelephoneNumber", "OfficeFax", "mobile", "OfficePager", "pager", "info", "title",
        "telephoneNumber", "l", "homePostalAddress", "postalAddress", "streetAddress", "street",
        "department", "comment", "postalCode", "physicalDeliveryOfficeName", "initials",
        "conferenceInformation", "labeledURI", "uid", "host"};
    return names;
}

FilterKind FilterKindFor(std::string_view operatorText)
{
    static constexpr std::array<std::pair<std::string_view, FilterKind>, 7> kOperators = {{
        {"contains", FilterKind::Contains},
        {"is", FilterKind::Is},
        {"is like", FilterKind::IsLike},
        {"begins with", FilterKind::BeginsWith},
        {"ends with", FilterKind::EndsWith},
        {"isn't", FilterKind::IsNot},
        {"doesn't contain", FilterKind::DoesNotContain},
    }};
    for (const auto& [text, kind] : kOperators)
        if (SameTextIgnoringCase(text, operatorText))
            return kind;
    return FilterKind::Contains;
}

bool CMsgResponse::EncodeBody()
{
    return BeginSequence(kBindTag + Operation()) && OnEnumerated(ResultCode(), false, 0, 0) &&
           OnOctetString(m_matchedDn, false, 0, 0) && OnOctetString(ErrorMessage(), false, 0, 0) &&
           EndSequence() && EndSequence();
}

bool CMsgBindRequest::EncodeBody()
{
    // Simple authentication, [0] with an empty password.
    static constexpr uint8_t kSimpleEmpty[] = {0x80, 0x00};
    return BeginSequence(kBindTag) && OnInteger(version, false, 0, 0) && OnOctetString(name, false, 0, 0) &&
           Append(kSimpleEmpty) && EndSequence() && EndSequence();
}

int CMsgBindResponse::Process(LDAPConnection& connection)
{
    connection.SetBound(ResultCode() == 0);
    return ResultCode();
}

bool CMsgBindResponse::OnOctetString(std::string_view text, bool context, int index, int depth)
{
    if (!Decoding())
        return CMsgResponse::OnOctetString(text, context, index, depth);
    if (index == kErrorMessageIndex)
        SetErrorMessage(std::string(text));
    return true;
}

bool CMsgBindResponse::OnEnumerated(int32_t value, bool context, int index, int depth)
{
    if (!Decoding())
        return CMsgResponse::OnEnumerated(value, context, index, depth);
    if (index == kResultCodeIndex)
        SetResultCode(value);
    return true;
}

bool CMsgUnbindRequest::EncodeBody() { return BeginSequence(kUnbindTag) && EndSequence() && EndSequence(); }

void CMsgSearchRequest::Set(std::string valueText, std::string attributeType, std::string_view operatorText,
                            std::string base)
{
    value = std::move(valueText);
    attribute = std::move(attributeType);
    baseObject = std::move(base);
    filter = FilterKindFor(operatorText);
    exact = filter == FilterKind::Is;
    like = filter == FilterKind::IsLike;
}

bool CMsgSearchRequest::EncodeBody()
{
    if (!BeginSequence(kSearchTag) || !OnOctetString(baseObject, false, 0, 0) ||
        !OnEnumerated(scope, false, 0, 0) || !OnEnumerated(derefAliases, false, 0, 0) ||
        !OnInteger(sizeLimit, false, 0, 0) || !OnInteger(timeLimit, false, 0, 0) ||
        !OnBoolean(typesOnly, false, 0, 0) || !EncodeFilter() || !BeginSequence(kBerSequence))
        return false;
    for (const std::string& name : RequestedAttributes())
        if (!OnOctetString(name, false, 0, 0))
            return false;
    return EndSequence() && EndSequence() && EndSequence();
}

bool CMsgSearchRequest::EncodeAttributeValue(int tag)
{
    return BeginSequence(tag) && OnOctetString(attribute, false, 0, 0) && OnOctetString(value, false, 0, 0) &&
           EndSequence();
}

bool CMsgSearchRequest::EncodeSubstring(int choice)
{
    return BeginSequence(kFilterSubstrings) && OnOctetString(attribute, false, 0, 0) &&
           BeginSequence(kBerSequence) && PutPrimitive(choice, AsBytes(value), false, 0, 0) && EndSequence() &&
           EndSequence();
}

bool CMsgSearchRequest::EncodeFilter()
{
    switch (filter) {
    case FilterKind::Contains: return EncodeSubstring(kSubstringAny);
    case FilterKind::Is: return EncodeAttributeValue(kFilterEquality);
    case FilterKind::IsLike: return EncodeAttributeValue(kFilterApproximate);
    case FilterKind::BeginsWith: return EncodeSubstring(kSubstringInitial);
    case FilterKind::EndsWith: return EncodeSubstring(kSubstringFinal);
    case FilterKind::IsNot:
        return BeginSequence(kFilterNot) && EncodeAttributeValue(kFilterEquality) && EndSequence();
    case FilterKind::DoesNotContain:
        return BeginSequence(kFilterNot) && EncodeSubstring(kSubstringAny) && EndSequence();
    }
    return false;
}

int CMsgSearchResponse::Process(LDAPConnection& connection)
{
    if (ResultCode() == 0) {
        SetDisposeAfterUse(false);
        connection.AdoptEntry(this);
    }
    return ResultCode();
}

bool CMsgSearchResponse::OnSequence(BerBytes content, bool stopAfterOperation, int index, int depth)
{
    m_current = kNoAttribute;
    const bool ok = CMsgBase::OnSequence(content, stopAfterOperation, index, depth);
    m_current = kNoAttribute;
    return ok;
}

bool CMsgSearchResponse::OnOctetString(std::string_view text, bool context, int index, int depth)
{
    if (!Decoding())
        return CMsgBase::OnOctetString(text, context, index, depth);
    if (depth == kEntryNameDepth && index == 1) {
        m_objectName = std::string(text);
        return true;
    }
    if (depth == kAttributeTypeDepth && index == 1) {
        m_attributes.push_back({-1, std::string(text), {}});
        m_current = m_attributes.size() - 1;
        return true;
    }
    if (depth == kAttributeValueDepth && m_current != kNoAttribute) {
        m_attributes[m_current].values.emplace_back(text);
        return true;
    }
    return false;
}

int CMsgSearchResult::Process(LDAPConnection&) { return ResultCode(); }

bool CMsgSearchResult::OnOctetString(std::string_view text, bool context, int index, int depth)
{
    if (!Decoding())
        return CMsgBase::OnOctetString(text, context, index, depth);
    if (index == kErrorMessageIndex)
        SetErrorMessage(std::string(text));
    return true;
}

bool CMsgSearchResult::OnEnumerated(int32_t value, bool context, int index, int depth)
{
    if (!Decoding())
        return CMsgBase::OnEnumerated(value, context, index, depth);
    if (index == kResultCodeIndex)
        SetResultCode(value);
    return true;
}

int CMsgAbandonRequest::Process(LDAPConnection&) { return 1; }

bool CMsgAbandonRequest::OnInteger(int32_t value, bool context, int index, int depth)
{
    if (!Decoding())
        return CMsgBase::OnInteger(value, context, index, depth);
    abandonId = value;
    return true;
}

int CMsgUnknown::Process(LDAPConnection&) { return 0; }

} // namespace corvane
