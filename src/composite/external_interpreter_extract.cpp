// The part of the adapter that extracts members: those that go to disk in one batch where the
// extension can, and all others one by one.

#include <algorithm>
#include <functional>
#include <unordered_map>

#include <boost/make_shared.hpp>

#include "common/deletion.h"
#include "common/format.h"
#include "common/guard.h"
#include "common/host_services.h"
#include "common/streams.h"
#include "composite/bstr_array.h"
#include "composite/external_interpreter.h"

namespace pathmoor {
namespace {

using Files = std::span<const Ptr<IExtractFile>>;

/// An array with one text of each file.
SafeArray Collect(Files files, const std::wstring& (IExtractFile::*text)() const)
{
    // Element i belongs to file i. ExtractBatch relies on this, since it passes keys, folders and
    // names as three parallel arrays.
    SafeArray array = CreateBstrArray(files.size());
    const SafeArrayAccessor accessor(array.Get());
    auto file = files.begin();
    for (BSTR& element : accessor.Elements()) {
        // Detach gives the string to the array, which frees it together with its other elements.
        // Without it the temporary would free the string at the end of this statement.
        element = Bstr(std::invoke(text, *file++)).Detach();
    }
    return array;
}

/// Whatever was written of a member that failed is not its content.
void DeletePartialTarget(const IExtractFile& file)
{
    // Ten seconds for each file. A failed batch comes here once per member, one after another.
    constexpr Milliseconds kPatience(10000);
    WaitForDeletion(file.GetTargetPath(), kPatience);
}

/// Gives each result to the first file with its key.
void ReadResults(IExtCompositeExtractResults& results, Files files)
{
    // The map holds views of the keys, not copies, so the files must outlive it and keep their
    // keys.
    std::unordered_map<std::wstring_view, IExtractFile*> byKey(files.size());
    for (const auto& file : files) {
        // try_emplace leaves an existing entry alone. With the keys a, a, b the second file gets
        // no result from here.
        byKey.try_emplace(file->GetKey(), file.get());
    }
    Bstr key;
    // Any code but S_OK ends the loop, a failure included, and the results read so far stand. A
    // key that was not asked for is ignored.
    for (HRESULT result = S_OK; results.GetNextResult(key.Put(), &result) == S_OK;) {
        if (const auto found = byKey.find(BstrView(key.Get())); found != byKey.end()) {
            found->second->SetResult(result);
        }
    }
}

/// After a cancel, a member without a result does not count as extracted.
void AbortUnfinished(Files files)
{
    for (const auto& file : files) {
        if (file->GetResult() == IExtractFile::kNoResult) {
            file->SetResult(E_ABORT);
        }
    }
}

}  // namespace

HRESULT CExternalCompositeInterpreter::ExtractFiles(const ExtractFileVector& files,
                                                    ITokenExtractParms* parms,
                                                    const Ptr<CQVCriticalSection>& lock,
                                                    IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        const CCompositeProgress::CExtraction extraction(*m_progress, progress);
        ExtractFileVector toMemory;
        ExtractFileVector toDisk;
        std::ranges::partition_copy(files, std::back_inserter(toMemory), std::back_inserter(toDisk),
                                    &IExtractFile::IsToMemory);
        // A batch needs at least two members for the disk. Otherwise all files go one by one in
        // their given order, and a single disk member may then also be delivered as a stream,
        // which the batch does not do.
        if (!m_batchExtract || toDisk.size() < 2) {
            return ExtractSingly(files, 0, *parms, lock);
        }
        // If the batch fails, this throws, and the members for memory are not tried.
        const HRESULT hr = ExtractBatch(toDisk);
        // Progress goes on from the batch: with 5 files, 3 of them for the disk, the next reports
        // are 4 of 5 and 5 of 5. The returned code stays that of the batch.
        ExtractSingly(toMemory, std::ssize(toDisk), *parms, lock);
        return hr;
    });
}

HRESULT CExternalCompositeInterpreter::ExtractBatch(Files files)
{
    const SafeArray keys = Collect(files, &IExtractFile::GetKey);
    const SafeArray folders = Collect(files, &IExtractFile::GetTargetFolder);
    const SafeArray names = Collect(files, &IExtractFile::GetTargetName);
    const HRESULT hr = m_batchExtract->ExtractFileList(keys.Get(), folders.Get(), names.Get());
    if (FAILED(hr)) {
        // The failure is for the call as a whole and names no member, so each one gets the code
        // and loses whatever was written of it.
        for (const auto& file : files) {
            file->SetResult(hr);
            DeletePartialTarget(*file);
        }
        ThrowFailure(hr, L"Extracting file list");
    }
    // Without this interface the files keep kNoResult, and TakeExtractedContent then looks on the
    // disk for them.
    if (const auto results = m_batchExtract.As<IExtCompositeExtractResults>()) {
        ReadResults(*results, files);
    }
    // This must follow ReadResults, so that members finished before the cancel keep their own
    // results.
    if (m_progress->IsCancelled()) {
        AbortUnfinished(files);
    }
    return hr;
}

