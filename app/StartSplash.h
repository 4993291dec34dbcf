#pragma once

#include <QSplashScreen>

namespace vqd {

// The start picture with the last five characters of the version tag.
class StartSplash : public QSplashScreen
{
    Q_OBJECT
public:
    StartSplash();

    // Shows the picture and keeps it up for `ms` milliseconds.
    void showFor(int ms);

    static constexpr int ShowMs = 3000;
};

} // namespace vqd
