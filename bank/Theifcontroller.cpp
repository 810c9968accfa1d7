#include "bank/Theifcontroller.h"

#include <cmath>

#include "bank/RobberyCalls.h"
#include "bank/StolenMoney.h"
#include "bank/TheifManager.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Outline.h"
#include "engine/navigation/NavMeshAgent.h"
#include "hud/UIController.h"
#include "interaction/Controls.h"
#include "interaction/PlayerWeaponsInteraction.h"
#include "staff/StaffPostManagers.h"

namespace game {
namespace {

float FloorDistanceOfThief(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void SetOutlineOf(engine::GameObject& go, bool on) {
    if (engine::Outline* o = go.GetComponent<engine::Outline>()) o->SetEnabled(on);
}

}  // namespace

void Theifcontroller::Awake() {
    if (TheifManager* director = TheifManager::instance) {
        bool listed = false;
        for (const auto& r : director->totalThiefsSpawned) listed = listed || r.Get() == &gameObject();
        if (!listed) director->totalThiefsSpawned.emplace_back(&gameObject());
    }
    RegisterMethod("OutlineOn", [this] { SetOutlineOf(gameObject(), true); });
    RegisterMethod("ShowSoul", [this] {
        if (engine::GameObject* soul = soulVFX.Get()) soul->SetActive(true);
    });
    RegisterMethod("HideStars", [this] {
        if (engine::GameObject* stars = starsVFX.Get()) stars->SetActive(false);
    });
    RegisterMethod("SpawnStolenPickup", [this] { SpawnPickup(AmountStolen); });
    RegisterMethod("OutlinePickup", [this] {
        if (engine::GameObject* m = money.Get())
            for (engine::Transform* child : m->transform().children()) SetOutlineOf(child->gameObject(), true);
    });
}

void Theifcontroller::Start() {
    agent = gameObject().GetComponent<engine::NavMeshAgent>();
    animator = gameObject().GetComponent<engine::Animator>();
    isInFocus = false;
    currentHealth = maxHealth;
    if (const TheifManager* director = TheifManager::instance) {
        if (director->theftLevel == TheftLevel::TheftLevel2) speed *= 1.25f;
        if (director->theftLevel == TheftLevel::TheftLevel3) speed *= 1.5f;
    }
    if (engine::NavMeshAgent* a = agent.Get()) a->SetSpeed(speed);
    remainingRoamPoints = engine::Random::Range(2, maxRoamPoints + 1);
    if (TheifManager* director = TheifManager::instance) {
        headingToRobPoint_ = true;
        GoTo(director->GetRandomRobPoint());
    }
    Invoke("OutlineOn", 0.2);
    robberycalls::SendEvent("Theif_Arrived");
}

void Theifcontroller::Update() {
    const TheifManager* director = TheifManager::instance;
    if (isDead || exitPointReached || (director && director->theifPaused)) return;
    walkSeconds_ += engine::Time::deltaTime();
    if (director && director->robberyDuration <= 0.0f && !makeExitNow) {
        HeadToExit(true);
        makeExitNow = true;
    }
    if (isHit || !Arrived()) return;
    if (isExiting)
        ExitReached();
    else
        RoamOrExit();
}

void Theifcontroller::GoTo(engine::Transform* point) {
    // No point: the thief keeps its destination (none at first, so it stays put).
    if (!point) return;
    engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled()) return;
    a->SetIsStopped(false);
    if (!a->SetDestination(point->position())) return;
    targetPoint = point;
    walkSeconds_ = 0.0f;
}

bool Theifcontroller::Arrived() const {
    const engine::Transform* point = targetPoint.Get();
    const engine::NavMeshAgent* a = agent.Get();
    // Nowhere to go is no arrival: a thief without a rob point never steals where it
    // was created.
    if (!point || !a || !a->enabled() || a->pathPending()) return false;
    if (FloorDistanceOfThief(transform().position(), point->position()) <= kArrivalDistance) return true;
    if (walkSeconds_ >= kWalkTimeOut) return true;  // given up: the thief goes on from here
    return a->hasPath() && a->pathStatus() == engine::NavMeshPathStatus::PathComplete &&
           a->remainingDistance() <= std::max(a->stoppingDistance(), 0.1f);
}

void Theifcontroller::RoamOrExit() {
    TheifManager* director = TheifManager::instance;
    const bool atRobPoint = headingToRobPoint_ && targetPoint.Get() &&
                            FloorDistanceOfThief(transform().position(), targetPoint->position()) <= kArrivalDistance;
    if (remainingRoamPoints > 0) {
        --remainingRoamPoints;
        if (!robberyPointReached && atRobPoint) {
            robberyPointReached = true;
            MoneyStolen();
        }
        headingToRobPoint_ = true;
        engine::Transform* next = director ? director->GetRandomRobPoint() : nullptr;
        if (next == targetPoint.Get()) walkSeconds_ = 0.0f;  // standing on it: wait a while
        GoTo(next);
        return;
    }
    headingToRobPoint_ = false;
    if (director && director->robberyDuration >= 0.0f) {
        engine::Transform* next = director->GetRandomPoint(director->freeRoomPoints);
        if (next == targetPoint.Get()) walkSeconds_ = 0.0f;
        GoTo(next);
    } else {
        HeadToExit(true);
    }
}

void Theifcontroller::HeadToExit(bool faster) {
    isExiting = true;
    headingToRobPoint_ = false;
    if (faster)
        if (engine::NavMeshAgent* a = agent.Get()) a->SetSpeed(speed + 0.25f);
    if (TheifManager* director = TheifManager::instance) GoTo(director->GetRandomPoint(director->exitPoints));
    PlayAnimation("running", 0.0f);
}

void Theifcontroller::ExitReached() {
    if (exitPointReached) return;
    exitPointReached = true;
    engine::Debug::Log(gameObject().name() + " left by an exit" + (stolen ? " with the money" : ""));
    TheifManager* director = TheifManager::instance;
    if (director) director->OnThiefGone(&gameObject());
    if (stolen) {
        robberycalls::SendEvent("thiefescaped_stolen");
        robberycalls::Toast("Thief Escaped with your Money.");
        if (director) director->AddEscapedAmount(AmountStolen);
    } else if (isBeingChased) {
        robberycalls::AddXP(kChasedAwayXP);
        robberycalls::SendEvent("thiefescaped_notstolen");
        if (!director || director->Thieves().empty())
            robberycalls::Toast("Congratulations! Your Bank is saved from theft.");
    }
    engine::Destroy(&gameObject(), kEscapeDestroyDelay);
}

void Theifcontroller::MoneyStolen() {
    const std::int32_t cash = robberycalls::PlayerCash();
    const float share = TheifManager::instance ? TheifManager::instance->theftPercentagePerTheif : 0.0f;
    const std::int32_t wanted = TheftAmount(share, cash, robberycalls::MinimumTheftAmount());
    // What was really taken is what goes back later.
    AmountStolen = robberycalls::Take(wanted);
    theAmountStolen = static_cast<float>(AmountStolen);
    stolen = AmountStolen > 0;
    robberycalls::Toast("You have lost money to the thief.");
}

void Theifcontroller::OnHoverItems() {
    if (UIController* ui = UIController::instance) {
        ui->DisplayHoverObjectName(Name, true, HoverInstructionType::General);
        ui->OnChangeInteraction(0, true);
    }
}

void Theifcontroller::OnInteract() {
    if (robberycalls::MountedOnTrolley() || getHit || isDead || exitPointReached) return;
    if (Controlsmanager* controls = Controlsmanager::instance)
        if (PlayerWeaponsInteraction* weapon = controls->weaponsInteraction.Get()) weapon->MakeBroomHit();
    getHit = true;
    StartCoroutine(ReactOnHit(kPlayerDamage, kBlowDelay));
}

void Theifcontroller::ApplyDamage(float damage) {
    getHit = true;
    StartCoroutine(ReactOnHit(damage, kBlowDelay));
}

engine::Routine Theifcontroller::ReactOnHit(float damage, float wait) {
    co_await engine::Seconds(wait);
    OnHit(damage);
    co_await engine::Seconds(kBlowLock);
    getHit = false;
}

void Theifcontroller::OnHit(float damage) {
    // A blow that lands once the thief is gone through an exit changes nothing: its
    // money already counts as lost.
    if (isDead || isHit || exitPointReached) return;
    isBeingChased = true;
    if (engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>(); source && hitSound)
        source->PlayOneShot(hitSound);
    isHit = true;
    currentHealth -= damage;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetIsStopped(true);
    if (currentHealth <= 0.0f) {
        OnDeath(hitByGuard);
    } else {
        const int which = engine::Random::Range(0, std::max(1, hitAnimationCount));
        PlayAnimation("hit" + std::to_string(which), 0.1f);
        StartCoroutine(Stun());
    }
    if (engine::GameObject* stars = starsVFX.Get()) stars->SetActive(true);
    CancelInvoke("HideStars");
    Invoke("HideStars", kStarsSeconds);
}

engine::Routine Theifcontroller::Stun() {
    co_await engine::Seconds(stopDuration);
    isHit = false;
    if (!isDead && !exitPointReached) HeadToExit(false);
}

void Theifcontroller::OnDeath(bool killedByGuard) {
    if (isDead) return;
    isDead = true;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetIsStopped(true);
    TheifManager* director = TheifManager::instance;
    if (director) director->OnThiefGone(&gameObject());
    if (SoundController* sound = SoundController::instance) sound->OnPlayInteractionSound(deadSound);
    PlayAnimation("death", 0.0f);
    engine::Debug::Log(gameObject().name() + std::string(" was killed by ") + (killedByGuard ? "a guard" : "the player"));
    if (stolen && killedByGuard) {
        robberycalls::Pay(AmountStolen);
        robberycalls::Toast("Stolen Money $" + std::to_string(AmountStolen) + " Recovered!");
    } else if (stolen) {
        Invoke("SpawnStolenPickup", kPickupDelay);
        robberycalls::SendEvent("thiefdied_stolen");
        Invoke("OutlinePickup", kPickupDelay + 0.5);
    } else {
        robberycalls::SendEvent("thiefdied_notstolen");
        robberycalls::SendEvent("TheifEscaped_Withoutcash");
        robberycalls::Toast("Thief Killed.");
        if (!killedByGuard) SpawnPickup(kUnstolenPickup);
    }
    engine::Destroy(&gameObject(), kBodySeconds);
    Invoke("ShowSoul", kSoulDelay);
    if (!director || director->Thieves().empty())
        robberycalls::Toast("Congratulations! You have saved your Bank from theft.");
}

void Theifcontroller::SpawnPickup(std::int32_t amount) {
    if (!moneyPrefab.build) {
        engine::Debug::LogError(gameObject().name() + " has no cash pickup; $" + std::to_string(amount) + " stays lost");
        return;
    }
    engine::GameObject* pickup = engine::Instantiate(moneyPrefab, transform().position() + engine::Vector3(0, 0.2f, 0),
                                                     engine::Quaternion::identity());
    if (!pickup) return;
    money = pickup;
    if (StolenMoney* cash = pickup->GetComponent<StolenMoney>()) cash->moneytoAddBack = amount;
}

void Theifcontroller::PlayAnimation(const std::string& state, float fade) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (fade > 0.0f)
        a->CrossFade(state, fade);
    else
        a->Play(state);
}

void Theifcontroller::OnDestroy() {
    TheifManager* director = TheifManager::instance;
    if (!director) return;
    director->OnThiefGone(&gameObject());
    if (!director->Thieves().empty())
        if (SecurityGuardManager* guards = SecurityGuardManager::instance) guards->AssignNearestThiefWithDelay();
}

}  // namespace game
