#pragma once

#include <string>

namespace pathmoor::test {

/// The bytes with a few flaws: changed bits, bytes and digits, extreme numbers, and runs that are
/// lost, repeated or cut off. A seed gives the same flaws everywhere.
std::string Corrupt(std::string bytes, unsigned seed);

}  // namespace pathmoor::test
