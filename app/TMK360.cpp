/*
 * Builds and runs the frameless main window. It has a title row, a navigation row of four page
 * buttons, and a tab widget with a hidden tab bar holding the Home, EQ, Delay and Mixer pages,
 * with a lock label and a progress overlay stacked over them. Every page gets m_context, which
 * binds the image, pending operations, link view, output selection, data lock and the window
 * itself. Link signals drive the window: connection changes switch the file menu's device entries,
 * transfers start and feed the overlay, and finished reads reset or restore output links and
 * refresh the pages. Closing fades the window out, then unlinks, releases the instance claim and
 * exits the application.
 */
#include "TMK360.h"

#include "EditHistory.h"

#include "AbSwitch.h"
#include "AccessibleControls.h"
#include "AccessibleMainWindow.h"
#include "AppVersion.h"
#include "ControlNames.h"
#include "ControlTips.h"
#include "DataCommunication.h"
#include "DataLock.h"
#include "DelayForm.h"
#include "EQForm.h"
#include "EditHistory.h"
#include "EncryPwd_Dlg.h"
#include "FirmwareUpgrade.h"
#include "HomeForm.h"
#include "KeptTuningPrompt.h"
#include "Language.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "MainGain_Dlg.h"
#include "MixerForm.h"
#include "OptionsMenuBtn.h"
#include "OutputLinkStore.h"
#include "OutputSelection.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "PresetFileActions.h"
#include "PresetFileBtn.h"
#include "PresetNames.h"
#include "ProgressOverlay.h"
#include "QMsgBox.h"
#include "QtPresetFileDialogs.h"
#include "ScaleFactor.h"
#include "SimulatedBadge.h"
#include "SnapshotStore.h"
#include "SnapshotsDlg.h"
#include "StaleHover.h"
#include "Theme.h"
#include "USBTempForm.h"
#include "WholeMachineLoad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace vqd {

namespace {
// Sizes below are designed at scale 1; this shortens ScaleFactor::px for the many layout calls.
int px(int designed)
{
    return ScaleFactor::px(designed);
}

// How the link's messages are shown: (type, button layout, auto close).
struct NoticeStyle
{
    int type;
    int layout;
    // 0 keeps the box until it is dismissed; onLinkMessage gives that to failures and to the
    // upgrade outcome.
    int closeMs;
};
} // namespace

