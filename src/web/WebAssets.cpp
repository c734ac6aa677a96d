#include "WebAssets.h"

#include <array>

namespace {

// WEB_ASSET_FILES: the files of web/ as raw string literals, made by the build from
// the files themselves (cmake/EmbedWebAssets.cmake).
#include "WebAssetFiles.inc"

}  // namespace

const WebAsset* findAsset(std::string_view path) {
    for (const WebAsset& asset : WEB_ASSET_FILES) {
        if (asset.path == path) return &asset;
    }
    return nullptr;
}
