// Shows every control of the widget kit and the message box in the theme, at
// a chosen scale factor and language, and saves pictures of them:
//   widget_gallery --scale 1.25 --lang en --out DIR
// scripts/screenshots.sh runs it under Xvfb.
#include "Circlewidget.h"
#include "ComBoxBtn.h"
#include "CustomButton.h"
#include "Language.h"
#include "LineButton.h"
#include "MuteButton.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "QMsgBox.h"
#include "ScaleFactor.h"
#include "SwitchButton.h"
#include "Theme.h"
#include "ValueKind.h"
#include "myPushButton.h"
#include "mylineedit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace vqd;

namespace {

// Every size in the gallery goes through the process-wide factor set in main. At 1.25, px(10) =
// 12.5 becomes 13, and px(18) = 22.5 becomes 23.
int px(int designed)
{
    return ScaleFactor::px(designed);
}

QWidget* panel(const QString& title, QLayout* content)
{
    // The ID selector below styles only this box, not its children. WA_StyledBackground lets a
    // plain QWidget paint a style-sheet background.
    auto* box = new QWidget;
    box->setObjectName("GalleryPanel");
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QString("#GalleryPanel { background: #171d24; border-radius: %1px; }").arg(px(10)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(px(14), px(10), px(14), px(14));
    column->setSpacing(px(10));
    auto* label = new QLabel(title);
    label->setObjectName("QWidget_Title_Label");
    column->addWidget(label);
    column->addLayout(content);
    column->addStretch(1);
    return box;
}

// Makes a NumSpin that shows a raw code in the given value kind. The size is designed at width ×
// 21 and scaled, so spin(MasterVolume, 24, 50) is 50x21 before scaling.
NumSpin* spin(int kind, int code, int width = 64)
{
    auto* s = new NumSpin;
    s->setKind(kind);
    s->setValue(code);
    s->setFixedSize(px(width), px(21));
    return s;
}

// Lays out a three-column grid: the title area spans row 0, and the button, slider and number
// panels fill row 1.
QWidget* buildGallery()
{
    auto* window = new QWidget;
    window->setObjectName("Gallery");
    window->setAttribute(Qt::WA_StyledBackground);
    window->setStyleSheet("#Gallery { background: #10151b; }");
    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(px(12), px(12), px(12), px(12));
    grid->setSpacing(px(12));

    // Title area as the main window will have it.
    auto* title = new QHBoxLayout;
    auto* logo = new QLabel;
    logo->setPixmap(Theme::pixmap("Public/logo"));
    auto* model = new QLabel("VQD-R260");
    model->setObjectName("label_model_name");
    // Texts go through the "Gallery" context, so --lang changes them. Chinese is the source text
    // and needs no translator.
    auto* fileMenu = new QPushButton(QCoreApplication::translate("Gallery", "文件"));
    fileMenu->setObjectName("QB_File_Menu");
    auto* optionMenu = new QPushButton(QCoreApplication::translate("Gallery", "选项"));
    optionMenu->setObjectName("QB_Option_Menu");
    for (auto* b : {fileMenu, optionMenu})
        b->setFixedSize(px(60), px(20));
    auto* usb = new myPushButton;
    usb->setPictures("USB_Link_Normal", "USB_Link_Focus", "USB_Link_Sel");
    usb->setCheckable(true);
    // Checked, so the picture shows the connected state.
    usb->setChecked(true);
    usb->setFixedSize(usb->sizeHint());
    title->addWidget(logo);
    title->addSpacing(px(8));
    title->addWidget(model);
    title->addSpacing(px(16));
    title->addWidget(fileMenu);
    title->addWidget(optionMenu);
    title->addSpacing(px(16));
    title->addWidget(usb);
    title->addStretch(1);
    for (const char* base : {"Main/Main_min", "Main/Main_max", "Main/Main_close"}) {
        auto* b = new myPushButton;
        // Each window button's four picture names are built from a base. For example,
        // "Main/Main_max" gives Main/Main_max_Normal, _Focus, _Sel_Normal and _Sel_Focus, which
        // the theme test lists.
        b->setPictures(QString(base) + "_Normal", QString(base) + "_Focus", QString(base) + "_Sel_Normal",
                       QString(base) + "_Sel_Focus");
        b->setFixedSize(px(20), px(20));
        title->addWidget(b);
    }
    grid->addWidget(panel("VQD-R260", title), 0, 0, 1, 3);

    // Picture buttons.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(px(8));
    auto* muteOn = new MuteButton;
    muteOn->setPictures("MUTENormal", "MUTEFocus", "MUTESel");
    auto* muteOff = new MuteButton;
    muteOff->setPictures("MUTENormal", "MUTEFocus", "MUTESel");
    muteOff->setCheckable(true);
    // One mute button is checked and one is not, so both states appear side by side. The same
    // holds for the open and closed pair below.
    muteOff->setChecked(true);
    for (auto* b : {muteOn, muteOff})
        b->setFixedSize(px(26), px(26));
    auto* open = new myPushButton;
    open->setPictures("EQ/HLPFreq_Close", "EQ/HLPFreq_Close", "EQ/HLPFreq_Open");
    open->setCheckable(true);
    open->setChecked(true);
    auto* closed = new myPushButton;
    closed->setPictures("EQ/HLPFreq_Close", "EQ/HLPFreq_Close", "EQ/HLPFreq_Open");
    closed->setCheckable(true);
    for (auto* b : {open, closed})
        b->setFixedSize(b->sizeHint());
    auto* minus = new CustomButton("-");
    auto* plus = new CustomButton("+");
    for (auto* b : {minus, plus})
        b->setFixedSize(px(22), px(22));
    auto* bypass = new QPushButton(QCoreApplication::translate("Gallery", "直通均衡"));
    bypass->setCheckable(true);
    bypass->setChecked(true);
    auto* reset = new QPushButton(QCoreApplication::translate("Gallery", "重置均衡"));
    buttons->addWidget(muteOn, 0, 0);
    buttons->addWidget(muteOff, 0, 1);
    buttons->addWidget(open, 0, 2);
    buttons->addWidget(closed, 0, 3);
    buttons->addWidget(minus, 0, 4);
    buttons->addWidget(plus, 0, 5);
    buttons->addWidget(bypass, 1, 0, 1, 3);
    buttons->addWidget(reset, 1, 3, 1, 3);
    auto* lines = new QVBoxLayout;
    // QT_TRANSLATE_NOOP only marks the strings for extraction. They are translated at use, and the
    // array is reused for the combo box items.
    const char* const presets[] = {QT_TRANSLATE_NOOP("Gallery", "自定义系统"),
                                   QT_TRANSLATE_NOOP("Gallery", "两分频系统"),
                                   QT_TRANSLATE_NOOP("Gallery", "三分频系统")};
    for (int i = 0; i < 3; ++i) {
        auto* line = new LineButton(QCoreApplication::translate("Gallery", presets[i]));
        line->setCheckable(true);
        // Only the middle preset is checked, showing checked and unchecked lines together.
        line->setChecked(i == 1);
        line->setTextSize(12);
        lines->addWidget(line);
    }
    buttons->addLayout(lines, 2, 0, 1, 6);
    auto* inputMode = new SwitchButton;
    inputMode->setFixedSize(inputMode->sizeHint());
    auto* callSave = new SwitchButton;
    // The second switch uses the RecallStore style with value 1, so both switch styles are
    // pictured.
    callSave->setStyle(SwitchButton::RecallStore);
    callSave->setValue(1);
    callSave->setFixedSize(callSave->sizeHint());
    buttons->addWidget(inputMode, 3, 0, 1, 6);
    buttons->addWidget(callSave, 4, 0, 1, 6);
    grid->addWidget(panel(QCoreApplication::translate("Gallery", "按钮"), buttons), 1, 0);

    // Sliders with their number boxes.
    auto* sliders = new QGridLayout;
    sliders->setHorizontalSpacing(px(10));
    sliders->setVerticalSpacing(px(12));
    // Puts the label, slider and number box in columns 0 to 2. The connection keeps the box
    // showing the slider's value when the window is used interactively.
    const auto addRow = [&](int row, const QString& label, PixmapSlider* slider, NumSpin* box) {
        auto* l = new QLabel(label);
        sliders->addWidget(l, row, 0);
        sliders->addWidget(slider, row, 1);
        sliders->addWidget(box, row, 2);
        QObject::connect(slider, &PixmapSlider::valueChanged, box, &NumSpin::setValue);
    };
    auto* volume = new PixmapSlider;
    volume->setPictures("MainVol_Back", "MainVol_Back2", "Out_Gain_Thumb");
    volume->setRange(0, 35);
    // Each slider starts at the same raw value as its box (24, 240, 30, 75 and 30), so the picture
    // is consistent before any change.
    volume->setValue(24);
    addRow(0, QCoreApplication::translate("Gallery", "总音量"), volume,
           spin(ValueKind::MasterVolume, 24, 50));
    auto* delay = new PixmapSlider;
    delay->setPictures("Delay_SL_Normal", "Delay_SL_Focus", "Out_Gain_Thumb");
    delay->setRange(0, 960);
    delay->setValue(240);
    addRow(1, QCoreApplication::translate("Gallery", "延时"), delay, spin(ValueKind::DelayMilliseconds, 240));
    auto* off = new PixmapSlider;
    off->setPictures("Delay_Uint/DelayOFF_SL_Normal", "Delay_Uint/DelayOFF_SL_Focus", "Delay_Uint/OFF_Thumb");
    off->setRange(0, 255);
    off->setValue(30);
    // This box is given the slider's 0..255 range and a seconds suffix by hand.
    auto* offBox = spin(ValueKind::PlainCount, 30);
    offBox->setRange(0, 255);
    offBox->setValue(30);
    offBox->setSuffix(QCoreApplication::translate("Gallery", "秒"));
    addRow(2, QCoreApplication::translate("Gallery", "关机延时"), off, offBox);
    auto* mix = new PixmapSlider;
    mix->setPictures("MixInput/Channel_Normal", "MixInput/Channel_ACT", "MixInput/Thumb");
    mix->setRange(0, 100);
    mix->setValue(75);
    addRow(3, QCoreApplication::translate("Gallery", "混音"), mix, spin(ValueKind::MixerLevel, 75, 40));
    auto* attenuation = new PixmapSlider;
    attenuation->setPictures("AudioMix/slider_normal", "AudioMix/slider_focus", "AudioMix/m_Thumb");
    attenuation->setRange(0, 100);
    attenuation->setValue(30);
    addRow(4, QCoreApplication::translate("Gallery", "衰减"), attenuation,
           spin(ValueKind::InvertedPercent, 30));
    auto* vertical = new PixmapSlider;
    vertical->setPictures("VGain_Normal", "VGain_Focus", "VGain_Thumb");
    vertical->setRange(0, 660);
    vertical->setValue(600);
    // The vertical slider spans all five slider rows in column 3.
    sliders->addWidget(vertical, 0, 3, 5, 1);
    grid->addWidget(panel(QCoreApplication::translate("Gallery", "滑块"), sliders), 1, 1);

    // Number boxes of the EQ strip, combo box, labels, line edit, ring.
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(px(8));
    boxes->setVerticalSpacing(px(8));
    const char* const heads[] = {QT_TRANSLATE_NOOP("Gallery", "频率"), QT_TRANSLATE_NOOP("Gallery", "Q值"),
                                 QT_TRANSLATE_NOOP("Gallery", "增益")};
    for (int c = 0; c < 3; ++c)
        boxes->addWidget(new QLabel(QCoreApplication::translate("Gallery", heads[c])), 0, c + 1,
                         Qt::AlignCenter);
    for (int band = 0; band < 3; ++band) {
        auto* number = new NumLabel(QString::number(band + 1));
        number->setClickable(true);
        // Band 2 is drawn blue and bold, unlike the other two.
        number->setTextColor(band == 1 ? "#2c9afe" : "#c3c3c3");
        number->setBold(band == 1);
        boxes->addWidget(number, band + 1, 0, Qt::AlignCenter);
        // The sample codes per band are frequency 100, 400 and 900; bandwidth 95, 115 and 135; and
        // gain 565, 605 and 645.
        boxes->addWidget(spin(ValueKind::EqFrequency, 100 * (band + 1) * (band + 1)), band + 1, 1);
        boxes->addWidget(spin(ValueKind::Bandwidth, 95 + band * 20), band + 1, 2);
        boxes->addWidget(spin(ValueKind::EqGain, 600 - 35 + band * 40), band + 1, 3);
    }
    boxes->addWidget(new QLabel(QCoreApplication::translate("Gallery", "斜率")), 4, 0);
    // The two slope boxes show codes 3 and 8 of the same kind.
    boxes->addWidget(spin(ValueKind::Slope, 3, 90), 4, 1, 1, 2);
    boxes->addWidget(spin(ValueKind::Slope, 8, 90), 5, 1, 1, 2);
    boxes->addWidget(spin(ValueKind::ChannelGain, 475, 70), 4, 3);
    boxes->addWidget(spin(ValueKind::CrossoverFrequency, 80, 70), 5, 3);
    auto* combo = new ComBoxBtn;
    for (const char* p : presets)
        combo->addItem(QCoreApplication::translate("Gallery", p));
    combo->setFixedHeight(px(24));
    boxes->addWidget(combo, 6, 0, 1, 3);
    auto* edit = new mylineedit;
    edit->setText(QCoreApplication::translate("Gallery", "我的音效"));
    edit->setFixedHeight(px(22));
    boxes->addWidget(edit, 6, 3);
    auto* curve = new QWidget;
    curve->setFixedSize(px(60), px(60));
    curve->setAttribute(Qt::WA_StyledBackground);
    curve->setStyleSheet("background: #0f1419;");
    // The ring is a child of the 60x60 square, placed 10 in from its corner with size 40, so it
    // sits centred.
    auto* ring = new Circlewidget(curve);
    ring->setCaption("7");
    ring->setGeometry(px(10), px(10), px(40), px(40));
    boxes->addWidget(curve, 1, 4, 3, 1);
    grid->addWidget(panel(QCoreApplication::translate("Gallery", "数值"), boxes), 1, 2);
    return window;
}

QMenu* buildOptionsMenu()
{
    auto* menu = new QMenu;
    menu->setObjectName("OPTMENU");
    // Texts are looked up under the OptionsMenuBtn context, so they come from that context's
    // entries in the translation files.
    const auto t = [](const char* s) { return QCoreApplication::translate("OptionsMenuBtn", s); };
    menu->addAction(Theme::icon("Menu_ico/upgrade_ico"), t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "固件更新")));
    menu->addAction(Theme::icon("Menu_ico/Advanced_ico"), t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "噪声门限")));
    menu->addAction(Theme::icon("Menu_ico/amp_ico"), t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "内置功放")));
    menu->addAction(Theme::icon("Menu_ico/reset_ico"),
                    t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "恢复出厂设置")));
    menu->addAction(Theme::icon("Menu_ico/DelayOFF"), t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "关机延时")));
    QMenu* language =
        menu->addMenu(Theme::icon("Menu_ico/Lang_ico"), t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "语言")));
    language->addAction(t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "中文")))->setEnabled(false);
    language->addAction(t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "英文")));
    menu->addAction(Theme::icon("Menu_ico/about_ico"), t(QT_TRANSLATE_NOOP("OptionsMenuBtn", "关于")));
    return menu;
}

