/*
 * Holds what the source panels share: a title, a row of source tiles with a caption under each,
 * and a rounded background. Subclasses call addSource once per slot. Each call places a
 * SourceButton and its centred caption from scaled design geometry and appends them to m_buttons
 * and m_captions, so the same index in both vectors always belongs to one source. button() and
 * caption() find entries by source code. showChosen() and retranslateSources() walk both vectors
 * together, and tileName() comes from the subclass.
 */
#include "SourcePanel.h"

#include "ScaleFactor.h"
#include "SourceButton.h"

#include <QLabel>
#include <QPainter>

namespace vqd {

namespace {
// Designed geometry of the row of tiles.
constexpr int FirstTileX = 30;
constexpr int TilePitch = 162;
constexpr int TileY = 42;
constexpr int TileWidth = 138;
constexpr int TileHeight = 88;
constexpr int CaptionWidth = 80;
constexpr int CaptionHeight = 20;
constexpr int CaptionGap = 6;
} // namespace

SourcePanel::SourcePanel(PageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("main_Title_Label"));
    place(m_title, 20, 10, 400, 24);
    // Title, tiles and captions.
    setMinimumHeight(ScaleFactor::px(164));
}

void SourcePanel::place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(ScaleFactor::px(x), ScaleFactor::px(y), ScaleFactor::px(width), ScaleFactor::px(height));
}

SourceButton* SourcePanel::addSource(int code, const char* buttonName, const QString& picture,
                                     const char* captionName, int index)
{
    auto* b = new SourceButton(code, picture, this);
    b->setObjectName(QLatin1String(buttonName));
    // Slot 2, for example, gives a tile at x = 30 + 2 * 162 = 354. Its caption is centred under it
    // at x = 354 + (138 - 80) / 2 = 383, y = 42 + 88 + 6 = 136.
    const int x = FirstTileX + index * TilePitch;
    place(b, x, TileY, TileWidth, TileHeight);
    m_buttons.append(b);

    auto* c = new QLabel(this);
    c->setObjectName(QLatin1String(captionName));
    c->setAlignment(Qt::AlignCenter);
    place(c, x + (TileWidth - CaptionWidth) / 2, TileY + TileHeight + CaptionGap, CaptionWidth,
          CaptionHeight);
    m_captions.append(c);
    return b;
}

SourceButton* SourcePanel::button(int code) const
{
    // When two tiles share a code, the first one added wins.
    for (SourceButton* b : m_buttons)
        if (b->code() == code)
            return b;
    return nullptr;
}

QLabel* SourcePanel::caption(int code) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->code() == code)
            return m_captions[i];
    return nullptr;
}

void SourcePanel::showChosen(int code)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        // A code that matches no tile leaves every tile unchecked and every caption enabled.
        const bool chosen = m_buttons[i]->code() == code;
        m_buttons[i]->setChecked(chosen);
        m_captions[i]->setEnabled(!chosen);
    }
}

QString SourcePanel::captionText(int code)
{
    switch (code) {
    case Spdif:
        return tr("数字");
    case HighLevel:
        return tr("高电平");
    case Bluetooth:
        return tr("蓝牙");
    case Aux:
        return tr("低电平");
    // Off and any other unknown code share this caption.
    default:
        return tr("关闭");
    }
}

void SourcePanel::retranslateSources()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QString caption = captionText(m_buttons[i]->code());
        m_captions[i]->setText(caption);
        // The subclass builds the screen-reader name from the caption just set.
        m_buttons[i]->setAccessibleName(tileName(caption));
    }
}

void SourcePanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#171d24")));
    const qreal radius = 10 * ScaleFactor::value();
    painter.drawRoundedRect(rect(), radius, radius);
}

} // namespace vqd
