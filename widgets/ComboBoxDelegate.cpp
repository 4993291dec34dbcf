/*
 * Paints each list row itself: a rounded highlight behind a selected or hovered row, its display
 * text left-aligned inside a scaled padding, and no row shorter than a scaled 26 pixels.
 */
#include "ComboBoxDelegate.h"

#include "ScaleFactor.h"

#include <QPainter>

namespace vqd {

void ComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // Saving and restoring keep this row's pen, brush and hints out of whatever the painter draws
    // next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Inset so that the highlights of neighbouring rows do not touch.
    const QRectF row = QRectF(option.rect).adjusted(2, 1, -2, -1);
    if (selected || hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(selected ? "#2c9afe" : "#2a333d"));
        painter->drawRoundedRect(row, 3, 3);
    }
    painter->setPen(QColor(selected ? "#ffffff" : "#e4e9ee"));
    painter->setFont(option.font);
    const int pad = ScaleFactor::px(10);
    painter->drawText(option.rect.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize ComboBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A taller style height is kept: 20 becomes px(26), while 30 stays 30.
    size.setHeight(std::max(size.height(), ScaleFactor::px(26)));
    return size;
}

} // namespace vqd
