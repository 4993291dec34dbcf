#pragma once

#include <QStyledItemDelegate>

namespace vqd {

// Draws the entries of a ComBoxBtn list: a roomy row, the current entry
// marked with the accent colour.
class ComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vqd
