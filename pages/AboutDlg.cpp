/*
 * Builds the About dialog: a logo, the model line, software and device version rows and a notice.
 * Each label is made by the label helper at a fixed design position. The model line is worked out
 * once from the system record's serial number. The translatable texts are set in retranslate, so a
 * language change refreshes them. The device version passed in is kept in m_deviceText and shown
 * as "-" when it is empty.
 */
#include "AboutDlg.h"

#include "AppVersion.h"
#include "ParameterImage.h"
#include "Theme.h"

#include <QLabel>

namespace vqd {

AboutDlg::AboutDlg(ParameterImage& image, const QString& deviceVersion, QWidget* parent)
    : FramelessDialog(parent), m_deviceText(deviceVersion)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setDesignSize(380, 230);

    auto* logo = new QLabel(body());
    logo->setObjectName(QStringLiteral("QLabel_About_Logo"));
    logo->setPixmap(Theme::pixmap(QStringLiteral("Public/logo")));
    logo->setAlignment(Qt::AlignCenter);
    place(logo, 20, 44, 340, 40);

    m_model = label("label_MacModel", 20, 88, 340, Qt::AlignCenter);
    // The serial-number bytes are read as Latin-1 text.
    m_model->setText(modelLine(QString::fromLatin1(image.system().serialNumber())));
    m_model->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_softwareTitle = label("QLabel_About_softwareTitle", 20, 122, 150, Qt::AlignRight | Qt::AlignVCenter);
    m_softwareVersion =
        label("QLabel_About_softwareVersion", 180, 122, 180, Qt::AlignLeft | Qt::AlignVCenter);
    m_deviceTitle = label("QLabel_About_DrivceTitle", 20, 148, 150, Qt::AlignRight | Qt::AlignVCenter);
    m_deviceVersion = label("QLabel_About_DrivceVersion", 180, 148, 180, Qt::AlignLeft | Qt::AlignVCenter);
    m_notice = label("QLabel_About_Notice", 20, 192, 340, Qt::AlignCenter);

    retranslate();
}

QLabel* AboutDlg::label(const char* name, int x, int y, int width, Qt::Alignment align)
{
    auto* l = new QLabel(body());
    l->setObjectName(QLatin1String(name));
    l->setAlignment(align);
    // Every label made here is 22 design units tall; only position, width and alignment vary.
    place(l, x, y, width, 22);
    return l;
}

QString AboutDlg::modelLine(const QString& serialNumber)
{
    const QString model = QLatin1String(ModelName);
    // Only the first four characters of the model name are searched for, anywhere in the serial
    // text and case-sensitively. A serial without them gives the bare model name.
    if (serialNumber.contains(model.left(4), Qt::CaseSensitive))
        return model + QStringLiteral(" (S/N: ") + serialNumber + QLatin1Char(')');
    return model;
}

void AboutDlg::retranslate()
{
    setTitle(tr("关于"));
    m_softwareTitle->setText(tr("软件版本："));
    m_softwareVersion->setText(QLatin1String(SoftwareVersionTag) + QStringLiteral(" (Release)"));
    m_deviceTitle->setText(tr("设备版本："));
    // The device version is fixed at construction; only the dash for an empty value is chosen
    // here.
    m_deviceVersion->setText(m_deviceText.isEmpty() ? QStringLiteral("-") : m_deviceText);
    m_notice->setText(tr("© 2026 Norvale Audio. 保留所有权利。"));
}

void AboutDlg::on_QB_CloseDlg_clicked()
{
    FramelessDialog::on_QB_CloseDlg_clicked();
}

} // namespace vqd
