/*
 * Serves the current theme's resources: resource paths, the scaled style sheet, pictures rendered
 * at the scale factor and the device pixel ratio, font substitutes for the interface language, and
 * the placeholder colour for line edits. Pictures are found by path(), which caches each lookup by
 * name, and rendered by pixmap(), which caches each result by name, scale and ratio; select()
 * empties both caches so a new theme is looked up afresh. root() registers the compiled-in
 * resources on its first call, before any path is built.
 */
#include "Theme.h"

#include "ScaleFactor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <cmath>

static void initThemeResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(theme_default);
    Q_INIT_RESOURCE(theme_default_public);
    Q_INIT_RESOURCE(theme_default_output);
    Q_INIT_RESOURCE(theme_default_inputmusic);
    Q_INIT_RESOURCE(theme_default_delay);
}

namespace vqd {

namespace {

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> s_cache;
    return s_cache;
}

QHash<QString, QString>& pathCache()
{
    static QHash<QString, QString> s_paths;
    return s_paths;
}

qreal devicePixelRatio()
{
    // Without a QGuiApplication, pictures are drawn at ratio 1.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return app->devicePixelRatio();
    return 1.0;
}

QString findFile(const QString& base)
{
    // An SVG is preferred over a PNG of the same base name; when neither exists the path is empty.
    for (const char* ext : {".svg", ".png"}) {
        const QString candidate = base + QLatin1String(ext);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace

int Theme::s_current = 0;

const QVector<Theme::Entry>& Theme::themes()
{
    static const QVector<Entry> s_themes{
        {QStringLiteral("0"), QStringLiteral("Default"), QStringLiteral("默认皮肤"),
         QStringLiteral(":/Theme/Default/ThumbPic")},
        {QStringLiteral("1"), QStringLiteral("NV"), QStringLiteral("Norvale风格"),
         QStringLiteral(":/Theme/Default/ThumbPic")},
    };
    return s_themes;
}

bool Theme::select(int id)
{
    for (int i = 0; i < themes().size(); ++i) {
        // Theme ids are strings, so the number is turned into text to compare; a match also drops
        // the cached paths and pictures of the old theme.
        if (themes()[i].id == QString::number(id)) {
            s_current = i;
            clearCache();
            return true;
        }
    }
    return false;
}

QString Theme::root()
{
    initThemeResources();
    return QStringLiteral(":/Theme/%1/").arg(themes()[s_current].folder);
}

QString Theme::publicPath()
{
    return root() + QStringLiteral("Public/");
}
QString Theme::outputPath()
{
    return root() + QStringLiteral("Output/");
}
QString Theme::inputMusicPath()
{
    return root() + QStringLiteral("InputMusic/");
}
QString Theme::buttonPath()
{
    return root() + QStringLiteral("Button/");
}

QString Theme::styleSheet(double s)
{
    QFile file(root() + QStringLiteral("MainStyle.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ScaleFactor::scaleStyleSheet(QString::fromUtf8(file.readAll()), s);
}

void Theme::apply(QApplication& app, double s)
{
    // Icons (menu entries, the style sheet's images) are handed out at the
    // screen's pixel density, not drawn at the logical size and stretched,
    // which blurs them on a screen scaled by 1.25 or 2.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    app.setStyleSheet(styleSheet(s));
}

QString Theme::path(const QString& name)
{
    auto& paths = pathCache();
    const auto known = paths.constFind(name);
    if (known != paths.constEnd())
        return *known;

    QString found;
    // A name starting with ':' is a full resource path and only has the extensions added; any
    // other name is tried in the root and then in each subfolder, the first match winning.
    if (name.startsWith(QLatin1Char(':'))) {
        found = findFile(name);
    } else {
        const QString base = root();
        for (const QString& folder : {QString(), QStringLiteral("Public/"), QStringLiteral("Output/"),
                                      QStringLiteral("InputMusic/"), QStringLiteral("Button/")}) {
            found = findFile(base + folder + name);
            if (!found.isEmpty())
                break;
        }
    }
    // Misses are cached too, as empty paths, so a missing picture is not searched for again until
    // clearCache().
    paths.insert(name, found);
    return found;
}

bool Theme::has(const QString& name)
{
    return !path(name).isEmpty();
}

QPixmap Theme::pixmap(const QString& name)
{
    return pixmap(name, ScaleFactor::value());
}

QPixmap Theme::stretchedPixmap(const QString& name, int designedWidth)
{
    QSvgRenderer renderer(path(name));
    if (!renderer.isValid())
        return pixmap(name);
    const qreal dpr = devicePixelRatio();
    // Width comes from designedWidth, height from the SVG's own height, both through the scale
    // factor; the render fills the whole image, so only the length is stretched. A name that is
    // not a valid SVG falls back to pixmap().
    const QSize logical(ScaleFactor::px(designedWidth), ScaleFactor::px(renderer.defaultSize().height()));
    QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(dpr);
    return result;
}

QPixmap Theme::pixmap(const QString& name, double scale)
{
    const qreal dpr = devicePixelRatio();
    // The key holds the scale and the ratio, so one picture at 1 and at 1.25, or on screens of
    // ratio 1 and 2, is cached apart.
    const QString key =
        name + QLatin1Char('@') + QString::number(scale) + QLatin1Char('@') + QString::number(dpr);
    auto& pixmaps = cache();
    const auto cached = pixmaps.constFind(key);
    if (cached != pixmaps.constEnd())
        return *cached;

    QPixmap result;
    const QString file = path(name);
    if (file.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(file);
        if (renderer.isValid()) {
            const QSizeF logical = QSizeF(renderer.defaultSize()) * scale;
            // Device size is the designed size times scale and ratio, rounded, never below 1 px: a
            // 24 by 24 SVG at scale 1.25 and ratio 2 becomes a 60 by 60 image shown at 30 by 30
            // logical pixels.
            const QSize device(std::max(1, int(std::lround(logical.width() * dpr))),
                               std::max(1, int(std::lround(logical.height() * dpr))));
            QImage image(device, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            result = QPixmap::fromImage(image);
            result.setDevicePixelRatio(dpr);
        }
    } else if (!file.isEmpty()) {
        QPixmap raw(file);
        if (!raw.isNull()) {
            const QSize device((raw.size() * scale * dpr));
            result = raw.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            result.setDevicePixelRatio(dpr);
        }
    }
    // A failed render is cached as a null pixmap as well.
    pixmaps.insert(key, result);
    return result;
}

QIcon Theme::icon(const QString& name)
{
    // Rendered through pixmap() rather than the SVG icon engine, so that menu
    // icons follow the same scale factor as every other picture.
    QIcon result;
    const QPixmap picture = pixmap(name);
    if (!picture.isNull())
        result.addPixmap(picture);
    return result;
}

void Theme::useFontsFor(int languageCode)
{
    // Code 3 picks the Japanese family; every other code, English included, the Simplified Chinese
    // one.
    const QString cjk =
        languageCode == 3 ? QStringLiteral("Noto Sans CJK JP") : QStringLiteral("Noto Sans CJK SC");
    // Replaced, not added to: the first substitute wins, so a switch from
    // Japanese to Chinese must drop the Japanese family.
    for (const char* family : {"Microsoft YaHei", "Arial"}) {
        QFont::removeSubstitutions(QLatin1String(family));
        QFont::insertSubstitution(QLatin1String(family), cjk);
    }
}

void Theme::clearCache()
{
    cache().clear();
    pathCache().clear();
}

QColor Theme::placeholderColour()
{
    return QColor(0x7d, 0x88, 0x96);
}

namespace {
// Puts the placeholder colour back after the style sheet polished the field
// (on show, on a new style sheet); setting it sends a PaletteChange, which
// then finds it in place.
class PlaceholderKeeper : public QObject
{
public:
    using QObject::QObject;

    static void apply(QLineEdit* edit)
    {
        const QColor colour = Theme::placeholderColour();
        QPalette palette = edit->palette();
        bool changed = false;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (palette.color(group, QPalette::PlaceholderText) != colour) {
                palette.setColor(group, QPalette::PlaceholderText, colour);
                changed = true;
            }
        // The palette is set only when a group differs, because setPalette sends a PaletteChange
        // that reaches this filter again; that second pass finds the colour in place and stops.
        if (changed)
            edit->setPalette(palette);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
            apply(static_cast<QLineEdit*>(watched));
            break;
        default:
            break;
        }
        // The event always goes on to the line edit.
        return false;
    }
};
} // namespace

void Theme::usePlaceholderColour(QLineEdit* edit)
{
    // One filter object serves every edit; the colour is applied at once as well as on later
    // polish, style and palette events.
    static PlaceholderKeeper keeper;
    edit->installEventFilter(&keeper);
    PlaceholderKeeper::apply(edit);
}

} // namespace vqd
