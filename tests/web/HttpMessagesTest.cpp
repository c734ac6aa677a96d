#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HttpMessages.h"

namespace {

TEST(HttpMessagesTest, ATargetGivesItsDecodedPathAndEachParametersFirstValue) {
    struct Case {
        const char* target;
        std::string path;
        std::map<std::string, std::string> query;
    };
    const Case cases[] = {
        {"/", "/", {}},
        {"/api/pupils", "/api/pupils", {}},
        {"/api/report?name=P1", "/api/report", {{"name", "P1"}}},
        {"/api/report?name=Ann+Lee", "/api/report", {{"name", "Ann Lee"}}},
        {"/api/report?name=Ann%20Lee%2B1", "/api/report", {{"name", "Ann Lee+1"}}},
        {"/api/report?name=%C3%89lo%c3%afse", "/api/report", {{"name", "\xC3\x89lo\xC3\xAFse"}}},
        {"/a%20b+c", "/a b+c", {}},  // a '+' in the path is a '+'
        {"/api/grid?name=A&name=B", "/api/grid", {{"name", "A"}}},
        {"/api/grid?a=1&b=&c&=4&&d=x=y",
         "/api/grid",
         {{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "x=y"}}},
        {"/api/grid?", "/api/grid", {}},
        {"/api/grid?na%6De=%", "/api/grid", {{"name", "%"}}},
        {"/100%?x=%4", "/100%", {{"x", "%4"}}},
        {"/%zz%4g%", "/%zz%4g%", {}},
        {"/x%00y", std::string("/x\0y", 4), {}},
    };
    for (const Case& c : cases) {
        const RequestTarget read = readTarget(c.target);
        EXPECT_EQ(read.path, c.path) << c.target;
        EXPECT_EQ(read.query, c.query) << c.target;
    }
}

TEST(HttpMessagesTest, AHeadIsRefusedForItsLengthThenItsHostThenItsOrigin) {
    const ServedHosts hosts({"127.0.0.1", "localhost", "::1"}, 8080, false);
    using Values = std::vector<std::string>;
    const Values ours = {"127.0.0.1:8080"};
    const Values own = {"http://127.0.0.1:8080"};
    struct Case {
        const char* what;
        unsigned version;
        const char* method;
        Values hosts;
        Values origins;
        Values lengths;
        int status;
    };
    const Case cases[] = {
        {"a read", 11, "GET", ours, {}, {}, 0},
        {"a post with its length", 11, "POST", ours, {}, {"12"}, 0},
        {"a length of zero", 11, "POST", ours, {}, {"0"}, 0},
        {"a length with leading zeros", 11, "POST", ours, {}, {"0012"}, 0},
        {"a body of the limit", 11, "POST", ours, {}, {"65536"}, 0},
        {"a body over the limit", 11, "POST", ours, {}, {"65537"}, 413},
        {"a body far over the limit", 11, "POST", ours, {}, {"18446744073709551615"}, 413},
        {"a length beyond 64 bits", 11, "POST", ours, {}, {"18446744073709551616"}, 400},
        {"two lengths", 11, "POST", ours, {}, {"12", "12"}, 400},
        {"two lengths over the limit", 11, "POST", ours, {}, {"70000", "70000"}, 400},
        {"two different lengths", 11, "POST", ours, {}, {"12", "3"}, 400},
        {"a list of lengths", 11, "POST", ours, {}, {"12, 12"}, 400},
        {"a negative length", 11, "POST", ours, {}, {"-5"}, 400},
        {"a signed length", 11, "POST", ours, {}, {"+5"}, 400},
        {"a hex length", 11, "POST", ours, {}, {"0x10"}, 400},
        {"an empty length", 11, "POST", ours, {}, {""}, 400},
        {"a length in words", 11, "POST", ours, {}, {"twelve"}, 400},
        {"a length with a blank inside", 11, "POST", ours, {}, {"1 2"}, 400},
        {"a doubled length before a foreign host",
         11,
         "POST",
         {"evil.example"},
         {},
         {"1", "1"},
         400},
        {"a host without its port", 11, "GET", {"localhost"}, {}, {}, 0},
        {"a foreign host", 11, "GET", {"evil.example:8080"}, {}, {}, 421},
        {"another port", 11, "GET", {"127.0.0.1:9090"}, {}, {}, 421},
        {"no host in HTTP/1.1", 11, "GET", {}, {}, {}, 421},
        {"no host in HTTP/1.0", 10, "GET", {}, {}, {}, 0},
        {"a foreign host in HTTP/1.0", 10, "GET", {"evil.example"}, {}, {}, 421},
        {"an empty host", 11, "GET", {""}, {}, {}, 421},
        {"two hosts", 11, "GET", {"127.0.0.1:8080", "127.0.0.1:8080"}, {}, {}, 400},
        {"a foreign host with a foreign origin",
         11,
         "POST",
         {"evil.example"},
         {"http://evil.example"},
         {"2"},
         421},
        {"a post from its own page", 11, "POST", ours, own, {"2"}, 0},
        {"a post from another site", 11, "POST", ours, {"http://evil.example"}, {"2"}, 403},
        {"a patch from another site", 11, "PATCH", ours, {"http://evil.example"}, {"2"}, 403},
        {"a delete from another site", 11, "DELETE", ours, {"http://evil.example"}, {}, 403},
        {"a post from a sandboxed page", 11, "POST", ours, {"null"}, {"2"}, 403},
        {"a post from its own page by https",
         11,
         "POST",
         ours,
         {"https://127.0.0.1:8080"},
         {"2"},
         403},
        {"a post with an own and a foreign origin",
         11,
         "POST",
         ours,
         {"http://127.0.0.1:8080", "http://evil.example"},
         {"2"},
         403},
        {"an empty origin", 11, "POST", ours, {""}, {"2"}, 403},
        {"a read from another site", 11, "GET", ours, {"http://evil.example"}, {}, 0},
        {"a head from another site", 11, "HEAD", ours, {"http://evil.example"}, {}, 0},
        {"options from another site", 11, "OPTIONS", ours, {"http://evil.example"}, {}, 0},
    };
    for (const Case& c : cases) {
        RequestHead head;
        head.version = c.version;
        head.method = c.method;
        head.hosts = c.hosts;
        head.origins = c.origins;
        head.contentLengths = c.lengths;
        EXPECT_EQ(headRefusal(head, hosts, WebApi::MAX_BODY), c.status) << c.what;
    }
}

TEST(HttpMessagesTest, EveryReplyCarriesTheSecurityHeadersAndWhatItsResponseSets) {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    const Headers security = {
        {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
        {"X-Frame-Options", "DENY"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"}};
    struct Case {
        const char* what;
        WebResponse response;
        bool noStore;
        Headers more;  // after the type and the security headers, in order
    };
    WebResponse page;
    page.contentType = "text/html; charset=utf-8";
    WebResponse login;
    login.setCookie = "uxa_session=abc; Path=/; HttpOnly; SameSite=Strict";
    WebResponse refused;
    refused.status = 405;
    refused.allow = "GET, HEAD";
    WebResponse download;
    download.contentType = "application/zip";
    download.fileName = "records.zip";
    const Case cases[] = {
        {"a page", page, false, {}},
        {"an API reply", WebResponse{}, true, {{"Cache-Control", "no-store"}}},
        {"a sign-in",
         login,
         true,
         {{"Cache-Control", "no-store"}, {"Set-Cookie", login.setCookie}}},
        {"a wrong method", refused, false, {{"Allow", "GET, HEAD"}}},
        {"a download",
         download,
         true,
         {{"Cache-Control", "no-store"},
          {"Content-Disposition", "attachment; filename=\"records.zip\""}}},
    };
    for (const Case& c : cases) {
        Headers expected = {{"Content-Type", c.response.contentType}};
        expected.insert(expected.end(), security.begin(), security.end());
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        Headers made;
        for (const ReplyHeader& header : replyHeaders(c.response, c.noStore)) {
            made.emplace_back(header.name, header.value);
        }
        EXPECT_EQ(made, expected) << c.what;
    }
}

TEST(HttpMessagesTest, OnlyTheApisRepliesAreKeptFromCaches) {
    struct Case {
        const char* path;
        bool kept;
    };
    const Case cases[] = {
        {"/api/pupils", true}, {"/api/", true},     {"/api", false},    {"/", false},
        {"/app.css", false},   {"/teacher", false}, {"/apiary", false}, {"/x/api/pupils", false},
    };
    for (const Case& c : cases) EXPECT_EQ(keptFromCaches(c.path), c.kept) << c.path;
}

TEST(HttpMessagesTest, TheServersOwnRefusalsAreJsonErrors) {
    struct Case {
        int status;
        const char* error;
    };
    const Case cases[] = {
        {400, "the request can't be read"},
        {403, "the request comes from a page of another site"},
        {413, "the body is over 64 KiB"},
        {421, "the request's Host is not a name of this server"},
        {431, "the request's head is over 8 KiB"},
        {500, "the server failed to answer"},
    };
    for (const Case& c : cases) {
        const WebResponse refused = refusal(c.status);
        EXPECT_EQ(refused.status, c.status);
        EXPECT_EQ(refused.contentType, "application/json") << c.status;
        EXPECT_EQ(nlohmann::json::parse(refused.body, nullptr, false),
                  nlohmann::json({{"error", c.error}}))
            << c.status << ": " << refused.body;
    }
}

}  // namespace
