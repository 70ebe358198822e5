#pragma once
// Is the loader mod gbfrelink.utility.manager, with its dependencies, installed in Reloaded-II?

#include "loader/mod_paths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {

inline constexpr std::string_view LOADER_MOD_ID = "gbfrelink.utility.manager";

struct RequiredMod {
    std::string mod_id;
    bool installed = false;
};

struct RequirementStatus {
    std::vector<RequiredMod> required_mods;
    bool mods_folder_found = false;
    bool all_installed = false;
};

enum class RequirementTone { Warning, Ready, Missing };

struct RequirementSummary {
    RequirementTone tone;
    std::string text;
};

std::optional<std::filesystem::path> find_mods_folder(const DiscoverySources& sources);
bool is_mod_installed(const std::filesystem::path& mods_folder, std::string_view mod_id);
RequirementStatus check_requirements(const DiscoverySources& sources);
inline RequirementStatus check_requirements() { return check_requirements(system_discovery_sources()); }
RequirementSummary requirements_summary(const RequirementStatus& status);

}  // namespace vantrell
