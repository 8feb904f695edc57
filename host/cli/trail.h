#pragma once

#include <sys/types.h>

#include <optional>

#include "cli/location.h"

namespace pathmoor::cli {

/// Where the walk is: its location, and the containers from that location's root down to the one
/// entered last. Only the walking thread uses it.
class CTrail {
public:
    struct Step {
        std::string path;                                 ///< Spelled, with a slash at its end.
        std::optional<std::pair<dev_t, ino_t>> identity;  ///< Of a folder, when links are followed.
    };

    /// `locations` is not empty, and outlives the trail.
    explicit CTrail(const Locations& locations) : m_locations(locations) {}

    const Ptr<CLocation>& Location() const { return m_locations[m_index]; }
    void NextLocation();

    /// Leaves the containers that do not hold this one.
    void Enter(std::string path);

    /// The last step, as a message names it; the location when there is none.
    std::string_view Subject() const;

    /// Notes which folder the last step is. False when the walk is inside that folder already.
    bool Identify(dev_t device, ino_t inode);

private:
    const Locations& m_locations;
    size_t m_index = 0;
    std::vector<Step> m_steps;
};

}  // namespace pathmoor::cli
