#pragma once

namespace vqd {

// The tuner's own version tag: shown in the About box, its last five
// characters on the start picture.
constexpr const char* SoftwareVersionTag = "PPNV-DV2.00";
constexpr const char* ModelName = "VQD-R260";

} // namespace vqd
