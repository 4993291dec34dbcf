#pragma once

// Measured responses as measurement programs export them.
namespace vqd {
namespace roomeq {
} // namespace roomeq
} // namespace vqd
