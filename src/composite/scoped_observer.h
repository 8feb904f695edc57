#pragma once

#include "composite/composite_interpreter.h"

namespace pathmoor {

/// Lends an interpreter the progress of an open or a listing. The interpreter outlives that
/// progress, in batches, on content threads and in the container factory's cache, so it must not
/// keep it. Nobody else may use the interpreter meanwhile.
class CScopedObserver {
public:
    CScopedObserver(ICompositeInterpreter& interpreter, IWorkProgress* progress)
        : m_publisher(dynamic_cast<IProgressPublisher*>(&interpreter))
    {
        Set(progress);
    }

    CScopedObserver(const CScopedObserver&) = delete;
    CScopedObserver& operator=(const CScopedObserver&) = delete;
    ~CScopedObserver() { Set(nullptr); }

private:
    void Set(IWorkProgress* progress)
    {
        if (m_publisher) {
            m_publisher->SetObserver(progress);
        }
    }

    IProgressPublisher* m_publisher;
};

}  // namespace pathmoor
