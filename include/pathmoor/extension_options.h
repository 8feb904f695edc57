#pragma once

// The optional COM interfaces through which a new extension object is configured, in the order in
// which they are called. A failure of any disables the interpreter until it is registered again.

#include "platform/com_ptr.h"

/// The bits of `IExtExtractOptions::SetExtractOptions`, after the keys of the section "Options".
namespace ExtractOptionFlags {

constexpr ULONG kIncParentMsgName = 1;
constexpr ULONG kAddMsgBodyAttach = 2;
/// Set when "OCRPDFWithText" is false.
constexpr ULONG kNoOcrPdfWithText = 4;
constexpr ULONG kExtractEmbeddedObjects = 8;
constexpr ULONG kSearchTrackedChanges = 16;

}  // namespace ExtractOptionFlags

/// Brackets the object's use.
struct IExtInterpreterInit : IUnknown {
    /// The text is freed unread.
    virtual HRESULT STDMETHODCALLTYPE Initialize(BSTR* text) = 0;
    /// Follows every `Close`.
    virtual HRESULT STDMETHODCALLTYPE Uninitialize() = 0;
};
inline constexpr IID IID_IExtInterpreterInit = {
    0x5A2D4F2E, 0x70A7, 0x4DAD, {0x9D, 0x98, 0x10, 0x5F, 0xD0, 0x8A, 0xA1, 0xB9}};
PATHMOOR_INTERFACE_ID(IExtInterpreterInit)

/// The option "SearchEmailAttachments".
struct IExtAttachmentOption : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetSearchAttachments(VARIANT_BOOL search) = 0;
};
inline constexpr IID IID_IExtAttachmentOption = {
    0x7A8D4BA2, 0x4742, 0x47E1, {0xB6, 0x44, 0x8A, 0x70, 0x41, 0x0A, 0xDC, 0x5C}};
PATHMOOR_INTERFACE_ID(IExtAttachmentOption)

/// The option "EmailStripHTML".
struct IExtStripHtmlOption : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetStripHtml(VARIANT_BOOL strip) = 0;
};
inline constexpr IID IID_IExtStripHtmlOption = {
    0x67DE19A8, 0xC341, 0x4C07, {0xBD, 0xE7, 0xE4, 0xF9, 0x24, 0x5A, 0xFE, 0x02}};
PATHMOOR_INTERFACE_ID(IExtStripHtmlOption)

/// `ExtractOptionFlags` bits.
struct IExtExtractOptions : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetExtractOptions(ULONG flags) = 0;
};
inline constexpr IID IID_IExtExtractOptions = {
    0x94C0D511, 0x43CE, 0x4E52, {0xA9, 0x78, 0x64, 0xA5, 0xB6, 0xD6, 0xC1, 0x27}};
PATHMOOR_INTERFACE_ID(IExtExtractOptions)

/// The text of `IInterpreterDescriptor::GetSetupInfo`.
struct IExtSetupInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetSetupInfo(BSTR info) = 0;
};
inline constexpr IID IID_IExtSetupInfo = {
    0x3433B3C7, 0xBD7F, 0x4FF3, {0x8A, 0x55, 0xA0, 0xFB, 0xF9, 0x52, 0x41, 0x2F}};
PATHMOOR_INTERFACE_ID(IExtSetupInfo)

/// The text of `IConfigInterpreter::GetXml`.
struct IExtXmlInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetXmlInfo(BSTR xml) = 0;
};
inline constexpr IID IID_IExtXmlInfo = {
    0x01BFA78D, 0xE298, 0x4F9B, {0x9E, 0x38, 0x5E, 0x80, 0xEC, 0x0D, 0xB9, 0x57}};
PATHMOOR_INTERFACE_ID(IExtXmlInfo)

/// The library's build date.
struct IExtBuildDate : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetBuildDate(DATE date) = 0;
};
inline constexpr IID IID_IExtBuildDate = {
    0x34574D87, 0xF88E, 0x4395, {0x94, 0xBA, 0x0D, 0xF0, 0x0C, 0xB5, 0x7A, 0x74}};
PATHMOOR_INTERFACE_ID(IExtBuildDate)
