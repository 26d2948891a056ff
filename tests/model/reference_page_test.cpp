// The model reference that rule authors read states each role's multiplicity
// as the command to follow it with: it must be the metamodel's own.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/metamodel.h"

namespace fen {
namespace {

struct RoleRow {
    std::string name;
    std::string follow; // GetRole or MapRole
    bool operator==(const RoleRow&) const = default;
};

void PrintTo(const RoleRow& row, std::ostream* out) {
    *out << row.name << " " << row.follow;
}

// The role rows of every class section of the page, in page order.
std::map<std::string, std::vector<RoleRow>> rows_of_page(std::ifstream& page) {
    const std::regex section("^## `(\\w+)`$");
    const std::regex row("^\\| `(\\w+)` \\| \\[`\\w+`\\]\\([^)]*\\) \\| (\\w+) \\|");
    std::map<std::string, std::vector<RoleRow>> rows;
    std::string current;
    std::smatch match;
    for (std::string line; std::getline(page, line);) {
        if (std::regex_match(line, match, section))
            current = match[1];
        else if (!current.empty() && std::regex_search(line, match, row))
            rows[current].push_back({match[1], match[2]});
    }
    return rows;
}

// The metamodel's roles of a class as the page lists them: by name, and of
// two roles of one name the to-many one first; a to-many role is followed
// with MapRole, a to-one role with GetRole.
std::vector<RoleRow> rows_of_class(const ClassRecord& record) {
    std::vector<const RoleRecord*> roles;
    for (uint32_t i = 0; i < record.role_count; ++i) roles.push_back(&record.roles[i]);
    std::stable_sort(roles.begin(), roles.end(), [](const RoleRecord* a, const RoleRecord* b) {
        int order = std::strcmp(a->name, b->name);
        return order != 0 ? order < 0 : a->iterate && !b->iterate;
    });
    std::vector<RoleRow> rows;
    for (const RoleRecord* role : roles) rows.push_back({role->name, role->iterate ? "MapRole" : "GetRole"});
    return rows;
}

TEST(ModelReference, EachRoleIsFollowedAsItsMultiplicityAsks) {
    std::ifstream page(std::string(FEN_STAGE_DIR) + "/Scripts/model_reference.md");
    ASSERT_TRUE(page) << "the staged model reference";
    std::map<std::string, std::vector<RoleRow>> listed = rows_of_page(page);
    size_t roles = 0;
    size_t shared_names = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        const ClassRecord& record = class_table[code];
        SCOPED_TRACE(record.name);
        std::vector<RoleRow> expected = rows_of_class(record);
        EXPECT_EQ(listed[record.name], expected);
        roles += expected.size();
        for (size_t i = 1; i < expected.size(); ++i) shared_names += expected[i].name == expected[i - 1].name ? 1 : 0;
    }
    // Both kinds of rows, and names that two roles share, are there to check.
    EXPECT_GT(roles, 0u);
    EXPECT_GT(shared_names, 0u);
}

} // namespace
} // namespace fen
