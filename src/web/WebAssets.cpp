#include "WebAssets.h"

#include <algorithm>
#include <array>

namespace {

// WEB_ASSET_FILES: the files of web/ as raw string literals, made by the build from
// the files themselves (cmake/EmbedWebAssets.cmake).
#include "WebAssetFiles.inc"

}  // namespace

const WebAsset* findAsset(std::string_view path) {
    const auto* found = std::find_if(WEB_ASSET_FILES.begin(), WEB_ASSET_FILES.end(),
                                     [path](const WebAsset& asset) { return asset.path == path; });
    return found == WEB_ASSET_FILES.end() ? nullptr : found;
}
