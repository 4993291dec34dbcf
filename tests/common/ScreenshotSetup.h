#pragma once

#include "Language.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

// The options every screenshot program takes (--scale, --lang zh|en|ja,
// --out): sets the scale factor, the language with its fonts and the theme,
// and returns the folder for the pictures, which it creates.
inline QString setUpScreenshots(QApplication& app)
{
    using namespace vqd;
    QCommandLineParser parser;
    parser.addOptions({{"scale", "Scale factor.", "s", "1"},
                       {"lang", "zh, en or ja.", "lang", "zh"},
                       {"out", "Folder for the pictures.", "dir", "screenshots"}});
    parser.process(app);
    const double s = parser.value("scale").toDouble();
    ScaleFactor::set(s);
    const QString lang = parser.value("lang");
    const int code = lang == "en" ? Language::English : lang == "ja" ? Language::Japanese : Language::Chinese;
    Theme::select(0);
    Language::instance().setLanguage(code);
    Theme::useFontsFor(code);
    Theme::apply(app, s);
    const QString out = parser.value("out");
    QDir().mkpath(out);
    return out;
}

// Lets the event loop run for `ms`: animations settle, replies arrive.
inline void screenshotPause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Saves `w` as DIR/NAME.png once what it shows has settled.
inline void saveScreenshot(QWidget* w, const QString& dir, const QString& name, int settleMs = 150)
{
    screenshotPause(settleMs);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Shows `w` (not modal, so the program can go on), saves it and hides it again.
inline void showAndSave(QWidget* w, const QString& dir, const QString& name, int settleMs = 150)
{
    w->show();
    saveScreenshot(w, dir, name, settleMs);
    w->hide();
}