// m_context dereferences m_selection and m_dataLock, so it must be initialised after them, which
// depends on the order of their declarations in the class.
TMK360::TMK360(ParameterImage& image, PendingOperations& pending, Transport& transport, QWidget* parent)
    : QDialog(parent), m_image(image), m_pending(pending),
      m_link(new LinkController(image, pending, transport, this)),
      m_selection(new OutputSelection(image, this)),
      m_dataLock(new DataLock(image, this)), m_context{image,        pending,     m_link->view(),
                                                       *m_selection, *m_dataLock, *this}
{
    installAccessibleControls();
    installAccessibleMainWindow();
    setObjectName(QStringLiteral("TMK360"));
    // Frameless, so the title row's own minimise, maximise and close buttons take the place of the
    // system's.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QLatin1String(ModelName));
    setMouseTracking(true);
    setAttribute(Qt::WA_StyledBackground);

    // A claim left behind by an instance that did not end cleanly; a running instance keeps its own.
    m_link->state().releaseStaleClaim();

    m_fileDialogs = std::make_unique<QtPresetFileDialogs>(this);
    // m_fileActions, m_fileDialogs and m_editHistory must exist before buildTitleArea below, which
    // hands them to the file button, FirmwareUpgrade and AbSwitch.
    m_fileActions = new PresetFileActions(image, pending, *this, this, m_fileDialogs.get(), this);
    m_editHistory = new EditHistory(image, pending, *m_link, *m_dataLock, *this, this);
    m_wholeMachine = new WholeMachineLoad(image, pending, *m_link, *m_editHistory, this);
    m_snapshots = std::make_unique<SnapshotStore>();

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(px(6), 0, px(6), px(1));
    grid->setSpacing(px(4));

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("TopLayout"));
    const double s = ScaleFactor::value();
    // Top margin by scale: 3 design px at scale 1 or more, 1 px from 0.7, none below, e.g. scale
    // 0.8 gives 1 px.
    top->setContentsMargins(0, s >= 1 ? px(3) : (s >= 0.7 ? 1 : 0), 0, 0);
    buildTitleArea(top);
    grid->addLayout(top, 0, 0);

    auto* nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("QMain_nav_Widget"));
    nav->setAttribute(Qt::WA_StyledBackground);
    nav->setFixedHeight(px(36));
    auto* navLayout = new QGridLayout(nav);
    navLayout->setObjectName(QStringLiteral("gridLayout_5"));
    navLayout->setContentsMargins(0, 0, px(6), px(2));
    buildNavigation(navLayout);
    grid->addWidget(nav, 1, 0);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("mainTabWidget"));
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(false);
    m_tabs->setUsesScrollButtons(false);
    // With the tab bar hidden, only showPage, reached through the navigation buttons, changes the
    // page.
    m_tabs->tabBar()->hide();
    m_pages = {new HomeForm(m_context), new EQForm(m_context), new DelayForm(m_context),
               new MixerForm(m_context)};
    // Tab index i holds the page whose pageId is i, so a navigation button's index maps straight
    // to a tab.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Q_ASSERT(m_pages[i]->pageId() == PageId(i)); // tab index and navigation button follow the id
        m_tabs->addTab(m_pages[i], m_pages[i]->objectName());
    }
    // Mutes and roles show on both the EQ page's channel list and the car picture.
    auto* eqPage = static_cast<EQForm*>(page(PageId::Eq));
    auto* delayPage = static_cast<DelayForm*>(page(PageId::Delay));
    connect(eqPage, &EQForm::channelPicturesChanged, delayPage, &DelayForm::refreshSpeakers);
    connect(delayPage, &DelayForm::channelMuteChanged, eqPage, &EQForm::SLOT_UpdateLink_CHGain);
    ControlTips::installOnEqPage(eqPage);
    grid->addWidget(m_tabs, 2, 0);
    // Row 2 takes all extra height; the title and navigation rows keep their size.
    grid->setRowStretch(2, 1);

    m_lockLabel = new QLabel(this);
    m_lockLabel->setObjectName(QStringLiteral("LabelEncryDlg"));
    m_lockLabel->setAlignment(Qt::AlignCenter);
    // Created hidden; placeLockLabel shows it over the pages while the data is locked.
    m_lockLabel->hide();

    m_overlay = new ProgressOverlay(this);
    connect(m_overlay, &ProgressOverlay::finished, this, [this] { m_link->clearMirroringHoldOff(); });

    connect(m_link, &LinkController::connectedChanged, this, &TMK360::onConnectedChanged);
    connect(m_selection, &OutputSelection::linksChanged, this, &TMK360::keepLinks);
    connect(m_link, &LinkController::allDataRead, this, &TMK360::SLOT_ReDataOver);
    connect(m_link, &LinkController::systemRead, this, &TMK360::SLOT_ReSystemOver);
    // m_fileButton was created by buildTitleArea above; the connection needs it to exist already.
    connect(m_link, &LinkController::allSlotsRead, m_fileButton, &PresetFileBtn::SaveAllPresetFile);
    connect(m_link, &LinkController::presetNameChanged, this, &TMK360::SLOT_Show_CurEffName);
    connect(m_link, &LinkController::transferStarted, this, &TMK360::SLOT_showProcessBar);
    connect(m_link, &LinkController::transferProgress, m_overlay, &ProgressOverlay::setPersent);
    connect(m_link, &LinkController::presetFileSent, this, &TMK360::SLOT_PresetFile_Func);
    connect(m_dataLock, &DataLock::lockedChanged, this, &TMK360::updateEncryption);
    connect(m_link, &LinkController::message, this, [this](const QString& text) { onLinkMessage(text); });
    connect(m_link, &LinkController::temperatureChanged, this, &TMK360::onTemperature);
    connect(m_link, &LinkController::statusMirrored, this, &TMK360::onStatusMirrored);
    connect(m_link, &LinkController::factoryResetDone, this, [this] {
        QMsgBox::ask(msgbox::Tip, msgbox::Notice, tr("已恢复出厂设置"), msgbox::CloseAfterMs, this);
    });
    // Installed on the application, so EditHistory sees the events of every widget, dialogs
    // included.
    qApp->installEventFilter(m_editHistory);
    QMenu* fileMenu = m_fileButton->menu();
    // The menu holds the four entries PresetFileBtn added, so the first one is never null here.
    QAction* firstFileEntry = fileMenu->actions().value(0);
    // The menu then reads: undo, redo, separator, the four file entries, separator, and the
    // snapshots entry added below.
    fileMenu->insertActions(firstFileEntry, {m_editHistory->undoAction(), m_editHistory->redoAction()});
    fileMenu->insertSeparator(firstFileEntry);
    fileMenu->addSeparator();
    QAction* snapshotsEntry = fileMenu->addAction(QString(), this, &TMK360::openSnapshots);
    snapshotsEntry->setObjectName(QStringLiteral("Act_Snapshots"));
    // The language signal is connected with the entry as context, so the lambda stops running if
    // the entry is destroyed.
    const auto nameSnapshotsEntry = [snapshotsEntry] { snapshotsEntry->setText(tr("调音快照…")); };
    nameSnapshotsEntry();
    connect(&Language::instance(), &Language::LanguageChaned, snapshotsEntry, nameSnapshotsEntry);
    // m_upgrade comes from buildTitleArea; a snapshot of the current state is taken each time an
    // upgrade is about to start.
    connect(m_upgrade, &FirmwareUpgrade::upgradeStarting, this,
            [this] { snapshotBefore(Replacing::FirmwareUpgrade); });
    // The shortcuts work wherever the focus is in the window, menu shown or not.
    addActions({m_editHistory->undoAction(), m_editHistory->redoAction()});
    m_keptTuning = new KeptTuningPrompt(image, *m_link, this);
    // A restored tuning is treated like a finished read: links are rebuilt, every page is
    // refreshed and the preset name redrawn.
    connect(m_keptTuning, &KeptTuningPrompt::tuningRestored, this, [this] {
        resetAndRestoreLinks();
        refreshPages(false);
        SLOT_Show_CurEffName();
    });
    // m_usbTemp comes from buildNavigation, which ran above.
    connect(m_usbTemp, &USBTempForm::usbClick, this, &TMK360::SLOT_LinkUSB_Func);
    connect(&image, &ParameterImage::updateEffName, this, &TMK360::SLOT_Show_CurEffName);
    connect(m_fileButton, &PresetFileBtn::updateEffName, this, &TMK360::SLOT_Show_CurEffName);
    // The preset panel names the slot of its next batch; the link reads it when it queues the batch.
    auto* homePage = static_cast<HomeForm*>(page(PageId::Home));
    connect(homePage->presetPanel(), &MCUPreset_Load_Save_Dlg::slotSelected, this,
            [this](int slot) { m_link->state().setSelectedSlot(slot); });
    connect(m_link, &LinkController::presetNameChanged, homePage, &HomeForm::Slot_update_focus_PG);
    connect(&Language::instance(), &Language::LanguageChaned, this, &TMK360::retranslate);

    // The design size at the current scale is both the least size and the starting size.
    setMinimumSize(px(ScaleFactor::designWidth), px(ScaleFactor::designHeight));
    resize(minimumSize());
    // Geometry to return to from maximised; set again after the centring below.
    m_normalGeometry = geometry();
    // Centred on the available area of its screen from the event loop, 50 ms after construction,
    // unless it has been maximised meanwhile; m_normalGeometry then holds the centred frame.
    QTimer::singleShot(50, this, [this] {
        if (m_maximised)
            return;
        QRect frame = geometry();
        frame.moveCenter(availableArea().center());
        move(frame.topLeft());
        m_normalGeometry = geometry();
    });

    // retranslate uses m_navButtons, m_encry, m_lockLabel and the window buttons, so it can run
    // only after both rows are built.
    retranslate();
    showPage(PageId::Home);
    refreshPages(false);
}