QWidget* buildStartPicture()
{
    const QPixmap picture = Theme::pixmap("Public/Start_Pic");
    auto* splash = new QLabel;
    splash->setPixmap(picture);
    // Pixel size divided by devicePixelRatio gives the logical size, so the label matches the
    // picture on a scaled screen.
    splash->setFixedSize(picture.size() / picture.devicePixelRatio());
    const double s = ScaleFactor::value();
    // right(5) keeps "V2.00".
    auto* version = new QLabel(QStringLiteral("PPNV-DV2.00").right(5), splash);
    // The version label is placed from the bottom-right corner. At s = 1.25 it sits px(160) = 200
    // in from the right and lround(267.5) = 268 up from the bottom.
    version->setGeometry(splash->width() - px(160), splash->height() - int(std::lround(214 * s)), px(50),
                         px(50));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setStyleSheet(
        QString("color:#fff;font-weight:bold;font-family:'Arial';font-size:%1px;").arg(std::lround(17 * s)));
    return splash;
}

void save(QWidget* w, const QString& dir, const QString& name)
{
    // The widget is shown and events are processed so that layout and painting happen before grab
    // renders it into a pixmap.
    w->show();
    QApplication::processEvents();
    w->grab().save(dir + "/" + name + ".png");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // keep the user's "Lang" untouched
    QCommandLineParser parser;
    parser.addOption({"scale", "display scale factor", "s", "1"});
    parser.addOption({"lang", "zh, en or ja", "code", "zh"});
    parser.addOption({"out", "folder for the pictures (none: stay open)", "dir"});
    parser.process(app);

    // The factor is set before any widget is built, since every px() call reads it.
    const double scale = parser.value("scale").toDouble();
    ScaleFactor::set(scale);
    const QString lang = parser.value("lang");
    // Any --lang other than en or ja gives Chinese.
    const int code = lang == "en" ? Language::English : lang == "ja" ? Language::Japanese : Language::Chinese;
    Theme::useFontsFor(code);
    Theme::select(0);
    Theme::apply(app, scale);
    Language::instance().setLanguage(code);

    QWidget* gallery = buildGallery();
    gallery->setWindowTitle("Widget gallery");
    const QString out = parser.value("out");
    // With no --out, the gallery stays open in the event loop. Otherwise every picture is saved
    // and the program returns 0 without running the loop.
    if (out.isEmpty()) {
        gallery->show();
        return app.exec();
    }
    QDir().mkpath(out);
    save(gallery, out, "gallery");

    // type and layout are passed straight to QMsgBox and name the saved file. info, when set,
    // becomes the informative text.
    struct Box
    {
        int type;
        int layout;
        const char* text;
        const char* info;
    };
    const Box boxes[] = {
        {2, 7, QT_TRANSLATE_NOOP("Gallery", "未连接设备"), nullptr},
        {1, 1, QT_TRANSLATE_NOOP("Gallery", "确定恢复出厂设置？"), nullptr},
        {3, 7, QT_TRANSLATE_NOOP("Gallery", "密码错误"), nullptr},
        {4, 0, QT_TRANSLATE_NOOP("Gallery", "固件更新失败"), nullptr},
        {5, 16, QT_TRANSLATE_NOOP("Gallery", "固件更新成功"), nullptr},
        {6, 7, QT_TRANSLATE_NOOP("Gallery", "USB连接已断开"), nullptr},
        {2, 5,
         QT_TRANSLATE_NOOP("Gallery",
                           "重置系统后会改变功放输出模式，请确认重置系统后的高音扬声器通道与当前系统一致后，"
                           "增大音量进行聆听，以免烧毁喇叭。"),
         nullptr},
        {1, 4, "检测到数据错误！", "主音量Pos数据错误：40"},
        {7, 6, QT_TRANSLATE_NOOP("Gallery", "连接失败"), nullptr},
        {2, 3, QT_TRANSLATE_NOOP("Gallery", "未连接设备"), nullptr},
        {2, 2, QT_TRANSLATE_NOOP("Gallery", "确定锁定输出配置?"), nullptr},
    };
    for (const Box& b : boxes) {
        QMsgBox box(b.type, b.layout, QCoreApplication::translate("Gallery", b.text));
        if (b.info)
            box.setInformativeText(QCoreApplication::translate("ValueKind", b.info));
        // Both texts of the layout 4 entry are replaced, so its listed text and info never reach
        // the picture.
        if (b.layout == 4) { // the number box's own report, in its own words
            box.setText(ValueKind::outOfRangeTitle());
            // This is the out-of-range report for master volume value 40.
            box.setInformativeText(ValueKind(ValueKind::MasterVolume).outOfRangeText(40));
        }
        // The files are named msgbox_t<type>_l<layout>, for example msgbox_t2_l7.png. Every type
        // and layout pair in the list is distinct, so no picture overwrites another.
        save(&box, out, QString("msgbox_t%1_l%2").arg(b.type).arg(b.layout));
        box.hide();
    }

    QMenu* menu = buildOptionsMenu();
    // A menu is opened as a popup rather than through save. The events are processed so it is laid
    // out and painted before the grab.
    menu->popup(QPoint(100, 100));
    QApplication::processEvents();
    menu->grab().save(out + "/menu.png");
    menu->hide();

    QWidget* splash = buildStartPicture();
    // The start picture is saved last, under the name start.
    save(splash, out, "start");
    return 0;
}
