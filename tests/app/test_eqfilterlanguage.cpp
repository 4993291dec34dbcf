#include "EQFilter.h"
#include "FilterDesign.h"
#include "Language.h"
#include "ParameterImage.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace vqd;

// The curve outlives language switches: the label of a crossover that is off
// must follow the interface language, not the one the curve was built in.
class TestEQFilterLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QSettings("NV VQD-R260", "Setting").clear(); }

    void offLabelFollowsTheLanguage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addRow("english") << int(Language::English) << "OFF";
        QTest::addRow("japanese") << int(Language::Japanese) << "オフ";
        QTest::addRow("back to chinese") << int(Language::Chinese) << "关闭";
    }
    void offLabelFollowsTheLanguage()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        Language language;
        language.load(QLocale("zh_CN"));
        if (code == Language::Chinese)
            QVERIFY(language.setLanguage(Language::English)); // away first, so the switch back counts

        ParameterImage image;
        image.initialise();
        image.output(0).setLowPassSlope(filters::SlopeOff);
        EQFilter filter(image);
        filter.setPlotArea(40, 10, 759, 249, 0);

        QVERIFY(language.setLanguage(code));
        QCOMPARE(filter.handleLabel(EQFilter::LowPassRow), text);
        QCOMPARE(filter.handleLabel(EQFilter::HighPassRow), QStringLiteral("5000Hz")); // not off: no text
    }
};

QTEST_GUILESS_MAIN(TestEQFilterLanguage)
#include "test_eqfilterlanguage.moc"