TMK360::~TMK360()
{
    qApp->removeEventFilter(this);
}

void TMK360::buildTitleArea(QLayout* into)
{
    // Expects a QHBoxLayout, and the static_cast does not check this. Creates the file, options,
    // encryption, A/B and window buttons that the constructor connects to later.
    auto* row = static_cast<QHBoxLayout*>(into);
    row->setSpacing(px(6));

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("QLOGO"));
    m_logo->setPixmap(Theme::pixmap(QStringLiteral("Public/logo")));
    row->addWidget(m_logo);

    m_modelName = new QLabel(QLatin1String(ModelName), this);
    m_modelName->setObjectName(QStringLiteral("label_model_name"));
    row->addWidget(m_modelName);
    // The badge is kept in no member; it follows the link view's signals by itself.
    row->addWidget(new SimulatedBadge(m_link->view(), this));
    row->addSpacing(px(14));

    m_fileButton = new PresetFileBtn(*m_fileActions, this);
    // 60 wide by design; longer translations widen the button rather than being cut.
    m_fileButton->setFixedHeight(px(20));
    m_fileButton->setMinimumWidth(px(60));
    m_fileButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_fileButton);

    m_options = new OptionsMenuBtn(m_image, m_pending, m_link->state(), this);
    // FirmwareUpgrade gets the same file dialogs and file actions as the file menu.
    m_upgrade = new FirmwareUpgrade(*m_link, *m_fileActions, m_fileDialogs.get(), this);
    connect(m_options, &OptionsMenuBtn::openUpgradeDlg, m_upgrade, &FirmwareUpgrade::openDialog);
    m_options->setFixedHeight(px(20));
    m_options->setMinimumWidth(px(60));
    m_options->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_options);

    m_encry = new QPushButton(this);
    m_encry->setObjectName(QStringLiteral("QBtn_Encry"));
    m_encry->setCursor(Qt::PointingHandCursor);
    // Reached with the keyboard; a click leaves the focus in the box being typed in.
    m_encry->setFocusPolicy(Qt::TabFocus);
    // As File and Option: one height, the same least width, and as wide as its text.
    m_encry->setFixedHeight(px(20));
    m_encry->setMinimumWidth(px(60));
    m_encry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_encry, &QPushButton::clicked, this, &TMK360::on_QBtn_Encry_clicked);
    row->addWidget(m_encry);
    row->addSpacing(px(10));

    m_abSwitch = new AbSwitch(m_image, *m_link, m_pending, *m_dataLock, *m_editHistory, *this, this);
    connect(m_abSwitch, &AbSwitch::changed, this, &TMK360::SLOT_Show_CurEffName);
    // As a window action, the switch's action works wherever the focus is in the window.
    addAction(m_abSwitch->switchAction());
    row->addWidget(m_abSwitch);
    row->addSpacing(px(10));

    m_curEffName = new QLabel(this);
    m_curEffName->setObjectName(QStringLiteral("QLabel_CurEffName"));
    m_curEffName->setFixedSize(px(300), px(20));
    row->addWidget(m_curEffName);
    row->addStretch(1);

    // Builds a 20 by 20 design px picture button reached by Tab, adds it to the row and returns it
    // for the caller to keep.
    const auto windowButton = [this, row](const char* name, const QString& normal, const QString& focus) {
        auto* b = new PictureButton(this);
        b->setObjectName(QLatin1String(name));
        b->setPictures(normal, focus);
        b->setFixedSize(px(20), px(20));
        b->setFocusPolicy(Qt::TabFocus);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
        return b;
    };
    m_min = windowButton("btnMenu_Min", QStringLiteral("Public/Main/Main_min_Normal"),
                         QStringLiteral("Public/Main/Main_min_Focus"));
    m_max = windowButton("btnMenu_Max", QStringLiteral("Public/Main/Main_max_Normal"),
                         QStringLiteral("Public/Main/Main_max_Focus"));
    static_cast<PictureButton*>(m_max)->setPictures(
        QStringLiteral("Public/Main/Main_max_Normal"), QStringLiteral("Public/Main/Main_max_Focus"),
        QStringLiteral("Public/Main/Main_max_Sel_Normal"), QStringLiteral("Public/Main/Main_max_Sel_Focus"));
    m_max->setCheckable(true);
    m_close = windowButton("btnMenu_Close", QStringLiteral("Public/Main/Main_close_Normal"),
                           QStringLiteral("Public/Main/Main_close_Focus"));
    connect(m_min, &QPushButton::clicked, this, &TMK360::on_btnMenu_Min_clicked);
    connect(m_max, &QPushButton::clicked, this, &TMK360::on_btnMenu_Max_clicked);
    connect(m_close, &QPushButton::clicked, this, &TMK360::on_btnMenu_Close_clicked);
}

