#pragma once

// What every public header shares.
//
// Interfaces are abstract classes, and the order of their operations is part of the binary
// interface. An operation that does work returns an HRESULT: 0 for success, 1 when nothing was
// found or the request does not apply, negative for a failure, which the host's log then holds.
// Objects that cross an interface are held by `Ptr`; a plain pointer is borrowed for the call, and
// is not null unless its documentation says so. Paths are Windows paths on both targets.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "platform/win32.h"

namespace pathmoor {

template <class T>
using Ptr = boost::shared_ptr<T>;

}  // namespace pathmoor

/// The addresses of containers and items.
namespace MONIKER_IFC {

using pathmoor::Ptr;

class IMoniker;
class IMonikerEntry;

}  // namespace MONIKER_IFC

/// The interfaces shared with the host.
namespace INTERNAL_IFC {

using pathmoor::Ptr;

/// The base of a host's own objects, which the library keeps and hands back without looking inside.
class IUnknownIfc {
public:
    virtual ~IUnknownIfc() = default;
};

class IContainer;
class IContainerItem;
class IContainerItemAttributes;
class IPathmoorLibData;
class IResultMgr;

// Windows has a global IMoniker of its own, which these names hide.
using MONIKER_IFC::IMoniker;
using MONIKER_IFC::IMonikerEntry;

}  // namespace INTERNAL_IFC

namespace pathmoor {

using namespace INTERNAL_IFC;
using MONIKER_IFC::IMoniker;
using MONIKER_IFC::IMonikerEntry;

}  // namespace pathmoor
