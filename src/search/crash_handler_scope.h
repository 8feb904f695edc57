#pragma once

namespace pathmoor {

/// Keeps the host's crash reporter installed on the calling thread. A reporter that throws is
/// reported, and the thread does without it.
class CCrashHandlerScope {
public:
    CCrashHandlerScope();
    CCrashHandlerScope(const CCrashHandlerScope&) = delete;
    CCrashHandlerScope& operator=(const CCrashHandlerScope&) = delete;
    ~CCrashHandlerScope();

private:
    bool m_installed;
};

}  // namespace pathmoor
