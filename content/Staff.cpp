/*
 * Sets up everything the staff need in the world: a registry with the loaded departments, one
 * manager object for each kind of staff, and for each workplace its walking points and a hire
 * post. A fixed table of kinds and positions is walked side by side with the loaded departments,
 * so both lists have to keep the same order. The departments are loaded first, because member
 * templates, posts and required levels are all read from them. Templates are merely registered
 * here; a member's objects come into being when its template is instantiated. Each finished post
 * is handed to the manager of its kind.
 */
#include "content/Staff.h"

#include <memory>
#include <string>
#include <vector>

#include "content/LevelGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "staff/Cleaner.h"
#include "staff/Employee.h"
#include "staff/EmployeeManager.h"
#include "staff/EmployeeRV.h"
#include "staff/GuardController.h"
#include "staff/StaffPostManagers.h"

// Authored staff values, chosen for a fair game:
// - two workplaces for each kind of staff but the service officers, tellers and
//   operations officers (one each): enough to hire a second cleaner or guard, few
//   enough that the laptop's "no counter" answer can be met;
// - a post asks for 2 videos for a day of a cleaner or a desk member and 3 for a day of
//   a guard, who is dearer on the laptop too;
// - every point lies on the floor (y 0) inside the navigation mesh; a member leaves by
//   the west wall of its room.
namespace content {
namespace {

using engine::Vector3;

// World positions, filled by position and not by name in the two wall functions, so a change of
// the field order must be made there too.
struct WorkplaceSpot {
    Vector3 work, rest, spawn, leave;
};

// One row of the staff table. The length of spots decides how many workplaces and posts the kind
// gets, so another spot in the table is enough for another post.
struct StaffKind {
    game::EmployeeType type;
    const char* postName;      // post object prefix
    const char* employeeName;  // on the offer
    int videos;
    std::vector<WorkplaceSpot> spots;
};

constexpr float kNorthWorkZ = 13.5f, kNorthPostZ = 11.8f, kNorthRestZ = 10.5f;
constexpr float kSouthWorkZ = -13.8f, kSouthPostZ = -12.0f, kSouthRestZ = -10.5f;
// Shared by every workplace of a wall, whatever its x.
const Vector3 kNorthLeave{-13.5f, 0.0f, 4.0f};
const Vector3 kSouthLeave{-13.5f, 0.0f, -11.0f};

// Spawning happens one unit beside the rest point, so the two never coincide. For x = -4 the work
// point is (-4, 0, 13.5), rest (-4, 0, 10.5) and spawn (-3, 0, 10.5).
WorkplaceSpot NorthWallSpot(float x) {
    return {{x, 0, kNorthWorkZ}, {x, 0, kNorthRestZ}, {x + 1.0f, 0, kNorthRestZ}, kNorthLeave};
}
// Same layout on the negative side: x = 5 gives work (5, 0, -13.8), rest (5, 0, -10.5) and spawn
// (6, 0, -10.5).
WorkplaceSpot SouthWallSpot(float x) {
    return {{x, 0, kSouthWorkZ}, {x, 0, kSouthRestZ}, {x + 1.0f, 0, kSouthRestZ}, kSouthLeave};
}

// By department position (kDepartmentOrder).
std::vector<StaffKind> StaffKinds() {
    // Row d belongs to departments[d]. If the types of the two differ, BuildStaff passes over the
    // whole row, and that department gets no workplaces and no posts.
    return {
        {game::EmployeeType::ServiceOfficer, "ServiceOfficerPost", "Service Officer", 2, {SouthWallSpot(-11.0f)}},
        {game::EmployeeType::SecurityGuard, "GuardPost", "Security Guard", 3, {NorthWallSpot(-4.0f), NorthWallSpot(-1.5f)}},
        {game::EmployeeType::CashierOfficer, "CashierPost", "Cashier", 2, {SouthWallSpot(-7.5f), SouthWallSpot(-5.0f)}},
        {game::EmployeeType::Teller, "TellerPost", "Teller", 2, {SouthWallSpot(5.0f)}},
        {game::EmployeeType::OperationsOfficer, "OperationsOfficerPost", "Operation Officer", 2, {SouthWallSpot(9.0f)}},
        {game::EmployeeType::Cleaner, "CleanerPost", "Cleaner", 2, {NorthWallSpot(-7.0f), NorthWallSpot(1.0f)}},
    };
}

// The desk kinds share the default colour, as does any type without a case of its own.
engine::Color KindColour(game::EmployeeType type) {
    switch (type) {
        case game::EmployeeType::SecurityGuard: return engine::Color(0.15f, 0.2f, 0.45f);
        case game::EmployeeType::Cleaner: return engine::Color(0.3f, 0.6f, 0.35f);
        default: return engine::Color(0.6f, 0.45f, 0.3f);
    }
}

// The position is set after parenting and through SetPosition, not SetLocalPosition, so it is a
// world position and a parent's own offset does not shift it. Callers keep the returned transform,
// which belongs to the created object.
engine::Transform* StaffPoint(const std::string& name, const Vector3& at, engine::Transform* parent,
                              float yaw = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    go->transform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    return &go->transform();
}

// A world-space label above a member or on a post.
engine::Text* StaffLabel(const std::string& name, engine::Transform* parent, const Vector3& local, float yaw) {
    // The text is a direct child of this canvas. Callers that need to show or hide the whole label
    // reach the canvas through the text's parent, so nothing may be put between the two.
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name, 0);
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->transform().SetParent(parent, false);
    canvas->transform().SetLocalPosition(local);
    canvas->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    // Canvas units become centimetres: 240 by 50 at a scale of 0.01 is 2.4 by 0.5 in the world.
    canvas->transform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    canvas->rectTransform()->SetSizeDelta(engine::Vector2(240, 50));
    engine::Text* text = engine::UiFactory::CreateText(name + "Text", canvas->rectTransform(), "", engine::Vector2(240, 50));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

// Declares just the integer parameter that Employee names, under the constant of that class, so
// the two cannot drift apart. Each call makes a new controller.
std::shared_ptr<const engine::AnimatorController> StaffAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("Employee");
    c->AddInt(game::Employee::kAnimationParameter);
    return c;
}

// A member: a body on a navigation agent, switched off until it walks, and the duty
// clock above its head.
engine::Prefab MemberTemplate(const game::EmployeeData& data) {
    // The values are copied out because the factory below runs later, when a reference to this
    // department entry might no longer be valid.
    const std::string name = data.emplyeePrefab;
    const engine::Color colour = KindColour(data.employeeType);
    const int id = data.employeeId;
    const game::EmployeeType type = data.employeeType;
    return {name, [name, colour, id, type](engine::Scene&, const engine::PrefabArgs& a) {
                engine::GameObject* go = engine::GameObject::Create(name, a.parent);
                go->transform().SetPositionAndRotation(a.position, a.rotation);
                go->SetTag("Employee");
                engine::GameObject* body = engine::GameObject::Create("Body", &go->transform());
                // Half of the height 1.8, so the root object lies at the feet and can be placed
                // straight on the floor.
                body->transform().SetLocalPosition(Vector3(0, 0.9f, 0));
                auto* renderer = body->AddComponent<engine::MeshRenderer>();
                renderer->SetShape(engine::PrimitiveShape::Capsule);
                renderer->SetSize(Vector3(0.5f, 1.8f, 0.5f));
                renderer->SetSharedMaterial(engine::Material::Create(name, colour));
                go->AddComponent<engine::Animator>()->SetController(StaffAnimations());
                auto* agent = go->AddComponent<engine::NavMeshAgent>();
                agent->SetSpeed(3.5f);
                agent->SetStoppingDistance(0.1f);
                agent->SetEnabled(false);
                // The cleaner and the guard work; they answer the aim with their caption.
                game::Employee* member = nullptr;
                // The collider spans the same height as the drawn body, 0 to 1.8. As a trigger it
                // can be aimed at without pushing anything, and it is kept out of the static
                // navigation geometry because its owner moves. Other kinds get no collider here.
                if (type == game::EmployeeType::Cleaner || type == game::EmployeeType::SecurityGuard) {
                    go->SetLayer(8);
                    auto* aim = go->AddComponent<engine::CapsuleCollider>();
                    aim->SetCenter(Vector3(0, 0.9f, 0));
                    aim->SetRadius(0.3f);
                    aim->SetHeight(1.8f);
                    aim->SetIsTrigger(true);
                    aim->navigationStatic = false;
                }
                // Exactly one of the three components is added, and each is held as an Employee,
                // so the fields below are set in the same way for every kind.
                if (type == game::EmployeeType::Cleaner)
                    member = go->AddComponent<game::Cleaner>();
                else if (type == game::EmployeeType::SecurityGuard)
                    member = go->AddComponent<game::GuardController>();
                else
                    member = go->AddComponent<game::Employee>();
                // Ties the object to the department entry its template was made from.
                member->employeeId = id;
                // At 2.2 the clock hangs 0.4 above the top of the body. The canvas is kept beside
                // the text so that the label can be switched as a whole.
                engine::Text* clock = StaffLabel("TimerCanvas", &go->transform(), Vector3(0, 2.2f, 0), 180.0f);
                member->timerCanvas = &clock->transform().parent()->gameObject();
                member->remaningutyTimeText = clock;
                member->timerCanvas->SetActive(false);
                return go;
            }};
}

// Entries without a prefab name are left out, as there would be no name to find their template by.
void RegisterMemberTemplates(const std::vector<game::Departments>& departments) {
    for (const game::Departments& dept : departments)
        for (const game::EmployeeData& data : dept.avlEmployees)
            if (!data.emplyeePrefab.empty()) engine::PrefabRegistry::Register(MemberTemplate(data));
}

// The point given lies on the floor, while the solid is placed by its centre, hence the lift by
// half its height: 0.65 for a post 1.3 high. The second guard's post is named "GuardPost_1".
game::EmployeeRV* BuildPost(const StaffKind& kind, int workplace, int deptIndex, const game::Departments& dept,
                            const Vector3& at) {
    const std::string name = std::string(kind.postName) + "_" + std::to_string(workplace);
    const Vector3 size(0.8f, 1.3f, 0.3f);
    engine::GameObject* go = BuildSolid({.name = name,
                                         .position = at + Vector3(0, size.y * 0.5f, 0),
                                         .size = size,
                                         .layer = Layer::Interactable,
                                         .tag = "Station",
                                         .color = engine::Color(0.9f, 0.75f, 0.2f)});
    // A hidden post must not leave a hole in the navigation mesh.
    if (auto* box = go->GetComponent<engine::BoxCollider>()) box->navigationStatic = false;
    // Added now but switched off, so a new post shows no outline.
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* post = go->AddComponent<game::EmployeeRV>();
    post->employeeName = kind.employeeName;
    post->requiredRVToUnlock = kind.videos;
    // The offer is for the first employee of the department. With an empty list the field keeps
    // its default.
    if (!dept.avlEmployees.empty()) post->employeeData = dept.avlEmployees[0];
    // Together the two indices address a workplace in the registry: the department, then its entry
    // in departmentsWorkPlaces. BuildStaff appends workplaces in the same order as it counts them
    // here.
    post->deptIndex = deptIndex;
    post->workPlaceIndex = workplace;
    post->dutyTime = 1.0f;
    post->deptEmployeeType = kind.type;
    // Both faces show the videos still needed.
    post->remaningAdsText = StaffLabel("RemainingAds", &go->transform(), Vector3(0, 0.3f, 0.16f), 180.0f);
    // A z of 0.16 is just beyond half the post's depth (0.15), which keeps the text out of the
    // box. The name sits above the video count, 0.55 against 0.3.
    engine::Text* name2 = StaffLabel("PostName", &go->transform(), Vector3(0, 0.55f, 0.16f), 180.0f);
    name2->SetText("Hire " + std::string(kind.employeeName));
    post->canvas = &name2->transform().parent()->gameObject();
    return post;
}

}  // namespace

