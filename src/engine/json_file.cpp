#include "engine/json_file.h"

#include <fstream>

#include "engine/asset_list.h"

namespace engine {

std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file, std::string* error) {
    // A damaged asset is not read, like every other (it was reported at start).
    if (std::string refused = asset_refusal(file); !refused.empty()) {
        if (error) *error = std::move(refused);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    nlohmann::json data = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) {
        if (error) *error = "is not JSON";
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
