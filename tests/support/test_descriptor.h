/*
 * Plain structs answer questions about an interpreter from public fields that a test can set. A
 * TestDescriptor leads to up to two TestConfig objects, one for each configuration interface.
 * Besides answering, the descriptor counts the extensions created and the requests for its filter.
 */
#pragma once

#include <atomic>
#include <map>

#include "pathmoor/interpreter.h"

namespace pathmoor::test {

/// Both kinds of an interpreter's configuration.
struct TestConfig final : IConfigDataMgr, IConfigInterpreter {
    bool GetBool(const std::wstring& section, const std::wstring& key, bool fallback) const override
    {
        // Only the section "Options" is looked up: with X set to false in the map and a fallback
        // of true, X gives false there but true in another section.
        return section == L"Options" && options.contains(key) ? options.at(key) : fallback;
    }

    void GetType(std::wstring& out) const override { out = type; }
    bool IsTextOutput() const override { return textOutput; }
    bool IsPlainTextSearchable() const override { return plainTextSearchable; }
    void GetXml(std::wstring& out, int32_t /*flags*/) const override { out = xml; }

    std::map<std::wstring, bool> options;
    std::wstring type;
    bool textOutput = false;
    bool plainTextSearchable = true;
    std::wstring xml;
};

struct TestDescriptor final : IInterpreterDescriptor {
    void GetExtension(std::wstring& out) const override { out = extension; }
    void GetName(std::wstring& out) const override { out = name; }
    void GetDescription(std::wstring& out) const override { out = name; }
    bool IsComObject() const override { return isComObject; }
    // Follows from `libraryFile` alone, so setting a file name is what turns the descriptor into a
    // library.
    bool IsLibrary() const override { return !libraryFile.empty(); }
    void OnExtensionCreated() override { ++extensionsCreated; }
    void GetLibraryFile(std::wstring& out) const override { out = libraryFile; }
    void GetConfigData(Ptr<IConfigDataMgr>& out) const override { out = configData; }
    void GetConfigInterpreter(Ptr<IConfigInterpreter>& out) const override { out = config; }
    void GetSetupInfo(std::wstring& out) const override { out = setupInfo; }
    int32_t GetVersion() const override { return version; }

    HRESULT GetProperty(const std::wstring& /*name*/, std::wstring& /*value*/) const override
    {
        return S_FALSE;
    }

    void GetFilter(InterpreterFilter& out) const override
    {
        ++filterRequests;
        out = filter;
    }

    std::wstring extension;
    std::wstring name;
    bool isComObject = false;
    std::wstring libraryFile;
    Ptr<TestConfig> configData;
    Ptr<TestConfig> config;
    std::wstring setupInfo;
    InterpreterFilter filter;
    int32_t version = 1;

    // Atomic, so that calls from several threads at once are all counted. The second is also
    // mutable because GetFilter is const.
    std::atomic<int> extensionsCreated = 0;
    mutable std::atomic<int> filterRequests = 0;
};

}  // namespace pathmoor::test
