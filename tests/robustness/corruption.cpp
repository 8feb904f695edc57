/*
 * Damages a string in a repeatable way: the seed sets how many flaws there are and starts the
 * generator that draws the kind, place and size of each. Remainders are used for the draws because
 * the standard fixes the output of mt19937, but not that of its distributions.
 */
#include "robustness/corruption.h"

#include <algorithm>
#include <random>

namespace pathmoor::test {
namespace {

enum Flaw { kBit, kByte, kDigit, kZeros, kOnes, kLostRun, kRepeatedRun, kCut, kFlawCount };

void AddFlaw(std::string& bytes, std::mt19937& random)
{
    const auto flaw = static_cast<Flaw>(random() % kFlawCount);
    const size_t at = random() % bytes.size();
    const size_t run = std::min<size_t>(1 + random() % 40, bytes.size() - at);
    const size_t number = std::min(run, sizeof(uint32_t));
    const auto value = static_cast<unsigned char>(random());
    switch (flaw) {
    case kBit:
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << value % 8));
        break;
    case kByte:
        bytes[at] = static_cast<char>(value);
        break;
    case kDigit:
        // Without a digit from here on, the search gives npos, and the minimum picks the last
        // byte.
        bytes[std::min(bytes.find_first_of("0123456789", at), bytes.size() - 1)] =
            static_cast<char>('0' + value % 10);
        break;
    case kZeros:
    case kOnes:
        bytes.replace(at, number, number, flaw == kOnes ? '\xFF' : '\0');
        break;
    case kLostRun:
        bytes.erase(at, run);
        break;
    case kRepeatedRun:
        bytes.insert(at, bytes.substr(at, run));
        break;
    default:
        bytes.resize(at);
    }
}

}  // namespace

std::string Corrupt(std::string bytes, unsigned seed)
{
    std::mt19937 random(seed);
    // Seed 5 gives 1 + 5 % 3 = 3 flaws. A cut at 0 empties the string, and a further flaw would
    // then divide by its size of zero.
    for (unsigned flaws = 1 + seed % 3; flaws != 0 && !bytes.empty(); --flaws) {
        AddFlaw(bytes, random);
    }
    return bytes;
}

}  // namespace pathmoor::test
