# Writes OUTPUT: the page files of SOURCE_DIR as an array of WebAsset, each body a raw
# string literal, so that the binary serves them without reading any file.
# Run by the build as: cmake -DSOURCE_DIR=... -DOUTPUT=... -P EmbedWebAssets.cmake
# PATH|FILE|TYPE, each served with charset=utf-8.
set(assets
    "/|pupil.html|text/html"
    "/teacher|teacher.html|text/html"
    "/print|print.html|text/html"
    "/app.css|app.css|text/css"
    "/common.js|common.js|text/javascript"
    "/pupil.js|pupil.js|text/javascript"
    "/teacher.js|teacher.js|text/javascript"
    "/print.js|print.js|text/javascript"
    "/sheets.js|sheets.js|text/javascript"
    "/charts.js|charts.js|text/javascript"
    "/i18n/en.json|i18n/en.json|application/json"
    "/i18n/de.json|i18n/de.json|application/json"
    "/i18n/fr.json|i18n/fr.json|application/json"
    "/i18n/es.json|i18n/es.json|application/json"
)
set(delimiter "uxa_asset")
list(LENGTH assets count)
set(text "constexpr std::array<WebAsset, ${count}> WEB_ASSET_FILES = {{\n")
foreach(asset ${assets})
    string(REPLACE "|" ";" fields "${asset}")
    list(GET fields 0 path)
    list(GET fields 1 file)
    list(GET fields 2 type)
    file(READ "${SOURCE_DIR}/${file}" body)
    string(FIND "${body}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${file} holds the literal's delimiter )${delimiter}\"")
    endif()
    string(APPEND text "    {\"${path}\", \"${type}; charset=utf-8\", R\"${delimiter}(${body})${delimiter}\"},\n")
endforeach()
string(APPEND text "}};\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
