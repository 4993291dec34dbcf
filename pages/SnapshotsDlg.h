#pragma once

#include "FramelessDialog.h"
#include "SnapshotStore.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vqd {

class ParameterImage;

// The tuning snapshots kept with the tool, newest first with their time and
// note: the tuning now saved under a name, one restored (accepted: the caller
// loads chosen()), one deleted after a confirmation.
class SnapshotsDlg : public FramelessDialog
{
    Q_OBJECT
public:
    SnapshotsDlg(SnapshotStore& store, ParameterImage& image, const QString& defaultName,
                 QWidget* parent = nullptr);

    std::optional<Snapshot> chosen() const { return m_chosen; }
    const QVector<Snapshot>& shown() const { return m_snapshots; }

    QListWidget* list() const { return m_list; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* noteEdit() const { return m_note; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* deleteButton() const { return m_delete; }

    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 480;

public slots:
    void saveCurrent();
    void restoreSelected();
    void deleteSelected();

protected:
    void retranslate() override;

private:
    void reload();
    void selectionChanged();

    SnapshotStore& m_store;
    ParameterImage& m_image;
    QVector<Snapshot> m_snapshots;
    std::optional<Snapshot> m_chosen;
    QLabel* m_saveTitle;
    QLineEdit* m_name;
    QLineEdit* m_note;
    QPushButton* m_save;
    QListWidget* m_list;
    QLabel* m_status;
    QPushButton* m_delete;
    QPushButton* m_restore;
};

} // namespace vqd
