/*
 * Lists the snapshots a SnapshotStore keeps and lets the user save the current image under a name
 * and a note, delete one after confirming, or pick one to restore. Restoring only records the
 * chosen snapshot in m_chosen and accepts the dialog; applying it is left to whoever opened the
 * dialog. m_snapshots and the list's rows run in parallel: reload rebuilds both from store.list(),
 * so list row i is m_snapshots[i].
 */
#include "SnapshotsDlg.h"

#include "MessageKinds.h"
#include "QMsgBox.h"
#include "Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vqd {

SnapshotsDlg::SnapshotsDlg(SnapshotStore& store, ParameterImage& image, const QString& defaultName,
                           QWidget* parent)
    : FramelessDialog(parent), m_store(store), m_image(image)
{
    setObjectName(QStringLiteral("SnapshotsDlg"));
    setDesignSize(DesignWidth, DesignHeight);

    m_saveTitle = new QLabel(body());
    place(m_saveTitle, 20, 42, 560, 24);
    m_name = new QLineEdit(defaultName, body());
    m_name->setObjectName(QStringLiteral("QLE_SnapshotName"));
    // Length caps on the name and note edits; the note allows more text than the name.
    m_name->setMaxLength(60);
    place(m_name, 20, 70, 190, 28);
    m_note = new QLineEdit(body());
    m_note->setObjectName(QStringLiteral("QLE_SnapshotNote"));
    m_note->setMaxLength(200);
    place(m_note, 220, 70, 220, 28);
    for (QLineEdit* edit : {m_name, m_note})
        Theme::usePlaceholderColour(edit);
    m_save = new QPushButton(body());
    m_save->setObjectName(QStringLiteral("QB_SaveSnapshot"));
    m_save->setCursor(Qt::PointingHandCursor);
    place(m_save, 450, 70, 130, 28);
    connect(m_save, &QPushButton::clicked, this, &SnapshotsDlg::saveCurrent);

    m_list = new QListWidget(body());
    m_list->setObjectName(QStringLiteral("QList_Snapshots"));
    m_list->setWordWrap(true);
    m_list->setSpacing(3); // each snapshot's two lines apart from the next one's
    place(m_list, 20, 110, 560, 284);
    connect(m_list, &QListWidget::currentRowChanged, this, &SnapshotsDlg::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SnapshotsDlg::restoreSelected);

    m_status = new QLabel(body());
    m_status->setObjectName(QStringLiteral("QLabel_SnapshotStatus"));
    m_status->setWordWrap(true);
    place(m_status, 20, 398, 560, 32);

    m_delete = new QPushButton(body());
    m_delete->setObjectName(QStringLiteral("QB_skip"));
    m_delete->setCursor(Qt::PointingHandCursor);
    place(m_delete, 260, 438, 150, 28);
    connect(m_delete, &QPushButton::clicked, this, &SnapshotsDlg::deleteSelected);
    m_restore = new QPushButton(body());
    m_restore->setObjectName(QStringLiteral("QB_next"));
    m_restore->setCursor(Qt::PointingHandCursor);
    place(m_restore, 430, 438, 150, 28);
    connect(m_restore, &QPushButton::clicked, this, &SnapshotsDlg::restoreSelected);
    for (QPushButton* b : {m_save, m_delete, m_restore})
        b->setAutoDefault(false);

    retranslate();
    reload();
}

void SnapshotsDlg::retranslate()
{
    setTitle(tr("调音快照"));
    m_saveTitle->setText(tr("把现在的调音保存为快照（保存在本电脑上）："));
    m_name->setPlaceholderText(tr("名称"));
    m_note->setPlaceholderText(tr("备注（可不填）"));
    // The placeholders vanish once something is typed; the names stay.
    m_name->setAccessibleName(tr("快照名称"));
    m_note->setAccessibleName(tr("快照备注"));
    m_list->setAccessibleName(tr("已保存的快照"));
    m_save->setText(tr("保存快照"));
    m_delete->setText(tr("删除"));
    m_restore->setText(tr("恢复"));
    reload();
}

void SnapshotsDlg::reload()
{
    // Row i of the list is entry i of the store's list, in the order the store gives.
    m_snapshots = m_store.list();
    m_list->clear();
    for (const Snapshot& s : m_snapshots) {
        const QString when = s.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QString text = s.name + QStringLiteral("    ") + when;
        // Restoring it rewrites the processor's slots as well.
        if (s.wholeMachine)
            text += QStringLiteral("    ") + tr("整机（包括预置）");
        if (!s.note.isEmpty())
            text += QLatin1Char('\n') + s.note;
        m_list->addItem(text);
    }
    // The first snapshot is selected. selectionChanged is called directly because an empty list
    // signals no row change.
    if (!m_snapshots.isEmpty())
        m_list->setCurrentRow(0);
    selectionChanged();
}

void SnapshotsDlg::selectionChanged()
{
    const bool any = m_list->currentRow() >= 0;
    m_restore->setEnabled(any);
    m_delete->setEnabled(any);
    // The status is only written when the list is empty; otherwise the last message stays on
    // screen.
    if (m_snapshots.isEmpty())
        m_status->setText(
            tr("还没有快照。加载预设文件、出厂预设、拟合、清除数据或升级固件之前，会自动保存一个。"));
}

void SnapshotsDlg::saveCurrent()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_status->setText(tr("请输入快照名称。"));
        return;
    }
    QString error;
    // On failure, the store's error text is shown and the name and note are kept for another try.
    if (!m_store.save(m_image, name, m_note->text().trimmed(), false, nullptr, &error)) {
        m_status->setText(tr("快照未保存：%1").arg(error));
        return;
    }
    // The note is cleared but the name is kept.
    m_note->clear();
    reload();
    // Set after reload, so reload's empty-list message cannot overwrite it.
    m_status->setText(tr("已保存快照“%1”。").arg(name));
}

void SnapshotsDlg::restoreSelected()
{
    const int row = m_list->currentRow();
    // A row outside m_snapshots (no selection) does nothing.
    if (row < 0 || row >= m_snapshots.size())
        return;
    m_chosen = m_snapshots[row];
    accept();
}

void SnapshotsDlg::deleteSelected()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_snapshots.size())
        return;
    const Snapshot& s = m_snapshots[row];
    // Deletion goes ahead only when the user answers with the proceed button.
    if (QMsgBox::ask(msgbox::Warning, msgbox::CancelOk,
                     tr("删除快照“%1”（%2）？删除后不能恢复。")
                         .arg(s.name, s.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                     0, this) != QMsgBox::Next)
        return;
    if (!m_store.remove(s)) {
        // On failure, the status shows the snapshot's file.
        m_status->setText(tr("快照未删除：%1").arg(s.file));
        return;
    }
    // The list is rebuilt and selection returns to the first snapshot, if any remain.
    reload();
    m_status->setText(tr("已删除。"));
}

} // namespace vqd
