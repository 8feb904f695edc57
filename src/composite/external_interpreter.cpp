// The adapter's life: it is made, opens its file and closes it.

#include "composite/external_interpreter.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/streams.h"
#include "composite/locked_stream.h"
#include "pathmoor/extension_options.h"
#include "platform/com_values.h"
#include "platform/file_time.h"

namespace pathmoor {

Ptr<ICompositeInterpreter> CExternalCompositeInterpreterFactory::Create(
    const ComPtr<IExtCompositeInterpreter>& extension)
{
    return boost::make_shared<CExternalCompositeInterpreter>(extension);
}

// The optional interfaces are queried once, here, and whether each pointer is empty later decides
// which route a task takes. The queries go through `m_extension`, because the parameter has
// already been moved from; that relies on `m_extension` being declared before the others.
CExternalCompositeInterpreter::CExternalCompositeInterpreter(
    ComPtr<IExtCompositeInterpreter> extension)
    : m_progress(boost::make_shared<CCompositeProgress>()),
      m_extension(std::move(extension)),
      m_compositeName(m_extension.As<IExtCompositeName>()),
      m_batchExtract(m_extension.As<IExtCompositeBatchExtract>()),
      m_folders(m_extension.As<IExtCompositeFolders>()),
      m_itemInfo(m_extension.As<IExtCompositeItemInfo>()),
      m_streamExtract(m_extension.As<IExtCompositeStreamExtract>()),
      m_subItems(m_extension.As<IExtCompositeSubItems>())
{}

CExternalCompositeInterpreter::~CExternalCompositeInterpreter()
{
    // Guarded turns an exception into a result, which is dropped here, since nothing may be thrown
    // out of a destructor. After an explicit Close the extension gets its closing calls a second
    // time.
    Guarded(kSource, [&] { return Close(); });
}

HRESULT CExternalCompositeInterpreter::Open(const Ptr<IAccessToken>& token,
                                            const Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        // Name, dates and progress observer go out before the file is opened, so the extension has
        // them while it opens.
        DescribeContainer(*token, item.get());
        ConnectProgress();
        const auto opener =
            token->HasStream() ? m_extension.As<IExtCompositeStreamOpen>() : nullptr;
        if (opener) {
            // A failure here is not final: it arrives as a result, not as an exception, and the
            // path is tried next. A token whose stream has an unexpected type, for example, gives
            // kInvalidData and is then opened by its path.
            if (const HRESULT hr = OpenArchiveFromToken(*opener, *token); SUCCEEDED(hr)) {
                return hr;
            }
        }
        const std::wstring path = token->GetPath();
        const std::wstring step = L"Opening composite file: " + path;
        return ThrowIfFailed(m_extension->OpenFile(Bstr(path).Get()), step);
    });
}

void CExternalCompositeInterpreter::DescribeContainer(const IAccessToken& token,
                                                      const IContainerItem* item)
{
    if (m_compositeName) {
        ThrowIfFailed(m_compositeName->SetContainerName(Bstr(token.GetName()).Get()),
                      L"Setting container name");
    }
    // The cast gives null for a null item as well as for one without these attributes, and the
    // dates are then left out.
    const auto* file = dynamic_cast<const IContainerItemAttributes*>(item);
    if (m_itemInfo && file) {
        ThrowIfFailed(m_itemInfo->SetContainerDates(FileTimeToLocalDate(file->GetModifiedTime()),
                                                    FileTimeToLocalDate(file->GetAccessedTime()),
                                                    FileTimeToLocalDate(file->GetCreatedTime())),
                      L"Setting container dates");
    }
}

void CExternalCompositeInterpreter::ConnectProgress()
{
    if (const auto reporter = m_extension.As<IExtCompositeProgress>()) {
        ThrowIfFailed(GetProgressBridge(m_progress.get(), m_progressBridge),
                      L"Creating progress object");
        ThrowIfFailed(reporter->SetProgressObserver(m_progressBridge.Get()),
                      L"Setting progress observer");
    }
}

HRESULT CExternalCompositeInterpreter::OpenArchiveFromToken(IExtCompositeStreamOpen& opener,
                                                            IAccessToken& token)
{
    return Guarded(kSource, [&] {
        Ptr<IQVStream> stream;
        ThrowIfFailed(token.GetStream(stream), L"Getting token stream");
        // Two layers are taken off: the protected stream, which supplies the section, and the COM
        // stream inside it, which supplies what the extension can read.
        const auto* member = dynamic_cast<CProtectedStream*>(stream.get());
        const auto* inner = member ? dynamic_cast<CCOMStream*>(member->GetInner().get()) : nullptr;
        if (!inner) {
            ThrowFailure(Result::kInvalidData, L"Invalid stream for archive");
        }
        // Held until OpenStream has returned. The locked stream gets the same section, so later
        // reads are serialized with the other users too.
        const CAutoLock lock(*member->GetSection());
        // The extension keeps the stream, and reads it later while others use the outer file.
        const auto locked = MakeLockedStream(inner->GetComStream(), member->GetSection());
        return ThrowIfFailed(opener.OpenStream(locked.Get(), Bstr(token.GetName()).Get()),
                             L"Opening archive from stream");
    });
}

HRESULT CExternalCompositeInterpreter::Close()
{
    const HRESULT hr = m_extension->Close();
    // Uninitialize answers the Initialize of SetUpExtension. It comes after Close and even when
    // Close has failed; the caller sees only the result of Close.
    if (const auto init = m_extension.As<IExtInterpreterInit>()) {
        init->Uninitialize();
    }
    return hr;
}

}  // namespace pathmoor
