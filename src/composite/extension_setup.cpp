/*
 * Prepares a new extension object in a fixed order: initialization, then options and texts, then
 * the build date. An interface that the extension does not offer is passed over, whereas a call
 * that fails throws and ends the setup there. Options and texts depend on the descriptor's
 * configuration data, and without it neither is sent. The table below turns several yes-or-no
 * options into one set of bits.
 */
#include "composite/extension_setup.h"

#include "common/guard.h"
#include "common/process_wide.h"
#include "composite/extension_info.h"
#include "pathmoor/extension_options.h"
#include "platform/com_values.h"

namespace pathmoor {
namespace {

using Extension = ComPtr<IExtCompositeInterpreter>;

/// An option that sets a bit of the extract options when its value is `setWhen`.
struct FlagOption {
    const wchar_t* key;
    bool fallback;
    bool setWhen;
    ULONG flag;
};

// When every option yields its fallback, the bits are kNoOcrPdfWithText, kExtractEmbeddedObjects
// and kSearchTrackedChanges. OCRPDFWithText works in reverse: its bit forbids something, so it is
// set when the option is false.
constexpr FlagOption kFlagOptions[] = {
    {L"AddMsgBodyAttach", false, true, ExtractOptionFlags::kAddMsgBodyAttach},
    {L"IncParentMsgName", false, true, ExtractOptionFlags::kIncParentMsgName},
    {L"OCRPDFWithText", false, false, ExtractOptionFlags::kNoOcrPdfWithText},
    {L"ExtractEmbeddedObjects", true, true, ExtractOptionFlags::kExtractEmbeddedObjects},
    {L"SearchTrackedChanges", true, true, ExtractOptionFlags::kSearchTrackedChanges},
};

bool ReadOption(const IConfigDataMgr& data, const wchar_t* key, bool fallback)
{
    return data.GetBool(L"Options", key, fallback);
}

VARIANT_BOOL ReadSwitch(const IConfigDataMgr& data, const wchar_t* key)
{
    // VARIANT_TRUE is -1, so a C++ `true`, which converts to 1, would not compare equal to it on
    // the other side.
    return ReadOption(data, key, false) ? VARIANT_TRUE : VARIANT_FALSE;
}

ULONG ReadExtractOptions(const IConfigDataMgr& data)
{
    ULONG flags = 0;
    for (const FlagOption& option : kFlagOptions) {
        if (ReadOption(data, option.key, option.fallback) == option.setWhen) {
            flags |= option.flag;
        }
    }
    return flags;
}

void SendOptions(const Extension& extension, const IConfigDataMgr& data)
{
    if (const auto option = extension.As<IExtAttachmentOption>()) {
        ThrowIfFailed(option->SetSearchAttachments(ReadSwitch(data, L"SearchEmailAttachments")),
                      L"Set attachment setting on interpreter");
    }
    if (const auto option = extension.As<IExtStripHtmlOption>()) {
        ThrowIfFailed(option->SetStripHtml(ReadSwitch(data, L"EmailStripHTML")),
                      L"Set strip html setting on interpreter");
    }
    if (const auto options = extension.As<IExtExtractOptions>()) {
        ThrowIfFailed(options->SetExtractOptions(ReadExtractOptions(data)),
                      L"Set extract options on extension");
    }
}

void SendTexts(const Extension& extension, const IInterpreterDescriptor& descriptor)
{
    if (const auto receiver = extension.As<IExtSetupInfo>()) {
        std::wstring info;
        descriptor.GetSetupInfo(info);
        ThrowIfFailed(receiver->SetSetupInfo(Bstr(info).Get()),
                      L"Set the setup info on the extension");
    }
    const auto receiver = extension.As<IExtXmlInfo>();
    // The receiver is tested first, so the configuration is looked up only for an extension that
    // can take the XML.
    if (const auto config = receiver ? ConfigInterpreterOf(descriptor) : nullptr) {
        std::wstring xml;
        config->GetXml(xml, 0);
        ThrowIfFailed(receiver->SetXmlInfo(Bstr(xml).Get()),
                      L"Passed the full XML info to the extension");
    }
}

}  // namespace

void SetUpExtension(const Extension& extension, const IInterpreterDescriptor& descriptor)
{
    if (const auto init = extension.As<IExtInterpreterInit>()) {
        // Initialize hands a string back through this argument. Nothing here uses it, but it needs
        // an owner.
        Bstr unread;
        ThrowIfFailed(init->Initialize(unread.Put()), L"Initializing interpreter");
    }
    Ptr<IConfigDataMgr> data;
    descriptor.GetConfigData(data);
    if (data) {
        SendOptions(extension, *data);
        SendTexts(extension, descriptor);
    }
    // This stands outside the block above, so an extension without configuration data still gets
    // the build date.
    if (const auto receiver = extension.As<IExtBuildDate>()) {
        ThrowIfFailed(receiver->SetBuildDate(GetBuildDate()), L"Sending the build date");
    }
}

}  // namespace pathmoor
