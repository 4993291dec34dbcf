/*
 * Shows the tuner's keyboard shortcuts as two columns of labels: the keys on the right-aligned
 * left side and what they do on the right. The constructor sizes the dialog from the number of
 * rows() and creates one label pair per row. retranslate fills the labels from a fresh rows()
 * call, so both the key names and the meanings follow the current language.
 */
#include "ShortcutsDlg.h"

#include <QLabel>

namespace vqd {

namespace {
constexpr int Width = 460;
constexpr int FirstRowY = 48;
constexpr int RowHeight = 26;
constexpr int KeysWidth = 150;

QString keys(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

QString keys(QKeySequence::StandardKey key)
{
    // A standard key can have several bindings. value(0) takes the first one, or an empty
    // sequence, and so empty text, if there are none.
    return keys(QKeySequence::keyBindings(key).value(0));
}
} // namespace

ShortcutsDlg::ShortcutsDlg(QWidget* parent) : FramelessDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutsDlg"));
    const int count = rows().size();
    // With the eleven rows listed, the height is 48 + 11 × 26 + 20 = 354.
    setDesignSize(Width, FirstRowY + count * RowHeight + 20);
    for (int i = 0; i < count; ++i) {
        auto* key = new QLabel(body());
        key->setObjectName(QStringLiteral("QLabel_Shortcut_Keys"));
        key->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        key->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Each label is 4 smaller than the row pitch, which leaves a gap between rows.
        place(key, 20, FirstRowY + i * RowHeight, KeysWidth, RowHeight - 4);
        auto* meaning = new QLabel(body());
        meaning->setObjectName(QStringLiteral("QLabel_Shortcut_Meaning"));
        meaning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The meaning column starts 16 past the keys column, at x = 186, and is 460 − 150 − 56 =
        // 254 wide, ending 20 short of the right edge.
        place(meaning, 20 + KeysWidth + 16, FirstRowY + i * RowHeight, Width - KeysWidth - 56, RowHeight - 4);
        // Read as one line: the keys, then what they do.
        meaning->setBuddy(key);
        m_keys.append(key);
        m_meanings.append(meaning);
    }
    retranslate();
}

QVector<ShortcutsDlg::Row> ShortcutsDlg::rows()
{
    return {
        {keys(QKeySequence::Open), tr("加载电脑上的场景文件")},
        {keys(QKeySequence::Save), tr("另存为电脑上的场景文件")},
        {keys(QKeySequence::Undo), tr("撤销")},
        {keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) + QStringLiteral(" / ") +
             keys(QKeySequence(Qt::CTRL | Qt::Key_Y)),
         tr("重做")},
        {keys(QKeySequence(Qt::Key_F5)), tr("切换A/B调音")},
        {keys(QKeySequence(Qt::Key_F1)), tr("显示键盘快捷键")},
        {keys(QKeySequence(Qt::Key_Up)) + QStringLiteral(" / ") + keys(QKeySequence(Qt::Key_Down)),
         tr("在数值框中：按一步增减")},
        {keys(QKeySequence(Qt::Key_Return)), tr("在数值框中：应用输入的数值并转到下一个")},
        {keys(QKeySequence(Qt::Key_Tab)), tr("转到下一个控件")},
        {keys(QKeySequence(Qt::ALT | Qt::Key_Down)), tr("打开下拉列表")},
        {keys(QKeySequence(Qt::Key_Delete)), tr("在预设上：删除该预设")},
    };
}

void ShortcutsDlg::retranslate()
{
    setTitle(tr("键盘快捷键"));
    const QVector<Row> shown = rows();
    // Bounded by both sizes, so a rows() list longer than the label count never indexes past the
    // labels.
    for (int i = 0; i < shown.size() && i < m_keys.size(); ++i) {
        m_keys[i]->setText(shown[i].keys);
        m_meanings[i]->setText(shown[i].meaning);
        // A screen reader that lands on the meaning label hears the keys as well.
        m_meanings[i]->setAccessibleName(shown[i].keys + QStringLiteral(": ") + shown[i].meaning);
    }
}

} // namespace vqd
