#pragma once

#include "cli/item_paths.h"
#include "cli/job.h"

namespace pathmoor::cli {

/// The result list of `--files`, which prints each item and keeps none. A listing runs no worker
/// threads, so only the walking thread calls it.
class CFileLister final : public IContainerItemList {
public:
    explicit CFileLister(const Job& job) : m_job(job), m_printer(job.output, job.style, nullptr) {}

    void AddContainerItem(IContainer* /*container*/, const Ptr<IContainerItem>& item) override
    {
        AddItem(item);
    }

    void AddItem(const Ptr<IContainerItem>& item) override
    {
        const IContainerItemAttributes& file = AttributesOf(*item);
        const CLocation& location = LocationOf(file, *m_job.locations.front());
        m_printer.BeginFile(m_paths.Spell(location, item->GetMoniker(), file));
        m_printer.AddPath();
        m_printer.EndFile();
    }

    void Clear() override {}

private:
    const Job& m_job;
    CPrinter m_printer;
    CItemPaths m_paths;
};

}  // namespace pathmoor::cli
