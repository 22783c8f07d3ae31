#include <gtest/gtest.h>

#include <map>
#include "TestReply.h"
#include "platform/Profile.h"
#include "snmp/SnmpRender.h"

namespace corvane {
namespace {

using namespace test;

class MapNames final : public SnmpNames {
public:
    std::map<std::string, std::string, std::less<>> objects;
    std::map<unsigned, std::string> traps;
    std::string ObjectName(std::string_view rendered) const override
    {
        auto it = objects.find(rendered);
        return it == objects.end() ? std::string() : it->second;
    }
    std::string TrapName(unsigned generic) const override
    {
        auto it = traps.find(generic);
        return it == traps.end() ? "unk" : it->second;
    }
};

enum class Variant { ShortNames, ShortPlain, LongNames, LongPlain };

struct RenderCase {
    const char* name;
    Variant variant;
    Bytes datagram;
    std::string expected;
};

const char* const kSysDescr0 = "2B 06 01 02 01 01 01 00";
const char* const kSysUpTime0 = "2B 06 01 02 01 01 03 00";

Bytes OneValue(const Bytes& value, const char* oid = kSysDescr0)
{
    return Response("public", 52, Binding(oid, value));
}

const Bytes kTrap = Tlv(0x30, Cat({Hex("02 01 00"), Tlv(0x04, Text("public")),
                                   Tlv(0xA4, Cat({Tlv(0x06, Hex("2B 06 01 04 01 BF 08")), Hex("40 04 7F 00 00 01"),
                                                  Hex("02 01 03 02 01 00 43 01 05"), Tlv(0x30, {})}))}));

std::vector<RenderCase> Cases()
{
    return {
        {"long_plain_probe_reply", Variant::LongPlain,
         Response("public", 52, Binding("2B 06 01 02 01 01 05 00", Tlv(0x04, Text("hostname")))),
         " S(46) Int:0 public GRS(33) Int:52 Int:0 Int:0 S(22) S(20) Obj:1.3.6.1.2.1.1.5.0 hostname"},
        {"short_string_ends_line", Variant::ShortNames, OneValue(Tlv(0x04, Text("Router"))),
         "1.3.6.1.2.1.1.1.0=Router\r\n"},
        {"short_ticks_no_line_end", Variant::ShortNames, OneValue(Hex("43 02 30 39"), kSysUpTime0),
         "1.3.6.1.2.1.1.3.0=12345"},
        {"short_plain_number_ends_line", Variant::ShortPlain, OneValue(Hex("43 02 30 39"), kSysUpTime0),
         "1.3.6.1.2.1.1.3.0=12345\r\n"},
        {"text_turns_hex_at_control", Variant::ShortNames, OneValue(Tlv(0x04, Text("ab\x07" "cd"))),
         "1.3.6.1.2.1.1.1.0=ab076364\r\n"},
        {"names_keep_cr_lf", Variant::ShortNames, OneValue(Tlv(0x04, Text("a\r\nb"))),
         "1.3.6.1.2.1.1.1.0=a\r\nb\r\n"},
        {"plain_shows_cr_lf_as_hex", Variant::LongPlain, Tlv(0x04, Text("a\r\nb")), " a0d0a62"},
        {"high_bytes_as_hex", Variant::LongPlain, Tlv(0x04, Hex("41 FF 41")), " Aff41"},
        {"integer_unsigned", Variant::ShortNames, OneValue(Hex("02 01 FF")), "1.3.6.1.2.1.1.1.0=255"},
        {"counter_all_ones", Variant::ShortNames, OneValue(Hex("41 04 FF FF FF FF")),
         "1.3.6.1.2.1.1.1.0=4294967295"},
        {"gauge_long", Variant::LongPlain, Hex("42 02 01 00"), " Gauge:256"},
        {"address_short_names", Variant::ShortNames, OneValue(Hex("40 04 7F 00 00 01")),
         "1.3.6.1.2.1.1.1.0=127.0.0.1"},
        {"address_short_plain", Variant::ShortPlain, OneValue(Hex("40 04 7F 00 00 01")),
         "1.3.6.1.2.1.1.1.0 Addr:127.0.0.1"},
        {"opaque", Variant::ShortNames, OneValue(Hex("44 02 0A BC")), "1.3.6.1.2.1.1.1.0 Opaq:0ABC"},
        {"unknown_tag", Variant::LongPlain, Hex("87 02 AB CD"), " UNK(135-2):ABCD"},
        {"identifier_value_follows_name", Variant::ShortNames,
         OneValue(Tlv(0x06, Hex("2B 06 01 04 01 BF 08 03 02 0A")), "2B 06 01 02 01 01 02 00"),
         "1.3.6.1.2.1.1.2.0=1.3.6.1.4.1.8072.3.2.10"},
        {"zero_first_byte", Variant::LongPlain, Hex("06 02 00 05"), " Obj:0.0.5"},
        {"null_long", Variant::LongPlain, OneValue(Hex("05 00")),
         " S(38) Int:0 public GRS(25) Int:52 Int:0 Int:0 S(14) S(12) Obj:1.3.6.1.2.1.1.1.0 Null"},
        {"get_mode_no_such_name_shows_the_name", Variant::ShortNames,
         Response("public", 52, Binding(kSysDescr0, Hex("05 00")), 2, 1), "1.3.6.1.2.1.1.1.0"},
        {"empty_string_last", Variant::ShortNames, OneValue(Tlv(0x04, {})), "1.3.6.1.2.1.1.1.0=\r\n"},
        {"long_form_length", Variant::LongPlain, Tlv(0x04, Bytes(130, 'x')), " " + std::string(130, 'x')},
        {"identifier_value_then_next_name_on_new_line", Variant::ShortNames,
         Response("public", 1, Cat({Binding("2B 06 01 02 01 01 02 00", Tlv(0x06, Hex("2B 06 01 04 01"))),
                                    Binding(kSysDescr0, Tlv(0x04, Text("R")))})),
         "1.3.6.1.2.1.1.2.0=1.3.6.1.4.1\r\n1.3.6.1.2.1.1.1.0=R\r\n"},
        {"number_then_next_name_on_new_line", Variant::ShortNames,
         Response("public", 1, Cat({Binding(kSysUpTime0, Hex("43 01 07")), Binding(kSysDescr0, Tlv(0x04, Text("R")))})),
         "1.3.6.1.2.1.1.3.0=7\r\n1.3.6.1.2.1.1.1.0=R\r\n"},
        // An agent's noSuchName echoes the request's NULL values: each name on a line of its own.
        {"null_values_then_next_name_on_new_line", Variant::ShortNames,
         Response("public", 1, Cat({Binding(kSysUpTime0, Hex("05 00")), Binding(kSysDescr0, Hex("05 00"))}), 2, 1),
         "1.3.6.1.2.1.1.3.0\r\n1.3.6.1.2.1.1.1.0"},
        {"plain_address_then_next_name_on_new_line", Variant::ShortPlain,
         Response("public", 1, Cat({Binding(kSysUpTime0, Hex("40 04 7F 00 00 01")), Binding(kSysDescr0, Hex("05 00"))})),
         "1.3.6.1.2.1.1.3.0 Addr:127.0.0.1\r\n1.3.6.1.2.1.1.1.0"},
        {"trap_long_plain", Variant::LongPlain, kTrap,
         " S(39) Int:0 publicTrap(3): Obj:1.3.6.1.4.1.8072 Addr:127.0.0.1 Int:3 Int:0 Tick:5 S(0)"},
        {"trap_short_names_unknown", Variant::ShortNames, kTrap,
         "1.3.6.1.4.1.8072=127.0.0.1=3=0=5"},
        {"truncated_ends_text", Variant::LongPlain, Hex("30 10 02 01 00 04 08 'pub'"), " S(16) Int:0 pub"},
        {"truncated_length_bytes", Variant::LongPlain, Hex("30 03 02 01 00 04 82 01"), " S(3) Int:0"},
    };
}

std::string Render(const RenderCase& c, const SnmpNames& names)
{
    switch (c.variant) {
    case Variant::ShortNames: return RenderSnmp(c.datagram, false, names);
    case Variant::LongNames: return RenderSnmp(c.datagram, true, names);
    case Variant::ShortPlain: return RenderSnmp(c.datagram, false);
    case Variant::LongPlain: return RenderSnmp(c.datagram, true);
    }
    return {};
}

TEST(RenderSnmp, Table)
{
    const MapNames none;
    for (const RenderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(c, none), c.expected);
    }
}

// Every shorter cut of every case renders without reading past the input.
TEST(RenderSnmp, EveryCutEndsCleanly)
{
    const MapNames none;
    for (const RenderCase& c : Cases()) {
        for (size_t n = 0; n < c.datagram.size(); ++n) {
            const std::span<const uint8_t> cut(c.datagram.data(), n);
            RenderSnmp(cut, true);
            RenderSnmp(cut, false, none);
        }
    }
}

TEST(RenderSnmp, NamesReplacePrefixesAsTheyGrow)
{
    MapNames names;
    names.objects["1.3.6.1.2.1.1"] = "system";
    names.objects["system.1"] = "sysDescr";
    names.objects["sysDescr.0"] = "sysDescr0";   // the final look-up of the whole text
    names.objects["sysDescr0"] = "description";
    std::string identifier;
    const auto text = RenderSnmp(OneValue(Tlv(0x04, Text("R"))), false, names, &identifier);
    EXPECT_EQ(text, "description=R\r\n");
    EXPECT_EQ(identifier, "1.3.6.1.2.1.1.1.0");   // plain numbers, for the walk
}

TEST(RenderSnmp, IdentifierOutputTakesTheFirstIdentifierOnly)
{
    const MapNames none;
    std::string identifier = "stale";
    RenderSnmp(OneValue(Tlv(0x06, Hex("2B 06 01 04 01")), "2B 06 01 02 01 01 02 00"), false, none, &identifier);
    EXPECT_EQ(identifier, "1.3.6.1.2.1.1.2.0");
    RenderSnmp(Hex("02 01 00"), false, none, &identifier);
    EXPECT_EQ(identifier, "");
}

TEST(RenderSnmp, TrapTypeAndName)
{
    MapNames names;
    names.traps[3] = "linkUp";
    unsigned trapType = 0;
    EXPECT_EQ(RenderSnmp(kTrap, true, names, nullptr, &trapType),
              " S(39) Int:0 publicTrap(linkUp): Obj:1.3.6.1.4.1.8072 Addr:127.0.0.1 Int:3 Int:0 Tick:5 S(0)");
    EXPECT_EQ(trapType, 3u);
    RenderSnmp(OneValue(Hex("05 00")), true, names, nullptr, &trapType);
    EXPECT_EQ(trapType, 9999u);
    // Output that already begins with "Trap" restarts with the marker.
    const Bytes twoTraps = Cat({Tlv(0xA4, Hex("02 01 03")), Tlv(0xA4, Hex("02 01 04"))});
    EXPECT_EQ(RenderSnmp(twoTraps, true, names), "Trap(unk): Int:4");
}

TEST(SnmpNameTable, AnswersAsTheSettingsDid)
{
    MemoryProfile settings;
    settings.WriteString("SNMP\\Obj", "1.3.6.1.2.1.1.5.0", "sysName.0");
    settings.WriteString("SNMP\\Trap", "3", "linkUp");
    const SnmpNameTable names = SnmpNameTable::Read(settings);
    settings.WriteString("SNMP\\Obj", "1.3.6.1.2.1.1.4.0", "later");   // the copy stays as it was
    EXPECT_EQ(RenderSnmp(OneValue(Tlv(0x04, Text("gw")), "2B 06 01 02 01 01 05 00"), false, names), "sysName.0=gw\r\n");
    EXPECT_EQ(names.ObjectName("1.3.6.1.2.1.1.4.0"), "");
    EXPECT_EQ(names.TrapName(3), "linkUp");
    EXPECT_EQ(names.TrapName(4), "unk");
}

} // namespace
} // namespace corvane