HRESULT CExternalCompositeInterpreter::ExtractSingly(Files files, int64_t done,
                                                     ITokenExtractParms& parms,
                                                     const Ptr<CQVCriticalSection>& lock)
{
    const int64_t total = done + std::ssize(files);
    HRESULT hr = S_OK;
    // The span shrinks from the front, so after the loop it holds just the members that were not
    // tried. If 3 files are asked for and a cancel comes after the first, the last 2 are marked
    // E_ABORT below; after a full run it is empty.
    for (; !files.empty() && !m_progress->IsCancelled(); files = files.subspan(1)) {
        IExtractFile& file = *files.front();
        hr = ExtractMember(file, parms, lock);
        // When errors are to be passed over, the failure survives only in the file's own result,
        // which ExtractMember has set. Otherwise the next statement throws and the remaining files
        // are not tried.
        if (FAILED(hr) && parms.IsContinueOnError()) {
            hr = S_OK;
        }
        ThrowIfFailed(hr, L"Extracting file");
        const std::wstring text = FormatString(
            L"{}: {}", GetLanguageString(RES::StringId::kExtracting), file.GetItemName());
        m_progress->SetProgress(++done, total, text.c_str());
    }
    AbortUnfinished(files);
    return hr;
}

HRESULT CExternalCompositeInterpreter::ExtractMember(IExtractFile& file, ITokenExtractParms& parms,
                                                     const Ptr<CQVCriticalSection>& lock)
{
    // This inner Guarded turns a throw into a code, so that ExtractSingly can decide whether to go
    // on.
    const HRESULT hr = Guarded(kSource, [&] {
        if (m_folders && file.IsToMemory()) {
            return ExtractToMemory(file);
        }
        if (parms.IsStreamAllowed() && m_streamExtract) {
            // The stream decides here, not the code: if the call failed, or succeeded without
            // giving a stream, the member is extracted to a file instead.
            if (const HRESULT streamed = ExtractToStream(file, lock); file.GetStream()) {
                return streamed;
            }
        }
        return ExtractToFile(file);
    });
    // Only failures are noted here. A success as text or stream shows in the file's text or
    // stream, and ExtractToFile notes its own result.
    if (FAILED(hr)) {
        file.SetResult(hr);
    }
    return hr;
}

HRESULT CExternalCompositeInterpreter::ExtractToMemory(IExtractFile& file)
{
    Bstr text;
    const HRESULT hr = ThrowIfFailed(m_folders->ExtractText(Bstr(file.GetKey()).Get(), text.Put()),
                                     L"Extracting file text");
    file.SetText(text.Text());
    return hr;
}

HRESULT CExternalCompositeInterpreter::ExtractToStream(IExtractFile& file,
                                                       const Ptr<CQVCriticalSection>& lock)
{
    ComPtr<IStream> stream;
    const HRESULT hr =
        ThrowIfFailed(m_streamExtract->ExtractStream(Bstr(file.GetKey()).Get(), stream.Put()),
                      L"Extracting file stream");
    if (stream) {
        // This is the nesting that OpenArchiveFromToken takes apart, so an archive inside an
        // archive can be opened from its stream. The caller's lock becomes the section that guards
        // it.
        file.SetStream(boost::make_shared<CProtectedStream>(
            boost::make_shared<CCOMStream>(std::move(stream)), lock));
    }
    return hr;
}

HRESULT CExternalCompositeInterpreter::ExtractToFile(IExtractFile& file)
{
    const HRESULT hr =
        m_extension->ExtractFile(Bstr(file.GetKey()).Get(), Bstr(file.GetTargetFolder()).Get(),
                                 Bstr(file.GetTargetName()).Get());
    // Set before the throw below. S_OK here later lets TakeExtractedContent skip its look at the
    // disk.
    file.SetResult(hr);
    if (FAILED(hr)) {
        DeletePartialTarget(file);
    }
    return ThrowIfFailed(hr, L"Extracting file");
}

}  // namespace pathmoor
