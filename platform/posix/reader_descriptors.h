#pragma once

// The readers' descriptors come from the process's table, which the walk and the content threads
// share. A reader must never be why one of their calls finds the table full: a reader gives way as
// soon as it meets a full table, or nearly full one, and a call through this layer that finds the
// table full, when readers held descriptors at any moment since it began, waits for them to let go,
// and is made once more.

namespace pathmoor::posix {

/// Marks the calling thread as one of the readers, for good.
void BecomeReader();

/// Whether readers are to open nothing now: the table was found full a moment ago.
bool AreDescriptorsShort();

/// Counts the times that the table was found full, so that a reader amid a folder can tell, at each
/// entry, that it has to give way.
unsigned CountTimesShort();

/// A forked child has no readers, whatever the parent's held.
void ForgetReaderDescriptors();

/// Whether a reader should give back `descriptor`, which it has just opened, for it is one of the
/// last that the process may have under its limit as it is now. It then keeps the readers from
/// opening more for a while.
bool IsAmongTheLast(int descriptor);

/// Held by a reader for as long as it has descriptors open.
class CReaderDescriptors {
public:
    CReaderDescriptors();
    CReaderDescriptors(const CReaderDescriptors&) = delete;
    CReaderDescriptors& operator=(const CReaderDescriptors&) = delete;
    ~CReaderDescriptors();
};

}  // namespace pathmoor::posix
