/*
 * Finds the calls to spoil by running one search without a fault, which yields the expected
 * matches and the names of the operations called. It then repeats the search for each operation,
 * striking call after call until a search ends before the chosen one is reached. The hooks ask the
 * shared fault object from any thread, so its counts are kept under a mutex. Each search has a new
 * host and is judged once the fault is disarmed.
 */
#include "robustness/fault_fixture.h"

#include <stdexcept>

#include "robustness/hooked_services.h"

namespace pathmoor::test {
namespace {

/// Only a waiting thread calls one operation more often than this, and it may do so any number of
/// times. Further calls are sampled.
constexpr int kEveryCallUpTo = 100;

}  // namespace

void CFault::Arm(std::string operation, int nth, Span span)
{
    const std::lock_guard lock(m_mutex);
    m_counts.clear();
    m_operation = std::move(operation);
    m_nth = nth;
    m_span = span;
    m_struck = false;
}

bool CFault::Strikes(std::string_view operation)
{
    const std::string name =
        std::string(operation) + (std::this_thread::get_id() == m_caller ? "" : "@worker");
    const std::lock_guard lock(m_mutex);
    // The increment comes first so that every call is counted, whatever its name. Counts start at
    // 1, so an armed number of 0 never matches.
    const bool isChosen = ++m_counts[name] == m_nth && name == m_operation;
    m_struck = m_struck || isChosen;
    // With the longer span, calls of every other operation are struck too once the chosen call has
    // come.
    return m_span == Span::kOneCall ? isChosen : m_struck;
}

bool CFault::HasStruck() const
{
    const std::lock_guard lock(m_mutex);
    return m_struck;
}

std::vector<std::string> CFault::Operations() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [name, count] : m_counts) {
        names.push_back(name);
    }
    return names;
}

void CFaultFixture::TryEveryCall(Span span)
{
    m_fault.Arm("", 0, span);
    const SearchOutcome sound = SearchOnce();
    ASSERT_EQ(sound.found, Matches());
    ASSERT_FALSE(sound.wasWarned);
    const std::vector<std::string> operations = m_fault.Operations();
    ASSERT_FALSE(operations.empty());
    CountResources();

    for (const std::string& operation : operations) {
        Announce(operation);
        // Goes up by one to 100, then by a quarter: 125, 156, 195.
        for (int nth = 1; !HasFailure(); nth += nth < kEveryCallUpTo ? 1 : nth / 4) {
            SCOPED_TRACE(operation + " " + std::to_string(nth));
            Announce(std::to_string(nth));
            m_fault.Arm(operation, nth, span);
            const SearchOutcome outcome = SearchOnce();
            // Must be read before the fault is disarmed, since arming clears it.
            const bool hasStruck = m_fault.HasStruck();
            m_fault.Arm("", 0, span);
            Judge(outcome, operation);
            if (!hasStruck) {
                EXPECT_EQ(outcome.found, Matches()) << "an earlier fault has had a lasting effect";
                break;
            }
        }
    }
    Announce("\n");
}

HRESULT CFaultFixture::FailIfStruck(std::string_view operation)
{
    return m_fault.Strikes(operation) ? E_FAIL : S_OK;
}

HRESULT CFaultFixture::ThrowIfStruck(std::string_view operation)
{
    if (m_fault.Strikes(operation)) {
        throw std::runtime_error("An injected fault");
    }
    return S_OK;
}

SearchOutcome CFaultFixture::SearchOnce()
{
    CTestHost host;
    Register(*host.library);
    Aim(host, GetParam());
    host.onCall = [&](std::string_view operation) {
        return m_onHostCall ? m_onHostCall(host, operation) : S_OK;
    };
    // Declared after the host, so it is destroyed first and its reference to the host's hook stays
    // valid.
    const CHookedServices services(host.onCall);
    const HRESULT hr = m_search(host);
    SearchOutcome outcome{Found(host),
                          FAILED(hr) || services.reports > 0 || !host.messages.Get().empty() ||
                              !host.notifiedItems.Get().empty() || !host.unreadable.Get().empty()};
    // Files are deleted and extensions closed here, which may meet the fault too.
    host.results.Clear();
    host.notifiedItems.Take();
    host.library.reset();
    return outcome;
}

void CFaultFixture::Judge(const SearchOutcome& outcome, std::string_view operation) const
{
    // Each found match needs a partner of its own among the expected ones, so a repeated match
    // fails like an invented one.
    EXPECT_THAT(outcome.found, testing::IsSubsetOf(Matches()));
    if (!outcome.wasWarned && !m_mayLoseQuietly(operation)) {
        EXPECT_EQ(outcome.found, Matches()) << "matches are lost without a warning";
    }
    ExpectNothingLeft();
}

}  // namespace pathmoor::test
