// The kept coordinate systems and priority list in the settings: the stored number form,
// names holding "/", delete-then-save, and the reconciliation of the priority list.
#include "projection_lists_fixture.h"

#include "qelgrid/projections/projection_settings.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "settings/registry.h"
#include "settings/settings_tree.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;
using kestrine::coordinates::CoordinateSystemRecord;

class ProjectionSettingsTest : public qelgrid::testing::ProjectionListsTest {
 protected:
  static void list_systems(const std::vector<std::string>& names) {
    CoordinateSystemList& list = coordinate_systems();
    list.systems.assign(names.size() + 33, CoordinateSystemRecord{});
    list.count = static_cast<int32_t>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) list.systems[i + 1].name = names[i];
  }
  static std::vector<std::string> stored_names(std::string_view section) {
    kestrine::settings::SettingPairs pairs;
    kestrine::settings::list_setting_values(1, "Vantorel\\" + std::string(section), pairs);
    return pairs.names;
  }
};

TEST_F(ProjectionSettingsTest, CoordinateSystemValueInThePlainNumberForm) {
  CoordinateSystemRecord r;
  r.ellipsoid = 20;
  r.projection = 3;
  r.hemisphere = 2;
  r.central_meridian.value = 135;
  r.central_latitude.value = -0.292;
  r.standard_parallel_1.value = -99999;
  r.standard_parallel_2.value = 1.0 / 3;
  r.false_easting.value = 500000;
  r.false_northing.value = 0;
  r.scale_factor.value = 0.9996;
  r.zone_width = 6;
  r.zone_number = 0;
  r.epsg_number = 3577;
  r.ermapper_name = "  LCC  ";
  EXPECT_EQ(coordinate_system_value(r),
            " 20; 3; 2; 135;-.292;-99999; .333333333333333; 500000; 0; .9996; 6; 0; 3577;LCC");
  // Every number reads back to its 15 significant digits.
  const std::string value = coordinate_system_value(r);
  const double numbers[] = {20, 3, 2, 135, -0.292, -99999, 1.0 / 3, 500000, 0, 0.9996, 6, 0, 3577};
  std::size_t start = 0;
  for (const double n : numbers) {
    const std::size_t end = value.find(';', start);
    const auto back = kestrine::base::read_plain_number(value.substr(start, end - start));
    ASSERT_TRUE(back.has_value()) << value.substr(start, end - start);
    EXPECT_NEAR(*back, n, std::fabs(n) * 1e-15);
    start = end + 1;
  }
}

TEST_F(ProjectionSettingsTest, NamesWithSlashesSurviveAndOldSpellingsGo) {
  list_systems({"WGS 84 / UTM zone 55S", "GDA94 / MGA zone 56"});
  store(kProjectionSection, "wgs 84 / utm zone 55s", "old");
  save_coordinate_systems(0);
  // The old value went first, so the key now carries the new spelling.
  EXPECT_EQ(stored_names(kProjectionSection),
            (std::vector<std::string>{"WGS 84 / UTM zone 55S", "GDA94 / MGA zone 56"}));
  kestrine::settings::reset_registry();  // read back from the file
  EXPECT_EQ(stored(kProjectionSection, "WGS 84 / UTM zone 55S").substr(0, 3), "1; ");
  EXPECT_EQ(stored_names(kProjectionSection).size(), 2u);
}

TEST_F(ProjectionSettingsTest, PriorityListIsReconciledWithTheSystems) {
  struct Case {
    const char* what;
    std::vector<std::string> systems;
    std::vector<std::string> order;
    std::vector<std::string> after;
    const char* stored_order;
  };
  const Case cases[] = {
      {"no order: the list order", {"A", " B ", "C"}, {}, {"A", "B", "C"}, "A;B;C"},
      {"repeats, unknown names and other cases go; the rest follow",
       {"A", "B", "C", "D"},
       {"C", "C", "X", "a", "A"},
       {"C", "A", "B", "D"},
       "C;A;B;D"},
      {"nothing left: the value is deleted", {}, {"X", "Y"}, {}, "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_projection_lists();
    store(kProjectionPrioritySection, kProjectionOrderKey, "stale");
    list_systems(c.systems);
    CoordinateSystemList& list = coordinate_systems();
    list.priority.assign(c.order.size() + 1, "");
    for (std::size_t j = 0; j < c.order.size(); ++j) list.priority[j + 1] = c.order[j];
    list.priority_count = static_cast<int32_t>(c.order.size());
    ASSERT_EQ(validate_projection_priority(), 0);
    ASSERT_EQ(list.priority_count, static_cast<int32_t>(c.after.size()));
    for (int32_t p = 1; p <= list.priority_count; ++p) {
      const int32_t k = list.system_at_priority[static_cast<std::size_t>(p)];
      EXPECT_EQ(
          std::string(kestrine::base::trim_blanks(list.systems[static_cast<std::size_t>(k)].name)),
          c.after[static_cast<std::size_t>(p - 1)]);
      EXPECT_EQ(list.priority_of_system[static_cast<std::size_t>(k)], p);
    }
    EXPECT_EQ(stored(kProjectionPrioritySection, kProjectionOrderKey), c.stored_order);
  }
}

}  // namespace
