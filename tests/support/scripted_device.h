#pragma once

// A portable device that does what a test tells it to, on both targets.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pathmoor/pathmoor.h"
#include "platform/device.h"
#include "support/recorded.h"
#include "support/scoped_class.h"

namespace pathmoor::test {

/// A file or folder on the device. It lacks the properties that are not set.
struct DeviceObject {
    std::wstring id;
    std::wstring parentId;
    std::optional<std::wstring> uniqueId{};
    std::optional<std::wstring> objectName{};
    std::optional<std::wstring> fileName{};
    std::optional<GUID> contentType{};
    std::optional<uint64_t> size{};
    std::optional<DATE> created{};
    std::optional<DATE> modified{};
    std::string content{};
};

/// What the device holds and how it answers. Change it only while nobody calls the device.
struct DeviceScript {
    /// Both take a path below the device, and make the folders on the way. The unique id is "uid:"
    /// and that path.
    DeviceObject& AddFolder(const std::wstring& path);
    DeviceObject& AddFile(const std::wstring& path, std::string content = "");

    std::wstring deviceId = LR"(\\?\usb#vid_1&pid_2#Scripted)";
    std::optional<std::wstring> friendlyName = L"Own name";
    std::deque<DeviceObject> objects;
    /// The most that one read delivers.
    size_t longestRead = SIZE_MAX;
    /// Answers a look-up with numbers in place of texts.
    bool givesNumericIds = false;

    /// Runs first in each call, with the operation's name and on the caller's thread. It may throw
    /// or block, and a failure that it returns is the call's answer.
    std::function<HRESULT(std::string_view operation)> onCall;
    Recorded<std::string> calls;
};

/// Stands in for every portable device while it lives.
class CScriptedDevice {
public:
    static constexpr wchar_t kName[] = L"Phone";

    CScriptedDevice();
    ~CScriptedDevice();

    /// The device as a search location, and as a moniker. Both show it as `kName`.
    Ptr<ISearchLocation> AsLocation() const;
    Ptr<IMoniker> AsMoniker() const;

    /// Makes the operation answer `result` so many times, after it has worked `passes` times.
    void Fail(std::string operation, HRESULT result, int times = INT32_MAX, int passes = 0) const;
    /// How often the operation has been called.
    ptrdiff_t Count(std::string_view operation) const;

    /// Shared with the objects that the library holds, which may outlive this one.
    const Ptr<DeviceScript> script;

private:
    std::deque<CScopedClass> m_classes;
};

}  // namespace pathmoor::test
