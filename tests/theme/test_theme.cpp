/*
 * Checks Theme's picture lookup, theme table and style sheet. Every picture name the tool uses
 * must resolve in the default theme, and sizes must follow the scale. Unknown names must give null
 * pictures and icons, and select must accept only listed theme indices and set the resource paths.
 * The style sheet must have its px values scaled, and each url() in it must name an existing
 * resource. useFontsFor must swap the font substitutions between the Japanese and Chinese forms.
 */
#include "Theme.h"

#include <QApplication>
#include <QtTest>

using vqd::Theme;

class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedPictureExists_data()
    {
        QTest::addColumn<QString>("name");
        const char* const names[] = {
            // start-up and title area
            "Public/Start_Pic", "Public/logo", "Main/Main_max_Sel_Focus", "Main/Main_max_Sel_Normal",
            "Main/Main_max_Focus", "Main/Main_max_Normal", "Main/Main_min_Normal", "Main/Main_min_Focus",
            "Main/Main_close_Normal", "Main/Main_close_Focus", "USB_Link_Sel", "USB_Link_Normal",
            // message box
            "MsgBox/Info_ico", "MsgBox/Error_ico", "MsgBox/Upgrade_fail", "MsgBox/Upgrade_success",
            "MsgBox/CloseUSB", "MsgBox/Warn_ico",
            // options and file menus
            "Menu_ico/upgrade_ico", "Menu_ico/Advanced_ico", "Menu_ico/amp_ico", "Menu_ico/reset_ico",
            "Menu_ico/DelayOFF", "Menu_ico/Lang_ico", "Menu_ico/about_ico", "Menu_ico/open_ico",
            "Menu_ico/savesignal_ico",
            // switches, sliders, mute
            "EQ/HLPFreq_Close", "EQ/HLPFreq_Open", "Delay_Uint/DelayOFF_SL_Focus",
            "Delay_Uint/DelayOFF_SL_Normal", "Delay_Uint/OFF_Thumb", "MainVol_Back", "MainVol_Back2",
            "Out_Gain_Thumb", "Delay_SL_Normal", "Delay_SL_Focus", "AudioMix/slider_normal",
            "AudioMix/slider_focus", "AudioMix/m_Thumb", "MixInput/Channel_Normal", "MixInput/Channel_ACT",
            "MixInput/Thumb", "MUTESel", "MUTEFocus", "MUTENormal",
            // pictures the style sheet uses
            "Dlg/Close_Normal", "Dlg/Close_Focus", "Dlg/Arrow_Down", "Dlg/Arrow_Right", "Dlg/Radio_Normal",
            "Dlg/Radio_Sel", "Dlg/Check_Normal", "Dlg/Check_Sel", "ThumbPic"};
        for (const char* name : names)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyNamedPictureExists()
    {
        QFETCH(QString, name);
        QVERIFY2(Theme::has(name), qPrintable(name));
        QVERIFY(!Theme::pixmap(name, 1.0).isNull());
    }

    void picturesFollowTheScale()
    {
        const QPixmap one = Theme::pixmap("MsgBox/Info_ico", 1.0);
        const QPixmap more = Theme::pixmap("MsgBox/Info_ico", 1.25);
        // Dividing by devicePixelRatio gives the logical size. 40x40 at 1.0 becomes 40 × 1.25 = 50
        // at 1.25, whatever ratio the test screen has.
        QCOMPARE(one.size() / one.devicePixelRatio(), QSize(40, 40));
        QCOMPARE(more.size() / more.devicePixelRatio(), QSize(50, 50));
    }

    void missingPictureIsNull()
    {
        QVERIFY(!Theme::has("MsgBox/NoSuchPicture"));
        QVERIFY(Theme::pixmap("MsgBox/NoSuchPicture", 1.0).isNull());
        QVERIFY(Theme::icon("NoSuchIcon").isNull());
    }

    void themeTable()
    {
        QCOMPARE(Theme::themes().size(), 2);
        QCOMPARE(Theme::themes()[0].folder, QStringLiteral("Default"));
        QCOMPARE(Theme::themes()[1].displayName, QStringLiteral("Norvale风格"));
        // There are only two themes, so index 5 is refused. select(0) then makes the resource
        // paths point under Default.
        QVERIFY(!Theme::select(5));
        QVERIFY(Theme::select(0));
        QCOMPARE(Theme::root(), QStringLiteral(":/Theme/Default/"));
        QCOMPARE(Theme::publicPath(), QStringLiteral(":/Theme/Default/Public/"));
    }

    void styleSheetIsScaled()
    {
        const QString plain = Theme::styleSheet(1.0);
        QVERIFY(plain.contains("font-size: 12px"));
        QVERIFY(Theme::styleSheet(1.25).contains("font-size: 15px"));
        // Every picture the style sheet points at is in the theme.
        QRegularExpression url(":/Theme/Default/([^)]+)\\)");
        auto it = url.globalMatch(plain);
        int urls = 0;
        while (it.hasNext()) {
            const QString file = ":/Theme/Default/" + it.next().captured(1);
            QVERIFY2(QFile::exists(file), qPrintable(file));
            ++urls;
        }
        // This guards against a pattern that matches nothing and so checks no file.
        QVERIFY(urls > 0);
    }

    void fontsFollowTheLanguage()
    {
        // Japanese first (from the system locale), then Chinese from the menu:
        // Han characters must take the Chinese forms again.
        Theme::useFontsFor(3);
        // Family names are compared in lower case, because the substitute's spelling may differ in
        // case.
        QCOMPARE(QFont::substitute("Microsoft YaHei").toLower(), QStringLiteral("noto sans cjk jp"));
        Theme::useFontsFor(2);
        QCOMPARE(QFont::substitute("Microsoft YaHei").toLower(), QStringLiteral("noto sans cjk sc"));
        // Under code 2, a Latin family also maps to the simplified Chinese family.
        QCOMPARE(QFont::substitute("Arial").toLower(), QStringLiteral("noto sans cjk sc"));
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
