#include "AbSwitch.h"

#include "ControlNames.h"
#include "DataLock.h"
#include "EditHistory.h"
#include "Language.h"
#include "LinkController.h"
#include "MainWindowRef.h"
#include "MessageKinds.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "QMsgBox.h"
#include "ScaleFactor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

namespace vqd {

namespace {
// The download of the program mutes and rewrites the outputs; a status reply
// from before it must not take back the system items switched with it.
constexpr int SwitchHoldOffMs = 3000;
} // namespace

AbSwitch::AbSwitch(ParameterImage& image, LinkController& link, PendingOperations& pending,
                   DataLock& dataLock, EditHistory& history, MainWindowRef& window, QWidget* parent)
    : QWidget(parent), m_image(image), m_link(link), m_pending(pending), m_dataLock(dataLock),
      m_history(history), m_window(window), m_comparison(image),
      m_a(new QPushButton(QStringLiteral("A"), this)), m_b(new QPushButton(QStringLiteral("B"), this)),
      m_copy(new QPushButton(this)), m_switch(new QAction(this))
{
    setObjectName(QStringLiteral("ABSwitch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_a->setObjectName(QStringLiteral("QB_SideA"));
    m_b->setObjectName(QStringLiteral("QB_SideB"));
    m_copy->setObjectName(QStringLiteral("QB_ABCopy"));
    for (QPushButton* b : {m_a, m_b, m_copy}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::TabFocus);
        b->setFixedHeight(ScaleFactor::px(20));
        row->addWidget(b);
    }
    for (QPushButton* b : {m_a, m_b}) {
        b->setCheckable(true);
        b->setFixedWidth(ScaleFactor::px(24));
        // A click on the side already playing keeps it.
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (b != sideButton(m_comparison.active()))
                switchSides();
            showSides();
        });
    }
    row->addSpacing(ScaleFactor::px(4));
    row->addWidget(m_copy);
    connect(m_copy, &QPushButton::clicked, this, &AbSwitch::copyToOther);

    m_switch->setObjectName(QStringLiteral("Act_SwitchAB"));
    m_switch->setShortcut(QKeySequence(Qt::Key_F5));
    m_switch->setShortcutContext(Qt::WindowShortcut);
    connect(m_switch, &QAction::triggered, this, &AbSwitch::switchSides);

    connect(&link, &LinkController::factoryResetDone, this, [this] {
        m_comparison.reset();
        showSides();
    });
    connect(&Language::instance(), &Language::LanguageChaned, this, &AbSwitch::retranslate);
    retranslate();
    showSides();
}

void AbSwitch::retranslate()
{
    const QString tip = tr("A/B 比较：点击另一组或按 F5 切换，处理器随即播放该组调音。");
    m_a->setToolTip(tip);
    m_b->setToolTip(tip);
    m_copy->setToolTip(tr("把正在播放的调音复制到另一组，从它开始比较。"));
    m_a->setAccessibleName(ControlNames::tuningSide(false));
    m_b->setAccessibleName(ControlNames::tuningSide(true));
    m_copy->setAccessibleName(ControlNames::copyTuningToOtherSide());
    showSides();
}

QString AbSwitch::activeSuffix() const
{
    if (!m_comparison.comparing())
        return QString();
    return m_comparison.active() == AbComparison::Side::A ? QStringLiteral(" \u00b7 A")
                                                          : QStringLiteral(" \u00b7 B");
}

void AbSwitch::showSides()
{
    m_a->setChecked(m_comparison.active() == AbComparison::Side::A);
    m_b->setChecked(m_comparison.active() == AbComparison::Side::B);
    m_copy->setText(m_comparison.active() == AbComparison::Side::A ? QStringLiteral("A\u2192B")
                                                                   : QStringLiteral("B\u2192A"));
}

void AbSwitch::switchSides()
{
    if (m_dataLock.isLocked()) {
        QMsgBox::ask(msgbox::Tip, msgbox::Ok, tr("数据已加密，不能切换A/B。"), 0, window());
        showSides();
        return;
    }
    // One switch at a time: the download of the last one is still going out.
    if (m_pending.singlePresetDownload || m_pending.presetTransferHold) {
        showSides();
        return;
    }
    m_history.history().record(); // the last edit belongs to the side now playing
    const bool connected = m_link.isConnected();
    // While the working copy is rewritten no record goes out; the tuning is
    // then sent whole as one download (master off, the twelve outputs, master
    // on), and system items that differ follow by change detection.
    if (connected) {
        m_pending.presetTransferHold = true;
        m_link.holdOffMirroring(SwitchHoldOffMs);
    }
    m_comparison.switchSides();
    m_history.markBoundary(EditHistory::Boundary::SwitchedSides);
    if (connected) {
        m_image.commitGroup0();
        m_pending.singlePresetDownload = true;
    }
    m_window.refreshPages(false);
    showSides();
    emit changed();
}

void AbSwitch::copyToOther()
{
    m_comparison.copyActiveToOther();
    showSides();
    emit changed();
}

} // namespace vqd
