#pragma once
// The staff in the game world: the registry with every department's workplaces, a hire
// post per workplace in the six post managers, and a member template for every
// employee of content/data/staff/departments.json.
namespace content {

// Where the posts stand (names "<Kind>Post_<workplace>", e.g. "CleanerPost_0").
// Desk staff work along the south wall behind the partition, cleaners and guards along
// the test room's north wall.
void BuildStaff();

}  // namespace content
