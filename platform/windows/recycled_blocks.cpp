#include "platform/recycled_blocks.h"

#include <new>

namespace pathmoor {

// The heap serves every block, and nothing is kept.

CBlockRecycler::CBlockRecycler(size_t size) : m_size(size) {}

CBlockRecycler::~CBlockRecycler() = default;

void* CBlockRecycler::Take()
{
    return ::operator new(m_size);
}

void CBlockRecycler::Give(void* block) noexcept
{
    ::operator delete(block);
}

}  // namespace pathmoor
