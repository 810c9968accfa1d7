// The lines that set up the device before a scenario starts: "online" and "ads".
#include <gtest/gtest.h>

#include <string>

#include "play/Scenario.h"

namespace {

using play::ParseScenario;

// A case uses only part of its fields: online and ads are compared when parses is true, error when
// it is false.
struct DeviceCase {
    const char* name;
    const char* text;
    bool parses;
    bool online;
    const char* ads;
    const char* error;  // part of the message for a line that does not parse
};

class DeviceLines : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceLines, SetTheDeviceOrSayWhatIsWrong) {
    const DeviceCase& c = GetParam();
    const auto r = ParseScenario(c.text, "s");
    // A fatal assert, because the checks below dereference the scenario and must not run when
    // parsing unexpectedly failed.
    ASSERT_EQ(r.scenario.has_value(), c.parses) << r.Describe("s");
    if (c.parses) {
        EXPECT_EQ(r.scenario->online, c.online);
        EXPECT_EQ(r.scenario->adsProfile, c.ads);
        // Each text that parses has a single tap, so device and profile lines must not count as
        // steps: Flaky has four lines but one step.
        EXPECT_EQ(r.scenario->steps.size(), 1u);
    } else {
        // Matches a substring, so a case can give just the telling part. OnlineTakesNothing looks
        // for "s:1", the scenario name passed in above and the line holding "online now".
        EXPECT_NE(r.Describe("s").find(c.error), std::string::npos) << r.Describe("s");
    }
}

// OnlineAndFill and Flaky give the two device lines in opposite orders, and both must parse. Case
// names become part of the test names, so keep them unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Scenario, DeviceLines,
    testing::Values(DeviceCase{"Neither", "tap\n", true, false, "", ""},
                    DeviceCase{"OnlineAndFill", "online\nads fill\ntap\n", true, true, "fill", ""},
                    DeviceCase{"NoFillOffline", "ads nofill\ntap\n", true, false, "nofill", ""},
                    DeviceCase{"Flaky", "profile level 2\nads flaky\nonline\ntap\n", true, true, "flaky", ""},
                    DeviceCase{"UnknownAnswer", "ads always\ntap\n", false, false, "",
                               "ads must be followed by fill, nofill, offline or flaky, not 'always'"},
                    DeviceCase{"AdsWithoutAnswer", "ads\ntap\n", false, false, "", "how the ad services answer"},
                    DeviceCase{"OnlineAfterAStep", "tap\nonline\n", false, false, "",
                               "'online' must come before the first step"},
                    DeviceCase{"AdsAfterAStep", "tap\nads fill\n", false, false, "",
                               "'ads' must come before the first step"},
                    DeviceCase{"OnlineTakesNothing", "online now\ntap\n", false, false, "", "s:1"}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

}  // namespace
