/*
 * Checks which names a server answers to and how the host and origin of a request are matched
 * against them. servedNames merges a listening address, the names given and a MachineNames into
 * one ordered list. A ServedHosts, built from such names, a port and a flag for https, then judges
 * strings through named and isOwnOrigin. These are tested with tables of cases on fixed data,
 * while the last test asks the real machine through machineNames.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServedHosts.h"

namespace {

// The loopback addresses stand among the interface addresses, so the wildcard cases also show that
// an address already listed isn't added again.
const MachineNames MACHINE = {"uxa-room7", {"127.0.0.1", "::1", "192.0.2.2", "fd00::2", "fe80::1"}};

TEST(ServedHostsTest, AServerAnswersToWhereItListensItsMachinesNameAndTheNamesGiven) {
    struct Case {
        const char* listen;
        std::vector<std::string> given;
        std::vector<std::string> names;
    };
    // A name already in the list keeps its first place: with "::" the given uxa-room7 repeats the
    // machine's name and appears once.
    const Case cases[] = {
        {"127.0.0.1", {}, {"127.0.0.1", "localhost", "::1", "uxa-room7"}},
        {"127.0.0.2", {}, {"127.0.0.2", "localhost", "127.0.0.1", "::1", "uxa-room7"}},
        {"::1", {}, {"::1", "localhost", "127.0.0.1", "uxa-room7"}},
        {"localhost",
         {"uxa.school.example"},
         {"localhost", "127.0.0.1", "::1", "uxa-room7", "uxa.school.example"}},
        {"192.0.2.2", {}, {"192.0.2.2", "uxa-room7"}},
        {"class.example.org",
         {"uxa.school.example", "10.1.2.3"},
         {"class.example.org", "uxa-room7", "uxa.school.example", "10.1.2.3"}},
        {"0.0.0.0",
         {},
         {"0.0.0.0", "localhost", "127.0.0.1", "::1", "uxa-room7", "192.0.2.2", "fd00::2",
          "fe80::1"}},
        {"::",
         {"uxa.school.example", "uxa-room7"},
         {"::", "localhost", "127.0.0.1", "::1", "uxa-room7", "192.0.2.2", "fd00::2", "fe80::1",
          "uxa.school.example"}},
    };
    for (const Case& c : cases) {
        // Comparing vectors checks order and length too, so a misplaced or doubled name fails.
        EXPECT_EQ(servedNames(c.listen, c.given, MACHINE), c.names) << c.listen;
    }
    // A machine without a name or interfaces adds none.
    EXPECT_EQ(servedNames("0.0.0.0", {}, MachineNames{}),
              (std::vector<std::string>{"0.0.0.0", "localhost", "127.0.0.1", "::1"}));
}

TEST(ServedHostsTest, AHostNamesTheServerByOneOfItsNamesWithItsPortOrNone) {
    // The mixed case of one name shows that case is ignored on the configured side as well as in
    // the host asked about.
    const ServedHosts hosts({"127.0.0.1", "localhost", "::1", "Uxa.School.example", "fd00::2"},
                            8080, false);
    struct Case {
        const char* host;
        bool named;
    };
    // Ports compare as numbers, so 08080 is 8080, but a sign, trailing text or an empty port is
    // refused. IPv6 addresses compare by value: [0:0:0:0:0:0:0:1] matches ::1. IPv4 short or hex
    // forms such as 127.1 don't match 127.0.0.1.
    const Case cases[] = {
        {"127.0.0.1:8080", true},
        {"127.0.0.1", true},
        {"localhost:8080", true},
        {"LOCALHOST:8080", true},
        {"uxa.school.example", true},
        {"UXA.SCHOOL.EXAMPLE:8080", true},
        {"[::1]:8080", true},
        {"[::1]", true},
        {"[0:0:0:0:0:0:0:1]:8080", true},
        {"[FD00::2]:8080", true},
        {"[fd00:0::2]", true},
        {"127.0.0.1:08080", true},
        {"127.0.0.1:8081", false},
        {"127.0.0.1:80", false},
        {"127.0.0.1:0", false},
        {"127.0.0.1:", false},
        {"127.0.0.1:+8080", false},
        {"127.0.0.1:8080x", false},
        {"127.0.0.1:65536", false},
        {"127.0.0.1:8080:8080", false},
        {"127.0.0.2:8080", false},
        {"127.1:8080", false},
        {"0x7f.0.0.1:8080", false},
        {"localhost.:8080", false},
        {"evil.example:8080", false},
        {"localhost.evil.example:8080", false},
        {"uxa.school.example.evil.example", false},
        {"::1", false},  // an IPv6 address only in brackets
        {"::1:8080", false},
        {"[::1", false},
        {"[::1]8080", false},
        {"[::2]:8080", false},
        {"[localhost]:8080", false},
        {"[127.0.0.1]:8080", false},
        {"[::1%25lo]:8080", false},
        {"[::ffff:127.0.0.1]:8080", false},
        {"", false},
        {":8080", false},
        {" 127.0.0.1:8080", false},
        {"user@127.0.0.1:8080", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hosts.named(c.host), c.named) << c.host;
}

TEST(ServedHostsTest, AnOriginIsTheServersOwnWithItsSchemeANameAndItsPort) {
    const ServedHosts plain({"127.0.0.1", "localhost", "::1"}, 8080, false);
    const ServedHosts tls({"uxa.school.example", "192.0.2.2"}, 8443, true);
    const ServedHosts onDefaults({"uxa.school.example"}, 443, true);
    const ServedHosts onEighty({"uxa.school.example"}, 80, false);
    struct Case {
        // Only a reference, so the ServedHosts objects must be declared before the table and
        // outlive it.
        const ServedHosts& hosts;
        const char* origin;
        bool own;
    };
    const Case cases[] = {
        {plain, "http://127.0.0.1:8080", true},
        {plain, "http://localhost:8080", true},
        {plain, "HTTP://LocalHost:8080", true},
        {plain, "http://[::1]:8080", true},
        {plain, "https://127.0.0.1:8080", false},
        {plain, "http://127.0.0.1", false},  // port 80
        {plain, "http://127.0.0.1:8081", false},
        {plain, "http://127.0.0.1:8080/", false},
        {plain, "http://127.0.0.1:8080/teacher", false},
        {plain, "http://evil.example:8080", false},
        {plain, "http://127.0.0.1.evil.example:8080", false},
        {plain, "127.0.0.1:8080", false},
        {plain, "//127.0.0.1:8080", false},
        {plain, "null", false},
        {plain, "", false},
        {tls, "https://uxa.school.example:8443", true},
        {tls, "https://192.0.2.2:8443", true},
        {tls, "http://uxa.school.example:8443", false},
        {tls, "https://uxa.school.example", false},  // port 443
        {onDefaults, "https://uxa.school.example", true},
        {onDefaults, "https://uxa.school.example:443", true},
        {onDefaults, "http://uxa.school.example", false},
        {onEighty, "http://uxa.school.example", true},
        {onEighty, "http://uxa.school.example:80", true},
        {onEighty, "https://uxa.school.example:80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hosts.isOwnOrigin(c.origin), c.own) << c.origin;
}

TEST(ServedHostsTest, TheMachineGivesItsNameAndTheLoopbacksAddress) {
    utsname system{};
    // Stops here on failure, since nodename would otherwise be no name to compare with.
    ASSERT_EQ(uname(&system), 0);
    const MachineNames machine = machineNames();
    EXPECT_EQ(machine.hostName, system.nodename);
    // Searched for anywhere in the list, as the order and number of interfaces differ between
    // machines; the loopback interface must be up.
    EXPECT_NE(std::find(machine.addresses.begin(), machine.addresses.end(), "127.0.0.1"),
              machine.addresses.end());
}

}  // namespace
