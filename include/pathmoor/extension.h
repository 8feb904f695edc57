#pragma once

// The COM interfaces through which an interpreter extension opens a composite file. Only
// `IExtCompositeInterpreter` is required. Those that configure it are in extension_options.h.
//
// One object serves one file. It is called on any thread, but by one at a time. A key finds a
// member again, also in another object that has opened the same file and never listed it. In a
// member's path a backslash parts folders, and two stand for one inside a name. Dates are in local
// time. A walk ends with a result above 0. A BSTR that goes in is the library's; one that comes
// out, too.

#include <boost/enable_shared_from_this.hpp>

#include "pathmoor/progress.h"
#include "platform/com_ptr.h"

/// `VelCreateInstance`, the export of an extension library. The caller owns the object's reference.
using VelCreateInstanceFunction = HRESULT(const wchar_t* className, IUnknown** object);

/// `CreateProgressBridge`, the export of Ambrel.dll. The object offers `IExtProgressBridge`.
using CreateProgressBridgeFunction = HRESULT(INTERNAL_IFC::IWorkProgress* progress,
                                             IUnknown** object);

/// The side of the library's progress through which a bridge shares its ownership, since an
/// extension may keep the bridge for longer than the library keeps the progress.
using SharedProgress = boost::enable_shared_from_this<INTERNAL_IFC::IWorkProgress>;

/// Opens a file, walks its members and extracts them.
struct IExtCompositeInterpreter : IUnknown {
    /// Starts the walk over the members anew. The library passes null.
    virtual HRESULT STDMETHODCALLTYPE Reset(void* reserved) = 0;
    /// Writes a member to the file of that name in that folder.
    virtual HRESULT STDMETHODCALLTYPE ExtractFile(BSTR key, BSTR folder, BSTR name) = 0;
    /// May be called twice, and without an open.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextFileInfo(BSTR* path, BSTR* key, double* size,
                                                      DATE* modified) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenFile(BSTR path) = 0;
};
inline constexpr IID IID_IExtCompositeInterpreter = {
    0xAD842BE3, 0x2D81, 0x4049, {0xAE, 0xF6, 0xB2, 0x7D, 0x29, 0xCF, 0x11, 0x63}};
PATHMOOR_INTERFACE_ID(IExtCompositeInterpreter)

/// Learns, before the open, the name of a file that may arrive as a temporary copy.
struct IExtCompositeName : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetContainerName(BSTR name) = 0;
};
inline constexpr IID IID_IExtCompositeName = {
    0x7D7F58A1, 0xD627, 0x49C0, {0x95, 0x16, 0x72, 0x58, 0x99, 0xD0, 0x66, 0x73}};
PATHMOOR_INTERFACE_ID(IExtCompositeName)

/// Extracts many members in one pass.
struct IExtCompositeBatchExtract : IUnknown {
    /// Three arrays of BSTR of one length, in any order. A failure fails every member.
    virtual HRESULT STDMETHODCALLTYPE ExtractFileList(SAFEARRAY* keys, SAFEARRAY* folders,
                                                      SAFEARRAY* names) = 0;
    /// Members with the same block key are asked for together; -1 for none.
    virtual HRESULT STDMETHODCALLTYPE GetBlockKey(BSTR key, LONG* blockKey) = 0;
};
inline constexpr IID IID_IExtCompositeBatchExtract = {
    0x9105995A, 0x8F66, 0x43EC, {0x9B, 0x31, 0x8F, 0x49, 0xB0, 0x5B, 0xFD, 0x7B}};
PATHMOOR_INTERFACE_ID(IExtCompositeBatchExtract)

/// Walks the results of the last batch. A member without one counts as extracted when its file
/// exists and the batch was not cancelled.
struct IExtCompositeExtractResults : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetNextResult(BSTR* key, HRESULT* result) = 0;
};
inline constexpr IID IID_IExtCompositeExtractResults = {
    0x4D5D2599, 0x813D, 0x40BA, {0x95, 0x25, 0x8B, 0x8B, 0xDB, 0x0A, 0xD3, 0x85}};
PATHMOOR_INTERFACE_ID(IExtCompositeExtractResults)

