#pragma once
// The route names of the weekday route table, each with the parcel route and the delivery
// door it stands for.
#include <string_view>

#include "interaction/DoorOpen.h"
#include "warehouse/Parcel.h"

namespace game {

struct DeliveryRoute {
    std::string_view name;
    ValidAreaType route;
    Doortypes door;
};

inline constexpr DeliveryRoute kDeliveryRoutes[] = {{"Road", ValidAreaType::ByRoad, Doortypes::ByRoadDoor},
                                                    {"Rail", ValidAreaType::ByTrain, Doortypes::ByTrainDoor},
                                                    {"Air", ValidAreaType::ByAir, Doortypes::ByAirDoor},
                                                    {"Sea", ValidAreaType::BySea, Doortypes::BySeaDoor}};

// The route of a name, or nothing for a name the table does not have.
constexpr const DeliveryRoute* FindDeliveryRoute(std::string_view name) {
    for (const DeliveryRoute& r : kDeliveryRoutes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace game
