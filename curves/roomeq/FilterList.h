#pragma once

// Filter lists as measurement programs and auto-EQ tools write them.
namespace vqd {
namespace roomeq {
} // namespace roomeq
} // namespace vqd
