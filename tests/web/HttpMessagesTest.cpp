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

TEST(HttpMessagesTest, EveryReplyCarriesTheSecurityHeadersAndWhatItsResponseSets) {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    const Headers security = {{"Content-Security-Policy", "default-src 'self'"},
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
        {413, "the body is over 64 KiB"},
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
