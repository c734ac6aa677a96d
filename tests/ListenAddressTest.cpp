/*
 * Checks how text becomes an address to listen on, and how a host is then classified or put into a
 * URL. readListenAddress takes a host with a port and readHostName a host alone; each gives either
 * a value or the reason for refusing. isLoopback, isWildcard and urlHost take a bare host string,
 * such as the one a successful read yields. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "ListenAddress.h"

// The rows show that the port is what follows the last colon: "localhost:80:80" is refused for its
// host "localhost:80", not for its port. Brackets are needed to keep an IPv6 address whole, so
// "[::1]" counts as having no port, although it contains colons.
TEST(ListenAddressTest, ReadsAddressesAndPorts) {
    struct Case {
        const char* text;
        const char* host;  // null: refused
        // Not compared when the row is a refusal.
        int port;
        // Only the start of the reason is compared, so the words after it may change without
        // breaking a row.
        const char* reason;  // the refusal's "expected" words, begun
    };
    // The table keeps c_str() pointers into these three strings, so they must stay alive and
    // unchanged for as long as cases is used.
    const std::string noPort = "ADDRESS:PORT, with a port after the colon";
    // One reason covers both a number too large and text that is no plain number. 4294967296 is 2
    // to the power 32, which would become 0 if cut to 32 bits and so pass as "any free port".
    const std::string badPort = "a port from 0 to 65535 (0 for any free port)";
    const std::string badHost = "an IPv4 address (127.0.0.1), a host name (localhost) or an IPv6";
    const Case cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080, ""},
        {"0.0.0.0:0", "0.0.0.0", 0, ""},
        {"255.255.255.255:65535", "255.255.255.255", 65535, ""},
        {"localhost:80", "localhost", 80, ""},
        {"class-7.school.example:443", "class-7.school.example", 443, ""},
        {"[::1]:8080", "::1", 8080, ""},
        {"[::]:0", "::", 0, ""},
        {"[::ffff:127.0.0.1]:1", "::ffff:127.0.0.1", 1, ""},
        {"localhost:08080", "localhost", 8080, ""},  // as from_chars reads it
        {"", nullptr, 0, noPort.c_str()},
        {"localhost", nullptr, 0, noPort.c_str()},
        {"localhost:", nullptr, 0, noPort.c_str()},
        {"[::1]", nullptr, 0, noPort.c_str()},
        {"[::1]:", nullptr, 0, noPort.c_str()},
        {"localhost:65536", nullptr, 0, badPort.c_str()},
        {"localhost:4294967296", nullptr, 0, badPort.c_str()},
        {"localhost:-1", nullptr, 0, badPort.c_str()},
        {"localhost:+80", nullptr, 0, badPort.c_str()},
        {"localhost: 80", nullptr, 0, badPort.c_str()},
        {"localhost:80x", nullptr, 0, badPort.c_str()},
        {"localhost:http", nullptr, 0, badPort.c_str()},
        {":8080", nullptr, 0, badHost.c_str()},
        {"1.2.3:80", nullptr, 0, badHost.c_str()},
        {"127.1:80", nullptr, 0, badHost.c_str()},
        {"1.2.3.256:80", nullptr, 0, badHost.c_str()},
        {"01.2.3.4:80", nullptr, 0, badHost.c_str()},
        {"::1:80", nullptr, 0, badHost.c_str()},  // IPv6 only in brackets
        {"[127.0.0.1]:80", nullptr, 0, badHost.c_str()},
        {"[1::2::3]:80", nullptr, 0, badHost.c_str()},
        {"[::1:80", nullptr, 0, badHost.c_str()},
        {"-class:80", nullptr, 0, badHost.c_str()},
        {"class-:80", nullptr, 0, badHost.c_str()},
        {"a..b:80", nullptr, 0, badHost.c_str()},
        {"localhost.:80", nullptr, 0, badHost.c_str()},
        {"my_host:80", nullptr, 0, badHost.c_str()},
        {"0x7f.0.0.1:80", nullptr, 0, badHost.c_str()},  // inet_aton would take it for 127.0.0.1
        {"local host:80", nullptr, 0, badHost.c_str()},
        {"localhost:80:80", nullptr, 0, badHost.c_str()},
    };
    for (const Case& c : cases) {
        const Expected<ListenAddress> address = readListenAddress(c.text);
        if (c.host == nullptr) {
            EXPECT_FALSE(address) << c.text;
            // rfind with position 0 can match at the very start only, so a result of 0 means that
            // the reason begins with these words.
            EXPECT_EQ(address.reason().rfind(c.reason, 0), 0u)
                << c.text << ": " << address.reason();
            // A refusal has no value, so the dereferences below must not be reached.
            continue;
        }
        ASSERT_TRUE(address) << c.text << ": " << address.reason();
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
    }
    // A label of 63 bytes is a name; one of 64, or a name over 253 bytes, is not.
    const std::string label63(63, 'a');
    // The ":1" is the port and does not count towards the label's 63 bytes.
    EXPECT_TRUE(readListenAddress(label63 + ":1"));
    EXPECT_FALSE(readListenAddress(label63 + "a:1"));
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 makes 253. The last label is short on purpose: one more b
    // makes it 62, still a legal label, so the refusal of the 254-byte name can come from the
    // total length alone.
    const std::string name253 =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    EXPECT_TRUE(readListenAddress(name253 + ":1"));
    EXPECT_FALSE(readListenAddress(name253 + "b:1"));
}

TEST(ListenAddressTest, LoopbackIsTrafficThatStaysOnTheMachine) {
    struct Case {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"::1", true},
        {"[::1]", true},
        {"0:0:0:0:0:0:0:1", true},
        {"::ffff:127.0.0.1", true},
        {"localhost", true},
        {"LocalHost", true},
        {"0.0.0.0", false},
        {"::", false},
        {"128.0.0.1", false},
        {"126.255.255.255", false},
        {"10.0.0.1", false},
        {"::2", false},
        {"::ffff:10.0.0.1", false},
        {"localhost.example.org", false},
        {"mylocalhost", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isLoopback(c.address), c.loopback) << c.address;
}

// Without brackets the colons of the address would run into the one before a port. This undoes the
// reading: "[::1]:8080" gives the host "::1", and urlHost puts the brackets back.
TEST(ListenAddressTest, AUrlPutsAnIPv6AddressInBrackets) {
    EXPECT_EQ(urlHost("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(urlHost("localhost"), "localhost");
    EXPECT_EQ(urlHost("::1"), "[::1]");
    EXPECT_EQ(urlHost("fe80::1"), "[fe80::1]");
}

// With no port to tell apart, an IPv6 address may come bare or in brackets, and the result has
// none. Letters keep their case. "192.168.1" is refused rather than taken as a name made of
// digits.
TEST(ListenAddressTest, AServedNameIsAHostNameOrAnAddress) {
    struct Case {
        const char* text;
        const char* name;  // null: refused
    };
    const Case cases[] = {
        {"class.example.org", "class.example.org"},
        {"UXA-7.School.example", "UXA-7.School.example"},
        {"uxa", "uxa"},
        {"192.168.1.10", "192.168.1.10"},
        {"fd00::1", "fd00::1"},
        {"[fd00::1]", "fd00::1"},
        {"[::ffff:10.0.0.1]", "::ffff:10.0.0.1"},
        {"", nullptr},
        {"[]", nullptr},
        {"my_host", nullptr},
        {"class.example.org.", nullptr},
        {"class..example.org", nullptr},
        {"-class", nullptr},
        {"class.example.org:8080", nullptr},
        {"[fd00::1]:8080", nullptr},
        {"[192.168.1.10]", nullptr},
        {"192.168.1", nullptr},
        {"192.168.1.256", nullptr},
        {"1::2::3", nullptr},
        {"[fd00::1", nullptr},
        {"fd00::1]", nullptr},
        {"class example", nullptr},
        {"http://class.example.org", nullptr},
        {"\xC3\xA9"
         "cole.example",
         nullptr},  // a name beyond ASCII goes in its xn-- form
    };
    // Every refusal gives this one reason, and it is compared whole, unlike the beginnings
    // compared for readListenAddress.
    const std::string expected =
        "a host name (class.example.org), an IPv4 address (192.168.1.10) or an IPv6 address "
        "([fd00::1])";
    for (const Case& c : cases) {
        const Expected<std::string> read = readHostName(c.text);
        if (c.name == nullptr) {
            EXPECT_FALSE(read) << c.text << " read as " << (read ? *read : "");
            EXPECT_EQ(read.reason(), expected) << c.text;
        } else {
            ASSERT_TRUE(read) << c.text << ": " << read.reason();
            EXPECT_EQ(*read, c.name) << c.text;
        }
    }
}

TEST(ListenAddressTest, TheWildcardIsEveryAddressOfTheMachine) {
    struct Case {
        const char* address;
        bool wildcard;
    };
    const Case cases[] = {
        {"0.0.0.0", true},    {"::", true},   {"[::]", true},     {"0:0:0:0:0:0:0:0", true},
        {"127.0.0.1", false}, {"::1", false}, {"0.0.0.1", false}, {"::ffff:0.0.0.0", false},
        {"localhost", false}, {"0", false},   {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWildcard(c.address), c.wildcard) << c.address;
}
