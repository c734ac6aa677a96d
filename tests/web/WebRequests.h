// A request to the API as the transport hands one over, made from a method and a target.
#ifndef UXA_TESTS_WEB_REQUESTS_H
#define UXA_TESTS_WEB_REQUESTS_H

#include <sstream>
#include <string>

#include "WebApi.h"

// The request for target ("/api/report?name=Ada&format=json") with a JSON body, a
// session cookie and an Authorization header, as given.
inline WebRequest requestOf(const std::string& method, const std::string& target,
                            const std::string& body = "{}", const std::string& cookie = "",
                            const std::string& authorization = "") {
    WebRequest request;
    request.method = method;
    const std::size_t query = target.find('?');
    request.path = target.substr(0, query);
    if (query != std::string::npos) {
        std::istringstream pairs(target.substr(query + 1));
        std::string pair;
        while (std::getline(pairs, pair, '&')) {
            const std::size_t equals = pair.find('=');
            request.query.emplace(pair.substr(0, equals), pair.substr(equals + 1));
        }
    }
    request.contentType = "application/json";
    request.body = body;
    request.cookie = cookie;
    request.authorization = authorization;
    return request;
}

#endif
