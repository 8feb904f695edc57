#include "composite/locked_stream.h"

#include "platform/com_object.h"

namespace pathmoor {
namespace {

class CLockedStream final : public CComObject<IStream> {
public:
    CLockedStream(ComPtr<IStream> stream, Ptr<CQVCriticalSection> section)
        : m_stream(std::move(stream)), m_section(std::move(section))
    {}

    ~CLockedStream() override
    {
        const CAutoLock lock(*m_section);
        m_stream.Reset();
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override
    {
        return Call(&IStream::Read, buffer, size, read);
    }

    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override
    {
        return Call(&IStream::Write, buffer, size, written);
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER distance, DWORD origin,
                                   ULARGE_INTEGER* position) override
    {
        return Call(&IStream::Seek, distance, origin, position);
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        return Call(&IStream::SetSize, size);
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        return Call(&IStream::CopyTo, target, size, read, written);
    }

    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override { return Call(&IStream::Commit, flags); }
    HRESULT STDMETHODCALLTYPE Revert() override { return Call(&IStream::Revert); }

    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size,
                                         DWORD type) override
    {
        return Call(&IStream::LockRegion, offset, size, type);
    }

    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size,
                                           DWORD type) override
    {
        return Call(&IStream::UnlockRegion, offset, size, type);
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* status, DWORD flags) override
    {
        return Call(&IStream::Stat, status, flags);
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override
    {
        if (!clone) {
            return STG_E_INVALIDPOINTER;
        }
        return ComBoundary([&] {
            const CAutoLock lock(*m_section);
            ComPtr<IStream> copy;
            const HRESULT hr = m_stream->Clone(copy.Put());
            *clone = copy ? MakeLockedStream(std::move(copy), m_section).Detach() : nullptr;
            return hr;
        });
    }

private:
    void* FindInterface(const IID& iid) override
    {
        return CComObject::FindInterface(iid == IID_ISequentialStream ? IID_IStream : iid);
    }

    template <class Method, class... Args>
    HRESULT Call(Method method, Args... args)
    {
        const CAutoLock lock(*m_section);
        return (m_stream.Get()->*method)(args...);
    }

    ComPtr<IStream> m_stream;  ///< Guarded by m_section.
    Ptr<CQVCriticalSection> m_section;
};

}  // namespace

ComPtr<IStream> MakeLockedStream(ComPtr<IStream> stream, Ptr<CQVCriticalSection> section)
{
    return MakeCom<CLockedStream>(std::move(stream), std::move(section));
}

}  // namespace pathmoor
