#include "AccessibleControls.h"
#include "Language.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "ScaleFactor.h"
#include "StartSplash.h"
#include "TMK360.h"
#include "Theme.h"
#include "Transport.h"
#include "TransportFactory.h"

#include <QApplication>
#include <QTextCodec>
#include <QTimer>

using namespace vqd;

int main(int argc, char* argv[])
{
    // The image holds the factory defaults before anything can look at it.
    ParameterImage image;
    image.initialise();

    // The tuner draws with the raster engine only. Left to itself, Qt's X11
    // plugin loads the OpenGL integration, and with it a software renderer of
    // some 40 MB, just to find out what the screen could do.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    // Before any window: an interface, once made for a widget, is kept.
    installAccessibleControls();
    const double s = ScaleFactor::forPrimaryScreen();
    ScaleFactor::set(s);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCoreApplication::setOrganizationName(QStringLiteral("NV"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("norvale.example"));
    QCoreApplication::setApplicationName(QStringLiteral("VQD-R260"));

    Theme::select(0);
    Language& language = Language::instance();
    language.load();
    Theme::useFontsFor(language.code());
    QObject::connect(&language, &Language::LanguageChaned,
                     [&language] { Theme::useFontsFor(language.code()); });
    Theme::apply(app, s);

    StartSplash splash;
    splash.showFor(StartSplash::ShowMs);

    PendingOperations pending;
    std::unique_ptr<Transport> transport = createTransport();
    TMK360 window(image, pending, *transport);
    app.installEventFilter(&window);
    window.show();
    splash.finish(&window);
    QTimer::singleShot(TMK360::AutoConnectDelayMs, &window, &TMK360::SLOT_AutoConnectUSB);
    return app.exec();
}
