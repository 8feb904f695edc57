#pragma once

#include <map>
#include <mutex>
#include <thread>

#include "robustness/small_world.h"

namespace pathmoor::test {

/// Picks the calls through a seam that go wrong. Calls are counted by their operation, and apart
/// for the thread that made this object, so that a number means the same call whichever thread is
/// ahead.
class CFault {
public:
    enum class Span { kOneCall, kFromThenOn };

    /// Forgets the counts. `nth` counts from 1; with 0, nothing goes wrong.
    void Arm(std::string operation, int nth, Span span);
    /// Counts a call. Any thread may ask.
    bool Strikes(std::string_view operation);

    bool HasStruck() const;
    /// The names under which calls have been counted.
    std::vector<std::string> Operations() const;

private:
    const std::thread::id m_caller = std::this_thread::get_id();
    mutable std::mutex m_mutex;  ///< Guards all that follows.
    std::map<std::string, int> m_counts;
    std::string m_operation;
    int m_nth = 0;
    Span m_span = Span::kOneCall;
    bool m_struck = false;
};

/// What a host has learnt from a search.
struct SearchOutcome {
    Texts found;
    bool wasWarned = false;  ///< By the result, the log, the notifier or a file that did not read.
};

/// Searches the small world again and again, with a fault at each call through one seam in turn.
class CFaultFixture : public CSmallWorld, public testing::WithParamInterface<ScheduleMode> {
protected:
    using Span = CFault::Span;

    /// The test's hooks ask `m_fault`. After each search nothing may be left, no match may be
    /// invented or repeated, and none may be lost without a warning.
    void TryEveryCall(Span span);

    /// Both answer a call: with a failure, or by throwing, when the fault strikes it.
    HRESULT FailIfStruck(std::string_view operation);
    HRESULT ThrowIfStruck(std::string_view operation);

    CFault m_fault;
    /// Runs in each call into the host or its services.
    std::function<HRESULT(CTestHost&, std::string_view operation)> m_onHostCall;
    /// What the host does. By default, `Search`.
    std::function<HRESULT(CTestHost&)> m_search = [](CTestHost& host) { return host.Search(); };
    /// Says for which operations a fault may cost matches without a warning.
    std::function<bool(std::string_view operation)> m_mayLoseQuietly = [](auto) { return false; };

private:
    SearchOutcome SearchOnce();
    void Judge(const SearchOutcome& outcome, std::string_view operation) const;
};

}  // namespace pathmoor::test
