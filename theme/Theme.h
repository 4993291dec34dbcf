#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVector>

class QApplication;
class QLineEdit;

namespace vqd {

// The theme in use: its resource folders, its style sheet and its pictures.
// Pictures are SVG, rendered at the display scale factor and the screen's
// device pixel ratio and cached, so they stay crisp on every screen.
class Theme
{
public:
    struct Entry
    {
        QString id;
        QString folder;
        QString displayName;
        QString thumbnail;
    };
    static const QVector<Entry>& themes();

    // Selects theme `id` (0 = "Default"); false when there is no such theme.
    static bool select(int id);
    static int current() { return s_current; }

    static QString root();           // ":/Theme/Default/"
    static QString publicPath();     // root + "Public/"
    static QString outputPath();     // root + "Output/"
    static QString inputMusicPath(); // root + "InputMusic/"
    static QString buttonPath();     // root + "Button/"

    // The theme's style sheet with its px values scaled by s; empty if missing.
    static QString styleSheet(double s);
    // Installs the scaled style sheet on the application.
    static void apply(QApplication& app, double s);

    // The picture `name` ("MsgBox/Info_ico", "Public/logo", "MUTESel"), at its
    // designed size times `scale`. A name without a folder of its own is
    // looked up in the theme root, then in Public/, Output/, InputMusic/ and
    // Button/. Returns a null pixmap when the theme has no such picture.
    static QPixmap pixmap(const QString& name, double scale);
    static QPixmap pixmap(const QString& name); // at the display scale factor
    // The picture stretched to `designedWidth` (times the display scale
    // factor) along its length only, its height as drawn: slider grooves
    // that fill their row.
    static QPixmap stretchedPixmap(const QString& name, int designedWidth);
    static QIcon icon(const QString& name);
    static bool has(const QString& name);
    // The resource path of a picture (for style sheets); empty when missing.
    static QString path(const QString& name);

    static void clearCache();

    // A text field's placeholder: dimmer than typed text, brighter than
    // disabled text, so an empty field does not read as filled in.
    static QColor placeholderColour();
    // Keeps `edit`'s placeholder in placeholderColour(). The style sheet's
    // text colour otherwise becomes the placeholder's too, each time it
    // polishes the field.
    static void usePlaceholderColour(QLineEdit* edit);

    // Where the style sheet's fonts ("Microsoft YaHei", "Arial") are missing,
    // as on Linux, stand in with the CJK family of the interface language
    // (1 English, 2 Chinese, 3 Japanese), so Han characters take the right
    // regional forms and Latin text matches them.
    static void useFontsFor(int languageCode);

private:
    static int s_current;
};

} // namespace vqd
