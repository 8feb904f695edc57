#pragma once

#include <vector>

#include "pathmoor/deletion.h"

namespace pathmoor {

class CDeleteFileList final : public IDeleteFileList {
public:
    ~CDeleteFileList() override { DeleteAll(); }

    void Add(const std::wstring& path) override { m_paths.push_back(path); }
    bool Remove(const std::wstring& path) override;
    bool Contains(const std::wstring& path) const override { return Find(path) != m_paths.end(); }
    uint32_t DeleteAll() override;

private:
    std::vector<std::wstring>::const_iterator Find(const std::wstring& path) const;

    std::vector<std::wstring> m_paths;
};

}  // namespace pathmoor
