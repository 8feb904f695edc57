/*
 * Offers the archive extension to the library under each file name extension it serves.
 * RegisterArchives makes one descriptor per extension and passes it to the library. The descriptor
 * names the shared library that does the unpacking and hands out a config, whose answers tell the
 * library how to treat such a file. No archive is opened here.
 */
#include "cli/archives.h"

#include <boost/make_shared.hpp>

#include "cli/failure.h"

namespace pathmoor::cli {
namespace {

constexpr const wchar_t* kExtensions[] = {L"zip", L"jar", L"7z", L"rar", L"cab", L"iso", L"cpio",
                                          L"tar", L"tgz", L"gz", L"bz2", L"xz",  L"zst"};

/// An archive yields members and no text. A file that does not open as one is searched as it is.
class CArchiveConfig final : public IConfigInterpreter {
public:
    void GetType(std::wstring& type) const override { type = L"archive"; }
    bool IsTextOutput() const override { return false; }
    bool IsPlainTextSearchable() const override { return true; }
    void GetXml(std::wstring& xml, int32_t /*flags*/) const override { xml.clear(); }
};

class CArchiveDescriptor final : public IInterpreterDescriptor {
public:
    explicit CArchiveDescriptor(std::wstring extension) : m_extension(std::move(extension)) {}

    void GetExtension(std::wstring& extension) const override { extension = m_extension; }
    void GetName(std::wstring& name) const override { name = L"Archive"; }
    void GetDescription(std::wstring& description) const override { description.clear(); }
    bool IsComObject() const override { return false; }
    bool IsLibrary() const override { return true; }
    void OnExtensionCreated() override {}
    void GetLibraryFile(std::wstring& file) const override { file = L"pathmoor_archive.so"; }
    // Clears whatever the caller's pointer held, so it reads the result as no config data.
    void GetConfigData(Ptr<IConfigDataMgr>& data) const override { data.reset(); }
    void GetConfigInterpreter(Ptr<IConfigInterpreter>& config) const override { config = m_config; }
    void GetSetupInfo(std::wstring& info) const override { info.clear(); }
    // S_FALSE counts as success in an HRESULT, and the output string is left untouched.
    HRESULT GetProperty(const std::wstring&, std::wstring&) const override { return S_FALSE; }
    void GetFilter(InterpreterFilter& filter) const override { filter = nullptr; }
    int32_t GetVersion() const override { return 1; }

private:
    const std::wstring m_extension;
    // One config serves every call on this descriptor; it has no state, so sharing it is harmless.
    const Ptr<IConfigInterpreter> m_config = boost::make_shared<CArchiveConfig>();
};

}  // namespace

void RegisterArchives(IPathmoorLibData& library)
{
    for (const wchar_t* extension : kExtensions) {
        // Each extension gets a descriptor of its own, since a descriptor can report just one. A
        // new entry in kExtensions needs no other change here.
        Check(library.RegisterInterpreter(boost::make_shared<CArchiveDescriptor>(extension)));
    }
}

}  // namespace pathmoor::cli
