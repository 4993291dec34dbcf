/*
 * Shows the themed start picture with the last five characters of the version tag in a label
 * placed at scaled offsets from the picture's bottom-right corner. showFor keeps the splash up by
 * running a local event loop for the given time.
 */
#include "StartSplash.h"

#include "AppVersion.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace vqd {

StartSplash::StartSplash() : QSplashScreen(Theme::pixmap(QStringLiteral("Public/Start_Pic")))
{
    const double s = ScaleFactor::value();
    // Dividing by the device pixel ratio keeps positions in logical pixels; a missing picture
    // gives an empty size.
    const QSize picture = pixmap().isNull() ? QSize() : pixmap().size() / pixmap().devicePixelRatioF();
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("QLabel_StartVersion"));
    version->setText(QLatin1String(SoftwareVersionTag).right(5));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setStyleSheet(QStringLiteral("color:#fff;font-weight:bold;font-family:'Arial';font-size:%1px;")
                               .arg(std::lround(17 * s)));
    version->setGeometry(int(picture.width() - 160 * s), int(picture.height() - std::lround(214 * s)),
                         ScaleFactor::px(50), ScaleFactor::px(50));
}

void StartSplash::showFor(int ms)
{
    show();
    QApplication::processEvents();
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    // Blocks the caller, but events keep flowing and the splash keeps painting until the timer
    // quits the loop.
    wait.exec();
}

} // namespace vqd
