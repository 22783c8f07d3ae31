// The BER encoder and decoder inside the LDAP message classes: the wire
// bytes of each request, the length and integer forms as tables, how
// received messages become objects, and what fails cleanly.
#include <gtest/gtest.h>

#include <climits>
#include "LdapMessages.h"
#include "MessageFactory.h"
#include "TestBer.h"

namespace corvane::test {
namespace {

Bytes Encoded(CMsgBase& m)
{
    EXPECT_TRUE(m.Encode());
    return Bytes(m.Encoded().begin(), m.Encoded().end());
}

TEST(BerEncoder, BindAndUnbindOnTheWire)
{
    CMsgBindRequest bind;
    bind.SetMessageId(1);
    bind.password = "never sent";
    EXPECT_EQ(Encoded(bind), (Bytes{0x30, 0x84, 0, 0, 0, 0x10, 0x02, 0x01, 0x01, 0x60, 0x84, 0, 0, 0, 0x07, 0x02,
                                    0x01, 0x02, 0x04, 0x00, 0x80, 0x00}));
    CMsgUnbindRequest unbind;
    unbind.SetMessageId(3);
    EXPECT_EQ(Encoded(unbind), (Bytes{0x30, 0x84, 0, 0, 0, 0x09, 0x02, 0x01, 0x03, 0x42, 0x84, 0, 0, 0, 0}));
    CMsgUnknown none;
    EXPECT_FALSE(none.Encode()) << "no operation, nothing to send";
}

TEST(BerEncoder, SearchRequestForEachOperator)
{
    const Bytes attr = Octets("sn");
    const Bytes value = Text("Sm");
    auto substring = [&](uint8_t choice) { return Open84(0xA4, Cat({attr, Open84(0x30, Tlv(choice, value))})); };
    const Bytes equality = Open84(0xA3, Cat({attr, Octets("Sm")}));
    struct Case {
        const char* op;
        Bytes filter;
    } cases[] = {
        {"contains", substring(0x81)},
        {"IS", equality},
        {"is like", Open84(0xA8, Cat({attr, Octets("Sm")}))},
        {"begins with", substring(0x80)},
        {"ends with", substring(0x82)},
        {"isn't", Open84(0xA2, equality)},
        {"doesn't contain", Open84(0xA2, substring(0x81))},
        {"resembles", substring(0x81)},   // an unknown operator: contains
    };
    Bytes attributes;
    for (const std::string& name : RequestedAttributes())
        attributes = Cat({attributes, Octets(name)});
    ASSERT_EQ(RequestedAttributes().size(), 39u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        CMsgSearchRequest search;
        search.SetMessageId(2);
        search.Set("Sm", "sn", c.op, "dc=corvane,dc=test");
        const Bytes body = Cat({Octets("dc=corvane,dc=test"), Tlv(0x0A, {2}), Tlv(0x0A, {3}), Tlv(0x02, {0}),
                                Tlv(0x02, {0}), Tlv(0x01, {0}), c.filter, Open84(0x30, attributes)});
        EXPECT_EQ(Encoded(search), Open84(0x30, Cat({Tlv(0x02, {2}), Open84(0x63, body)})));
    }
}

// Encodes an outer SEQUENCE holding one OCTET STRING of `n` bytes.
Bytes OctetsOfLength(size_t n, size_t* capacity = nullptr)
{
    CMsgBase m;
    const std::string text(n, 'x');
    EXPECT_TRUE(m.BeginSequence(0x30));
    EXPECT_EQ(m.Capacity(), 8192u) << "the first element brings an 8192-byte buffer";
    EXPECT_TRUE(m.OnOctetString(text, false, 0, 0));
    EXPECT_TRUE(m.EndSequence());
    if (capacity)
        *capacity = m.Capacity();
    return Bytes(m.Encoded().begin(), m.Encoded().end());
}

TEST(BerEncoder, LengthForms)
{
    const Bytes short125 = OctetsOfLength(125);
    EXPECT_EQ(Bytes(short125.begin() + 6, short125.begin() + 8), (Bytes{0x04, 125}));
    const Bytes long126 = OctetsOfLength(126);
    EXPECT_EQ(Bytes(long126.begin() + 6, long126.begin() + 12), (Bytes{0x04, 0x84, 0, 0, 0, 126}));
    size_t capacity = 0;
    const Bytes big = OctetsOfLength(20000, &capacity);
    EXPECT_EQ(big, Open84(0x30, TlvLong(0x04, Bytes(20000, 'x'), 4)));
    EXPECT_EQ(capacity, 8192u + 16384u + 8192u) << "grown by the rule before the append";

    CMsgBase empty;
    ASSERT_TRUE(empty.BeginSequence(0x30) && empty.BeginSequence(0x42) && empty.EndSequence() && empty.EndSequence());
    EXPECT_EQ(Bytes(empty.Encoded().begin(), empty.Encoded().end()),
              (Bytes{0x30, 0x84, 0, 0, 0, 6, 0x42, 0x84, 0, 0, 0, 0}));
    EXPECT_FALSE(empty.EndSequence()) << "nothing left open";
}

TEST(BerEncoder, IntegersTakeTheFewestBytes)
{
    struct Case {
        int32_t value;
        Bytes bytes;
    } cases[] = {{0, {0}}, {3, {3}}, {127, {0x7F}}, {128, {0, 0x80}}, {-1, {0xFF}}, {-128, {0x80}},
                 {-129, {0xFF, 0x7F}}, {65535, {0, 0xFF, 0xFF}}, {INT32_MIN, {0x80, 0, 0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(MinimalInteger(c.value), c.bytes) << c.value;
}

// A received abandon request carries a bare INTEGER as its operation.
TEST(BerDecoder, IntegerAndLengthForms)
{
    struct Case {
        const char* what;
        Bytes message;
        bool decodes;
        int32_t value;
    } cases[] = {
        {"0xFF is -1", Message(1, Int(0x50, {0xFF})), true, -1},
        {"00 FF is 255", Message(1, Int(0x50, {0x00, 0xFF})), true, 255},
        {"three bytes sign-extended", Message(1, Int(0x50, {0x80, 0, 1})), true, -8388607},
        {"four bytes as they are", Message(1, Int(0x50, {0x80, 0, 0, 0})), true, INT32_MIN},
        {"empty is 0", Message(1, Int(0x50, {})), true, 0},
        {"length in one byte", Tlv(0x30, Cat({Tlv(0x02, {1}), TlvLong(0x50, {7}, 1)})), true, 7},
        {"length in two bytes", TlvLong(0x30, Cat({Tlv(0x02, {1}), TlvLong(0x50, {8}, 2)}), 2), true, 8},
        {"length in four bytes", TlvLong(0x30, Cat({Tlv(0x02, {1}), TlvLong(0x50, {9}, 4)}), 4), true, 9},
        {"negative length", Bytes{0x30, 0x84, 0x80, 0, 0, 0, 2, 1, 1}, false, 0},
        {"length past the end", Bytes{0x30, 0x05, 0x02, 0x01, 0x01}, false, 0},
        {"inner length past its element", Bytes{0x30, 0x05, 0x02, 0x01, 0x01, 0x50, 0x09}, false, 0},
        {"length bytes cut short", Bytes{0x30, 0x82, 0x00}, false, 0},
        {"length of five bytes", Bytes{0x30, 0x85, 0, 0, 0, 0, 3, 2, 1, 1}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = CreateFromBytes(c.message);
        ASSERT_EQ(m != nullptr, c.decodes);
        if (!m || c.value == 0)
            continue;
        auto* abandon = dynamic_cast<CMsgAbandonRequest*>(m.get());
        ASSERT_NE(abandon, nullptr);
        EXPECT_EQ(abandon->abandonId, c.value);
        EXPECT_EQ(m->MessageId(), 1);
    }
}

TEST(BerDecoder, ResponsesAndEntries)
{
    auto bind = CreateFromBytes(BindResponse(1, 49, "no such user"));
    ASSERT_NE(dynamic_cast<CMsgBindResponse*>(bind.get()), nullptr);
    EXPECT_EQ(bind->Operation(), kOpBindResponse);
    EXPECT_EQ(bind->ResultCode(), 49);
    EXPECT_EQ(bind->ErrorMessage(), "no such user");

    auto done = CreateFromBytes(SearchDone(2, 32));
    ASSERT_NE(dynamic_cast<CMsgSearchResult*>(done.get()), nullptr);
    EXPECT_EQ(done->ResultCode(), 32);
    EXPECT_EQ(done->MessageId(), 2);

    auto m = CreateFromBytes(Entry(2, "uid=p1,dc=corvane,dc=test",
                                   {{"cn", {"Jörg Müller", "J. Müller"}}, {"mail", {}}, {"CN", {"upper"}}}));
    auto* entry = dynamic_cast<CMsgSearchResponse*>(m.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ObjectName(), "uid=p1,dc=corvane,dc=test");
    ASSERT_EQ(entry->Attributes().size(), 3u);
    EXPECT_EQ(entry->Attributes()[0].name, "cn");
    EXPECT_EQ(entry->Attributes()[0].values, (std::vector<std::string>{"Jörg Müller", "J. Müller"}));
    EXPECT_TRUE(entry->Attributes()[1].values.empty()) << "an attribute without values keeps its name";
    EXPECT_EQ(entry->Attributes()[2].name, "CN");

    auto bare = CreateFromBytes(Entry(2, "dc=test", {}));
    ASSERT_NE(dynamic_cast<CMsgSearchResponse*>(bare.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<CMsgSearchResponse*>(bare.get())->Attributes().empty());
}

TEST(BerDecoder, OperationsWeDoNotKnowAreUnknown)
{
    for (uint8_t tag : {0x73, 0x66, 0x6F, 0xC5, 0x7F}) {   // [APPLICATION 19], 6, 15, a private tag, a long tag
        auto m = CreateFromBytes(Message(4, Tlv(tag, Octets("x"))));
        ASSERT_NE(dynamic_cast<CMsgUnknown*>(m.get()), nullptr) << int(tag);
        EXPECT_EQ(MakeResponse(*m), nullptr);
    }
}

TEST(BerDecoder, MalformedInputFailsCleanly)
{
    Bytes deep = Octets("x");
    for (int i = 0; i < 40; ++i)
        deep = Tlv(0x30, deep);
    Bytes deepEntry = Octets("v");
    for (int i = 0; i < 40; ++i)
        deepEntry = Tlv(0x31, deepEntry);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nested 40 deep", deep},
        {"entry nested 40 deep", Message(2, Tlv(0x64, Cat({Octets("dn"), Tlv(0x30, deepEntry)})))},
        {"octet string where an entry has none", Message(2, Tlv(0x64, Cat({Octets("dn"), Octets("stray")})))},
        {"truncated entry", Bytes{0x30, 0x0A, 0x02, 0x01, 0x02, 0x64, 0x05, 0x04, 0x02, 'd'}},
        {"garbage", Text("HTTP/1.1 400 Bad Request\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreateFromBytes(c.bytes), nullptr);
        for (size_t n = 0; n < c.bytes.size(); ++n)   // every shorter cut, and never a crash
            CreateFromBytes(BerBytes(c.bytes.data(), n));
    }
    CMsgBase m;
    EXPECT_TRUE(m.Decode(Message(1, Tlv(0x30, Tlv(0x30, Octets("x")))), false, 0));
    EXPECT_EQ(m.NestingCount(), 3);
}

TEST(BerMessages, MakeResponseAnswersWithTheNextOperation)
{
    auto request = CreateFromBytes(Message(7, Tlv(0x60, Cat({Tlv(0x02, {2}), Octets(""), Tlv(0x80, {})}))));
    ASSERT_NE(dynamic_cast<CMsgBindRequest*>(request.get()), nullptr);
    request->SetResultCode(52);
    request->SetErrorMessage("Function not implemented");
    auto response = MakeResponse(*request);
    ASSERT_NE(dynamic_cast<CMsgBindResponse*>(response.get()), nullptr);
    EXPECT_EQ(Encoded(*response),
              Open84(0x30, Cat({Tlv(0x02, {7}), Open84(0x61, Cat({Tlv(0x0A, {52}), Octets(""),
                                                                  Octets("Function not implemented")}))})));
}

} // namespace
} // namespace corvane::test
