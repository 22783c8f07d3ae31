#pragma once
// The LDAP version 2 messages: what each one writes when sent and picks up
// when received (see CMsgBase.h for the handler positions).
#include <string>
#include <vector>
#include "CMsgBase.h"

namespace corvane {

// A generic LDAPResult-shaped response.
class CMsgResponse : public CMsgBase {
public:
    const std::string& MatchedDn() const { return m_matchedDn; }
    void SetMatchedDn(std::string dn) { m_matchedDn = std::move(dn); }
    bool EncodeBody() override;

private:
    std::string m_matchedDn;
};

class CMsgBindRequest final : public CMsgBase {
public:
    CMsgBindRequest() { SetOperation(kOpBindRequest); }
    int version = 2;
    std::string name;
    std::string password;   // never sent: the bind is always simple with an empty password
    int kind = 0;           // the caller's authentication kind, not sent
    bool EncodeBody() override;
};

class CMsgBindResponse final : public CMsgResponse {
public:
    CMsgBindResponse() { SetOperation(kOpBindResponse); }
    int Process(LDAPConnection& connection) override;
    bool OnOctetString(std::string_view text, bool context, int index, int depth) override;
    bool OnEnumerated(int32_t value, bool context, int index, int depth) override;
};

class CMsgUnbindRequest final : public CMsgBase {
public:
    CMsgUnbindRequest() { SetOperation(kOpUnbindRequest); }
    bool EncodeBody() override;
};

// The filter a search sends, chosen by the operator's text.
enum class FilterKind { Contains, Is, IsLike, BeginsWith, EndsWith, IsNot, DoesNotContain };
// The kind for an operator text, any case; an unknown text gives Contains.
FilterKind FilterKindFor(std::string_view operatorText);

class CMsgSearchRequest final : public CMsgBase {
public:
    CMsgSearchRequest() { SetOperation(kOpSearchRequest); }
    // Value, attribute and base as given; the filter from the operator text.
    void Set(std::string value, std::string attribute, std::string_view operatorText, std::string base);
    bool exact = false;    // the operator is "is"
    bool like = false;     // the operator is "is like"
    std::string value;
    std::string baseObject;
    std::string attribute;
    int scope = 2;         // whole subtree
    int derefAliases = 3;  // always
    int sizeLimit = 0;
    int timeLimit = 0;
    int typesOnly = 0;
    FilterKind filter = FilterKind::Contains;
    bool EncodeBody() override;

private:
    bool EncodeFilter();
    bool EncodeSubstring(int choice);
    bool EncodeAttributeValue(int tag);
};

// One attribute of a received entry.
struct CAttribute {
    int type = -1;
    std::string name;
    std::vector<std::string> values;
};

// One search result entry.
class CMsgSearchResponse final : public CMsgBase {
public:
    CMsgSearchResponse() { SetOperation(kOpSearchEntry); }
    const std::string& ObjectName() const { return m_objectName; }
    const std::vector<CAttribute>& Attributes() const { return m_attributes; }
    int Process(LDAPConnection& connection) override;
    bool OnSequence(BerBytes content, bool stopAfterOperation, int index, int depth) override;
    bool OnOctetString(std::string_view text, bool context, int index, int depth) override;

private:
    static constexpr size_t kNoAttribute = size_t(-1);
    std::string m_objectName;
    std::vector<CAttribute> m_attributes;
    size_t m_current = kNoAttribute;   // the attribute whose values are being read
};

// Search done.
class CMsgSearchResult final : public CMsgBase {
public:
    CMsgSearchResult() { SetOperation(kOpSearchDone); }
    int Process(LDAPConnection& connection) override;
    bool OnOctetString(std::string_view text, bool context, int index, int depth) override;
    bool OnEnumerated(int32_t value, bool context, int index, int depth) override;
};

class CMsgAbandonRequest final : public CMsgBase {
public:
    CMsgAbandonRequest() { SetOperation(kOpAbandonRequest); }
    int abandonId = 0;
    int Process(LDAPConnection& connection) override;
    bool OnInteger(int32_t value, bool context, int index, int depth) override;
};

// Any other operation: decoded generically, reported with code 0, dropped.
class CMsgUnknown final : public CMsgBase {
public:
    int Process(LDAPConnection& connection) override;
};

// The attributes every search asks for, in order.
const std::vector<std::string>& RequestedAttributes();

} // namespace corvane
