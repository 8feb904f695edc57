/*
 * Takes one item at a time from the library, gets at its content and prints the matches.
 * SearchItem spells the path and opens it directly, or goes through an access token that leads to
 * a stream or to another path. Both routes end in Search, which runs the line searcher and records
 * whether anything matched. Failures become an error line for that item.
 */
#include "cli/content_searcher.h"

#include <boost/algorithm/string/predicate.hpp>

#include "cli/cancel_progress.h"
#include "cli/failure.h"
#include "platform/posix/names.h"

namespace pathmoor::cli {
namespace {

/// Any token will do.
class CAnyToken final : public ITokenExtractParms {
public:
    bool IsFileRequired() const override { return false; }
    bool IsSubItemTokenShared() const override { return false; }
    bool IsContinueOnError() const override { return false; }
    // SearchToken copes with either a stream or a path, so the container may choose.
    bool IsStreamAllowed() const override { return true; }
};

/// Takes the token away from the item, so that a temporary copy goes with the result.
Ptr<IAccessToken> TakeToken(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                            IRunningStatus& status)
{
    auto& holder = dynamic_cast<ITokenizableItem&>(*item);
    Ptr<IAccessToken> token = holder.GetAccessToken();
    // An item may carry its token already; the container is asked only when it does not.
    if (!token && container) {
        CAnyToken parms;
        CCancelProgress progress(status);
        Check(container->GetAccessToken(item, &token, &parms, &progress));
    }
    holder.SetAccessToken(nullptr);
    // A missing token becomes a failure here, as the caller dereferences the result.
    Check(token ? token->GetStatus() : Result::kCannotOpenPath);
    return token;
}

}  // namespace

// Each searcher works on its own clone of the matcher. The clone must be initialised before the
// searcher and the printer, which both use it, so the order of the members matters.
CContentSearcher::CContentSearcher(const Job& job)
    : m_job(job),
      m_matcher(job.matcher->Clone()),
      m_searcher(*m_matcher, job.status),
      m_printer(job.output, job.style, m_matcher.get())
{}

HRESULT CContentSearcher::SearchItem(const Ptr<IContainer>& container,
                                     const Ptr<IContainerItem>& item, bool /*flag*/)
{
    // Reset first, so that an item that is skipped or fails does not keep the answer of the one
    // before.
    m_matched = false;
    const IContainerItemAttributes& file = AttributesOf(*item);
    if (!file.IsTextSearchable()) {
        return S_FALSE;
    }
    const std::string& path =
        m_paths.Spell(LocationOf(file, *m_job.locations.front()), item->GetMoniker(), file);
    HRESULT hr = S_OK;
    m_printer.BeginFile(path);
    try {
        // A token serves every item; a plain file is reached faster without one.
        if (m_paths.IsPlain() && !IsFollowedShortcut(path)) {
            SearchFile(path, file.GetSize());
        } else {
            SearchToken(*TakeToken(container, item, m_job.status), file.GetSize());
        }
    } catch (const std::exception& failure) {
        // The exception stops here, so EndFile still follows BeginFile. After a cancellation the
        // item still counts as failed, but no error line is written.
        hr = E_FAIL;
        if (!m_job.status.IsCancelled()) {
            m_job.messages.Error(path, failure.what());
        }
    }
    m_printer.EndFile();
    return hr;
}

bool CContentSearcher::IsFollowedShortcut(std::string_view path) const
{
    // The case of the extension does not matter: "A.LNK" counts too. Such a file takes the token
    // route even when its path is plain.
    return m_job.options.followLinks && boost::iends_with(path, ".lnk");
}

void CContentSearcher::SearchToken(IAccessToken& token, uint64_t size)
{
    if (token.HasStream()) {
        Ptr<IQVStream> stream;
        Check(token.GetStream(stream));
        // A stream that cannot seek is new, and stands at its start.
        stream->Seek(0, SeekOrigin::kStart, nullptr);
        CStreamSource source(*stream);
        Search(source);
    } else {
        const std::wstring path = token.GetPath();
        Check(path.empty() ? Result::kCannotOpenPath : S_OK);
        SearchFile(ToNativePath(path), size);
    }
}

void CContentSearcher::SearchFile(const std::string& path, uint64_t size)
{
    // The file is opened before the check, which thus concerns the very file that will be read,
    // whatever the path leads to by then.
    CFileSource source(path, size);
    // Each line printed from it would be found again, without end.
    if (!m_job.options.pathsOnly && m_job.output.LeadsTo(source.Descriptor())) {
        throw CFailure("Input file is also the output");
    }
    Search(source);
}

void CContentSearcher::Search(IByteSource& source)
{
    const bool pathsOnly = m_job.options.pathsOnly;
    // Without a printer the search yields only a verdict, and the path is added below. With one, a
    // text match needs nothing more here.
    const Verdict verdict = m_searcher.Search(source, pathsOnly ? nullptr : &m_printer);
    m_matched = verdict != Verdict::kNoMatch;
    if (verdict == Verdict::kBinaryMatch) {
        m_printer.AddBinaryMatch();
    } else if (m_matched && pathsOnly) {
        m_printer.AddPath();
    }
}

}  // namespace pathmoor::cli
