#ifndef UXA_WEB_ASSETS_H
#define UXA_WEB_ASSETS_H

#include <string_view>

// A file of the pages, built into the binary so that a page loads nothing from elsewhere.
struct WebAsset {
    std::string_view path;  // as requested: "/", "/teacher", "/app.css"
    std::string_view contentType;
    std::string_view body;
};

// The asset served at path, or null.
const WebAsset* findAsset(std::string_view path);

#endif
