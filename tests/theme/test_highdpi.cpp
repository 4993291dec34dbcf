// Pictures on a screen Qt scales (QT_SCALE_FACTOR): every kind of picture the
// tool draws must reach the screen with as many pixels as the screen has, or
// it looks blurred beside the sharp text.
#include "Theme.h"

#include <QApplication>
#include <QTest>

using namespace vqd;

class TestHighDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        Theme::select(0);
        Theme::apply(*qApp, 1.0);
    }

    void picturesHaveDevicePixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("menu icon") << "Menu_ico/Lang_ico";
        QTest::newRow("message box icon") << "MsgBox/Info_ico";
    }
    void picturesHaveDevicePixels()
    {
        QFETCH(QString, name);
        const QPixmap picture = Theme::pixmap(name);
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        // What a menu asks of the icon it shows at 16 logical pixels.
        const QPixmap shown = Theme::icon(name).pixmap(QSize(16, 16));
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), QSize(32, 32));
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_highdpi.moc"
