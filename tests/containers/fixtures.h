#pragma once

// Monikers, items and containers that stand on no file system.

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "containers/container_base.h"
#include "containers/container_file.h"
#include "containers/folder/dir_item_attributes.h"
#include "support/monikers.h"

namespace pathmoor::test {

using enum MonikerEntryType;

inline Ptr<IMoniker> DataFolder()
{
    return MonikerOf({{kFolder, LR"(C:\Data)"}});
}

inline Ptr<CDirItemAttributes> MakeAttributes(const std::wstring& name,
                                              std::wstring_view extraInfo = L"0")
{
    return boost::make_shared<CDirItemAttributes>(name, 7, FILETIME{1, 0}, FILETIME{2, 0},
                                                  FILETIME{3, 0}, FILE_ATTRIBUTE_READONLY,
                                                  extraInfo);
}

inline Ptr<CContainerFile> MakeFile(const std::wstring& name = L"a.txt",
                                    const Ptr<IMoniker>& moniker = DataFolder())
{
    return boost::make_shared<CContainerFile>(moniker, MakeAttributes(name));
}

class CMockContainer : public CContainerBase {
public:
    explicit CMockContainer(const Ptr<IMoniker>& moniker) : CContainerBase(moniker) {}

    MOCK_METHOD(HRESULT, EnumerateItems,
                (IContainerItemList*, ITraverseMgr*, const Ptr<IPathmoorLibData>&), (override));
    MOCK_METHOD(HRESULT, GetAccessToken,
                (const Ptr<IContainerItem>&, Ptr<IAccessToken>*, ITokenExtractParms*,
                 IWorkProgress*),
                (override));
    MOCK_METHOD(HRESULT, GetItemAttributes, (const std::wstring&, Ptr<IContainerItemAttributes>&),
                (override));
    MOCK_METHOD(HRESULT, GetAccessTokens,
                (const ItemVector&, IItemTokenList*, ITokenExtractParms*, IWorkProgress*),
                (override));
};

inline Ptr<CMockContainer> MakeContainer(const Ptr<IMoniker>& moniker = DataFolder())
{
    return boost::make_shared<CMockContainer>(moniker);
}

}  // namespace pathmoor::test
