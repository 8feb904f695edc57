#pragma once

#include "cli/messages.h"
#include "pathmoor/observer.h"
#include "platform/clock.h"

namespace pathmoor::cli {

/// Shows how far a search has come, once it has run long enough for somebody to wonder.
class CProgressLine final : public IObserver {
public:
    /// The line is cut to fit `columns`.
    CProgressLine(CMessages& messages, size_t columns);

    HRESULT Notify(const void* /*sender*/, NotifyCode /*code*/) override { return S_OK; }
    HRESULT NotifyWithParms(const void* sender, NotifyCode code,
                            const Ptr<IUnknownParms>& parms) override;

private:
    /// True for one of the threads that ask when a new line is due.
    bool ClaimUpdate();

    CMessages& m_messages;
    const size_t m_columns;
    std::atomic<Milliseconds> m_nextUpdate;
};

}  // namespace pathmoor::cli