void TMK360::buildNavigation(QLayout* into)
{
    auto* grid = static_cast<QGridLayout*>(into);
    m_usbTemp = new USBTempForm(this);
    grid->addWidget(m_usbTemp, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(8));
    // The order must match PageId: Slot_MainGui_switch opens page i for button i of m_navButtons.
    const char* names[] = {"QBtn_home_gui", "QBtn_eq_gui", "QBtn_delay_gui", "QBtn_mixer_gui"};
    for (const char* name : names) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::TabFocus);
        b->setFixedSize(px(70), px(24));
        connect(b, &QPushButton::clicked, this, &TMK360::Slot_MainGui_switch);
        buttons->addWidget(b);
        m_navButtons.append(b);
    }
    grid->addLayout(buttons, 0, 1, Qt::AlignCenter);

    m_mainGain = new MainGain_Dlg(m_image, *this, this);
    m_mainGain->setObjectName(QStringLiteral("QMainGainWidget"));
    grid->addWidget(m_mainGain, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    // Columns 0 and 2 stretch equally, so the page buttons in column 1 stay centred whatever the
    // widths of the USB and gain widgets.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void TMK360::retranslate()
{
    m_lockLabel->setText(tr("数据已加密"));
    // Four texts in the order of the four buttons, so nav[i] is always in range.
    const QStringList nav = {tr("主页"), tr("EQ"), tr("延时"), tr("合频")};
    for (int i = 0; i < m_navButtons.size(); ++i) {
        m_navButtons[i]->setText(nav[i]);
        m_navButtons[i]->setAccessibleName(ControlNames::pageButton(i));
    }
    m_encry->setAccessibleName(ControlNames::encryption());
    m_min->setAccessibleName(ControlNames::minimise());
    m_max->setAccessibleName(ControlNames::maximise());
    m_close->setAccessibleName(ControlNames::closeWindow());
    m_min->setToolTip(tr("最小化"));
    // The tooltip names what a press will do: restore while maximised, maximise otherwise.
    m_max->setToolTip(m_maximised ? tr("还原") : tr("最大化"));
    m_close->setToolTip(tr("关闭"));
    updateEncryption();
    // Without a connection the name label stays as onConnectedChanged cleared it.
    if (isConnected())
        SLOT_Show_CurEffName();
}

void TMK360::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
}

