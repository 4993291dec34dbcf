#include "ParameterImage.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    vqd::ParameterImage image;
    image.initialise();

    QApplication app(argc, argv);
    QLabel window(QStringLiteral("VQD-R260"));
    window.setWindowTitle(QStringLiteral("VQD-R260"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(640, 400);
    window.show();
    return app.exec();
}
