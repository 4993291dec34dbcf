#pragma once

#include <QByteArray>

#include <array>

namespace vqd {

class ParameterImage;

// The tunings of the three factory system presets, stated in code. The files
// under resources/Theme/Default are generated from here (`vqd-tool preset
// factory DIR`) and a test keeps the two equal.
class FactoryPresets
{
public:
    // Output roles, outputs 0..11 (0 = no speaker).
    static const std::array<int, 12>& roles(int type);
    // Fills the image with the factory tuning of the type: the image after
    // initialise(), the type's roles with their crossovers, mixer feeds and
    // gains, flat EQ, no delays; the current program carries the type's name
    // and the six slots are empty (no name) with the same tuning.
    static void buildImage(int type, ParameterImage& image);
    // The whole-machine file of the type, scrambled, as stored among the resources.
    static QByteArray fileBytes(int type);
    // The resource file name under resources/Theme/Default ("custom.jsah" ...).
    static const char* resourceFileName(int type);
    // The factory files as compiled into the program (":/Theme/Default/...").
    static QByteArray compiledIn(int type);
};

} // namespace vqd