void TMK360::keyPressEvent(QKeyEvent* event)
{
    // The main window is a dialog, but Enter must not press a default button
    // and Escape must not close it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// ---- link ----

bool TMK360::isConnected() const
{
    return m_link->isConnected();
}

bool TMK360::englishInterface() const
{
    return Language::instance().code() == Language::English;
}

void TMK360::holdOffMirroring(int ms)
{
    m_link->holdOffMirroring(ms);
}

void TMK360::SLOT_AutoConnectUSB()
{
    m_link->SLOT_AutoConnectUSB();
}

void TMK360::SLOT_LinkUSB_Func(bool mFlag)
{
    m_link->SLOT_LinkUSB_Func(mFlag);
}

void TMK360::SLOT_USB_UnLink(bool mShowDlg)
{
    m_link->SLOT_USB_UnLink(mShowDlg);
}

void TMK360::SLOT_USB_UnLink()
{
    SLOT_USB_UnLink(true);
}

void TMK360::onConnectedChanged(bool connected)
{
    // Until the reads name the processor, the image holds the serial number of the last one.
    m_linksKept = false;
    // Marks the next allDataRead as the first read of this connection, which SLOT_ReDataOver
    // answers by restoring the links.
    m_connectReads = connected;
    m_usbTemp->showConnected(connected);
    m_fileButton->setDeviceEntriesEnabled(connected);
    if (!connected) {
        m_usbTemp->showNoReading();
        m_curEffName->clear();
        // A transfer cut short by the drop leaves no overlay behind.
        m_overlay->hide();
    }
    update();
}

void TMK360::onLinkMessage(const QString& text)
{
    NoticeStyle style{msgbox::Tip, msgbox::Notice, 2000}; // "未连接设备"
    // Texts are compared with the link's own translations of the same sources, so the match holds
    // in any language; any other text gets the default tip that closes after 2 s.
    if (text == LinkController::tr("USB连接已断开"))
        style = {msgbox::UsbDisconnected, msgbox::Notice, LinkController::MessageMs};
    else if (text == LinkController::tr(
                         "USB连接已断开！处理器已静音，只写入了部分调音数据。重新连接后可以再次发送。") ||
             text == LinkController::tr("USB连接已断开！预设只写入了一部分。重新连接后可以再次保存。"))
        style = {msgbox::UsbDisconnected, msgbox::Ok, 0}; // stays until read: the processor is not as it was
    else if (text == LinkController::tr("固件更新失败"))
        style = {msgbox::UpgradeFailed, msgbox::Ok, 0};
    else if (text == LinkController::tr("固件更新完成"))
        style = {msgbox::UpgradeSucceeded, msgbox::Ok, 0};
    // Shown from the event loop, so that the link's own slot has finished
    // before the box runs its modal loop.
    QTimer::singleShot(
        0, this, [this, text, style] { QMsgBox::ask(style.type, style.layout, text, style.closeMs, this); });
}

void TMK360::onTemperature(int level)
{
    // A status reply still on its way when the link dropped is no reading.
    if (!m_link->isConnected())
        return;
    if (level != m_usbTemp->shownTemperature())
        m_usbTemp->showTemperature(level, false);
}

void TMK360::onStatusMirrored(bool changed)
{
    // A reply that changed nothing redraws nothing; otherwise the Home page and the gain widget
    // are refreshed.
    if (!changed)
        return;
    page(PageId::Home)->refresh();
    m_mainGain->refresh();
}

void TMK360::SLOT_ReLampDataOver()
{
    // The link mirrors the status itself and reports through statusMirrored().
}

void TMK360::SLOT_ReSystemOver() {}

void TMK360::SLOT_showProcessBar()
{
    const DataCommunication* thread = m_link->thread();
    // Without a communication thread the overlay starts with a maximum of 1, so a single step
    // finishes it.
    m_overlay->start(thread ? thread->requestCounter() : 1);
}

void TMK360::SLOT_PresetFile_Func(bool mFlag)
{
    SLOT_showProcessBar();
    // A false flag shows the overlay but leaves the pages as they are.
    if (mFlag)
        refreshPages(false);
}

void TMK360::SLOT_ReDataOver()
{
    // Later reads (a slot recall, a factory reset) replace the tuning the links were made on.
    if (m_connectReads) {
        // Cleared first, so only the first read after connecting restores links; later reads reset
        // the EQ page only.
        m_connectReads = false;
        resetAndRestoreLinks();
    } else {
        resetEqPage();
    }
    refreshPages(false);
    SLOT_Show_CurEffName();
}

void TMK360::resetAndRestoreLinks()
{
    // The reset is the tool's, not the user's: what is kept for the processor stays.
    m_linksKept = false;
    resetEqPage();
    // The serial number is read only now, after the connection's reads have named the processor.
    const QString serial = QString::fromLatin1(m_image.system().serialNumber());
    const OutputLinkStore::Restore outcome =
        OutputLinkStore::restore(serial, m_image, m_selection->configuration());
    // Links are remembered again only while connected, since keepLinks writes nothing while
    // m_linksKept is false.
    m_linksKept = isConnected();
    // Any outcome but Refused ends here without a message.
    if (outcome != OutputLinkStore::Restore::Refused)
        return;
    // Shown from the event loop, after the link's own slot; it stays until read,
    // since edits would otherwise reach one side only.
    QTimer::singleShot(0, this, [this] {
        QMsgBox::ask(msgbox::Warning, msgbox::Ok, OutputLinkStore::refusedMessage(), 0, this);
    });
}

void TMK360::keepLinks()
{
    // Called on every change of the links; they are stored under the processor's serial number
    // only once resetAndRestoreLinks has run for this connection.
    if (m_linksKept)
        OutputLinkStore::remember(QString::fromLatin1(m_image.system().serialNumber()), m_image,
                                  m_selection->configuration());
}

void TMK360::resetEqPage()
{
    m_selection->resetEqPage();
}

void TMK360::refreshPages(bool afterFileLoad)
{
    // True skips the data lock, the encryption button and the main gain and refreshes only the
    // pages; every call in this file passes false.
    if (!afterFileLoad) {
        m_dataLock->refreshFromImage();
        updateEncryption();
        m_mainGain->refresh();
    }
    for (Page* page : m_pages)
        page->refresh();
}

void TMK360::SLOT_Show_CurEffName()
{
    const int n = m_image.system().currentPreset();
    // Presets 1 to layout::SlotCount name their own group; 0 or any value out of range falls back
    // to group 0.
    const int group = (n >= 1 && n <= layout::SlotCount) ? n : 0;
    const QString name = PresetNames::currentProgram(m_image.groupName(group), Language::instance().code());
    // The A/B suffix is added only once m_abSwitch exists.
    m_curEffName->setText(tr("当前音效：") + name + (m_abSwitch ? m_abSwitch->activeSuffix() : QString()));
}

void TMK360::snapshotBefore(Replacing what)
{
    QString note;
    switch (what) {
    case Replacing::PresetFile:
    case Replacing::WholeMachineFile:
        note = tr("自动：加载预设文件之前");
        break;
    case Replacing::FactoryPreset:
        note = tr("自动：加载出厂预设之前");
        break;
    case Replacing::Fit:
        note = tr("自动：拟合到目标之前");
        break;
    case Replacing::DataClear:
        note = tr("自动：清除数据之前");
        break;
    case Replacing::FirmwareUpgrade:
        note = tr("自动：升级固件之前");
        break;
    }
    const QString name = PresetNames::currentProgram(m_image.groupName(0), Language::instance().code());
    QString error;
    // The action goes on either way: a full disk must not stop a file load.
    const bool wholeMachine = what == Replacing::WholeMachineFile || what == Replacing::FactoryPreset;
    if (!m_snapshots->save(m_image, name, note, true, nullptr, &error, wholeMachine))
        qWarning("vqd-tuner: no snapshot before the change: %s", qPrintable(error));
}

bool TMK360::replaceWholeMachine(const QString& question, std::function<bool()> load)
{
    return m_wholeMachine->replace(question, std::move(load));
}

void TMK360::openSnapshots()
{
    const QString name = PresetNames::currentProgram(m_image.groupName(0), Language::instance().code());
    SnapshotsDlg dialog(*m_snapshots, m_image, name, this);
    // Cancelled, or accepted with nothing chosen: nothing happens.
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
        return;
    // The lock is checked after the dialog, so snapshots can be browsed while locked but not
    // restored.
    if (m_dataLock->isLocked()) {
        QMsgBox::ask(msgbox::Tip, msgbox::Ok, tr("数据已加密，不能恢复快照。"), 0, this);
        return;
    }
    m_fileActions->restoreSnapshot(dialog.chosen()->file);
}

PresetFileDialogs& TMK360::fileDialogs()
{
    return *m_fileDialogs;
}

void TMK360::showPresetMessage(const PresetNotice& notice)
{
    QMsgBox::ask(notice.type, notice.buttonLayout, notice.text, notice.closeAfterMs, this, notice.detail);
}

// ---- pages and data lock ----

void TMK360::Slot_MainGui_switch()
{
    // sender() is the clicked navigation button; anything else gives -1 and is ignored, as is an
    // index at or past PageCount.
    const int index = m_navButtons.indexOf(qobject_cast<QPushButton*>(sender()));
    if (index >= 0 && index < PageCount)
        showPage(PageId(index));
}

void TMK360::showPage(PageId id)
{
    const int index = int(id);
    for (int i = 0; i < m_navButtons.size(); ++i)
        m_navButtons[i]->setChecked(i == index);
    m_currentPage = id;
    m_tabs->setCurrentIndex(index);
    // The EQ page is refreshed each time it is shown; the other pages are not refreshed here.
    if (id == PageId::Eq)
        page(PageId::Eq)->refresh();
    // Home never shows the lock label, so its visibility follows the page.
    placeLockLabel();
}

void TMK360::updateEncryption()
{
    m_encry->setText(m_dataLock->isLocked() ? tr("解密") : tr("加密"));
    // The name stays; what a press does now is told as the description.
    m_encry->setAccessibleDescription(m_encry->text());
    // setFixedSize overrides the least width set in buildTitleArea: 60 design px in Chinese, 86 in
    // any other language.
    m_encry->setFixedSize(px(Language::instance().isChinese() ? 60 : 86), px(20));
    placeLockLabel();
}

void TMK360::placeLockLabel()
{
    // Shown only while locked and off the Home page; it covers all below the title and navigation
    // rows' 70 design px, 3 px in from each side.
    const bool show = m_dataLock->isLocked() && m_currentPage != PageId::Home;
    m_lockLabel->setVisible(show);
    if (show) {
        m_lockLabel->setGeometry(3, px(70), width() - 6, height() - px(70));
        m_lockLabel->raise();
        // A visible overlay is raised again, so a transfer's progress stays above the lock label.
        if (m_overlay->isVisible())
            m_overlay->raise();
    }
}

void TMK360::on_QBtn_Encry_clicked()
{
    // The dialog works on m_context; only an accepted dialog redraws the pages with the new lock
    // state.
    EncryPwd_Dlg dialog(m_context, this);
    const int answer = dialog.exec();
    dropStaleHover(m_encry);
    if (answer == QDialog::Accepted)
        refreshPages(false);
}

void TMK360::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The lock label's size follows the window's.
    placeLockLabel();
}