// Control runs from the registry to the templates, then the managers, then one pass over the
// departments that fills both registry and managers.
void BuildStaff() {
    engine::GameObject* root = engine::GameObject::Create("EmployeeManager");
    auto* registry = root->AddComponent<game::EmployeeManager>();
    registry->departments = game::LoadDepartments();
    registry->permeanentSpawnPointForEmployee = StaffPoint("StaffSpawnPoint", Vector3(0, 0, 0), &root->transform());
    RegisterMemberTemplates(registry->departments);

    // The managers start empty and get their posts and required level in the loop below.
    auto* service = engine::GameObject::Create("ServiceofficerManager")->AddComponent<game::ServiceofficerManager>();
    auto* guards = engine::GameObject::Create("SecurityGuardManager")->AddComponent<game::SecurityGuardManager>();
    auto* cashiers = engine::GameObject::Create("CashierManager")->AddComponent<game::CashierManager>();
    auto* tellers = engine::GameObject::Create("TellerManager")->AddComponent<game::TellerManager>();
    auto* operations = engine::GameObject::Create("OperationOfficerManager")->AddComponent<game::OperationOfficerManager>();
    auto* cleaners = engine::GameObject::Create("CleanerManager")->AddComponent<game::CleanerManager>();

    const std::vector<StaffKind> kinds = StaffKinds();
    // Stops at the shorter list: with six rows and four loaded departments, the last two rows
    // build nothing.
    for (size_t d = 0; d < kinds.size() && d < registry->departments.size(); ++d) {
        // A reference, since the workplaces must be added to the registry's own entry and not to a
        // copy.
        game::Departments& dept = registry->departments[d];
        const StaffKind& kind = kinds[d];
        if (dept.deptEmployeeType != kind.type) continue;  // logged by the loader
        engine::Transform* places = StaffPoint(std::string(kind.postName) + "Places", Vector3(), &root->transform());
        for (size_t w = 0; w < kind.spots.size(); ++w) {
            const WorkplaceSpot& spot = kind.spots[w];
            // Named apart from the posts, so that a post's name finds only the post.
            const std::string tag = "Workplace_" + std::string(kind.postName) + "_" + std::to_string(w);
            // Members at z 13.5 turn by 180 degrees to look toward negative z; those at -13.8
            // already look toward positive z with a yaw of 0.
            const bool north = spot.work.z > 0.0f;
            const float faceIn = north ? 180.0f : 0.0f;  // members face into the room
            game::DepartmentsWorkPlace place;
            place.workPoint = StaffPoint(tag + "_Work", spot.work, places, faceIn);
            place.restPoint = StaffPoint(tag + "_Rest", spot.rest, places, faceIn);
            place.spawnPoint = StaffPoint(tag + "_Spawn", spot.spawn, places, faceIn);
            place.leavingPoint = StaffPoint(tag + "_Leave", spot.leave, places);
            place.isUnlocked = true;
            dept.departmentsWorkPlaces.push_back(place);
            // The post shares the worker's x but stands on its own line: the guard at x = -1.5
            // gets a post at (-1.5, 0, 11.8).
            const Vector3 postAt(spot.work.x, 0.0f, north ? kNorthPostZ : kSouthPostZ);
            engine::GameObject* post = &BuildPost(kind, static_cast<int>(w), static_cast<int>(d), dept, postAt)->gameObject();
            switch (kind.type) {
                case game::EmployeeType::ServiceOfficer: service->cashierRV.emplace_back(post); break;
                case game::EmployeeType::CashierOfficer: cashiers->cashierRV.emplace_back(post); break;
                case game::EmployeeType::Teller: tellers->cashierRV.emplace_back(post); break;
                case game::EmployeeType::OperationsOfficer: operations->cashierRV.emplace_back(post); break;
                case game::EmployeeType::Cleaner: cleaners->cleanerRV.emplace_back(post); break;
                case game::EmployeeType::SecurityGuard: {
                    // Four patrol points around the guard's own corner of the hall.
                    engine::Transform* patrol = StaffPoint(tag + "_Patrol", spot.work, places);
                    // Offsets from the work point, listed in order round a square of side 3. The
                    // guard at (-4, 0, 13.5) gets (-4, 11.5), (-1, 11.5), (-1, 8.5) and (-4, 8.5)
                    // in x and z.
                    const Vector3 corners[] = {{0, 0, -2}, {3, 0, -2}, {3, 0, -5}, {0, 0, -5}};
                    for (int i = 0; i < 4; ++i)
                        StaffPoint("PatrolPoint_" + std::to_string(i), spot.work + corners[i], patrol);
                    // The manager receives the parent of the points, which hang under it in corner
                    // order.
                    guards->securityGuards.push_back({patrol, post});
                    break;
                }
                // No row of the table has this type; the case keeps the switch complete.
                case game::EmployeeType::StoreRestocker: break;
            }
        }
        // The level is one per department, so it is set once, after the workplaces. A manager
        // whose row was skipped keeps its default level.
        switch (kind.type) {
            case game::EmployeeType::ServiceOfficer: service->requiredLevel = dept.reqLevel; break;
            case game::EmployeeType::CashierOfficer: cashiers->requiredLevel = dept.reqLevel; break;
            case game::EmployeeType::Teller: tellers->requiredLevel = dept.reqLevel; break;
            case game::EmployeeType::OperationsOfficer: operations->requiredLevel = dept.reqLevel; break;
            case game::EmployeeType::Cleaner: cleaners->requiredLevel = dept.reqLevel; break;
            case game::EmployeeType::SecurityGuard: guards->requiredLevel = dept.reqLevel; break;
            case game::EmployeeType::StoreRestocker: break;
        }
    }
}

}  // namespace content