/// Presents the file as a tree of folders.
struct IExtCompositeFolders : IUnknown {
    /// Starts both walks anew in that folder. The root's key is empty.
    virtual HRESULT STDMETHODCALLTYPE SelectFolder(BSTR key) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextFolder(BSTR* name, BSTR* key) = 0;
    /// `CompositeItemFlags` bits.
    virtual HRESULT STDMETHODCALLTYPE GetItemFlags(BSTR key, ULONG* flags) = 0;
    /// The text of a member that is flagged for extraction to memory.
    virtual HRESULT STDMETHODCALLTYPE ExtractText(BSTR key, BSTR* text) = 0;
};
inline constexpr IID IID_IExtCompositeFolders = {
    0x4864F9C3, 0xF3A5, 0x4C73, {0xAF, 0xEF, 0x69, 0xCB, 0xE0, 0x4F, 0x45, 0xF9}};
PATHMOOR_INTERFACE_ID(IExtCompositeFolders)

/// Describes members with all three dates, and by key. Stored items need it.
struct IExtCompositeItemInfo : IUnknown {
    /// Used in place of the main interface's.
    virtual HRESULT STDMETHODCALLTYPE GetNextFileInfo(BSTR* path, BSTR* key, double* size,
                                                      DATE* modified, DATE* accessed,
                                                      DATE* created) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInfoForKey(BSTR key, BSTR* path, double* size,
                                                    DATE* modified, DATE* accessed,
                                                    DATE* created) = 0;
    /// The dates of the file itself, before the open.
    virtual HRESULT STDMETHODCALLTYPE SetContainerDates(DATE modified, DATE accessed,
                                                        DATE created) = 0;
};
inline constexpr IID IID_IExtCompositeItemInfo = {
    0x76476926, 0xDD69, 0x4A7E, {0xBB, 0xD8, 0xDE, 0xC5, 0x21, 0x8B, 0x31, 0x4A}};
PATHMOOR_INTERFACE_ID(IExtCompositeItemInfo)

/// Gives a member as a stream; with a null stream it is extracted to a file after all.
struct IExtCompositeStreamExtract : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ExtractStream(BSTR key, IStream** stream) = 0;
};
inline constexpr IID IID_IExtCompositeStreamExtract = {
    0x820F0970, 0xA3CB, 0x4FA5, {0x8E, 0xF2, 0x81, 0x29, 0x22, 0xFC, 0x01, 0xC3}};
PATHMOOR_INTERFACE_ID(IExtCompositeStreamExtract)

/// Names the member that contains a sub item; an empty key names the file itself.
struct IExtCompositeSubItems : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetRootKey(BSTR key, BSTR* rootKey) = 0;
};
inline constexpr IID IID_IExtCompositeSubItems = {
    0x54081B8D, 0xF9CB, 0x4989, {0xB8, 0x22, 0xEE, 0xD9, 0x7D, 0x74, 0x4A, 0x82}};
PATHMOOR_INTERFACE_ID(IExtCompositeSubItems)

/// The library's progress. Use it only during the library's calls: an open, a walk, an extraction.
struct IExtProgressBridge : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE IsCancelled(VARIANT_BOOL* cancelled) = 0;
    /// `text` may be null.
    virtual HRESULT STDMETHODCALLTYPE ReportProgress(double done, double total, BSTR text) = 0;
};
inline constexpr IID IID_IExtProgressBridge = {
    0xFD7F9B06, 0x2C94, 0x423E, {0xB4, 0x52, 0xFC, 0xDC, 0xA2, 0x16, 0xCD, 0xA2}};
PATHMOOR_INTERFACE_ID(IExtProgressBridge)

/// Receives the bridge before the open.
struct IExtCompositeProgress : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetProgressObserver(IExtProgressBridge* bridge) = 0;
};
inline constexpr IID IID_IExtCompositeProgress = {
    0x0FD6CAAA, 0x4081, 0x41DC, {0x93, 0x0B, 0x68, 0xF0, 0xC3, 0x15, 0x6C, 0x1A}};
PATHMOOR_INTERFACE_ID(IExtCompositeProgress)

/// Opens a file that is a member of another one from that member's stream, which it may keep.
struct IExtCompositeStreamOpen : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OpenStream(IStream* stream, BSTR name) = 0;
};
inline constexpr IID IID_IExtCompositeStreamOpen = {
    0x3B69E26C, 0x6B64, 0x4CC6, {0xA1, 0xC4, 0x86, 0xCA, 0x4E, 0xB1, 0xB2, 0xD7}};
PATHMOOR_INTERFACE_ID(IExtCompositeStreamOpen)