// ---- closing ----

void TMK360::on_btnMenu_Min_clicked()
{
    showMinimized();
}

void TMK360::on_btnMenu_Close_clicked()
{
    // Repeated clicks, or a close event during the fade, start only one fade.
    if (m_closing)
        return;
    m_closing = true;
    // The window's opacity goes from 1 to 0 over m_closeFadeMs, and SLOT_CloseWindows runs when
    // the fade ends.
    m_closeFade = new QPropertyAnimation(this, "windowOpacity", this);
    m_closeFade->setDuration(m_closeFadeMs);
    m_closeFade->setStartValue(1.0);
    m_closeFade->setEndValue(0.0);
    connect(m_closeFade, &QPropertyAnimation::finished, this, &TMK360::SLOT_CloseWindows);
    m_closeFade->start();
}

void TMK360::SLOT_CloseWindows()
{
    // m_closed stops a second run and lets closeEvent through once the shutdown has begun.
    if (m_closed)
        return;
    m_closed = true;
    // Unlinks without a dialog before releasing the claim, then hides the window, signals the
    // close and ends the event loop with code 0.
    m_link->SLOT_USB_UnLink(false);
    m_link->state().releaseClaim();
    hide();
    emit windowClosed();
    QCoreApplication::exit(0);
}

void TMK360::closeEvent(QCloseEvent* event)
{
    // Closing from the window system (Alt+F4) takes the same fading way out.
    if (!m_closed) {
        event->ignore();
        on_btnMenu_Close_clicked();
        return;
    }
    QDialog::closeEvent(event);
}

void TMK360::reject()
{
    // Escape must not close the main window.
}

QRect TMK360::availableArea() const
{
    // Falls back to the primary screen, then to the window's own size if no screen is known.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, width(), height());
}

} // namespace vqd
